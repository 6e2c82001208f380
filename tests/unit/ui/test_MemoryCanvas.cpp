// The software rasterizer on its own, once per vector path of its row loops: exact
// rectangles, lines without their end point, clipping and opaque blits by hand-worked
// pixels; then every wide path against the pixel-at-a-time loops on random buffers, rows
// and clips, byte for byte, the fourth byte included.
#include <gtest/gtest.h>

#include <random>
#include <sstream>
#include <vector>

#include "SimdPathFixture.h"
#include "ui/Backend.h"

using namespace ui;

namespace {

constexpr ui::TColor kRed = HexColor(0xFF0000), kGreen = HexColor(0x00FF00), kBlue = HexColor(0x0000FF);

class MemoryCanvas : public SimdPathTest {};
INSTANTIATE_TEST_SUITE_P(EachPath, MemoryCanvas, ::testing::ValuesIn(kEverySimdPath), SimdPathTestName);

class MemoryCanvasWide : public SimdPathTest {};
INSTANTIATE_TEST_SUITE_P(EachPath, MemoryCanvasWide, ::testing::ValuesIn(kWideSimdPaths), SimdPathTestName);

TEST_P(MemoryCanvas, LinesFillsAndBlitsAreExactAndClipped) {
  std::vector<uint8_t> buf(8 * 8 * 4, 0);
  TMemoryCanvasTarget t(buf.data(), 8, 8);
  const auto at = [&](int x, int y) {
    const uint8_t* p = &buf[(size_t(y) * 8 + x) * 4];
    return RGBToColor(p[2], p[1], p[0]);
  };
  t.Line(1, 0, 5, 0, kRed);     // x 1..4
  t.Line(6, 7, 6, 3, kGreen);   // y 7..4, upwards
  t.Line(0, 2, 3, 5, kBlue);    // diagonal, (3,5) not drawn
  EXPECT_EQ(at(1, 0), kRed);
  EXPECT_EQ(at(4, 0), kRed);
  EXPECT_EQ(at(5, 0), 0u);
  EXPECT_EQ(at(6, 7), kGreen);
  EXPECT_EQ(at(6, 4), kGreen);
  EXPECT_EQ(at(6, 3), 0u);
  EXPECT_EQ(at(0, 2), kBlue);
  EXPECT_EQ(at(2, 4), kBlue);
  EXPECT_EQ(at(3, 5), 0u);

  t.SetClip({2, 2, 4, 4});
  t.FillRect({-10, -10, 10, 10}, kRed);
  EXPECT_EQ(at(2, 2), kRed);
  EXPECT_EQ(at(3, 3), kRed);
  EXPECT_EQ(at(4, 3), 0u);
  t.Line(0, 3, 8, 3, kGreen);
  EXPECT_EQ(at(3, 3), kGreen);
  EXPECT_EQ(at(5, 3), 0u);
  EXPECT_EQ(at(1, 3), kBlue);  // the diagonal, untouched outside the clip

  t.SetClip({0, 0, 100, 100});  // limited to the buffer
  const uint8_t src[2 * 2 * 4] = {1, 2, 3, 9, 4, 5, 6, 9, 7, 8, 9, 9, 10, 11, 12, 9};
  t.Blit(7, 7, 2, 2, src, 8);
  EXPECT_EQ(at(7, 7), RGBToColor(3, 2, 1));
  EXPECT_EQ(buf[(7 * 8 + 7) * 4 + 3], 0);  // the fourth byte is not copied
}

// Rows long and short enough for every split between the wide loops and the last pixels.
TEST_P(MemoryCanvasWide, BlitsAndFillsMatchThePixelAtATimeLoops) {
  std::mt19937 rng(20261220);
  auto between = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  for (int trial = 0; trial < 1500; ++trial) {
    const int w = between(1, 70), h = between(1, 6);
    std::vector<uint8_t> start(size_t(w) * h * 4);
    for (auto& b : start) b = uint8_t(rng());
    const int sw = between(1, 80), sh = between(1, 8), stride = sw * 4 + 4 * between(0, 3);
    std::vector<uint8_t> src(size_t(stride) * sh);
    for (auto& b : src) b = uint8_t(rng());
    const TRect clip{between(-5, w), between(-3, h), between(0, w + 5), between(0, h + 3)};
    const int bx = between(-20, w), by = between(-4, h);
    const TRect fill{between(-10, w), between(-3, h), between(-10, w + 10), between(-3, h + 3)};
    const ui::TColor colour = ui::TColor(rng()) & 0xFFFFFF;
    const int ly = between(0, h - 1), lx1 = between(-10, w + 10), lx2 = between(-10, w + 10);

    auto draw = [&](std::vector<uint8_t>& buf) {
      TMemoryCanvasTarget t(buf.data(), w, h);
      t.SetClip(clip);
      t.Blit(bx, by, sw, sh, src.data(), stride);
      t.FillRect(fill, colour);
      t.Line(lx1, ly, lx2, ly, colour ^ 0xFFFFFF);
    };
    std::vector<uint8_t> plain = start, wide = start;
    {
      TSimdPathLimit scalar(spScalar);
      draw(plain);
    }
    draw(wide);
    if (plain != wide) {
      size_t i = 0;
      while (plain[i] == wide[i]) ++i;
      std::ostringstream in;
      in << w << "x" << h << " buffer, clip {" << clip.Left << "," << clip.Top << "," << clip.Right
         << "," << clip.Bottom << "}, blit " << sw << "x" << sh << " at (" << bx << "," << by
         << "), fill {" << fill.Left << "," << fill.Top << "," << fill.Right << "," << fill.Bottom
         << "}: first difference at pixel " << i / 4 << ", byte " << i % 4;
      FAIL() << in.str();
    }
  }
}

// A buffer holding only a block of the target (a band of rows being repainted) gets exactly
// the block's pixels of the same drawing on a buffer of the whole target, and nothing is
// written outside it: fills, a slanted line and a blit, each crossing the block's edges.
TEST(MemoryCanvasBlock, ABlockGetsThePixelsOfTheWholeTarget) {
  constexpr int W = 40, H = 30;
  std::vector<uint8_t> src(13 * 11 * 4);
  for (size_t i = 0; i < src.size(); ++i) src[i] = uint8_t(i * 7 + 3);
  auto draw = [&](TMemoryCanvasTarget& t, const TRect& clip) {
    t.SetClip(clip);
    t.FillRect({-5, 3, 25, 40}, kRed);
    t.Line(-3, 1, 37, 29, kGreen);
    t.Line(30, 2, 30, 27, kBlue);
    t.Blit(8, 6, 13, 11, src.data(), 13 * 4);
  };
  const TRect clip{2, 1, 36, 28};
  std::vector<uint8_t> whole(size_t(W) * H * 4, 0);
  TMemoryCanvasTarget all(whole.data(), W, H);
  draw(all, clip);
  for (const TRect block : {TRect{5, 4, 31, 13}, TRect{0, 12, 40, 30}, TRect{29, 0, 33, 3}}) {
    // One guard row before and after the block's bytes.
    const int bw = block.Width(), bh = block.Height();
    std::vector<uint8_t> part(size_t(bw) * (bh + 2) * 4, 0xAB);
    std::fill(part.begin() + bw * 4, part.end() - bw * 4, 0);
    TMemoryCanvasTarget t(part.data() + size_t(bw) * 4, bw, bh, {block.Left, block.Top});
    draw(t, clip);
    for (size_t i = 0; i < size_t(bw) * 4; ++i) {
      ASSERT_EQ(part[i], 0xAB);
      ASSERT_EQ(part[part.size() - 1 - i], 0xAB);
    }
    for (int y = 0; y < bh; ++y)
      for (int x = 0; x < bw * 4; ++x)
        ASSERT_EQ(part[size_t(bw) * 4 * (y + 1) + x], whole[(size_t(block.Top + y) * W + block.Left) * 4 + x])
            << "block {" << block.Left << "," << block.Top << "}, pixel (" << block.Left + x / 4 << ","
            << block.Top + y << ")";
  }
}

TEST(SimdPath, ALimitHoldsForItsScopeAndNeverExceedsTheProcessor) {
  const TSimdPath supported = SupportedSimdPath();
  EXPECT_EQ(SimdPath(), supported);  // the program never limits itself
  {
    TSimdPathLimit scalar(spScalar);
    EXPECT_EQ(SimdPath(), spScalar);
    {
      TSimdPathLimit widest(spAvx2);
      EXPECT_EQ(SimdPath(), supported);
    }
    EXPECT_EQ(SimdPath(), spScalar);
  }
  EXPECT_EQ(SimdPath(), supported);
}

}  // namespace
