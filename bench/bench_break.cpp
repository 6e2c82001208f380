// The break screen's per-frame cost: the ring rendered the plain way and the fast way, and
// a whole ring-rectangle repaint of a break window, one clock tick's repaint of what
// differs into a window-sized buffer, the native upload path of a tick (a window buffer and
// XPutImage's copy against blocks in a shared-memory arena), and the cold and size-change
// frames, each beside a memcpy of the ring tile
// measured in the same run (counter "x_memcpy": the frame's time over the memcpy's). The
// window's own frame is measured on each vector path of the pixel loops (the label says
// which); the rest run on the widest the processor has. The moving end's cap, the costliest
// part of a tick, is measured on each path beside the plain rendering of the same
// rectangle instead (counter "x_reference").
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "break/uBreak.h"
#include "break/uBreak_Ring.h"
#include "ui/Simd.h"
#include "ui/headless/Headless.h"
#include "ui/headless/HeadlessPaint.h"

namespace {

using TClock = std::chrono::steady_clock;

const int kSizes[][2] = {{1920, 1080}, {2560, 1440}, {3840, 2160}};
const double kFractions[] = {1.0, 0.5, 0.01};

struct TTile {
  TBreakGeometry G;
  std::unique_ptr<TAAImage> Base, Out;
};

TTile MakeTile(int W, int H) {
  TTile t;
  t.G = ComputeBreakGeometry(W, H);
  t.Base = std::make_unique<TAAImage>(2 * t.G.S, 2 * t.G.S);
  t.Out = std::make_unique<TAAImage>(2 * t.G.S, 2 * t.G.S);
  FillRingBase(*t.Base, t.G.R, t.G.T, t.G.S, t.G.RingRect.Top, H);
  return t;
}

// Seconds for one memcpy of the tile between two warm surfaces: the best of a few batches.
double TileMemcpySeconds(const TAAImage& from, TAAImage& to) {
  const size_t n = static_cast<size_t>(from.Width()) * from.Height() * 4;
  double best = 1e9;
  for (int batch = 0; batch < 7; ++batch) {
    const auto t0 = TClock::now();
    for (int k = 0; k < 40; ++k) {
      std::memcpy(to.Pixels(), from.Pixels(), n);
      benchmark::ClobberMemory();
    }
    best = std::min(best, std::chrono::duration<double>(TClock::now() - t0).count() / 40);
  }
  return best;
}

// Limits the pixel loops to the vector path of argument 2 for one case; false, with the case
// skipped, where the processor lacks that path.
bool UsePathArgument(benchmark::State& state, std::unique_ptr<ui::TSimdPathLimit>& limit) {
  const auto path = static_cast<ui::TSimdPath>(state.range(2));
  if (path > ui::SupportedSimdPath()) {
    state.SkipWithError((std::string(ui::SimdPathName(path)) + " is not available here").c_str());
    return false;
  }
  limit = std::make_unique<ui::TSimdPathLimit>(path);
  return true;
}

std::string Label(int W, int H, double f) {
  std::string label = std::to_string(W) + "x" + std::to_string(H) + " f=" + std::to_string(f);
  return label + " " + ui::SimdPathName(ui::SimdPath());
}

template <class Frame>
void RunBesideMemcpy(benchmark::State& state, const TAAImage& from, TAAImage& to, Frame frame) {
  frame();  // warm
  const double copy = TileMemcpySeconds(from, to);
  const auto t0 = TClock::now();
  for (auto _ : state) {
    frame();
    benchmark::ClobberMemory();
  }
  const double per = std::chrono::duration<double>(TClock::now() - t0).count() /
                     std::max<double>(1, static_cast<double>(state.iterations()));
  state.counters["memcpy_us"] = copy * 1e6;
  state.counters["frame_us"] = per * 1e6;
  state.counters["x_memcpy"] = per / copy;
}

void BM_RenderRingReference(benchmark::State& state) {
  const int W = kSizes[state.range(0)][0], H = kSizes[state.range(0)][1];
  const double f = kFractions[state.range(1)];
  TTile t = MakeTile(W, H);
  RunBesideMemcpy(state, *t.Base, *t.Out, [&] {
    RenderRingReference(*t.Base, *t.Out, t.G.R, t.G.T, t.G.G, t.G.S, f);
  });
  state.SetLabel(Label(W, H, f));
}

// The view of one rectangle of a tile-sized image, as a paint hands the renderer.
TTileView RectView(TAAImage& Image, const ui::TRect& Area) {
  TTileView view = TileView(Image);
  view.Area = Area;
  view.Pixels = Image.Pixels() + (size_t(Area.Top) * Image.Width() + Area.Left) * 4;
  return view;
}

// A whole frame drawn from the caches, whatever the surface held before.
void BM_RenderRingFast(benchmark::State& state) {
  const int W = kSizes[state.range(0)][0], H = kSizes[state.range(0)][1];
  const double f = kFractions[state.range(1)];
  TTile t = MakeTile(W, H);
  TRingRenderer fast;
  fast.Prepare(*t.Base, t.G.R, t.G.T, t.G.G, t.G.S);
  RunBesideMemcpy(state, *t.Base, *t.Out, [&] { fast.Render(*t.Base, *t.Out, f); });
  state.SetLabel(Label(W, H, f));
}

// The ring's part of one clock tick: the rectangle that differs from the frame one tick
// (0.1 s of a 300 s break) before, drawn from the caches, back and forth around the fraction.
void BM_RenderRingDamage(benchmark::State& state) {
  std::unique_ptr<ui::TSimdPathLimit> limit;
  if (!UsePathArgument(state, limit)) return;
  const int W = kSizes[state.range(0)][0], H = kSizes[state.range(0)][1];
  const double f = kFractions[state.range(1)];
  TTile t = MakeTile(W, H);
  TRingRenderer fast;
  fast.Prepare(*t.Base, t.G.R, t.G.T, t.G.G, t.G.S);
  const double step = 0.1 / 300;
  int k = 0;
  RunBesideMemcpy(state, *t.Base, *t.Out, [&] {
    const double from = (k & 1) ? f : f - step, to = (k++ & 1) ? f - step : f;
    fast.RenderRect(*t.Base, RectView(*t.Out, fast.Damage(from, to)), to);
  });
  state.SetLabel(Label(W, H, f));
}

// The moving end's cap, the part of a tick's frame that changes most: the rectangle that
// differs from the frame one tick (0.1 s of a 300 s break) before, drawn from the caches into
// a tile-sized buffer, beside the plain per-pixel rendering of the same rectangle measured in
// the same run (counter "x_reference": the fast frame's time over the plain one's). Sizes:
// the monitors 1920 x 1080 and 1280 x 1024 at 100 % and at 150 %; fractions: the end far
// from 12 o'clock, and near it, where the fixed cap is within reach.
const int kCapSizes[][2] = {{1920, 1080}, {1280, 1024}, {2880, 1620}, {1920, 1536}};
const double kCapFractions[] = {0.5, 0.3, 0.97};

void BM_RingFreeCap(benchmark::State& state) {
  std::unique_ptr<ui::TSimdPathLimit> limit;
  if (!UsePathArgument(state, limit)) return;
  const int W = kCapSizes[state.range(0)][0], H = kCapSizes[state.range(0)][1];
  const double f = kCapFractions[state.range(1)];
  TTile t = MakeTile(W, H);
  TRingRenderer fast;
  fast.Prepare(*t.Base, t.G.R, t.G.T, t.G.G, t.G.S);
  const double step = 0.1 / 300;
  const TTileView view = RectView(*t.Out, fast.Damage(f - step, f));
  int k = 0;
  auto frame = [&](bool plain) {
    const double to = (k++ & 1) ? f - step : f;
    if (plain) RenderRingReferenceRect(*t.Base, view, t.G.R, t.G.T, t.G.G, t.G.S, to);
    else fast.RenderRect(*t.Base, view, to);
    benchmark::ClobberMemory();
  };
  // The plain rendering: the best of a few batches, as the memcpy beside the other cases.
  frame(true);
  double plain = 1e9;
  for (int batch = 0; batch < 5; ++batch) {
    const auto t0 = TClock::now();
    for (int n = 0; n < 20; ++n) frame(true);
    plain = std::min(plain, std::chrono::duration<double>(TClock::now() - t0).count() / 20);
  }
  frame(false);
  const auto t0 = TClock::now();
  for (auto _ : state) frame(false);
  const double per = std::chrono::duration<double>(TClock::now() - t0).count() /
                     std::max<double>(1, static_cast<double>(state.iterations()));
  state.counters["frame_us"] = per * 1e6;
  state.counters["reference_us"] = plain * 1e6;
  state.counters["x_reference"] = per / plain;
  state.counters["pixels"] = double(view.Area.Width()) * view.Area.Height();
  state.SetLabel(Label(W, H, f));
}

void CapCases(benchmark::internal::Benchmark* b) {
  for (int path : {ui::spAvx2, ui::spSse2, ui::spScalar})
    for (int s = 0; s < 4; ++s)
      for (int f = 0; f < 3; ++f) b->Args({s, f, path});
  b->Unit(benchmark::kMicrosecond);
}

// A break window on a W x H monitor with its caches built, and one clock tick's repaint of
// its ring rectangle, back and forth around the fraction so every frame draws a moved ring.
// paint(session, window, ring) runs one repaint.
template <class Paint>
void RunRingRepaint(benchmark::State& state, Paint paint) {
  const int W = kSizes[state.range(0)][0], H = kSizes[state.range(0)][1];
  const double f = kFractions[state.range(1)];
  ui::headless::Session session;
  auto* w = new TBreakForm(ui::Application, {{0, 0, W, H}, {0, 0, W, H}, true, 96}, true);
  const int total = 300;
  w->StartCountdown(total, session.Now() + ui::SecondsToDays(total * f));
  session.Paint(*w);  // builds the caches
  TTile t = MakeTile(W, H);
  auto frame = paint(session, *w, w->RingRect);
  int k = 0;
  RunBesideMemcpy(state, *t.Base, *t.Out, [&] {
    session.JumpWallClock((k++ & 1) ? -0.1 : 0.1);
    frame();
  });
  state.SetLabel(Label(W, H, f));
}

// Through the in-memory backend's own paint of a rectangle (a fresh buffer per frame).
void BM_BreakPaintRingRect(benchmark::State& state) {
  RunRingRepaint(state, [](ui::headless::Session& session, TBreakForm& w, ui::TRect ring) {
    return [&session, &w, ring] { benchmark::DoNotOptimize(session.PaintRect(w, ring)); };
  });
}

// Composed the way a double-buffered window can compose it: into a persistent buffer the
// size of the update rectangle (the ring's tile), so that nothing is allocated per frame
// and the frame's memory stays warm. The toolkit's whole paint runs: BreakPaint with the
// tile's blit and every text that meets the rectangle.
void BM_BreakPaintIntoBackBuffer(benchmark::State& state) {
  std::unique_ptr<ui::TSimdPathLimit> limit;
  if (!UsePathArgument(state, limit)) return;
  std::vector<uint8_t> back;
  std::unique_ptr<ui::headless::TRecordingTarget> target;
  RunRingRepaint(state, [&](ui::headless::Session&, TBreakForm& w, ui::TRect ring) {
    back.assign(size_t(ring.Width()) * ring.Height() * 4, 255);
    target = std::make_unique<ui::headless::TRecordingTarget>(back.data(), ring.Width(),
                                                              ring.Height(), ui::TPoint{ring.Left, ring.Top});
    return [&w, &target, ring] {
      w.HandlePaint(*target, ring);
      benchmark::DoNotOptimize(target->TakeTexts());
    };
  });
}

// One frame of the clock as the window has it: the tick (what differs from the frame on
// screen, asked for as rectangles) and the repaint of those rectangles alone, each composed
// and put into a window-sized back buffer with its texts rasterised, half a second apart
// (the frame interval at 1080p), forth and back so that the digits change every other frame.
void BM_BreakTickIntoWindowBuffer(benchmark::State& state) {
  const int W = kSizes[state.range(0)][0], H = kSizes[state.range(0)][1];
  const double f = kFractions[state.range(1)];
  ui::headless::Session session;
  auto* w = new TBreakForm(ui::Application, {{0, 0, W, H}, {0, 0, W, H}, true, 96}, true);
  const int total = 300;
  w->StartCountdown(total, session.Now() + ui::SecondsToDays(total * f));
  w->Show();
  session.Present(*w);  // the first frame, whole
  TTile t = MakeTile(W, H);
  int k = 0;
  RunBesideMemcpy(state, *t.Base, *t.Out, [&] {
    session.JumpWallClock((k++ & 1) ? -0.5 : 0.5);
    w->ClockTick(nullptr);
    session.Present(*w);
  });
  state.SetLabel(Label(W, H, f));
}

// The native upload path of one clock tick (half a second apart, forth and back so the
// digits change every other frame): what differs, painted and made ready for the X server.
// Argument 2 picks the path:
//   0  the window's parts painted into a window-sized buffer, then each part's rows copied
//      into the request (what XPutImage does: Xlib copies the image into its buffer)
//   1  each part painted a block of rows at a time into one 512 KB arena the X server reads
//      itself (MIT-SHM): nothing is copied, no window-sized buffer exists
// Counters: the bytes that reach the server, the buffer memory the path keeps, and the
// frame beside a memcpy of the ring tile.
void BM_BreakTickUpload(benchmark::State& state) {
  const int W = kSizes[state.range(0)][0], H = kSizes[state.range(0)][1];
  const double f = kFractions[state.range(1)];
  const bool blocks = state.range(2) == 1;
  ui::headless::Session session;
  auto* w = new TBreakForm(ui::Application, {{0, 0, W, H}, {0, 0, W, H}, true, 96}, true);
  const int total = 300;
  w->StartCountdown(total, session.Now() + ui::SecondsToDays(total * f));
  w->Show();
  session.Present(*w);  // the first frame, whole
  TTile t = MakeTile(W, H);
  constexpr size_t kArena = size_t(512) << 10;
  std::vector<uint8_t> window(blocks ? 0 : size_t(W) * H * 4), arena(blocks ? kArena : 0), request;
  size_t used = 0, sent = 0;
  int k = 0, frames = 0;
  RunBesideMemcpy(state, *t.Base, *t.Out, [&] {
    session.JumpWallClock((k++ & 1) ? -0.5 : 0.5);
    const TBreakFace from = w->ShownFace();
    w->ClockTick(nullptr);
    session.ClearInvalidations(*w);
    ++frames;
    for (const ui::TRect& r : w->Damage(from, w->ShownFace())) {
      if (!blocks) {
        ui::TMemoryCanvasTarget target(window.data(), W, H);
        target.SetClip(r);
        w->HandlePaint(target, r);
        request.resize(size_t(r.Width()) * r.Height() * 4);
        for (int y = r.Top; y < r.Bottom; ++y)
          std::memcpy(request.data() + size_t(y - r.Top) * r.Width() * 4,
                      window.data() + (size_t(y) * W + r.Left) * 4, size_t(r.Width()) * 4);
        benchmark::DoNotOptimize(request.data());
        sent += request.size();
        continue;
      }
      for (int top = r.Top; top < r.Bottom;) {
        const size_t row = size_t(r.Width()) * 4;
        if ((kArena - used) / row == 0) used = 0;  // the server has read the arena by now
        const int rows = int(std::min<size_t>(size_t(r.Bottom - top), (kArena - used) / row));
        ui::TMemoryCanvasTarget target(arena.data() + used, r.Width(), rows, {r.Left, top});
        const ui::TRect part{r.Left, top, r.Right, top + rows};
        target.SetClip(part);
        w->HandlePaint(target, part);
        used += row * size_t(rows);
        sent += row * size_t(rows);
        top += rows;
      }
    }
  });
  state.counters["bytes_per_frame"] = frames ? double(sent) / frames : 0;
  state.counters["buffer_bytes"] = double(blocks ? arena.size() : window.size());
  state.SetLabel(Label(W, H, f) + (blocks ? " blocks+shm" : " window+XPutImage copy"));
}

void UploadCases(benchmark::internal::Benchmark* b) {
  for (int path : {0, 1})
    for (int s = 0; s < 3; ++s)
      for (int f = 0; f < 3; ++f) b->Args({s, f, path});
  b->Unit(benchmark::kMicrosecond);
}

// The first frame of a break: a new window on a W x H monitor, its caches built and the
// whole window painted into its back buffer.
void BM_BreakColdFrame(benchmark::State& state) {
  const int W = kSizes[state.range(0)][0], H = kSizes[state.range(0)][1];
  ui::headless::Session session;
  TTile t = MakeTile(W, H);
  std::unique_ptr<TBreakForm> w;
  RunBesideMemcpy(state, *t.Base, *t.Out, [&] {
    w.reset();
    w = std::make_unique<TBreakForm>(nullptr, ui::TMonitor{{0, 0, W, H}, {0, 0, W, H}, true, 96}, true);
    w->StartCountdown(300, session.Now() + ui::SecondsToDays(150));
    w->Show();
    session.Present(*w);
  });
  state.SetLabel(std::to_string(W) + "x" + std::to_string(H) + " " + ui::SimdPathName(ui::SimdPath()));
}

// The first frame after the monitor changed size: the same window between W x H and
// W x (H - 40) (a task bar come and gone), its caches rebuilt and the whole window painted.
void BM_BreakSizeChangeFrame(benchmark::State& state) {
  const int W = kSizes[state.range(0)][0], H = kSizes[state.range(0)][1];
  ui::headless::Session session;
  auto* w = new TBreakForm(ui::Application, {{0, 0, W, H}, {0, 0, W, H}, true, 96}, true);
  w->StartCountdown(300, session.Now() + ui::SecondsToDays(150));
  w->Show();
  session.Present(*w);
  TTile t = MakeTile(W, H);
  int k = 0;
  RunBesideMemcpy(state, *t.Base, *t.Out, [&] {
    w->SetBoundsRect({0, 0, W, (k++ & 1) ? H : H - 40});
    session.Present(*w);
  });
  state.SetLabel(std::to_string(W) + "x" + std::to_string(H) + " " + ui::SimdPathName(ui::SimdPath()));
}

void Sizes(benchmark::internal::Benchmark* b) {
  for (int s = 0; s < 3; ++s) b->Args({s});
  b->Unit(benchmark::kMicrosecond);
}

void Cases(benchmark::internal::Benchmark* b) {
  for (int s = 0; s < 3; ++s)
    for (int f = 0; f < 3; ++f) b->Args({s, f});
  b->Unit(benchmark::kMicrosecond);
}

// The same cases on each vector path, widest first.
void CasesPerPath(benchmark::internal::Benchmark* b) {
  for (int path : {ui::spAvx2, ui::spSse2, ui::spScalar})
    for (int s = 0; s < 3; ++s)
      for (int f = 0; f < 3; ++f) b->Args({s, f, path});
  b->Unit(benchmark::kMicrosecond);
}

BENCHMARK(BM_RenderRingReference)->Apply(Cases);
BENCHMARK(BM_RenderRingFast)->Apply(Cases);
BENCHMARK(BM_RenderRingDamage)->Apply(CasesPerPath);
BENCHMARK(BM_RingFreeCap)->Apply(CapCases);
BENCHMARK(BM_BreakPaintRingRect)->Apply(Cases);
BENCHMARK(BM_BreakPaintIntoBackBuffer)->Apply(CasesPerPath);
BENCHMARK(BM_BreakTickIntoWindowBuffer)->Apply(Cases);
BENCHMARK(BM_BreakTickUpload)->Apply(UploadCases);
BENCHMARK(BM_BreakColdFrame)->Apply(Sizes);
BENCHMARK(BM_BreakSizeChangeFrame)->Apply(Sizes);

}  // namespace

BENCHMARK_MAIN();
