// The in-memory context sources and single-instance claim.
#include "ui/headless/HeadlessContext.h"

#include <algorithm>

#include "ui/headless/HeadlessWindows.h"

namespace ui::headless {

// Answers questions about the user's surroundings from plain fields, measuring idle time on the
// shared clock and foreground coverage on the shared monitor list. The instance class answers from
// a single flag and keeps a log of names.
THeadlessContext::THeadlessContext(THeadlessClock& SharedClock, THeadlessWindowSystem& SharedWindows)
    : Clock(SharedClock), Windows(SharedWindows) {}

uint64_t THeadlessContext::InputIdleMilliseconds() {
  // The difference is unsigned and would wrap to a huge idle time if the last input were stamped
  // later than the clock.
  return Clock.ElapsedMs > LastInputMs ? Clock.ElapsedMs - LastInputMs : 0;
}

bool THeadlessContext::ForegroundCoversMonitor() {
  if (Windows.ActiveWin || !Foreground || ForegroundKind != fkProgram) return false;
  return std::any_of(Windows.MonitorList.begin(), Windows.MonitorList.end(),
                     [&](const TMonitor& M) { return CoversMonitor(*Foreground, M.BoundsRect); });
}

bool THeadlessContext::CaptureDeviceInUse() {
  return std::any_of(CaptureStore.begin(), CaptureStore.end(), [](const auto& Record) {
    return CaptureUseInProgress(Record.second.first, Record.second.second);
  });
}

std::vector<TCaptureRecord> THeadlessContext::CaptureStoreUses() {
  std::vector<TCaptureRecord> uses;
  for (const auto& [key, stamps] : CaptureStore) {
    if (!CaptureUseInProgress(stamps.first, stamps.second)) continue;
    const size_t cut = key.find('\\');
    // Only the first backslash splits, so "camera\C:\a.exe" gives "camera" and "C:\a.exe"; a key
    // without one gives an empty program.
    uses.push_back({key.substr(0, cut), cut == std::string::npos ? "" : key.substr(cut + 1),
                    stamps.first});
  }
  return uses;
}

bool THeadlessInstance::Claim(const std::string& Name) {
  if (OtherRunning) return false;
  // Claiming a held name again succeeds without a second entry.
  if (std::find(Claimed.begin(), Claimed.end(), Name) == Claimed.end()) Claimed.push_back(Name);
  return true;
}

bool THeadlessInstance::SignalHolder(const std::string& Name) {
  Signals.push_back(Name);
  return OtherRunning;
}

}  // namespace ui::headless
