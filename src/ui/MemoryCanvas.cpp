// The software rasterizer over a BGRX buffer: exact fills, lines and blits, all clipped.
// Text puts no pixels here; it is measured with the fixed metrics of the in-memory toolkit.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#endif

#include "ui/Backend.h"
#include "ui/Internal.h"
#include "ui/Simd.h"

namespace ui {

namespace {

// The rasterizer writes the three colour bytes of a pixel and keeps the fourth. These two
// row loops carry every fill and blit, so they work several pixels at a time where the
// processor allows (SSE2 on every x86-64 processor, AVX2 on most) and a pixel at a time
// elsewhere and for the last few pixels of a row. SimdPath() picks the widest variant.
constexpr uint32_t kColourBytes = 0x00FFFFFFu;

inline uint32_t WithColourBytes(uint32_t dst, uint32_t src) {
  return (dst & ~kColourBytes) | (src & kColourBytes);
}

#if defined(__x86_64__) && defined(__GNUC__)
#define LW_HAVE_AVX2_PATH 1
// Eight pixels at a time; returns how many pixels it did.
__attribute__((target("avx2"))) int CopyColourBytesAvx2(uint8_t* d, const uint8_t* s, int n) {
  const __m256i keep = _mm256_set1_epi32(int(~kColourBytes));
  int i = 0;
  for (; i + 8 <= n; i += 8) {
    const __m256i src = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + size_t(i) * 4));
    const __m256i dst = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(d + size_t(i) * 4));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + size_t(i) * 4),
                        _mm256_blendv_epi8(src, dst, keep));
  }
  return i;
}
#endif

void CopyColourBytes(uint8_t* d, const uint8_t* s, int n) {
  const TSimdPath path = SimdPath();
  int i = 0;
#if defined(LW_HAVE_AVX2_PATH)
  if (path >= spAvx2) i = CopyColourBytesAvx2(d, s, n);
#endif
#if defined(__SSE2__)
  if (path >= spSse2) {
    const __m128i keep = _mm_set1_epi32(int(~kColourBytes));
    for (; i + 4 <= n; i += 4) {
      const __m128i src = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + size_t(i) * 4));
      const __m128i dst = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + size_t(i) * 4));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(d + size_t(i) * 4),
                       _mm_or_si128(_mm_and_si128(dst, keep), _mm_andnot_si128(keep, src)));
    }
  }
#endif
  for (; i < n; ++i) {
    uint32_t sv, dv;
    std::memcpy(&sv, s + size_t(i) * 4, 4);
    std::memcpy(&dv, d + size_t(i) * 4, 4);
    dv = WithColourBytes(dv, sv);
    std::memcpy(d + size_t(i) * 4, &dv, 4);
  }
}

void FillColourBytes(uint8_t* d, uint32_t px, int n) {
  int i = 0;
#if defined(__SSE2__)
  if (SimdPath() >= spSse2) {
    const __m128i keep = _mm_set1_epi32(int(~kColourBytes));
    const __m128i colour = _mm_set1_epi32(int(px & kColourBytes));
    for (; i + 4 <= n; i += 4) {
      const __m128i dst = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + size_t(i) * 4));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(d + size_t(i) * 4),
                       _mm_or_si128(_mm_and_si128(dst, keep), colour));
    }
  }
#endif
  for (; i < n; ++i) {
    uint32_t dv;
    std::memcpy(&dv, d + size_t(i) * 4, 4);
    dv = WithColourBytes(dv, px);
    std::memcpy(d + size_t(i) * 4, &dv, 4);
  }
}

}  // namespace

TMemoryCanvasTarget::TMemoryCanvasTarget(uint8_t* bgrx, int width, int height, TPoint origin)
    : Pixels_(bgrx), Width_(std::max(width, 0)), Height_(std::max(height, 0)), Origin_(origin) {
  if (!Pixels_) Width_ = Height_ = 0;
  Clip_ = Pixels_ ? BufferRect() : TRect{};
}

void TMemoryCanvasTarget::SetClip(const TRect& clip) { Clip_ = clip.Intersect(BufferRect()); }

void TMemoryCanvasTarget::FillRect(const TRect& r, TColor color) {
  const TRect f = r.Intersect(Clip_);
  if (f.IsEmpty()) return;
  const uint32_t px = uint32_t(BlueOf(color)) | (uint32_t(GreenOf(color)) << 8) |
                      (uint32_t(RedOf(color)) << 16);
  for (int y = f.Top; y < f.Bottom; ++y)
    FillColourBytes(PixelAt(f.Left, y), px, f.Width());
}

void TMemoryCanvasTarget::Line(int x1, int y1, int x2, int y2, TColor color) {
  // Horizontal and vertical lines are the common case: fill them as one-pixel rectangles.
  if (y1 == y2) {
    if (x1 < x2) FillRect({x1, y1, x2, y1 + 1}, color);
    else if (x1 > x2) FillRect({x2 + 1, y1, x1 + 1, y1 + 1}, color);
    return;
  }
  if (x1 == x2) {
    if (y1 < y2) FillRect({x1, y1, x1 + 1, y2}, color);
    else FillRect({x1, y2 + 1, x1 + 1, y1 + 1}, color);
    return;
  }
  // Bresenham, stopping before the end point.
  const int dx = std::abs(x2 - x1), dy = -std::abs(y2 - y1);
  const int sx = x1 < x2 ? 1 : -1, sy = y1 < y2 ? 1 : -1;
  int err = dx + dy, x = x1, y = y1;
  const uint8_t b = uint8_t(BlueOf(color)), g = uint8_t(GreenOf(color)), rd = uint8_t(RedOf(color));
  while (x != x2 || y != y2) {
    if (Clip_.Contains({x, y})) {
      uint8_t* p = PixelAt(x, y);
      p[0] = b;
      p[1] = g;
      p[2] = rd;
    }
    const int e2 = 2 * err;
    if (e2 >= dy) { err += dy; x += sx; }
    if (e2 <= dx) { err += dx; y += sy; }
  }
}

void TMemoryCanvasTarget::Blit(int x, int y, int width, int height, const uint8_t* bgrx,
                               int strideBytes) {
  if (!bgrx) return;
  const TRect f = Bounds(x, y, width, height).Intersect(Clip_);
  if (f.IsEmpty()) return;
  for (int row = f.Top; row < f.Bottom; ++row)
    CopyColourBytes(PixelAt(f.Left, row),
                    bgrx + size_t(row - y) * size_t(strideBytes) + size_t(f.Left - x) * 4, f.Width());
}

uint8_t* TMemoryCanvasTarget::PixelsFor(const TRect& Area, ptrdiff_t& Stride) {
  Stride = 0;
  if (Area.IsEmpty() || Clip_.Intersect(Area) != Area) return nullptr;
  Stride = ptrdiff_t(Width_) * 4;
  return PixelAt(Area.Left, Area.Top);
}

TSize TMemoryCanvasTarget::TextExtent(const std::string& text, const TFont& font) {
  const int h = PixelHeight(font);
  return {detail::CodePointCount(text) * h / 2, h};
}

void TMemoryCanvasTarget::TextOut(int, int, const std::string&, const TFont&, bool) {}

void TMemoryCanvasTarget::TextRect(const TRect&, const std::string&, const TFont&,
                                   const TTextStyle&) {}

int detail::CodePointCount(const std::string& text) {
  int n = 0;
  for (unsigned char c : text)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}

}  // namespace ui
