// Cost of the anti-aliased fills behind the status card's progress bar and a break-screen
// tile, each beside a plain memset of the same bytes timed in the same iterations.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <vector>

#include "draw/uDraw.h"
#include "draw/uPalette.h"

using ui::TColor;

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kBatch = 16;  // repetitions per timed slice, so the clock's own cost stays small

constexpr TColor kTrack = palette::kSurface;
constexpr TColor kFill = palette::kTealBright;
constexpr TColor kBack = palette::kBackground;
constexpr TColor kRing = palette::kTeal;

// The status card's bar at 96 dpi: 372 x 6, rows pre-filled, the pill track and a fill.
void CardBar(TAAImage& img) {
  const int bw = img.Width(), bh = img.Height();
  for (int r = 0; r < bh; ++r) {
    const TColor c = GradientColor(palette::kStatusCard.From, palette::kStatusCard.To, 136 + r, 150);
    uint8_t* p = img.Pixels() + size_t(r) * bw * 4;
    for (int x = 0; x < bw; ++x, p += 4) {
      p[0] = uint8_t(ui::BlueOf(c));
      p[1] = uint8_t(ui::GreenOf(c));
      p[2] = uint8_t(ui::RedOf(c));
      p[3] = 255;
    }
  }
  img.FillRoundRect(0, 0, bw, bh, bh / 2.0, kTrack, 1.0);
  img.FillRoundRect(0, 0, 229, bh, bh / 2.0, kFill, 1.0);
}

// A break tile's working surface: cleared, one full-surface rounded rectangle, one disc.
void BreakTile(TAAImage& img) {
  const double s = img.Width();
  img.Clear(kBack);
  img.FillRoundRect(0, 0, s, s, s * 0.08, palette::kDarkTeal, 0.35);
  img.FillCircle(s / 2, s / 2, s * 0.42, kRing, 1.0);
}

template <void (*Shapes)(TAAImage&)>
void RunAgainstMemset(benchmark::State& state, int w, int h) {
  TAAImage img(w, h);
  std::vector<uint8_t> ref(size_t(w) * h * 4);
  double shapesNs = 0, memsetNs = 0;
  for (auto _ : state) {
    auto t0 = Clock::now();
    for (int i = 0; i < kBatch; ++i) {
      Shapes(img);
      benchmark::DoNotOptimize(img.Pixels());
      benchmark::ClobberMemory();
    }
    auto t1 = Clock::now();
    for (int i = 0; i < kBatch; ++i) {
      std::memset(ref.data(), i, ref.size());
      benchmark::DoNotOptimize(ref.data());
      benchmark::ClobberMemory();
    }
    auto t2 = Clock::now();
    const double a = std::chrono::duration<double>(t1 - t0).count() / kBatch;
    shapesNs += a * 1e9;
    memsetNs += std::chrono::duration<double>(t2 - t1).count() / kBatch * 1e9;
    state.SetIterationTime(a);
  }
  const double n = double(state.iterations());
  state.counters["memset_ns"] = memsetNs / n;
  state.counters["shapes_ns"] = shapesNs / n;
  state.counters["x_memset"] = memsetNs > 0 ? shapesNs / memsetNs : 0;
  state.SetBytesProcessed(int64_t(state.iterations()) * w * h * 4);
}

void BM_StatusCardBar(benchmark::State& state) { RunAgainstMemset<CardBar>(state, 372, 6); }
void BM_BreakTile550(benchmark::State& state) { RunAgainstMemset<BreakTile>(state, 550, 550); }

}  // namespace

BENCHMARK(BM_StatusCardBar)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BreakTile550)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
