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

TTile MakeTile(int W, int H, const palette::TGradient& Ground = palette::kBreakBackdrop,
               const TRingColours& Ring = {}) {
  TTile t;
  t.G = ComputeBreakGeometry(W, H);
  t.Base = std::make_unique<TAAImage>(2 * t.G.S, 2 * t.G.S);
  FillRingBase(*t.Base, t.G.R, t.G.T, t.G.S, t.G.RingRect.Top, H, Ground, Ring);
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
void ExpectSameRing(const TTile& t, TRingRenderer& fast, double fraction, int W, int H,
                    const palette::TGradient& Arc = palette::kBreakArc) {
  const int side = 2 * t.G.S;
  TAAImage ref(side, side), out(side, side);
  RenderRingReference(*t.Base, ref, t.G.R, t.G.T, t.G.G, t.G.S, fraction, Arc);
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

// The ring in other colours, as high contrast draws it: one flat highlight all round on a
// white and on a black ground, and an arc between two unrelated colours over a gradient.
// The fast fill and the fast renderer keep the plain ones' bytes in each.
TEST_P(RingRender, FastMatchesReferenceInOtherColours) {
  using ui::HexColor;
  struct TSet {
    palette::TGradient Ground;
    TRingColours Ring;
  };
  const TSet sets[] = {
      {{HexColor(0xFFFFFF), HexColor(0xFFFFFF)},
       {{HexColor(0x37006E), HexColor(0x37006E)}, HexColor(0x37006E), HexColor(0x000000)}},
      {{HexColor(0x000000), HexColor(0x000000)},
       {{HexColor(0x1AEBFF), HexColor(0x1AEBFF)}, HexColor(0x1AEBFF), HexColor(0xFFFFFF)}},
      {{HexColor(0x102030), HexColor(0x405060)},
       {{HexColor(0xFF0000), HexColor(0x0000FF)}, HexColor(0x00FF00), HexColor(0x808080)}},
  };
  const int sizes[][2] = {{1366, 768}, {1080, 1920}, {301, 199}};
  std::mt19937_64 rng(20261220);
  std::uniform_real_distribution<double> uniform(0.0, 1.0);
  for (const TSet& set : sets) {
    for (const auto& size : sizes) {
      const TTile t = MakeTile(size[0], size[1], set.Ground, set.Ring);
      TAAImage plain(t.Base->Width(), t.Base->Height());
      FillRingBaseReference(plain, t.G.R, t.G.T, t.G.S, t.G.RingRect.Top, size[1], set.Ground, set.Ring);
      EXPECT_EQ(std::memcmp(plain.Pixels(), t.Base->Pixels(), size_t(4) * plain.Width() * plain.Height()), 0)
          << "the tile's fill, window " << size[0] << " x " << size[1];
      TRingRenderer fast;
      fast.Prepare(*t.Base, t.G.R, t.G.T, t.G.G, t.G.S, set.Ring.Arc);
      std::vector<double> fractions = EdgeFractions();
      for (int k = 0; k < 6; ++k) fractions.push_back(uniform(rng));
      for (double f : fractions) ExpectSameRing(t, fast, f, size[0], size[1], set.Ring.Arc);
    }
  }
}

TEST_P(RingRender, FastMatchesReferenceOnAVeryLargeTile) {
  const TTile t = MakeTile(7680, 4320);
  TRingRenderer fast;
  fast.Prepare(*t.Base, t.G.R, t.G.T, t.G.G, t.G.S);
  for (double f : {0.5, std::nextafter(0.25, 1.0), 0.8321}) ExpectSameRing(t, fast, f, 7680, 4320);
}

// The moving end's cap, where most of a frame's work is, against the plain rendering of the
// square around it: on the monitors 1920 x 1080 and 1280 x 1024 at 100, 150 and 200 %, in
// the program's colours and two high-contrast sets, at a fraction in every octant and on
// each axis and either side of it, densely near 0 and 1 where the fixed cap is within
// reach, next to 0 and 1, and a fixed random sample.
TEST_P(RingRender, FreeCapMatchesReferenceAroundTheMovingEnd) {
  using ui::HexColor;
  struct TSet {
    palette::TGradient Ground;
    TRingColours Ring;
  };
  const TSet sets[] = {
      {palette::kBreakBackdrop, {}},
      {{HexColor(0xFFFFFF), HexColor(0xFFFFFF)},
       {{HexColor(0x37006E), HexColor(0x37006E)}, HexColor(0x37006E), HexColor(0x000000)}},
      {{HexColor(0x000000), HexColor(0x000000)},
       {{HexColor(0x1AEBFF), HexColor(0x1AEBFF)}, HexColor(0x1AEBFF), HexColor(0xFFFFFF)}},
  };
  const int sizes[][2] = {{1920, 1080}, {2880, 1620}, {3840, 2160}, {1280, 1024}, {1920, 1536}, {2560, 2048}};
  std::vector<double> fractions = EdgeFractions();
  for (int k = 1; k < 8; ++k) fractions.push_back(k / 8.0 + 1.0 / 16);  // inside each octant
  for (int k = 1; k <= 120; ++k) {
    fractions.push_back(k * 0.001);
    fractions.push_back(1 - k * 0.001);
  }
  for (double f : {1e-300, 1e-15, 1e-9, 1e-4}) {
    fractions.push_back(f);
    fractions.push_back(1 - f);
  }
  std::mt19937_64 rng(20261221);
  std::uniform_real_distribution<double> uniform(0.0, 1.0);
  for (int k = 0; k < 24; ++k) fractions.push_back(uniform(rng));

  for (size_t set = 0; set < std::size(sets); ++set) {
    for (const auto& size : sizes) {
      if (set > 0 && size[0] != 1920) continue;  // the other colour sets on one monitor at two scales
      const TTile t = MakeTile(size[0], size[1], sets[set].Ground, sets[set].Ring);
      const palette::TGradient& arc = sets[set].Ring.Arc;
      TRingRenderer fast;
      fast.Prepare(*t.Base, t.G.R, t.G.T, t.G.G, t.G.S, arc);
      const int side = 2 * t.G.S, reach = int(std::ceil(t.G.T / 2 + t.G.G)) + 2;
      for (double f : fractions) {
        const double a = f * 2 * 3.14159265358979323846;
        const int cx = t.G.S + int(std::lround(t.G.R * std::sin(a))), cy = t.G.S - int(std::lround(t.G.R * std::cos(a)));
        const ui::TRect r = ui::TRect{cx - reach, cy - reach, cx + reach, cy + reach}.Intersect({0, 0, side, side});
        std::vector<uint8_t> ref(size_t(r.Width()) * r.Height() * 4), out(ref.size());
        RenderRingReferenceRect(*t.Base, {ref.data(), ptrdiff_t(r.Width()) * 4, r}, t.G.R, t.G.T, t.G.G, t.G.S, f, arc);
        fast.RenderRect(*t.Base, {out.data(), ptrdiff_t(r.Width()) * 4, r}, f);
        if (ref == out) continue;
        size_t i = 0;
        while (ref[i] == out[i]) ++i;
        ADD_FAILURE() << "colour set " << set << ", window " << size[0] << " x " << size[1] << ", fraction "
                      << std::hexfloat << f << std::defaultfloat << " (" << f << "): first difference at tile pixel ("
                      << r.Left + int(i / 4) % r.Width() << ", " << r.Top + int(i / 4) / r.Width() << "), byte "
                      << i % 4 << ": reference " << int(ref[i]) << ", fast " << int(out[i]);
      }
    }
  }
}

// The window's way: only the rectangles being repainted, into a buffer of their own with
// wider rows. Every rectangle gets the reference's pixels, and nothing around it is touched.
TEST_P(RingRender, AnyRectangleMatchesTheReference) {
  for (const auto& size : {std::pair{1366, 768}, std::pair{301, 199}}) {
    const TTile t = MakeTile(size.first, size.second);
    TRingRenderer fast;
    fast.Prepare(*t.Base, t.G.R, t.G.T, t.G.G, t.G.S);
    const int side = 2 * t.G.S;
    std::mt19937_64 rng(7);
    std::uniform_int_distribution<int> coord(-20, side + 20);
    std::uniform_real_distribution<double> uniform(0.0, 1.0);
    std::vector<ui::TRect> rects = {{0, 0, side, side}, {0, 0, 1, 1}, {side - 1, side - 1, side, side},
                                    {side / 2 - 40, 0, side / 2 + 40, 60}, {-5, 10, side + 5, 11}};
    for (int k = 0; k < 40; ++k) {
      const int l = coord(rng), r = coord(rng), a = coord(rng), b = coord(rng);
      rects.push_back({std::min(l, r), std::min(a, b), std::max(l, r) + 1, std::max(a, b) + 1});
    }
    std::vector<double> fractions = EdgeFractions();
    for (int k = 0; k < 10; ++k) fractions.push_back(uniform(rng));
    TAAImage ref(side, side);
    for (double f : fractions) {
      RenderRingReference(*t.Base, ref, t.G.R, t.G.T, t.G.G, t.G.S, f);
      for (const ui::TRect& want : rects) {
        // The wanted rectangle may reach off the tile: only its part on the tile is drawn.
        // Four spare pixels on every side, and a marker byte that must survive off the part.
        const ui::TRect r = want.Intersect({0, 0, side, side});
        const int w = want.Width() + 8, h = want.Height() + 8;
        std::vector<uint8_t> buffer(size_t(w) * h * 4, 0xA5);
        fast.RenderRect(*t.Base, {buffer.data() + (size_t(4) * w + 4) * 4, ptrdiff_t(w) * 4, want}, f);
        for (int y = want.Top - 4; y < want.Bottom + 4; ++y)
          for (int x = want.Left - 4; x < want.Right + 4; ++x) {
            const uint8_t* got = buffer.data() + ((size_t(y - want.Top) + 4) * w + (x - want.Left) + 4) * 4;
            const bool drawn = r.Contains({x, y});
            for (int c = 0; c < 4; ++c) {
              const uint8_t expect = drawn ? ref.Pixels()[(size_t(y) * side + x) * 4 + c] : 0xA5;
              ASSERT_EQ(got[c], expect) << "window " << size.first << " x " << size.second << ", fraction "
                                        << f << ", rectangle " << want.Left << "," << want.Top << ","
                                        << want.Right << "," << want.Bottom << ", at " << x << "," << y;
            }
          }
      }
    }
  }
}

// Two frames differ only inside the damage reported for them: a break running down a tick
// at a time, and jumps to and from the empty and the closed ring, across the axes and caps.
TEST(RingDamage, FramesDifferOnlyInsideTheirDamage) {
  for (const auto& size : {std::pair{1366, 768}, std::pair{301, 199}}) {
    const TTile t = MakeTile(size.first, size.second);
    TRingRenderer fast;
    fast.Prepare(*t.Base, t.G.R, t.G.T, t.G.G, t.G.S);
    std::vector<double> fractions;
    for (int k = 0; k <= 60; ++k) fractions.push_back(1.0 - k / 60.0);
    for (double f : {1.0, 1 - 1e-9, 0.9999, 0.75, std::nextafter(0.75, 0.0), 0.5, 0.5 - 1e-4,
                     0.25, 1e-4, std::nextafter(0.0, 1.0), 0.0, 0.02, 0.98, 0.3, 0.7, 1.0, 0.0})
      fractions.push_back(f);
    std::mt19937_64 rng(99);
    std::uniform_real_distribution<double> uniform(0.0, 1.0);
    for (int k = 0; k < 12; ++k) fractions.push_back(uniform(rng));

    const int side = 2 * t.G.S;
    TAAImage a(side, side), b(side, side);
    for (size_t k = 1; k < fractions.size(); ++k) {
      const double from = fractions[k - 1], to = fractions[k];
      RenderRingReference(*t.Base, a, t.G.R, t.G.T, t.G.G, t.G.S, from);
      RenderRingReference(*t.Base, b, t.G.R, t.G.T, t.G.G, t.G.S, to);
      const ui::TRect damage = fast.Damage(from, to);
      EXPECT_TRUE(fast.Damage(to, to).IsEmpty());
      for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
          const size_t at = (size_t(y) * side + x) * 4;
          if (std::memcmp(a.Pixels() + at, b.Pixels() + at, 4) == 0) continue;
          ASSERT_TRUE(damage.Contains({x, y}))
              << "window " << size.first << " x " << size.second << ", from " << from << " to " << to
              << ": pixel " << x << "," << y << " changed outside " << damage.Left << ","
              << damage.Top << "," << damage.Right << "," << damage.Bottom;
        }
    }
    // A tick's damage is a small box around the moving end, not the tile.
    const ui::TRect tick = fast.Damage(0.6, 0.6 - 0.1 / 300);
    EXPECT_LE(tick.Width(), side / 3);
    EXPECT_LE(tick.Height(), side / 3);
  }
}

// The background tile filled the fast way (a row's left half, mirrored) has the plain
// fill's bytes, on the worked sizes, odd ones, a tile that reaches past the window's rows
// and a very large one.
TEST_P(RingRender, FastBaseMatchesThePlainFill) {
  const int sizes[][2] = {{1920, 1080}, {1366, 768}, {1080, 1920}, {301, 199}, {100, 60}, {7680, 4320}};
  for (const auto& size : sizes) {
    const TBreakGeometry g = ComputeBreakGeometry(size[0], size[1]);
    TAAImage fast(2 * g.S, 2 * g.S), plain(2 * g.S, 2 * g.S);
    FillRingBase(fast, g.R, g.T, g.S, g.RingRect.Top, size[1]);
    FillRingBaseReference(plain, g.R, g.T, g.S, g.RingRect.Top, size[1]);
    const size_t n = size_t(4) * fast.Width() * fast.Height();
    if (std::memcmp(fast.Pixels(), plain.Pixels(), n) == 0) continue;
    size_t i = 0;
    while (fast.Pixels()[i] == plain.Pixels()[i]) ++i;
    ADD_FAILURE() << "window " << size[0] << " x " << size[1] << ": first difference at tile pixel ("
                  << (i / 4) % fast.Width() << ", " << (i / 4) / fast.Width() << "), byte " << i % 4;
  }
}

// What the break window keeps: the tile's left half alone. Its fill is the plain fill's
// left half, and the renderer reading the right half as its mirror image draws the
// reference's frames, whole and in rectangles on either side of the middle column and
// across it, the moving end's cap on the right half included.
TEST_P(RingRender, TheLeftHalfAloneDrawsTheSameFrames) {
  for (const auto& size : {std::pair{1920, 1080}, std::pair{1280, 1024}, std::pair{301, 199}}) {
    const TTile t = MakeTile(size.first, size.second);
    const int S = t.G.S, side = 2 * S;
    TAAImage half(S, side), plain(side, side);
    FillRingBase(half, t.G.R, t.G.T, S, t.G.RingRect.Top, size.second);
    FillRingBaseReference(plain, t.G.R, t.G.T, S, t.G.RingRect.Top, size.second);
    for (int y = 0; y < side; ++y)
      ASSERT_EQ(std::memcmp(half.Pixels() + size_t(y) * S * 4, plain.Pixels() + size_t(y) * side * 4, size_t(S) * 4), 0)
          << "the half tile's row " << y << ", window " << size.first << " x " << size.second;
    TRingRenderer fast;
    fast.Prepare(half, t.G.R, t.G.T, t.G.G, S);
    ASSERT_TRUE(fast.Prepared());
    const std::vector<ui::TRect> rects = {{0, 0, side, side},         {S - 3, 0, S + 5, side},
                                          {S, S - 40, side, S + 40},  {S + 1, 0, S + 2, side},
                                          {S - 1, 7, S + 1, side - 7}, {side - 9, S - 20, side, S + 20}};
    std::vector<double> fractions = EdgeFractions();
    for (double f : {0.1, 0.2, 0.3, 0.4, 0.45, 0.6, 0.9}) fractions.push_back(f);
    TAAImage ref(side, side), out(side, side);
    for (double f : fractions) {
      RenderRingReference(plain, ref, t.G.R, t.G.T, t.G.G, S, f);
      fast.Render(half, out, f);
      ASSERT_EQ(std::memcmp(ref.Pixels(), out.Pixels(), size_t(side) * side * 4), 0)
          << "whole frame, window " << size.first << " x " << size.second << ", fraction " << f;
      for (const ui::TRect& r : rects) {
        std::vector<uint8_t> buffer(size_t(r.Width()) * r.Height() * 4, 0xA5);
        fast.RenderRect(half, {buffer.data(), ptrdiff_t(r.Width()) * 4, r}, f);
        for (int y = r.Top; y < r.Bottom; ++y)
          ASSERT_EQ(std::memcmp(buffer.data() + size_t(y - r.Top) * r.Width() * 4,
                                ref.Pixels() + (size_t(y) * side + r.Left) * 4, size_t(r.Width()) * 4), 0)
              << "window " << size.first << " x " << size.second << ", fraction " << f << ", rectangle "
              << r.Left << "," << r.Top << "," << r.Right << "," << r.Bottom << ", row " << y;
      }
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
