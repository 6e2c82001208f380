// The fast ring renderer against the plain per-pixel one, byte for byte, over the worked
// window sizes, odd sizes and one very large tile, at the fractions where the sweep's end
// lies on an axis or next to one, near-empty and near-full rings, and a fixed random sample;
// each test once per vector path of the fast renderer's loops.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <utility>
#include <vector>

#include "SimdPathFixture.h"
#include "break/uBreak.h"
#include "break/uBreak_Ring.h"

namespace {

class RingRender : public SimdPathTest {};
INSTANTIATE_TEST_SUITE_P(EachPath, RingRender, ::testing::ValuesIn(kEverySimdPath), SimdPathTestName);

struct TTile {
  TBreakGeometry G;
  std::unique_ptr<TAAImage> Base;
};

TTile MakeTile(int W, int H) {
  TTile t;
  t.G = ComputeBreakGeometry(W, H);
  t.Base = std::make_unique<TAAImage>(2 * t.G.S, 2 * t.G.S);
  FillRingBase(*t.Base, t.G.R, t.G.T, t.G.S, t.G.RingRect.Top, H);
  return t;
}

std::vector<double> EdgeFractions() {
  std::vector<double> f = {0, 1, 0.5, 0.25, 0.75, std::nextafter(0.0, 1.0), 1e-12, 1e-6,
                           std::nextafter(1.0, 0.0), 1 - 1e-9, 0.01, 0.99};
  for (double q : {0.25, 0.5, 0.75}) {
    f.push_back(std::nextafter(q, 0.0));
    f.push_back(std::nextafter(q, 1.0));
  }
  return f;
}

// Renders both ways and reports the first differing pixel with the size and the fraction.
void ExpectSameRing(const TTile& t, TRingRenderer& fast, double fraction, int W, int H) {
  const int side = 2 * t.G.S;
  TAAImage ref(side, side), out(side, side);
  RenderRingReference(*t.Base, ref, t.G.R, t.G.T, t.G.G, t.G.S, fraction);
  fast.Render(*t.Base, out, fraction);
  const size_t n = static_cast<size_t>(side) * side * 4;
  if (std::memcmp(ref.Pixels(), out.Pixels(), n) == 0) return;
  size_t i = 0;
  while (ref.Pixels()[i] == out.Pixels()[i]) ++i;
  const size_t px = i / 4;
  ADD_FAILURE() << "window " << W << " x " << H << ", fraction " << std::hexfloat << fraction
                << std::defaultfloat << " (" << fraction << "): first difference at tile pixel ("
                << px % side << ", " << px / side << "), byte " << i % 4 << ": reference "
                << int(ref.Pixels()[i]) << ", fast " << int(out.Pixels()[i]);
}

TEST_P(RingRender, FastMatchesReferenceOnEveryTestedSizeAndFraction) {
  const int sizes[][2] = {{1920, 1080}, {1366, 768}, {2560, 1440}, {1080, 1920},
                          {300, 200},   {301, 199}};
  std::mt19937_64 rng(20260105);
  std::uniform_real_distribution<double> uniform(0.0, 1.0);
  for (const auto& size : sizes) {
    const TTile t = MakeTile(size[0], size[1]);
    TRingRenderer fast;
    fast.Prepare(*t.Base, t.G.R, t.G.T, t.G.G, t.G.S);
    std::vector<double> fractions = EdgeFractions();
    for (int k = 0; k < 12; ++k) fractions.push_back(uniform(rng));
    for (double f : fractions) ExpectSameRing(t, fast, f, size[0], size[1]);
  }
}

TEST_P(RingRender, FastMatchesReferenceOnAVeryLargeTile) {
  const TTile t = MakeTile(7680, 4320);
  TRingRenderer fast;
  fast.Prepare(*t.Base, t.G.R, t.G.T, t.G.G, t.G.S);
  for (double f : {0.5, std::nextafter(0.25, 1.0), 0.8321}) ExpectSameRing(t, fast, f, 7680, 4320);
}

// The window's way: each frame updates the previous one in place. A break running down,
// then jumps (to empty, to full, back and forth across the caps and the axes).
TEST_P(RingRender, FrameByFrameUpdatesMatchTheReference) {
  for (const auto& size : {std::pair{1366, 768}, std::pair{301, 199}}) {
    const TTile t = MakeTile(size.first, size.second);
    TRingRenderer fast;
    fast.Prepare(*t.Base, t.G.R, t.G.T, t.G.G, t.G.S);
    std::vector<double> fractions;
    for (int k = 0; k <= 120; ++k) fractions.push_back(1.0 - k / 120.0);
    for (double f : {1e-4, 0.0, 1.0, 0.9999, 0.5, std::nextafter(0.5, 1.0), 0.25, 0.0, 0.75,
                     0.02, 0.98, 0.3, 0.7})
      fractions.push_back(f);
    std::mt19937_64 rng(99);
    std::uniform_real_distribution<double> uniform(0.0, 1.0);
    for (int k = 0; k < 20; ++k) fractions.push_back(uniform(rng));

    const int side = 2 * t.G.S;
    TAAImage ref(side, side), out(side, side);
    for (double f : fractions) {
      RenderRingReference(*t.Base, ref, t.G.R, t.G.T, t.G.G, t.G.S, f);
      fast.RenderNext(*t.Base, out, f);
      ASSERT_EQ(std::memcmp(ref.Pixels(), out.Pixels(), size_t(4) * side * side), 0)
          << "window " << size.first << " x " << size.second << ", frame at fraction " << f;
    }
  }
}

TEST_P(RingRender, RenderWithoutMatchingPreparationStillDrawsTheRing) {
  // A renderer prepared for another tile falls back to the plain rendering.
  const TTile small = MakeTile(300, 200), big = MakeTile(1366, 768);
  TRingRenderer fast;
  fast.Prepare(*small.Base, small.G.R, small.G.T, small.G.G, small.G.S);
  TAAImage ref(2 * small.G.S, 2 * small.G.S), out(2 * small.G.S, 2 * small.G.S);
  RenderRingReference(*small.Base, ref, small.G.R, small.G.T, small.G.G, small.G.S, 0.3);
  fast.Render(*small.Base, out, 0.3);
  EXPECT_EQ(std::memcmp(ref.Pixels(), out.Pixels(), size_t(4) * ref.Width() * ref.Height()), 0);
  TAAImage wrong(2 * big.G.S, 2 * big.G.S);
  fast.Render(*big.Base, wrong, 0.3);  // must not read or write past either surface
}

}  // namespace
