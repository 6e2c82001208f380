// The backend's context sources: what the person at the computer is doing, as far as the
// system can tell cheaply. A scheduler asks them on its tick, up to four times a second, so
// each answer must come in microseconds: no enumeration of processes or windows per call;
// whatever is dear to read is cached and read again only when the system says it changed,
// or at most every few seconds. A source the platform lacks keeps its default body, which
// answers "nothing going on", so a backend may implement them one at a time.
#pragma once
#include <cstdint>
#include <vector>

#include "ui/ContextTypes.h"

namespace ui {

class IContextSources {
 public:
  virtual ~IContextSources() = default;
  // Milliseconds since the last keyboard or mouse input of the user's session (to any
  // program). Default: 0, as if input had just come.
  virtual uint64_t InputIdleMilliseconds() { return 0; }
  // The foreground window belongs to another program, is not the desktop or the shell's
  // task bar, and covers the whole of its monitor (a full-screen video, slideshow or game).
  // The program's own windows never count. Default: false.
  virtual bool ForegroundCoversMonitor() { return false; }
  // What the system says about showing notifications now. Default: nsAccepting.
  virtual TNotificationState NotificationState() { return nsAccepting; }
  // Some program is using a microphone or a camera right now. Default: false.
  virtual bool CaptureDeviceInUse() { return false; }

  // The sources a due break asks (see ui/Services.h). They are asked only when a break
  // falls due, in the heads-up before it and at each beat of a hold; each may be dear
  // (a round trip to a sound server, a walk over processes), so a backend reads again at
  // most every second or so and answers from that reading meanwhile, and opens what it
  // needs (a connection, a watch) at the first question, never before. A failure is
  // logged once and answered as nothing going on. Defaults: nothing going on.
  virtual TActivity MicrophoneActivity() { return {}; }
  virtual TActivity CameraActivity() { return {}; }
  virtual TActivity DoNotDisturbActivity() { return {}; }
  virtual TActivity IdleInhibitActivity() { return {}; }
  // The capability store's uses in progress. Default: none.
  virtual std::vector<TCaptureRecord> CaptureStoreUses() { return {}; }
  // No question comes until the next due break: close connections and watches.
  virtual void Rest() {}
};

}  // namespace ui
