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

std::vector<TCaptureRecord> THeadlessContext::CaptureStoreUses() {
  std::vector<TCaptureRecord> uses;
  for (const auto& [key, stamps] : CaptureStore) {
    if (!CaptureUseInProgress(stamps.first, stamps.second)) continue;
    const size_t cut = key.find('\\');
    uses.push_back({key.substr(0, cut), cut == std::string::npos ? "" : key.substr(cut + 1),
                    stamps.first});
  }
  return uses;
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
