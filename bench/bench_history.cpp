// The history journal of a year: reading it at start into daily totals, beside a plain read
// of the same file's bytes measured in the same iterations (what the disk and the file
// service cost before any row is looked at); and the chart of a week (or five) painted
// from those totals at 100 % and 150 %, beside the paint of a plain shape of the same box
// (the toolkit's own cost of a paint) and the frame interval of a 60 Hz screen.
#include <benchmark/benchmark.h>

#include <chrono>
#include <random>
#include <string>

#include "app/uHistory.h"
#include "app/uHistoryChart.h"
#include "ui/Controls.h"
#include "ui/Forms.h"
#include "ui/Services.h"
#include "ui/headless/Headless.h"

namespace {

using Clock = std::chrono::steady_clock;

// A year of working days as the scheduler writes them: eight to twelve work periods a
// day with their heads-up and break, some skipped or postponed, a hold now and then.
std::string YearOfJournal() {
  std::mt19937 rng(7);
  std::string file(HistoryHeader());
  const int64_t start = 1767571200;  // 2026-01-05 00:00 UTC
  for (int d = 0; d < 365; ++d) {
    const int32_t offset = d >= 83 && d < 293 ? 7200 : 3600;
    int64_t t = start + int64_t(d) * 86400 + 7 * 3600 + int64_t(rng() % 7200);
    auto add = [&](THistoryEvent e, THistoryBreak k, int64_t s, const char* detail) {
      file += FormatHistoryRow({t, offset, e, k, s, detail});
    };
    add(heStarted, hbNone, 0, "");
    const int periods = 8 + int(rng() % 5);
    for (int p = 0; p < periods; ++p) {
      add(heWorkStarted, hbNone, 2400, p ? "break" : "start");
      t += 2340;
      add(heHeadsUp, hbBreak, 60, "");
      if (rng() % 8 == 0) {
        add(hePostponed, hbBreak, 300, "");
        t += 300;
      }
      if (rng() % 10 == 0) {
        add(heHeld, hbBreak, 0, "full screen");
        t += 600;
        add(heReleased, hbBreak, 600, "");
      }
      t += 60;
      add(heBreakStarted, hbBreak, 300, "");
      const bool skip = rng() % 6 == 0;
      t += skip ? 15 : 300;
      add(heBreakEnded, hbBreak, skip ? 15 : 300, skip ? "skipped" : "completed");
    }
    add(heStopped, hbNone, 0, "");
  }
  return file;
}

void BM_LoadYearOfHistory(benchmark::State& state) {
  ui::headless::Session session;
  const std::string dir = ui::GetEnvironmentVariable("LOCALAPPDATA");
  const std::string path = dir + "/history.csv";
  const std::string bytes = YearOfJournal();
  ui::WriteFileAtomically(path, bytes);
  double loadNs = 0, readNs = 0;
  for (auto _ : state) {
    auto t0 = Clock::now();
    THistoryJournal journal(path);
    journal.Load();
    benchmark::DoNotOptimize(journal.Days().All().data());
    auto t1 = Clock::now();
    auto plain = ui::ReadFileBytes(path);
    benchmark::DoNotOptimize(plain->data());
    auto t2 = Clock::now();
    const double s = std::chrono::duration<double>(t1 - t0).count();
    loadNs += s * 1e9;
    readNs += std::chrono::duration<double>(t2 - t1).count() * 1e9;
    state.SetIterationTime(s);
  }
  const double n = double(state.iterations());
  state.counters["bytes"] = double(bytes.size());
  state.counters["load_ms"] = loadNs / n / 1e6;
  state.counters["read_ms"] = readNs / n / 1e6;
  state.counters["x_read"] = readNs > 0 ? loadNs / readNs : 0;
}
BENCHMARK(BM_LoadYearOfHistory)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_PaintHistoryChart(benchmark::State& state) {
  ui::headless::Session session;
  const int ppi = int(state.range(0));
  const THistoryView view = state.range(1) ? hvMonth : hvWeek;
  session.SetPixelsPerInch(ppi);
  const std::string path = ui::GetEnvironmentVariable("LOCALAPPDATA") + "/history.csv";
  ui::WriteFileAtomically(path, YearOfJournal());
  THistoryJournal journal(path);
  journal.Load();
  auto* form = new ui::TForm(ui::Application);  // owned by the application
  form->SetClientSize(800, 600);
  form->Show();
  const int w = 372 * ppi / 96, h = 300 * ppi / 96;
  auto* chart = new THistoryChart(form);
  chart->SetParent(form);
  chart->SetBounds(0, 0, w, h);
  chart->SetPixelsPerInch(ppi);
  chart->SetDays(&journal.Days());
  chart->SetToday(journal.Days().All().back().Day);
  chart->SetKeeping(true);
  chart->SetView(view);
  auto* shape = new ui::TShape(form);
  shape->SetParent(form);
  shape->SetBounds(0, h, w, h);
  double chartNs = 0, shapeNs = 0;
  for (auto _ : state) {
    auto t0 = Clock::now();
    auto a = session.PaintControl(*chart);
    benchmark::DoNotOptimize(a.Pixels.data());
    auto t1 = Clock::now();
    auto b = session.PaintControl(*shape);
    benchmark::DoNotOptimize(b.Pixels.data());
    auto t2 = Clock::now();
    const double s = std::chrono::duration<double>(t1 - t0).count();
    chartNs += s * 1e9;
    shapeNs += std::chrono::duration<double>(t2 - t1).count() * 1e9;
    state.SetIterationTime(s);
  }
  const double n = double(state.iterations());
  state.counters["paint_us"] = chartNs / n / 1e3;
  state.counters["shape_us"] = shapeNs / n / 1e3;
  state.counters["x_shape"] = shapeNs > 0 ? chartNs / shapeNs : 0;
  state.counters["frame_us"] = 1e6 / 60;
}
BENCHMARK(BM_PaintHistoryChart)
    ->ArgsProduct({{96, 144}, {0, 1}})
    ->ArgNames({"ppi", "month"})
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
