// The ticker set to the tick plan (PlanTick, uTickPlan.h): its interval and tolerance after
// every change, and the next beat when something outside the cycle may have changed.
#include "app/uMain.h"
#include "system/uKeyboardGuard.h"
#include "ui/Services.h"

TTickPlan TMainForm::TickPlan() const {
  TTickView view;
  view.Watched = StatusCardOnScreen() || TrayHintWatched();
  view.GuardInstalled = HookHandle != 0;
  for (TBreakForm* f : BreakForms_) view.BreakWindowActive = view.BreakWindowActive || f->Active();
  view.TickBase = TickBase_;
  const TCycleClock clock{ui::UtcNow(), ui::Now(), ui::GetAwakeTickCount64(), ui::GetTickCount64()};
  return PlanTick(Cycle_, CycleSettings(), clock, view);
}

void TMainForm::ScheduleTick() {
  if (!Ticker) return;
  const TTickPlan plan = TickPlan();
  const uint32_t ms = plan.IntervalMs;
  if (plan.ToleranceMs != Ticker->Tolerance()) {
    // A tolerance applies from a fresh start of the wait.
    Ticker->SetTolerance(plan.ToleranceMs);
    if (ms == Ticker->Interval() && Ticker->Enabled()) {
      Ticker->SetEnabled(false);
      Ticker->SetEnabled(true);
      return;
    }
    Ticker->SetInterval(ms);
    return;
  }
  // At the end of a tick the ticker's next beat is an interval away: a periodic ticker
  // that keeps to the beat within a tick of the system's timers (15.6 ms on Windows) stays
  // as it is, without asking the system; not one that would come early.
  constexpr uint32_t kTimerSlackMs = 16;
  const uint32_t now = Ticker->Interval();
  if (QuietRefresh_ && now >= ms && now - ms <= kTimerSlackMs) return;
  Ticker->SetInterval(ms);
}

void TMainForm::TickSoon() {
  if (!Ticker) return;
  Ticker->SetTolerance(0);  // the next beat, not the next frame
  Ticker->SetInterval(TickIntervalMs(0, ui::GetTickCount64(), TickBase_));
}

void TMainForm::TimeChanged(ui::TObject*) { TickSoon(); }
