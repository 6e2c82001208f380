// Writes .ico files, little-endian throughout, as the shell and the resource compiler read them.
#include "IcoFile.h"

#include "Png.h"

namespace icongen {
namespace {

void Put16(std::vector<uint8_t>& out, uint32_t v) {
  out.push_back(uint8_t(v));
  out.push_back(uint8_t(v >> 8));
}
void Put32(std::vector<uint8_t>& out, uint32_t v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}

constexpr int kPngFromSize = 256;

}  // namespace

std::vector<uint8_t> EncodeIconDib(const TIconImage& image) {
  const int n = image.Size;
  const size_t maskStride = ((size_t(n) + 31) / 32) * 4;
  std::vector<uint8_t> out;
  Put32(out, 40);                 // header size
  Put32(out, uint32_t(n));        // width
  Put32(out, uint32_t(n) * 2);    // colour rows plus mask rows
  Put16(out, 1);                  // planes
  Put16(out, 32);                 // bits per pixel
  Put32(out, 0);                  // uncompressed
  Put32(out, uint32_t(size_t(n) * n * 4 + maskStride * n));
  for (int i = 0; i < 4; ++i) Put32(out, 0);  // resolution and palette: unused

  for (int y = n - 1; y >= 0; --y) {
    for (int x = 0; x < n; ++x) {
      const uint8_t* p = image.Pixel(x, y);
      out.insert(out.end(), {p[2], p[1], p[0], p[3]});
    }
  }
  // The mask only matters to readers that ignore alpha; it marks the fully clear pixels.
  for (int y = n - 1; y >= 0; --y) {
    std::vector<uint8_t> row(maskStride, 0);
    for (int x = 0; x < n; ++x) {
      if (image.Pixel(x, y)[3] == 0) row[size_t(x) / 8] |= uint8_t(0x80 >> (x % 8));
    }
    out.insert(out.end(), row.begin(), row.end());
  }
  return out;
}

std::vector<uint8_t> BuildIco(const std::vector<TIconImage>& images) {
  std::vector<std::vector<uint8_t>> blobs;
  for (const auto& image : images) {
    blobs.push_back(image.Size >= kPngFromSize ? EncodePng(image) : EncodeIconDib(image));
    if (blobs.back().empty()) return {};
  }
  std::vector<uint8_t> out;
  Put16(out, 0);  // reserved
  Put16(out, 1);  // icon, not cursor
  Put16(out, uint32_t(images.size()));
  uint32_t offset = uint32_t(6 + 16 * images.size());
  for (size_t i = 0; i < images.size(); ++i) {
    int n = images[i].Size;
    out.push_back(uint8_t(n >= 256 ? 0 : n));  // 0 stands for 256
    out.push_back(uint8_t(n >= 256 ? 0 : n));
    out.push_back(0);  // no palette
    out.push_back(0);
    Put16(out, 1);   // planes
    Put16(out, 32);  // bits per pixel
    Put32(out, uint32_t(blobs[i].size()));
    Put32(out, offset);
    offset += uint32_t(blobs[i].size());
  }
  for (const auto& blob : blobs) out.insert(out.end(), blob.begin(), blob.end());
  return out;
}

}  // namespace icongen
