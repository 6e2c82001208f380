// The in-memory backend's clock, timers, tray icon and the running of deferred releases.
#include <cstdlib>
#include <filesystem>

#include "ui/headless/HeadlessImpl.h"

namespace ui::headless {

namespace {

// Fires timers against a virtual clock instead of real time. CreateTimer adds a record to the
// session's map and returns an object that edits that record by id; AdvanceTo then steps ElapsedMs
// from one due time to the next, calls the handlers and runs posted releases after each tick. The
// tray object writes into the same session state, so both kinds of object must be destroyed before
// it.
class THeadlessTimer : public ITimerImpl {
 public:
  THeadlessTimer(Session::Impl& impl, uint64_t id) : impl_(impl), id_(id) {}
  ~THeadlessTimer() override { impl_.Timers.erase(id_); }
  void Start(uint32_t intervalMs) override {
    TTimerRecord& r = impl_.Timers[id_];
    r.Running = intervalMs > 0;
    r.Interval = intervalMs;
    // Due counts from the present virtual time, so a restart drops what was left: Start(200) at
    // 500 ms is due at 700.
    r.Due = impl_.ElapsedMs + intervalMs;
  }
  void Stop() override { impl_.Timers[id_].Running = false; }

 private:
  Session::Impl& impl_;
  uint64_t id_;
};

class THeadlessTray : public ITrayImpl {
 public:
  THeadlessTray(Session::Impl& impl, TTrayIcon& tray) : impl_(impl), tray_(tray) {
    impl_.TrayIcon = &tray_;
  }
  ~THeadlessTray() override {
    // A tray destroyed after a newer one was made leaves the newer one's pointer in place.
    if (impl_.TrayIcon == &tray_) impl_.TrayIcon = nullptr;
  }
  void SetIcon(const TRgba16Image&) override {}
  void SetHint(const std::string&) override { ++impl_.HintUpdates; }
  void SetVisible(bool) override {}
  void ShowBalloon(const std::string& title, const std::string& text, uint32_t timeoutMs) override {
    impl_.BalloonList.push_back({title, text, timeoutMs});
  }
  bool HostPresent() const override { return impl_.TrayHost; }

 private:
  Session::Impl& impl_;
  TTrayIcon& tray_;
};

}  // namespace

Session::Impl::Impl() {
  StartDate = EncodeDateTime(2026, 1, 5, 9, 0, 0, 0);
  MonitorList = {TMonitor{{0, 0, 1920, 1080}, {0, 0, 1920, 1040}, true, 96}};
  // A private folder stands in for the user's profile, so sessions never share files.
  std::error_code ec;
  const auto base = std::filesystem::temp_directory_path(ec);
  std::string templ = (ec ? std::string("/tmp") : base.string()) + "/lullwick-session-XXXXXX";
  // mkdtemp fills in the X's in place and returns null on failure; SandboxRoot then stays empty,
  // and the destructor has nothing to remove.
  if (char* made = mkdtemp(templ.data())) SandboxRoot = made;
  if (!SandboxRoot.empty()) {
    const std::string local = SandboxRoot + "/AppData/Local";
    std::filesystem::create_directories(local, ec);
    Env["LOCALAPPDATA"] = local;
    AppDataFolder = local;
  }
  Registry["software\\microsoft\\windows\\currentversion\\run"] =
      TRegKey{"Software\\Microsoft\\Windows\\CurrentVersion\\Run", {}};
}

Session::Impl::~Impl() {
  if (!SandboxRoot.empty()) {
    std::error_code ec;
    std::filesystem::remove_all(SandboxRoot, ec);
  }
}

std::unique_ptr<INativeWindow> Session::Impl::CreateWindow(TForm& form) {
  return std::make_unique<THeadlessWindow>(*this, form);
}

std::unique_ptr<ITimerImpl> Session::Impl::CreateTimer(TTimer& timer) {
  const uint64_t id = NextTimerId++;
  TTimerRecord& r = Timers[id];
  r.Timer = &timer;
  r.Seq = id;
  return std::make_unique<THeadlessTimer>(*this, id);
}

std::unique_ptr<ITrayImpl> Session::Impl::CreateTray(TTrayIcon& tray) {
  return std::make_unique<THeadlessTray>(*this, tray);
}

TDateTime Session::Impl::Now() {
  // A TDateTime counts days, so 21,600,000 elapsed ms add 0.25 and 09:00 becomes 15:00. WallOffset
  // moves this result without touching any timer's due time.
  return StartDate + double(ElapsedMs) / (kSecondsPerDay * 1000.0) + WallOffset;
}

void Session::Impl::RunPendingReleases() {
  while (ReleasesPosted && Application) {
    // Cleared before the call, so a release posted during ProcessReleases sets it again and gets
    // another round.
    ReleasesPosted = false;
    Application->ProcessReleases();
  }
}

void Session::Impl::AdvanceTo(uint64_t targetMs) {
  RunPendingReleases();
  for (;;) {
    // The earliest due running timer; ties go to the one created first (lowest id).
    uint64_t bestId = 0;
    const TTimerRecord* best = nullptr;
    for (const auto& [id, r] : Timers) {
      if (!r.Running || r.Due > targetMs) continue;
      if (!best || r.Due < best->Due) best = &r, bestId = id;
    }
    if (!best) break;
    // The clock stands at the due time while the handler runs, so a Start inside it counts from
    // there, not from targetMs.
    ElapsedMs = best->Due;
    TTimerRecord& r = Timers[bestId];
    // Rescheduled before the tick, so that a restart inside the handler wins.
    r.Due += r.Interval;
    // The handler may destroy its own timer, which erases the record; nothing reads r after the
    // tick, and the next round searches the map afresh.
    TTimer* timer = r.Timer;
    timer->HandleTick();
    RunPendingReleases();
  }
  ElapsedMs = targetMs;
  RunPendingReleases();
}

}  // namespace ui::headless
