// Builds a 32-bit BGRA DIB with straight alpha (16-bit channels >> 8) and a matching mask,
// and hands both to CreateIconIndirect.
#include "ui/win32/WinIcon.h"

#include <cstring>
#include <vector>

namespace ui::win32 {

// Straight-alpha BGRA bytes of the image at size x size. Averaging happens on premultiplied
// values so transparent pixels do not bleed their colour into the edge.
static std::vector<uint8_t> Resample(const TRgba16Image& Img, int Size) {
  std::vector<uint8_t> out(size_t(Size) * Size * 4, 0);
  for (int y = 0; y < Size; ++y) {
    int y0 = y * Img.Height / Size, y1 = (y + 1) * Img.Height / Size;
    if (y1 <= y0) y1 = y0 + 1;
    for (int x = 0; x < Size; ++x) {
      int x0 = x * Img.Width / Size, x1 = (x + 1) * Img.Width / Size;
      if (x1 <= x0) x1 = x0 + 1;
      double r = 0, g = 0, b = 0, a = 0;
      int n = 0;
      for (int sy = y0; sy < y1 && sy < Img.Height; ++sy)
        for (int sx = x0; sx < x1 && sx < Img.Width; ++sx) {
          const uint16_t* p = Img.Pixel(sx, sy);
          double al = p[3] / 65535.0;
          r += (p[0] >> 8) * al; g += (p[1] >> 8) * al; b += (p[2] >> 8) * al; a += al;
          ++n;
        }
      uint8_t* d = &out[(size_t(y) * Size + x) * 4];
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

static std::vector<uint8_t> Direct(const TRgba16Image& Img) {
  std::vector<uint8_t> out(size_t(Img.Width) * Img.Height * 4);
  for (int y = 0; y < Img.Height; ++y)
    for (int x = 0; x < Img.Width; ++x) {
      const uint16_t* p = Img.Pixel(x, y);
      uint8_t* d = &out[(size_t(y) * Img.Width + x) * 4];
      d[0] = uint8_t(p[2] >> 8); d[1] = uint8_t(p[1] >> 8); d[2] = uint8_t(p[0] >> 8);
      d[3] = uint8_t(p[3] >> 8);
    }
  return out;
}

TIconHandle MakeIcon(const TRgba16Image& Image, int Size) {
  if (Image.Width <= 0 || Image.Height <= 0 || Size <= 0) return {};
  std::vector<uint8_t> bgra =
      (Image.Width == Size && Image.Height == Size) ? Direct(Image) : Resample(Image, Size);

  BITMAPV5HEADER h{};
  h.bV5Size = sizeof(h);
  h.bV5Width = Size;
  h.bV5Height = -Size;  // top-down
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
  std::vector<uint8_t> zeros(size_t((Size + 15) / 16) * 2 * Size, 0);  // rows are word-aligned
  TBitmapHandle mask(CreateBitmap(Size, Size, 1, 1, zeros.data()));
  if (!mask) return {};

  ICONINFO info{};
  info.fIcon = TRUE;
  info.hbmColor = color.get();
  info.hbmMask = mask.get();
  return TIconHandle(CreateIconIndirect(&info));  // copies both bitmaps
}

}  // namespace ui::win32
