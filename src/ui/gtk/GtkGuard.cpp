// The keyboard grab behind the keyboard hook, and the hook record of each key event.
#include "ui/gtk/GtkGuard.h"

#include "ui/gtk/GtkBackend.h"
#include "ui/gtk/GtkKeys.h"
#include "ui/gtk/GtkWindow.h"

namespace ui::gtk {

namespace {
// Runs one keyboard hook on top of a GDK seat grab. Install grabs the keyboard for the front
// window and stores the procedure; Swallows then turns key events into hook records and lets the
// procedure decide. When the grab is lost or its window goes, a 250 ms timer tries again until it
// succeeds or the hook is removed.
constexpr THookHandle kGuardHook = 1;  // one hook at a time: the program installs one
constexpr uintptr_t kKeyDown = 0x100, kKeyUp = 0x101, kSysKeyDown = 0x104, kSysKeyUp = 0x105;
constexpr uint32_t kKeyReleased = 0x80;
}  // namespace

TGtkGuard::~TGtkGuard() {
  if (retry_) g_source_remove(retry_);
  Ungrab();
}

THookHandle TGtkGuard::Install(TKeyboardHookProc proc) {
  if (proc_) return 0;
  // Grabbed before proc_ is set, so a refusal leaves no hook behind and starts no retry.
  if (!Grab()) return 0;
  proc_ = proc;
  return kGuardHook;
}

bool TGtkGuard::Remove(THookHandle hook) {
  if (hook != kGuardHook || !proc_) return false;
  proc_ = nullptr;
  if (retry_) g_source_remove(retry_);
  retry_ = 0;
  Ungrab();
  return true;
}

bool TGtkGuard::Grab() {
  TGtkWindow* target = Gtk().FrontWindow();
  if (!target || !target->IsVisible()) return false;
  GdkWindow* w = gtk_widget_get_window(GTK_WIDGET(target->Window()));
  if (!w) return false;
  GdkSeat* seat = gdk_display_get_default_seat(gdk_window_get_display(w));
  if (!seat) return false;
  const GdkGrabStatus status = gdk_seat_grab(seat, w, GDK_SEAT_CAPABILITY_KEYBOARD, FALSE, nullptr,
                                             nullptr, nullptr, nullptr);
  if (status != GDK_GRAB_SUCCESS) return false;
  grabbed_ = target;
  return true;
}

void TGtkGuard::Ungrab() {
  if (!grabbed_) return;
  // Cleared before the seat is released, so a GrabLost for this window that follows from the
  // release matches nothing and starts no retry.
  grabbed_ = nullptr;
  if (GdkDisplay* d = gdk_display_get_default())
    if (GdkSeat* seat = gdk_display_get_default_seat(d)) gdk_seat_ungrab(seat);
}

void TGtkGuard::RetryLater() {
  if (retry_ || !proc_) return;
  retry_ = g_timeout_add(250, &TGtkGuard::RetryCallback, this);
}

gboolean TGtkGuard::RetryCallback(gpointer data) {
  auto* self = static_cast<TGtkGuard*>(data);
  if (!self->proc_ || self->Grab()) {
    // GLib destroys the source on G_SOURCE_REMOVE; a stale id would keep RetryLater from starting
    // another timer.
    self->retry_ = 0;
    return G_SOURCE_REMOVE;
  }
  return G_SOURCE_CONTINUE;
}

void TGtkGuard::GrabLost(TGtkWindow* w) {
  if (grabbed_ != w) return;
  grabbed_ = nullptr;
  RetryLater();
}

void TGtkGuard::WindowGone(TGtkWindow* w) {
  if (grabbed_ != w) return;
  Ungrab();
  RetryLater();
}

bool TGtkGuard::Swallows(const GdkEventKey& e) {
  const bool released = e.type == GDK_KEY_RELEASE;
  ctrl_ = (e.state & GDK_CONTROL_MASK) != 0;
  // The event's state holds the modifiers from before it, so a Ctrl key's own press or release has
  // to override the bit.
  if (e.keyval == GDK_KEY_Control_L || e.keyval == GDK_KEY_Control_R) ctrl_ = !released;
  if (!proc_) return false;
  const uint16_t vk = VirtualKeyOf(e.keyval);
  if (vk == 0) return false;
  const bool alt = (e.state & GDK_MOD1_MASK) != 0;
  TKeyboardHookEvent event{vk, e.hardware_keycode, (alt ? kLLKHF_ALTDOWN : 0u) | (released ? kKeyReleased : 0u),
                           e.time, 0};
  // Tab pressed with Alt held gives 0x104 and the Alt flag; released after Alt is up, it gives
  // 0x101 with flags 0x80.
  const uintptr_t message = released ? (alt ? kSysKeyUp : kKeyUp) : (alt ? kSysKeyDown : kKeyDown);
  return proc_(kHC_ACTION, message, reinterpret_cast<intptr_t>(&event)) != 0;
}

}  // namespace ui::gtk
