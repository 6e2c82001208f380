// The in-memory window system's timers, tray icon and the running of deferred releases.
#include "ui/Forms.h"
#include "ui/headless/HeadlessWindows.h"

namespace ui::headless {

namespace {

class THeadlessTimer : public ITimerImpl {
 public:
  THeadlessTimer(THeadlessWindowSystem& system, uint64_t id) : system_(system), id_(id) {}
  ~THeadlessTimer() override { system_.Timers.erase(id_); }
  void Start(uint32_t intervalMs) override {
    TTimerRecord& r = system_.Timers[id_];
    r.Running = intervalMs > 0;
    r.Interval = intervalMs;
    r.Due = system_.Clock.ElapsedMs + intervalMs;
  }
  void Stop() override { system_.Timers[id_].Running = false; }

 private:
  THeadlessWindowSystem& system_;
  uint64_t id_;
};

class THeadlessTray : public ITrayImpl {
 public:
  THeadlessTray(THeadlessWindowSystem& system, TTrayIcon& tray) : system_(system), tray_(tray) {
    system_.TrayIcon = &tray_;
  }
  ~THeadlessTray() override {
    if (system_.TrayIcon == &tray_) system_.TrayIcon = nullptr;
  }
  void SetIcon(const TRgba16Image&) override {}
  void SetHint(const std::string&) override { ++system_.HintUpdates; }
  void SetVisible(bool) override {}
  void ShowBalloon(const std::string& title, const std::string& text, uint32_t timeoutMs) override {
    system_.BalloonList.push_back({title, text, timeoutMs});
  }
  bool HostPresent() const override { return system_.TrayHost; }
  bool HintReadAnyTime() const override { return system_.TrayHost && system_.TrayHintReadAnyTime; }

 private:
  THeadlessWindowSystem& system_;
  TTrayIcon& tray_;
};

}  // namespace

THeadlessWindowSystem::THeadlessWindowSystem(THeadlessClock& clock) : Clock(clock) {
  MonitorList = {TMonitor{{0, 0, 1920, 1080}, {0, 0, 1920, 1040}, true, 96}};
}

std::unique_ptr<INativeWindow> THeadlessWindowSystem::CreateWindow(TForm& form, const TWindowParams& params) {
  return std::make_unique<THeadlessWindow>(*this, form, params);
}

std::unique_ptr<ITimerImpl> THeadlessWindowSystem::CreateTimer(TTimer& timer) {
  const uint64_t id = NextTimerId++;
  TTimerRecord& r = Timers[id];
  r.Timer = &timer;
  r.Seq = id;
  return std::make_unique<THeadlessTimer>(*this, id);
}

std::unique_ptr<ITrayImpl> THeadlessWindowSystem::CreateTray(TTrayIcon& tray) {
  return std::make_unique<THeadlessTray>(*this, tray);
}

THeadlessWindow* THeadlessWindowSystem::WindowOf(const TForm& form) const {
  return dynamic_cast<THeadlessWindow*>(form.Native());
}

void THeadlessWindowSystem::RunPendingReleases() {
  while (ReleasesPosted && Application) {
    ReleasesPosted = false;
    Application->ProcessReleases();
  }
}

void THeadlessWindowSystem::SetActive(THeadlessWindow* w) {
  THeadlessWindow* was = ActiveWin;
  if (was == w) return;
  ActiveWin = w;
  if (was) {
    was->Form.HandleFocusChanged(false);
    was->Form.HandleDeactivated();
  }
  // A handler above may have activated another window already.
  if (w && ActiveWin == w) w->Form.HandleFocusChanged(true);
}

void THeadlessWindowSystem::AdvanceTo(uint64_t targetMs) {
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
    for (const auto& [id, r] : Timers) {
      if (!r.Running || r.Due > targetMs) continue;
      if (!best || r.Due < best->Due) best = &r, bestId = id;
    }
    if (!best) break;
    Clock.ElapsedMs = best->Due;
    TTimerRecord& r = Timers[bestId];
    // Rescheduled before the tick, so that a restart inside the handler wins.
    r.Due += r.Interval;
    TTimer* timer = r.Timer;
    ++TicksFired;
    timer->HandleTick();
    RunPendingReleases();
  }
  Clock.ElapsedMs = targetMs;
  RunPendingReleases();
}

}  // namespace ui::headless
