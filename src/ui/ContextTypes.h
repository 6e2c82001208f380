// The plain values the context sources answer with (see BackendContext.h).
#pragma once

namespace ui {

// What the shell says about notifications: presentation mode, a full-screen Direct3D
// program, "busy" (a full-screen program or the presentation settings), or otherwise.
enum TNotificationState { nsAccepting, nsBusy, nsFullScreenD3D, nsPresentation, nsOther };

}  // namespace ui
