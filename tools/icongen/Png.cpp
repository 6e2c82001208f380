// Hands the image to libpng, which writes the file into memory: its adaptive filters pick a
// filter per row, and zlib compresses at its best level. No time or text chunks, so the
// same image always gives the same bytes.
#include "Png.h"

#include <png.h>
#include <zlib.h>

#include <new>

namespace icongen {
namespace {

struct TSink {
  std::vector<uint8_t>* Out;
  bool Failed;
};

void Append(png_structp png, png_bytep data, size_t size) {
  auto* sink = static_cast<TSink*>(png_get_io_ptr(png));
  try {
    sink->Out->insert(sink->Out->end(), data, data + size);
  } catch (const std::bad_alloc&) {
    sink->Failed = true;
  }
  // libpng's errors leave by longjmp, which must not cross the handler above.
  if (sink->Failed) png_error(png, "out of memory");
}

void Flush(png_structp) {}

// Nothing in this function needs a destructor run, so libpng's longjmp may leave it.
bool Write(const TIconImage& image, png_const_bytep* rows, TSink& sink) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    return false;
  }
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_set_write_fn(png, &sink, Append, Flush);
  png_set_IHDR(png, info, png_uint_32(image.Size), png_uint_32(image.Size), 8, PNG_COLOR_TYPE_RGBA,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_ALL_FILTERS);
  png_set_compression_level(png, Z_BEST_COMPRESSION);
  png_set_rows(png, info, const_cast<png_bytepp>(rows));
  png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

std::vector<uint8_t> EncodePng(const TIconImage& image) {
  std::vector<png_const_bytep> rows;
  for (int y = 0; y < image.Size; ++y) rows.push_back(image.Pixel(0, y));
  std::vector<uint8_t> out;
  TSink sink{&out, false};
  if (!Write(image, rows.data(), sink)) out.clear();
  return out;
}

}  // namespace icongen
