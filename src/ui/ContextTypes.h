// The plain values the context sources answer with (see BackendContext.h and the context
// sources in Services.h).
#pragma once
#include <cstdint>
#include <string>

namespace ui {

// What the shell says about notifications: presentation mode, a full-screen Direct3D
// program, "busy" (a full-screen program or the presentation settings), quiet time (the
// user's quiet hours: notifications are held back), or otherwise.
enum TNotificationState { nsAccepting, nsBusy, nsFullScreenD3D, nsPresentation, nsOther, nsQuietTime };

// What one source of evidence saw: whether the thing is going on now, and which program
// does it where the system names one (its display name, else its executable's). Failed: the
// source could not be read (no sound server, no session bus, access refused); it then says
// nothing is going on, and its backend has logged why, once.
struct TActivity {
  bool Active = false;
  std::string Program;
  bool Failed = false;
};

// One use in progress a capability store records (see CaptureStoreUses in ui/Services.h).
struct TCaptureRecord {
  std::string Device;
  std::string Program;
  uint64_t Start = 0;
  bool operator==(const TCaptureRecord&) const = default;
};

}  // namespace ui
