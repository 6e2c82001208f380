// Builds a 32-bit BGRA DIB with straight alpha (16-bit channels >> 8) and a matching mask,
// and hands both to CreateIconIndirect.
#include "ui/win32/WinIcon.h"

#include <cstring>
#include <vector>

namespace ui::win32 {

// Straight-alpha BGRA bytes of the image at size x size. Averaging happens on premultiplied
// values so transparent pixels do not bleed their colour into the edge.
static std::vector<uint8_t> Resample(const TRgba16Image& img, int size) {
  std::vector<uint8_t> out(size_t(size) * size * 4, 0);
  for (int y = 0; y < size; ++y) {
    int y0 = y * img.Height / size, y1 = (y + 1) * img.Height / size;
    if (y1 <= y0) y1 = y0 + 1;
    for (int x = 0; x < size; ++x) {
      int x0 = x * img.Width / size, x1 = (x + 1) * img.Width / size;
      if (x1 <= x0) x1 = x0 + 1;
      double r = 0, g = 0, b = 0, a = 0;
      int n = 0;
      for (int sy = y0; sy < y1 && sy < img.Height; ++sy)
        for (int sx = x0; sx < x1 && sx < img.Width; ++sx) {
          const uint16_t* p = img.Pixel(sx, sy);
          double al = p[3] / 65535.0;
          r += (p[0] >> 8) * al; g += (p[1] >> 8) * al; b += (p[2] >> 8) * al; a += al;
          ++n;
        }
      uint8_t* d = &out[(size_t(y) * size + x) * 4];
      if (n == 0 || a <= 0) continue;
      d[0] = uint8_t(b / a + 0.5 > 255 ? 255 : b / a + 0.5);
      d[1] = uint8_t(g / a + 0.5 > 255 ? 255 : g / a + 0.5);
      d[2] = uint8_t(r / a + 0.5 > 255 ? 255 : r / a + 0.5);
      double alpha = a / n * 255.0 + 0.5;
      d[3] = uint8_t(alpha > 255 ? 255 : alpha);
    }
  }
  return out;
}

static std::vector<uint8_t> Direct(const TRgba16Image& img) {
  std::vector<uint8_t> out(size_t(img.Width) * img.Height * 4);
  for (int y = 0; y < img.Height; ++y)
    for (int x = 0; x < img.Width; ++x) {
      const uint16_t* p = img.Pixel(x, y);
      uint8_t* d = &out[(size_t(y) * img.Width + x) * 4];
      d[0] = uint8_t(p[2] >> 8); d[1] = uint8_t(p[1] >> 8); d[2] = uint8_t(p[0] >> 8);
      d[3] = uint8_t(p[3] >> 8);
    }
  return out;
}

TIconHandle MakeIcon(const TRgba16Image& image, int size) {
  if (image.Width <= 0 || image.Height <= 0 || size <= 0) return {};
  std::vector<uint8_t> bgra =
      (image.Width == size && image.Height == size) ? Direct(image) : Resample(image, size);

  BITMAPV5HEADER h{};
  h.bV5Size = sizeof(h);
  h.bV5Width = size;
  h.bV5Height = -size;  // top-down
  h.bV5Planes = 1;
  h.bV5BitCount = 32;
  h.bV5Compression = BI_BITFIELDS;
  h.bV5RedMask = 0x00FF0000;
  h.bV5GreenMask = 0x0000FF00;
  h.bV5BlueMask = 0x000000FF;
  h.bV5AlphaMask = 0xFF000000;
  void* bits = nullptr;
  TWindowDc screen(nullptr);
  TBitmapHandle color(CreateDIBSection(screen.get(), reinterpret_cast<BITMAPINFO*>(&h),
                                       DIB_RGB_COLORS, &bits, nullptr, 0));
  if (!color || !bits) return {};
  std::memcpy(bits, bgra.data(), bgra.size());
  GdiFlush();
  // The mask is ignored where the colour bitmap has alpha, but CreateIconIndirect needs one.
  std::vector<uint8_t> zeros(size_t((size + 15) / 16) * 2 * size, 0);  // rows are word-aligned
  TBitmapHandle mask(CreateBitmap(size, size, 1, 1, zeros.data()));
  if (!mask) return {};

  ICONINFO info{};
  info.fIcon = TRUE;
  info.hbmColor = color.get();
  info.hbmMask = mask.get();
  return TIconHandle(CreateIconIndirect(&info));  // copies both bitmaps
}

}  // namespace ui::win32
