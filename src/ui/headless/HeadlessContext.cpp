// The in-memory context sources and single-instance claim.
#include "ui/headless/HeadlessContext.h"

#include <algorithm>

#include "ui/headless/HeadlessWindows.h"

namespace ui::headless {

THeadlessContext::THeadlessContext(THeadlessClock& clock, THeadlessWindowSystem& windows)
    : Clock(clock), Windows(windows) {}

uint64_t THeadlessContext::InputIdleMilliseconds() {
  return Clock.ElapsedMs > LastInputMs ? Clock.ElapsedMs - LastInputMs : 0;
}

bool THeadlessContext::ForegroundCoversMonitor() {
  if (Windows.ActiveWin || !Foreground || ForegroundKind != fkProgram) return false;
  return std::any_of(Windows.MonitorList.begin(), Windows.MonitorList.end(),
                     [&](const TMonitor& m) { return CoversMonitor(*Foreground, m.BoundsRect); });
}

bool THeadlessContext::CaptureDeviceInUse() {
  return std::any_of(CaptureStore.begin(), CaptureStore.end(), [](const auto& record) {
    return CaptureUseInProgress(record.second.first, record.second.second);
  });
}

bool THeadlessInstance::Claim(const std::string& name) {
  if (OtherRunning) return false;
  if (std::find(Claimed.begin(), Claimed.end(), name) == Claimed.end()) Claimed.push_back(name);
  return true;
}

bool THeadlessInstance::SignalHolder(const std::string& name) {
  Signals.push_back(name);
  return OtherRunning;
}

}  // namespace ui::headless
