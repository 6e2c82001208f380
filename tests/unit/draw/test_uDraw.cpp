// The anti-aliased surface's pixel operations and the colour blends, checked against the
// worked numbers of the drawing rules: coverage at edges, alpha rounding, radius limits,
// whole-pixel edges, clipping, the untouched fourth byte, CopyFrom and the colour helpers.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <sstream>
#include <vector>

#include "draw/uDraw.h"
#include "ui/Numeric.h"

namespace {

using ui::HexColor;
using ui::TColor;

// One pixel's four bytes in memory order, which At relies on when it fills the fields by position.
// They are held as int so that a failed check prints numbers rather than characters.
struct Px {
  int b, g, r, x;
  friend bool operator==(const Px&, const Px&) = default;
};
std::ostream& operator<<(std::ostream& os, const Px& p) {
  return os << "(b " << p.b << ", g " << p.g << ", r " << p.r << ", x " << p.x << ")";
}

// No range check: x and y must lie on the surface. Rows follow each other without padding, so the
// offset is (y * Width + x) * 4, widened to size_t before the multiplication.
Px At(const TAAImage& img, int x, int y) {
  const uint8_t* p = img.Pixels() + (size_t(y) * img.Width() + x) * 4;
  return {p[0], p[1], p[2], p[3]};
}
Px Grey(int v, int fourth = 255) { return {v, v, v, fourth}; }

// A copy of the whole surface, fourth bytes included, so it can serve as a snapshot that later
// drawing doesn't alter.
std::vector<uint8_t> Bytes(const TAAImage& img) {
  return {img.Pixels(), img.Pixels() + size_t(img.Width()) * img.Height() * 4};
}

constexpr TColor kWhite = 0xFFFFFF, kBlack = 0;

TEST(AAImage, SizesBelowOneBecomeOneAndRowsAreContiguous) {
  TAAImage tiny(0, -5);
  EXPECT_EQ(tiny.Width(), 1);
  EXPECT_EQ(tiny.Height(), 1);

  TAAImage img(3, 2);
  EXPECT_EQ(img.Width(), 3);
  EXPECT_EQ(img.Height(), 2);
  img.Clear(kBlack);
  // The last pixel of row 0 and the first of row 1 are neighbours in memory, at bytes 8 and 12.
  // Any padding between rows would separate them.
  img.BlendPixel(2, 0, HexColor(0x102030), 1.0);
  img.BlendPixel(0, 1, HexColor(0x405060), 1.0);
  const std::vector<uint8_t> expected = {0,    0,    0,    255, 0,    0,    0, 255,
                                         0x30, 0x20, 0x10, 255, 0x60, 0x50, 0x40, 255,
                                         0,    0,    0,    255, 0,    0,    0, 255};
  EXPECT_EQ(Bytes(img), expected);  // BGRX, row 0 then row 1, no gap
}

TEST(AAImage, ClearWritesBgrAndAnOpaqueFourthByte) {
  TAAImage img(5, 4);
  // A colour word holds red in its lowest byte, so 0x123456 means blue 0x12, green 0x34, red 0x56,
  // and the bytes land in the order 12 34 56.
  img.Clear(0xAB123456);  // the top byte of a colour word is ignored
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 5; ++x) ASSERT_EQ(At(img, x, y), (Px{0x12, 0x34, 0x56, 255})) << x << "," << y;
}

// The result is old + (target - old) * alpha, rounded to the nearest integer with halves going to
// the even one. The rows 1, 3 and 5 at 0.5 tell the rule apart: they give 0, 2, 2, where rounding
// halves up would give 1, 2, 3. A NaN alpha counts as nothing to draw.
TEST(AAImage, BlendPixelRoundsHalvesToEven) {
  const struct { int old, target; double alpha; int out; } cases[] = {
      {0, 255, 0.5, 128},    // 127.5
      {0, 255, 0.25, 64},    // 63.75
      {1, 0, 0.5, 0},        // 0.5 -> 0
      {3, 0, 0.5, 2},        // 1.5 -> 2
      {5, 0, 0.5, 2},        // 2.5 -> 2
      {200, 100, 0.999, 100},
      {200, 100, 1.0, 100},
      {200, 100, 7.0, 100},  // above 1 writes the colour
      {200, 100, 0.0, 200},  // zero or less leaves the pixel
      {200, 100, -1.0, 200},
      {200, 100, std::numeric_limits<double>::quiet_NaN(), 200},
  };
  for (const auto& c : cases) {
    TAAImage img(1, 1);
    img.Clear(ui::RGBToColor(c.old, c.old, c.old));
    // Clear has just written 255 here; a different value shows whether the blend leaves the fourth
    // byte alone.
    img.Pixels()[3] = 9;
    img.BlendPixel(0, 0, ui::RGBToColor(c.target, c.target, c.target), c.alpha);
    EXPECT_EQ(At(img, 0, 0), Grey(c.out, 9)) << c.old << " -> " << c.target << " at " << c.alpha;
  }
}

// Each coordinate must be checked by itself, before the offset is computed. On this 4 x 3 surface
// (4, 0) has the same offset as (0, 1), so a test of the offset alone would let it overwrite a
// pixel of the next row.
TEST(AAImage, BlendPixelOutsideTheSurfaceWritesNothing) {
  TAAImage img(4, 3);
  img.Clear(kBlack);
  const auto before = Bytes(img);
  for (auto [x, y] : {std::pair{-1, 0}, {4, 0}, {0, -1}, {0, 3}, {INT32_MIN, INT32_MAX}})
    img.BlendPixel(x, y, kWhite, 1.0);
  EXPECT_EQ(Bytes(img), before);
}

// Alpha multiplies the coverage, which is 1 here even in the corner because the radius is 0. So
// 0.25 gives 63.75 -> 64.
TEST(AAImage, AlphaScalesFullCoverage) {
  const struct { double alpha; int out; } cases[] = {{1.0, 255}, {0.5, 128}, {0.25, 64}, {0.0, 0}};
  for (const auto& c : cases) {
    TAAImage img(8, 8);
    img.Clear(kBlack);
    img.FillRoundRect(0, 0, 8, 8, 0, kWhite, c.alpha);
    EXPECT_EQ(At(img, 3, 4), Grey(c.out)) << c.alpha;
    EXPECT_EQ(At(img, 0, 7), Grey(c.out)) << c.alpha;
  }
}

// Coverage is 0.5 + radius - distance, held between 0 and 1, with the distance taken to the
// pixel's centre. Pixel 15 has its centre at 15.5, exactly 5 from 10.5, hence 0.5; the ramp from
// full to nothing is one pixel wide.
TEST(AAImage, CircleEdgeThroughAPixelCentreGivesHalfCoverage) {
  TAAImage img(21, 21);
  img.Clear(kBlack);
  img.FillCircle(10.5, 10.5, 5, kWhite, 1.0);
  EXPECT_EQ(At(img, 15, 10), Grey(128));  // centre exactly 5 from the disc's: 127.5 -> 128
  EXPECT_EQ(At(img, 5, 10), Grey(128));
  EXPECT_EQ(At(img, 10, 5), Grey(128));
  EXPECT_EQ(At(img, 10, 15), Grey(128));
  EXPECT_EQ(At(img, 10, 10), Grey(255));
  EXPECT_EQ(At(img, 14, 10), Grey(255));  // 4 from the centre: a full pixel inside
  EXPECT_EQ(At(img, 16, 10), Grey(0));    // 6 from the centre: nothing
  EXPECT_EQ(At(img, 14, 14), Grey(0));    // 5.66 from the centre along the diagonal
}

// With edges on whole pixels, the outermost pixel centres lie 0.5 inside, giving 0.5 + 0.5 = 1,
// and their outer neighbours 0.5 outside, giving 0. This is what keeps straight edges crisp.
TEST(AAImage, WholePixelRectangleHasNoBlendedEdge) {
  TAAImage img(10, 10);
  img.Clear(kBlack);
  img.FillRoundRect(2, 3, 5, 4, 0, HexColor(0x2DD4BF), 1.0);
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 10; ++x) {
      bool inside = x >= 2 && x < 7 && y >= 3 && y < 7;
      ASSERT_EQ(At(img, x, y), inside ? (Px{0xBF, 0xD4, 0x2D, 255}) : Grey(0)) << x << "," << y;
    }
}

TEST(AAImage, EdgeDistanceTermsAreSinglePrecision) {
  // Pixel 0's centre lies 0.4 inside the left edge at 0.1: coverage 0.9. In single precision
  // the inside term is -0.40000000596, so 0.9 * 255 lands just above 229.5 and gives 230; a
  // double-only computation lands just below and gives 229.
  TAAImage img(4, 10);
  img.Clear(kBlack);
  img.FillRoundRect(0.1, 0, 2.375, 10, 0, kWhite, 1.0);
  EXPECT_EQ(At(img, 0, 5), Grey(230));
  // The right edge is at 0.1 + 2.375 = 2.475, which is 0.975 from this pixel's centre. Anything
  // from half a pixel inward is full.
  EXPECT_EQ(At(img, 1, 5), Grey(255));
}

// The limit is min(40, 20) / 2 = 10, so a radius of 100 must draw the same bytes as 10. The shape
// of radius 9 shows that the comparison can tell radii apart.
TEST(AAImage, RadiusIsLimitedToHalfTheShorterSide) {
  TAAImage big(40, 20), pill(40, 20), tighter(40, 20);
  for (TAAImage* img : {&big, &pill, &tighter}) img->Clear(kBlack);
  big.FillRoundRect(0, 0, 40, 20, 100, kWhite, 1.0);
  pill.FillRoundRect(0, 0, 40, 20, 10, kWhite, 1.0);
  tighter.FillRoundRect(0, 0, 40, 20, 9, kWhite, 1.0);
  EXPECT_EQ(Bytes(big), Bytes(pill));
  EXPECT_NE(Bytes(big), Bytes(tighter));
  // A pill: the end caps are half discs of radius 10 centred at (10, 10) and (30, 10).
  EXPECT_EQ(At(big, 0, 0), Grey(0));
  EXPECT_EQ(At(big, 20, 0), Grey(255));   // the straight top edge
  EXPECT_EQ(At(big, 1, 9), Grey(255));
  // 9.513 from the cap's centre: coverage 0.987, 251.65 -> 252.
  EXPECT_EQ(At(big, 0, 9), Grey(252));
  // The mirror image of (0, 9): its centre (39.5, 10.5) is just as far from the right cap's centre
  // (30, 10).
  EXPECT_EQ(At(big, 39, 10), Grey(252));
  EXPECT_EQ(At(big, 2, 2), Grey(0));      // 10.61 from the cap's centre
}

// The background is neither black nor white, so a stray write of the fill colour would show. The
// NaN, infinite and 1e300 cases matter because such values can't be converted to int pixel bounds;
// they have to be dropped or clipped while still floating point.
TEST(AAImage, EmptyOrNegativeShapesDrawNothing) {
  TAAImage img(12, 12);
  img.Clear(HexColor(0x334155));
  const auto before = Bytes(img);
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  img.FillRoundRect(2, 2, 0, 5, 1, kWhite, 1.0);
  img.FillRoundRect(2, 2, 5, 0, 1, kWhite, 1.0);
  img.FillRoundRect(2, 2, -3, 5, 1, kWhite, 1.0);
  img.FillRoundRect(nan, 2, 5, 5, 1, kWhite, 1.0);
  img.FillRoundRect(2, 2, 5, nan, 1, kWhite, 1.0);
  img.FillRoundRect(1e300, 1e300, 5, 5, 1, kWhite, 1.0);
  img.FillRoundRect(-1e300, 2, 5, 5, 1, kWhite, 1.0);
  img.FillRoundRect(20, 2, inf, 5, 1, kWhite, 1.0);
  img.FillCircle(6, 6, 0, kWhite, 1.0);
  img.FillCircle(6, 6, -4, kWhite, 1.0);
  img.FillCircle(6, 6, 4, kWhite, 0.0);
  EXPECT_EQ(Bytes(img), before);
}

// The rectangle starts at -10 and ends at -10 + 13 = 3 across and -10 + 12 = 2 down. The circle is
// centred on the bottom-right corner, so just a quarter of it falls on the surface.
TEST(AAImage, ShapesPartlyOutsideChangeOnlyPixelsInside) {
  TAAImage img(6, 5);
  img.Clear(kBlack);
  img.FillRoundRect(-10, -10, 13, 12, 0, kWhite, 1.0);  // covers x < 3, y < 2
  img.FillCircle(6, 5, 3, kWhite, 1.0);                  // centred on the far corner
  EXPECT_EQ(At(img, 0, 0), Grey(255));
  EXPECT_EQ(At(img, 2, 1), Grey(255));
  EXPECT_EQ(At(img, 3, 1), Grey(0));
  EXPECT_EQ(At(img, 2, 2), Grey(0));
  EXPECT_EQ(At(img, 5, 4), Grey(255));
  EXPECT_EQ(At(img, 0, 4), Grey(0));
}

TEST(AAImage, FillsNeverTouchTheFourthByte) {
  TAAImage img(16, 16);
  img.Clear(kBlack);
  // 256 pixels get 256 different values, so a fourth byte that was overwritten or moved to another
  // pixel is noticed.
  for (int i = 0; i < 16 * 16; ++i) img.Pixels()[i * 4 + 3] = uint8_t(i);
  // Fractional edges and a rounded corner bring in partly covered pixels, which take the blending
  // path as well as the full one.
  img.FillRoundRect(0.3, 0.7, 15, 14.2, 4, kWhite, 1.0);
  img.FillCircle(8, 8, 6.5, HexColor(0x14B8A6), 0.6);
  img.BlendPixel(3, 3, kWhite, 0.5);
  for (int i = 0; i < 16 * 16; ++i) ASSERT_EQ(img.Pixels()[i * 4 + 3], uint8_t(i)) << i;
  EXPECT_EQ(At(img, 8, 8).r, 114);  // the fills did land: 255 + (20 - 255) * 0.6
}

// A size mismatch is not an error: the target just keeps its contents. Both a wider and a taller
// target are tried, since a check of one dimension would miss the other. Copying a surface onto
// itself must leave it as it was.
TEST(AAImage, CopyFromOnlyBetweenEqualSizes) {
  TAAImage src(4, 3), same(4, 3), wider(5, 3), taller(4, 4);
  src.Clear(HexColor(0x123456));
  src.Pixels()[7] = 42;  // the fourth byte travels too
  for (TAAImage* t : {&same, &wider, &taller}) t->Clear(kBlack);
  const auto wideBefore = Bytes(wider), tallBefore = Bytes(taller);
  same.CopyFrom(src);
  wider.CopyFrom(src);
  taller.CopyFrom(src);
  EXPECT_EQ(Bytes(same), Bytes(src));
  EXPECT_EQ(Bytes(wider), wideBefore);
  EXPECT_EQ(Bytes(taller), tallBefore);
  same.CopyFrom(same);
  EXPECT_EQ(Bytes(same), Bytes(src));
}

// FillRoundRect must give the same bytes as FillRoundRectReference, with no tolerance. The seed is
// fixed, so a failing trial comes back on the next run with the same standard library.
TEST(AAImage, FillMatchesThePlainReferenceOnRandomShapes) {
  std::mt19937 rng(20261220);
  auto real = [&](double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rng); };
  auto pick = [&](std::initializer_list<double> v) { return *(v.begin() + rng() % v.size()); };
  for (int trial = 0; trial < 3000; ++trial) {
    const int w = 1 + int(rng() % 90), h = 1 + int(rng() % 60);
    TAAImage img(w, h), ref(w, h);
    // Both surfaces begin with the same random bytes, fourth byte included, so the comparison also
    // covers blending over varied backgrounds and pixels that must stay untouched.
    for (size_t i = 0; i < size_t(w) * h * 4; ++i) ref.Pixels()[i] = uint8_t(rng());
    img.CopyFrom(ref);
    // Whole, half and third pixels as the controls use them, and arbitrary fractions.
    const double X = trial % 3 ? real(-20, w + 5) : pick({0, 1, 3, 0.5, 76.333333333333329, -2.5});
    // Each argument takes a listed value at its own interval (3, 4, 5 or 2 trials), so listed and
    // random values mix in many combinations. Every 60th trial takes all of them from the lists.
    const double Y = trial % 3 ? real(-20, h + 5) : pick({0, 1, 3, 0.5, 4.5, -1});
    const double W = trial % 4 ? real(0, w + 20) : pick({0, 1, 2.375, 11.9, 42, 67.333333333333343});
    const double H = trial % 4 ? real(0, h + 20) : pick({0, 1, 2.375, 11.9, 24, 30});
    // Includes negative radii and ones beyond half the shorter side, so the limits are compared
    // too.
    const double R = trial % 5 ? real(-2, 40) : pick({0, 0.5, 1, 3, 12, 100});
    const double alpha = trial % 2 ? real(0, 1) : pick({1.0, 0.25, 0.5, 1.5, 0});
    const TColor color = TColor(rng()) & 0xFFFFFF;
    img.FillRoundRect(X, Y, W, H, R, color, alpha);
    ref.FillRoundRectReference(X, Y, W, H, R, color, alpha);
    if (Bytes(ref) != Bytes(img)) {
      std::ostringstream in;
      // 17 significant digits are enough to restore a double exactly, so the printed call can be
      // pasted into a test of its own.
      in.precision(17);
      in << w << "x" << h << " FillRoundRect(" << X << ", " << Y << ", " << W << ", " << H << ", "
         << R << ", #" << std::hex << color << std::dec << ", " << alpha << ")";
      FAIL() << "differs from the reference for " << in.str();
    }
  }
}

TEST(ColourBlend, LerpColorExamplesAndClamps) {
  const TColor A = HexColor(0x1E293B), B = HexColor(0x334155);
  const struct { TColor a, b; double t; TColor out; } cases[] = {
      {A, B, 0.5, HexColor(0x283548)},
      {A, B, 0.6, HexColor(0x2B374B)},
      {A, B, 0.0, A},
      {A, B, 1.0, B},
      {A, B, -3, A},
      {A, B, 7, B},
      {A, B, std::numeric_limits<double>::quiet_NaN(), A},
      {ui::RGBToColor(0, 1, 2), ui::RGBToColor(1, 2, 3), 0.5, ui::RGBToColor(0, 2, 2)},  // halves to even
      {0xFF000000 | A, 0x7F000000 | B, 0.5, HexColor(0x283548)},  // top bytes ignored
      {HexColor(0x334155), kWhite, 0.1, HexColor(0x475466)},
  };
  for (const auto& c : cases)
    EXPECT_EQ(LerpColor(c.a, c.b, c.t), c.out) << std::hex << c.a << " " << c.b << " " << c.t;
}

// The factor is i / (n - 1), so the last row reaches the second colour exactly and n = 1 has to be
// handled before the division.
TEST(ColourBlend, GradientColorSpreadsOverNRows) {
  const TColor A = HexColor(0x115E59), B = HexColor(0x0F172A);
  const struct { int i, n; TColor out; } cases[] = {
      {0, 1, A}, {5, 1, A}, {0, 0, A}, {3, -4, A},  // N of 1 or less: the first colour
      {0, 3, A}, {1, 3, LerpColor(A, B, 0.5)}, {2, 3, B},
      {5, 3, B},   // beyond the last row: clamped
      {-2, 3, A},  // before the first row: clamped
      {1, 2, B},
  };
  for (const auto& c : cases) EXPECT_EQ(GradientColor(A, B, c.i, c.n), c.out) << c.i << "/" << c.n;
  // 75 / 149 is slightly above one half, which shows in blue: 89 - 47 * 0.5034 = 65.34 -> 65
  // (0x41). Dividing by 150 instead would give 65.5 -> 66.
  EXPECT_EQ(GradientColor(A, B, 75, 150), HexColor(0x103A41));
}

}  // namespace
