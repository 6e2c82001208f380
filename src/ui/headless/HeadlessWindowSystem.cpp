// The in-memory window system's timers, tray icon and the running of deferred releases.
#include "ui/Forms.h"
#include "ui/headless/HeadlessWindows.h"

namespace ui::headless {

namespace {

class THeadlessTimer : public ITimerImpl {
 public:
  THeadlessTimer(THeadlessWindowSystem& System, uint64_t Id) : system_(System), id_(Id) {}
  // The record in Timers goes with the timer object, so AdvanceTo cannot reach a timer that has
  // been destroyed.
  ~THeadlessTimer() override { system_.Timers.erase(id_); }
  void Start(uint32_t IntervalMs) override {
    TTimerRecord& r = system_.Timers[id_];
    // An interval of 0 leaves the timer stopped; if it ran, its due time would never move on and
    // AdvanceTo would loop for ever.
    r.Running = IntervalMs > 0;
    r.Interval = IntervalMs;
    r.Due = system_.Clock.ElapsedMs + IntervalMs;
  }
  void Stop() override { system_.Timers[id_].Running = false; }

 private:
  THeadlessWindowSystem& system_;
  uint64_t id_;
};

class THeadlessTray : public ITrayImpl {
 public:
  THeadlessTray(THeadlessWindowSystem& System, TTrayIcon& Tray) : system_(System), tray_(Tray) {
    system_.TrayIcon = &tray_;
  }
  ~THeadlessTray() override {
    // Only the tray icon still registered clears the pointer; otherwise destroying an older one
    // would drop a newer one that had replaced it.
    if (system_.TrayIcon == &tray_) system_.TrayIcon = nullptr;
  }
  void SetIcon(const TRgba16Image&) override {}
  void SetHint(const std::string&) override { ++system_.HintUpdates; }
  void SetVisible(bool) override {}
  void ShowBalloon(const std::string& Title, const std::string& Text, uint32_t TimeoutMs) override {
    system_.BalloonList.push_back({Title, Text, TimeoutMs});
  }
  bool HostPresent() const override { return system_.TrayHost; }
  bool HintReadAnyTime() const override { return system_.TrayHost && system_.TrayHintReadAnyTime; }

 private:
  THeadlessWindowSystem& system_;
  TTrayIcon& tray_;
};

}  // namespace

THeadlessWindowSystem::THeadlessWindowSystem(THeadlessClock& SharedClock) : Clock(SharedClock) {
  MonitorList = {TMonitor{{0, 0, 1920, 1080}, {0, 0, 1920, 1040}, true, 96}};
}

std::unique_ptr<INativeWindow> THeadlessWindowSystem::CreateWindow(TForm& Form, const TWindowParams& Params) {
  return std::make_unique<THeadlessWindow>(*this, Form, Params);
}

std::unique_ptr<ITimerImpl> THeadlessWindowSystem::CreateTimer(TTimer& Timer) {
  // Ids only grow and the map is ordered by them, which is what makes the order of creation decide
  // between timers due together.
  const uint64_t id = NextTimerId++;
  TTimerRecord& r = Timers[id];
  r.Timer = &Timer;
  r.Seq = id;
  return std::make_unique<THeadlessTimer>(*this, id);
}

std::unique_ptr<ITrayImpl> THeadlessWindowSystem::CreateTray(TTrayIcon& Tray) {
  return std::make_unique<THeadlessTray>(*this, Tray);
}

THeadlessWindow* THeadlessWindowSystem::WindowOf(const TForm& Form) const {
  // The result is null for a form that has no native window yet, so callers test it.
  return dynamic_cast<THeadlessWindow*>(Form.Native());
}

void THeadlessWindowSystem::RunPendingReleases() {
  while (ReleasesPosted && Application) {
    // Cleared before the releases run, so that a release posted meanwhile sets it again and gets
    // another round. With no Application the flag stays set for a later call.
    ReleasesPosted = false;
    Application->ProcessReleases();
  }
}

void THeadlessWindowSystem::SetActive(THeadlessWindow* W) {
  THeadlessWindow* was = ActiveWin;
  if (was == W) return;
  // Changed before any handler runs, so a form asking who is active during its loss of focus
  // already gets the new answer.
  ActiveWin = W;
  if (was) {
    was->Form.HandleFocusChanged(false);
    was->Form.HandleDeactivated();
  }
  // A handler above may have activated another window already.
  if (W && ActiveWin == W) W->Form.HandleFocusChanged(true);
}

// Posted releases and pending system changes come first, at the old time, and only then do timers
// run. A timer of 100 ms started at 0 and advanced to 250 ticks at 100 and 200, stays due at 300,
// and the clock ends at 250.
void THeadlessWindowSystem::AdvanceTo(uint64_t TargetMs) {
  RunPendingReleases();
  if (TimeChangePending) {
    // As the system's message about the clock waits in the queue until the program runs.
    TimeChangePending = false;
    if (Application) Application->HandleTimeChange();
    RunPendingReleases();
  }
  if (MonitorsChangePending) {
    MonitorsChangePending = false;
    if (Application) Application->HandleMonitorsChange();
    RunPendingReleases();
  }
  for (;;) {
    // The earliest due running timer; ties go to the one created first (lowest id).
    uint64_t bestId = 0;
    const TTimerRecord* best = nullptr;
    // The search starts again after each tick, because a handler may start, stop, create or
    // destroy timers.
    for (const auto& [id, r] : Timers) {
      if (!r.Running || r.Due > TargetMs) continue;
      if (!best || r.Due < best->Due) best = &r, bestId = id;
    }
    if (!best) break;
    // The clock stands at the timer's own due time during its handler, not at the target, so
    // anything started there counts from that moment.
    Clock.ElapsedMs = best->Due;
    TTimerRecord& r = Timers[bestId];
    // Rescheduled before the tick, so that a restart inside the handler wins.
    r.Due += r.Interval;
    TTimer* timer = r.Timer;
    ++TicksFired;
    timer->HandleTick();
    RunPendingReleases();
  }
  // Covers the stretch after the last tick, or the whole step when no timer was due.
  Clock.ElapsedMs = TargetMs;
  RunPendingReleases();
}

}  // namespace ui::headless
