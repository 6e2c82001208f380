// The keyboard grab behind the keyboard filters, and the filters' view of each key event.
#include "ui/gtk/GtkKeyboard.h"

#include <gdk/gdk.h>
#ifdef GDK_WINDOWING_X11
#include <X11/extensions/XTest.h>
#include <gdk/gdkx.h>
#endif

#include <algorithm>

#include "ui/gtk/GtkBackend.h"
#include "ui/gtk/GtkKeys.h"
#include "ui/gtk/GtkWindow.h"
#include "ui/gtk/GtkWindowSystem.h"
#include "ui/gtk/GtkGuard.h"

namespace ui::gtk {

namespace {
TGtkKeyboardFilter* gKeyboard = nullptr;  // not owned

// Only X11 lets a client hold the keyboard; elsewhere a grab is not even tried.
bool GrabsPossible() {
#ifdef GDK_WINDOWING_X11
  GdkDisplay* d = gdk_display_get_default();
  return d && GDK_IS_X11_DISPLAY(d);
#else
  return false;
#endif
}

constexpr guint kRetryMs = 250;
// Another program's grab (an open menu) is asked to end by an Esc at most this often, and
// an Esc that reaches the program's own windows this soon after is the same one.
constexpr gint64 kEscEveryUs = 1000000, kOwnEscUs = 400000;

// Presses and releases Esc as the keyboard would: it goes to the client holding the
// keyboard grab, and a menu, a drag or a combo box's list closes on it.
bool PressEscape() {
#ifdef GDK_WINDOWING_X11
  GdkDisplay* d = gdk_display_get_default();
  if (!d || !GDK_IS_X11_DISPLAY(d)) return false;
  Display* x = GDK_DISPLAY_XDISPLAY(d);
  int event = 0, error = 0, major = 0, minor = 0;
  if (!XTestQueryExtension(x, &event, &error, &major, &minor)) return false;
  const KeyCode esc = XKeysymToKeycode(x, XK_Escape);
  if (!esc) return false;
  XTestFakeKeyEvent(x, esc, True, CurrentTime);
  XTestFakeKeyEvent(x, esc, False, CurrentTime);
  XFlush(x);
  return true;
#else
  return false;
#endif
}
}  // namespace

TGtkKeyboardFilter* Keyboard() { return gKeyboard; }

TGtkKeyboardFilter::TGtkKeyboardFilter() { gKeyboard = this; }

TGtkKeyboardFilter::~TGtkKeyboardFilter() {
  if (retry_) g_source_remove(retry_);
  Ungrab();
  if (gKeyboard == this) gKeyboard = nullptr;
}

TKeyFilterHandle TGtkKeyboardFilter::Install(TKeyFilter Filter) {
  if (!Filter) return 0;
  const bool first = filters_.empty();
  const TKeyFilterHandle handle = nextHandle_++;
  filters_.insert(filters_.begin(), TEntry{handle, Filter});
  // The filters hold from now on for the program's own windows; the grab, which makes them
  // hold for the whole desktop, follows as soon as the focused window is on the screen.
  if (first && !(Grab(Gtk().FrontWindow()) && pointerHeld_)) RetryLater();
  return handle;
}

bool TGtkKeyboardFilter::Remove(TKeyFilterHandle Handle) {
  auto it = std::find_if(filters_.begin(), filters_.end(),
                         [&](const TEntry& E) { return E.handle == Handle; });
  if (it == filters_.end()) return false;
  filters_.erase(it);
  if (filters_.empty()) {
    if (retry_) g_source_remove(retry_);
    retry_ = 0;
    Ungrab();
  }
  return true;
}

bool TGtkKeyboardFilter::Grab(TGtkWindow* Target) {
  if (grabbed_ == Target && Target && pointerHeld_) return true;
  if (!Target || !Target->IsVisible() || !GrabsPossible()) return false;
  GdkWindow* w = gtk_widget_get_window(GTK_WIDGET(Target->Window()));
  if (!w || !gdk_window_is_viewable(w)) return false;
  GdkSeat* seat = gdk_display_get_default_seat(gdk_window_get_display(w));
  if (!seat) return false;
  if (grabbed_ != Target) Ungrab();
  // The pointer too: a window that comes up during the break gets no clicks either.
  GdkGrabStatus status = gdk_seat_grab(seat, w, GDK_SEAT_CAPABILITY_ALL, FALSE, nullptr, nullptr,
                                       nullptr, nullptr);
  if (status == GDK_GRAB_SUCCESS) {
    grabbed_ = Target;
    pointerHeld_ = true;
    return true;
  }
  // The pointer may be held a moment longer (a button down elsewhere): the keys come first.
  if (!grabbed_) {
    status = gdk_seat_grab(seat, w, GDK_SEAT_CAPABILITY_KEYBOARD, FALSE, nullptr, nullptr, nullptr, nullptr);
    if (status == GDK_GRAB_ALREADY_GRABBED) EndOtherGrab();
    if (status != GDK_GRAB_SUCCESS) return false;
  }
  grabbed_ = Target;
  pointerHeld_ = false;  // retried until the pointer is held too
  return true;
}

void TGtkKeyboardFilter::EndOtherGrab() {
  // Another client holds the keyboard: a menu that was open when the break began would
  // otherwise keep working above the break windows until it is closed by hand.
  const gint64 now = g_get_monotonic_time();
  if (now - lastEsc_ < kEscEveryUs) return;
  if (PressEscape()) lastEsc_ = now;
}

void TGtkKeyboardFilter::Ungrab() {
  if (!grabbed_) return;
  grabbed_ = nullptr;
  pointerHeld_ = false;
  if (GdkDisplay* d = gdk_display_get_default())
    if (GdkSeat* seat = gdk_display_get_default_seat(d)) gdk_seat_ungrab(seat);
}

void TGtkKeyboardFilter::RetryLater() {
  if (retry_ || filters_.empty() || !GrabsPossible()) return;
  // A failed attempt tries again at the next beat, as a refused grab does.
  retry_ = g_timeout_add(kRetryMs, GuardedOr<&TGtkKeyboardFilter::RetryCallback, G_SOURCE_CONTINUE>, this);
}

gboolean TGtkKeyboardFilter::RetryCallback(gpointer Data) {
  auto* self = static_cast<TGtkKeyboardFilter*>(Data);
  if (self->filters_.empty() || (self->Grab(Gtk().FrontWindow()) && self->pointerHeld_)) {
    self->retry_ = 0;
    return G_SOURCE_REMOVE;
  }
  return G_SOURCE_CONTINUE;
}

void TGtkKeyboardFilter::WindowFocused(TGtkWindow* W) {
  if (filters_.empty() || (grabbed_ && pointerHeld_)) return;
  // The front window is the one meant to hold the keyboard; another window of the program
  // that got the focus holds it until the front one can.
  if (!Grab(Gtk().FrontWindow())) Grab(W);
  if (!pointerHeld_) RetryLater();
}

void TGtkKeyboardFilter::GrabLost(TGtkWindow* W) {
  if (grabbed_ != W) return;
  grabbed_ = nullptr;
  RetryLater();
}

void TGtkKeyboardFilter::PointerLost(TGtkWindow* W) {
  if (grabbed_ != W || !pointerHeld_) return;
  pointerHeld_ = false;
  RetryLater();
}

void TGtkKeyboardFilter::WindowGone(TGtkWindow* W) {
  if (grabbed_ != W) return;
  Ungrab();
  RetryLater();
}

bool TGtkKeyboardFilter::Swallows(const GdkEventKey& E) const {
  if (filters_.empty()) return false;
  // The Esc sent to end another program's grab, had that grab ended by itself meanwhile.
  if (E.keyval == GDK_KEY_Escape && lastEsc_ && g_get_monotonic_time() - lastEsc_ < kOwnEscUs) return true;
  const TKey key = KeyOf(E.keyval);
  if (key == kKeyNone) return false;
  const bool released = E.type == GDK_KEY_RELEASE;
  // The event's state holds the modifiers from before it: a Ctrl key's own event says what
  // it does to them.
  bool ctrl = (E.state & GDK_CONTROL_MASK) != 0;
  if (E.keyval == GDK_KEY_Control_L || E.keyval == GDK_KEY_Control_R) ctrl = !released;
  const bool alt = (E.state & GDK_MOD1_MASK) != 0;
  for (const TEntry& f : filters_)
    if (f.filter(key, alt, ctrl)) return true;
  return false;
}

std::unique_ptr<IKeyboardFilter> NewKeyboardFilter() {
  return std::make_unique<TGtkKeyboardFilter>();
}

}  // namespace ui::gtk
