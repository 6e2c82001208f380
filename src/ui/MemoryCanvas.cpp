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

inline uint32_t WithColourBytes(uint32_t Dst, uint32_t Src) {
  return (Dst & ~kColourBytes) | (Src & kColourBytes);
}

#if defined(__x86_64__) && defined(__GNUC__)
#define LW_HAVE_AVX2_PATH 1
// Eight pixels at a time; returns how many pixels it did.
__attribute__((target("avx2"))) int CopyColourBytesAvx2(uint8_t* D, const uint8_t* S, int N) {
  const __m256i keep = _mm256_set1_epi32(int(~kColourBytes));
  int i = 0;
  for (; i + 8 <= N; i += 8) {
    const __m256i src = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(S + size_t(i) * 4));
    const __m256i dst = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(D + size_t(i) * 4));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(D + size_t(i) * 4),
                        _mm256_blendv_epi8(src, dst, keep));
  }
  return i;
}
#endif

void CopyColourBytes(uint8_t* D, const uint8_t* S, int N) {
  const TSimdPath path = SimdPath();
  int i = 0;
#if defined(LW_HAVE_AVX2_PATH)
  if (path >= spAvx2) i = CopyColourBytesAvx2(D, S, N);
#endif
#if defined(__SSE2__)
  if (path >= spSse2) {
    const __m128i keep = _mm_set1_epi32(int(~kColourBytes));
    for (; i + 4 <= N; i += 4) {
      const __m128i src = _mm_loadu_si128(reinterpret_cast<const __m128i*>(S + size_t(i) * 4));
      const __m128i dst = _mm_loadu_si128(reinterpret_cast<const __m128i*>(D + size_t(i) * 4));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(D + size_t(i) * 4),
                       _mm_or_si128(_mm_and_si128(dst, keep), _mm_andnot_si128(keep, src)));
    }
  }
#endif
  for (; i < N; ++i) {
    uint32_t sv, dv;
    std::memcpy(&sv, S + size_t(i) * 4, 4);
    std::memcpy(&dv, D + size_t(i) * 4, 4);
    dv = WithColourBytes(dv, sv);
    std::memcpy(D + size_t(i) * 4, &dv, 4);
  }
}

void FillColourBytes(uint8_t* D, uint32_t Px, int N) {
  int i = 0;
#if defined(__SSE2__)
  if (SimdPath() >= spSse2) {
    const __m128i keep = _mm_set1_epi32(int(~kColourBytes));
    const __m128i colour = _mm_set1_epi32(int(Px & kColourBytes));
    for (; i + 4 <= N; i += 4) {
      const __m128i dst = _mm_loadu_si128(reinterpret_cast<const __m128i*>(D + size_t(i) * 4));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(D + size_t(i) * 4),
                       _mm_or_si128(_mm_and_si128(dst, keep), colour));
    }
  }
#endif
  for (; i < N; ++i) {
    uint32_t dv;
    std::memcpy(&dv, D + size_t(i) * 4, 4);
    dv = WithColourBytes(dv, Px);
    std::memcpy(D + size_t(i) * 4, &dv, 4);
  }
}

}  // namespace

TMemoryCanvasTarget::TMemoryCanvasTarget(uint8_t* Bgrx, int Width, int Height, TPoint Origin)
    : Pixels_(Bgrx), Width_(std::max(Width, 0)), Height_(std::max(Height, 0)), Origin_(Origin) {
  if (!Pixels_) Width_ = Height_ = 0;
  Clip_ = Pixels_ ? BufferRect() : TRect{};
}

void TMemoryCanvasTarget::SetClip(const TRect& Clip) { Clip_ = Clip.Intersect(BufferRect()); }

void TMemoryCanvasTarget::FillRect(const TRect& R, TColor Color) {
  const TRect f = R.Intersect(Clip_);
  if (f.IsEmpty()) return;
  const uint32_t px = uint32_t(BlueOf(Color)) | (uint32_t(GreenOf(Color)) << 8) |
                      (uint32_t(RedOf(Color)) << 16);
  for (int y = f.Top; y < f.Bottom; ++y)
    FillColourBytes(PixelAt(f.Left, y), px, f.Width());
}

void TMemoryCanvasTarget::Line(int X1, int Y1, int X2, int Y2, TColor Color) {
  // Horizontal and vertical lines are the common case: fill them as one-pixel rectangles.
  if (Y1 == Y2) {
    if (X1 < X2) FillRect({X1, Y1, X2, Y1 + 1}, Color);
    else if (X1 > X2) FillRect({X2 + 1, Y1, X1 + 1, Y1 + 1}, Color);
    return;
  }
  if (X1 == X2) {
    if (Y1 < Y2) FillRect({X1, Y1, X1 + 1, Y2}, Color);
    else FillRect({X1, Y2 + 1, X1 + 1, Y1 + 1}, Color);
    return;
  }
  // Bresenham, stopping before the end point.
  const int dx = std::abs(X2 - X1), dy = -std::abs(Y2 - Y1);
  const int sx = X1 < X2 ? 1 : -1, sy = Y1 < Y2 ? 1 : -1;
  int err = dx + dy, x = X1, y = Y1;
  const uint8_t b = uint8_t(BlueOf(Color)), g = uint8_t(GreenOf(Color)), rd = uint8_t(RedOf(Color));
  while (x != X2 || y != Y2) {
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

void TMemoryCanvasTarget::Blit(int X, int Y, int Width, int Height, const uint8_t* Bgrx,
                               int StrideBytes) {
  if (!Bgrx) return;
  const TRect f = Bounds(X, Y, Width, Height).Intersect(Clip_);
  if (f.IsEmpty()) return;
  for (int row = f.Top; row < f.Bottom; ++row)
    CopyColourBytes(PixelAt(f.Left, row),
                    Bgrx + size_t(row - Y) * size_t(StrideBytes) + size_t(f.Left - X) * 4, f.Width());
}

uint8_t* TMemoryCanvasTarget::PixelsFor(const TRect& Area, ptrdiff_t& Stride) {
  Stride = 0;
  if (Area.IsEmpty() || Clip_.Intersect(Area) != Area) return nullptr;
  Stride = ptrdiff_t(Width_) * 4;
  return PixelAt(Area.Left, Area.Top);
}

TSize TMemoryCanvasTarget::TextExtent(const std::string& Text, const TFont& Font) {
  const int h = PixelHeight(Font);
  return {detail::CodePointCount(Text) * h / 2, h};
}

void TMemoryCanvasTarget::TextOut(int, int, const std::string&, const TFont&, bool) {}

void TMemoryCanvasTarget::TextRect(const TRect&, const std::string&, const TFont&,
                                   const TTextStyle&) {}

int detail::CodePointCount(const std::string& Text) {
  int n = 0;
  for (unsigned char c : Text)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}

}  // namespace ui
