// The in-memory context sources and single-instance claim: an input clock that the
// session's input calls reset, a foreground window of another program that the test
// places, the shell's notification state, a capability store of microphone and camera
// uses, and the other copies of the program the test pretends are running.
#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ui/BackendContext.h"
#include "ui/BackendInstance.h"
#include "ui/Types.h"
#include "ui/headless/Headless.h"

namespace ui::headless {

class THeadlessClock;
class THeadlessWindowSystem;

class THeadlessContext : public IContextSources {
 public:
  // Neither is owned; both outlive the context (the backend destroys it first).
  THeadlessContext(THeadlessClock& SharedClock, THeadlessWindowSystem& SharedWindows);
  // Virtual milliseconds since LastInputMs.
  uint64_t InputIdleMilliseconds() override;
  // An own window active wins; otherwise the other program's window, when it is a program's
  // (not the desktop or the shell's) and covers a monitor of the list.
  bool ForegroundCoversMonitor() override;
  TNotificationState NotificationState() override { return Notification; }
  // Any record of the store with a use in progress (CaptureUseInProgress).
  bool CaptureDeviceInUse() override;
  // The activities the test set; each question is counted.
  TActivity MicrophoneActivity() override { return Asked(Microphone); }
  TActivity CameraActivity() override { return Asked(Camera); }
  TActivity DoNotDisturbActivity() override { return Asked(DoNotDisturb); }
  TActivity IdleInhibitActivity() override { return Asked(IdleInhibit); }
  // The store's records with a use in progress, in key order.
  std::vector<TCaptureRecord> CaptureStoreUses() override;
  void Rest() override { ++Rests; }

  THeadlessClock& Clock;
  THeadlessWindowSystem& Windows;
  uint64_t LastInputMs = 0;
  std::optional<TRect> Foreground;  // another program's foreground window, outer bounds
  TForegroundKind ForegroundKind = fkProgram;
  TNotificationState Notification = nsAccepting;
  // By "<device>\<program>": the last use's start and stop stamps.
  std::map<std::string, std::pair<uint64_t, uint64_t>> CaptureStore;
  TActivity Microphone, Camera, DoNotDisturb, IdleInhibit;
  uint64_t Questions = 0;  // questions to the four activity sources
  uint64_t Rests = 0;

 private:
  TActivity Asked(const TActivity& A) {
    ++Questions;
    return A;
  }
};

class THeadlessInstance : public ISingleInstance {
 public:
  bool Claim(const std::string& Name) override;
  bool SignalHolder(const std::string& Name) override;

  bool OtherRunning = false;          // another copy holds every name
  std::vector<std::string> Claimed;   // names this process holds
  std::vector<std::string> Signals;   // names signalled, in order
};

}  // namespace ui::headless
