// Time per paint of each custom control at its design size and at 150 %, through the
// in-memory toolkit, beside the paint of a plain rectangle shape of the same box measured
// in the same iterations (the toolkit's own cost of a control paint).
#include <benchmark/benchmark.h>

#include <chrono>
#include <functional>

#include "draw/uWidgets.h"
#include "ui/Controls.h"
#include "ui/Forms.h"
#include "ui/headless/Headless.h"

namespace {

using Clock = std::chrono::steady_clock;

ui::TForm* MakeForm() {
  auto* form = new ui::TForm(ui::Application);  // owned by the application
  form->SetColor(palette::kBackground);
  form->SetClientSize(600, 120);
  form->Font.Size = 10;
  form->Show();
  return form;
}

// Paints the control `make` builds, at range(0) x range(1) and range(2) pixels per inch,
// and a TShape of the same box in turn.
void PaintAgainstShape(benchmark::State& state,
                       const std::function<ui::TControl*(ui::TForm*)>& make) {
  const int w = int(state.range(0)), h = int(state.range(1)), ppi = int(state.range(2));
  ui::headless::Session session;
  session.SetPixelsPerInch(ppi);
  ui::TForm* form = MakeForm();
  ui::TControl* control = make(form);
  control->SetParent(form);
  control->SetBounds(8, 8, w, h);
  ui::TForm* refForm = MakeForm();
  auto* shape = new ui::TShape(refForm);
  shape->SetParent(refForm);
  shape->SetBounds(8, 8, w, h);

  double controlNs = 0, shapeNs = 0;
  for (auto _ : state) {
    auto t0 = Clock::now();
    auto a = session.PaintControl(*control);
    benchmark::DoNotOptimize(a.Pixels.data());
    auto t1 = Clock::now();
    auto b = session.PaintControl(*shape);
    benchmark::DoNotOptimize(b.Pixels.data());
    auto t2 = Clock::now();
    const double s = std::chrono::duration<double>(t1 - t0).count();
    controlNs += s * 1e9;
    shapeNs += std::chrono::duration<double>(t2 - t1).count() * 1e9;
    state.SetIterationTime(s);
  }
  const double n = double(state.iterations());
  state.counters["paint_ns"] = controlNs / n;
  state.counters["shape_ns"] = shapeNs / n;
  state.counters["x_shape"] = shapeNs > 0 ? controlNs / shapeNs : 0;
}

ui::TControl* Stepper(ui::TForm* f) {
  auto* s = new TStepper(f);
  s->MaxValue = 180;
  s->SetValue(40);
  s->SetSuffix("min");
  return s;
}
ui::TControl* Toggle(ui::TForm* f) {
  auto* t = new TToggle(f);
  t->SetCaption("Allow skipping (press Esc twice)");
  t->SetChecked(true);
  return t;
}
ui::TControl* Button(ui::TForm* f) {
  auto* b = new TFlatButton(f);
  b->SetCaption("Restart");
  return b;
}
ui::TControl* Segmented(ui::TForm* f) {
  auto* s = new TSegmented(f);
  s->SetItems({"English", "Shqip", "\u0627\u0644\u0639\u0631\u0628\u064A\u0629"});
  return s;
}

void BM_Stepper(benchmark::State& st) { PaintAgainstShape(st, Stepper); }
void BM_Toggle(benchmark::State& st) { PaintAgainstShape(st, Toggle); }
void BM_FlatButton(benchmark::State& st) { PaintAgainstShape(st, Button); }
void BM_Segmented(benchmark::State& st) { PaintAgainstShape(st, Segmented); }

}  // namespace

// Width, height, pixels per inch: the design size at 96, then 150 % at 144.
BENCHMARK(BM_Stepper)->Args({160, 38, 96})->Args({240, 57, 144})->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Toggle)->Args({300, 30, 96})->Args({450, 45, 144})->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FlatButton)->Args({116, 40, 96})->Args({174, 60, 144})->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Segmented)->Args({220, 36, 96})->Args({330, 54, 144})->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
