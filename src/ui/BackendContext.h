// The backend's context sources: what the person at the computer is doing, as far as the
// system can tell cheaply. A scheduler asks them on its tick, up to four times a second, so
// each answer must come in microseconds: no enumeration of processes or windows per call;
// whatever is dear to read is cached and read again only when the system says it changed,
// or at most every few seconds. A source the platform lacks keeps its default body, which
// answers "nothing going on", so a backend may implement them one at a time.
#pragma once
#include <cstdint>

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
};

}  // namespace ui
