// The keyboard guard on GTK. A desktop has no hook that sees every key of every program, so
// the nearest means stands in for it: while the program's keyboard hook is installed, the
// keyboard is grabbed for the window that was last brought to the front (the break's
// focused window). The window manager then receives no key at all (Super, Alt+Tab, Alt+F4,
// workspace keys), and every key event of the program's windows passes through the hook
// procedure first, which swallows what it swallows; the rest (Esc) reaches the window.
// The X server drops a dead client's grab, so the keyboard is never held by a program
// that died. Wayland allows no such grab: there the hook only filters the program's own
// windows.
#pragma once
#include <gtk/gtk.h>

#include "ui/Services.h"

namespace ui::gtk {

class TGtkWindow;

class TGtkGuard {
 public:
  TGtkGuard() = default;
  ~TGtkGuard();
  TGtkGuard(const TGtkGuard&) = delete;
  TGtkGuard& operator=(const TGtkGuard&) = delete;

  // 0 when refused (no window to grab for yet, or the grab failed): the caller tries again.
  THookHandle Install(TKeyboardHookProc proc);
  bool Remove(THookHandle hook);
  // Runs the installed procedure on a key event; true when it swallowed the event.
  bool Swallows(const GdkEventKey& e);
  bool CtrlDown() const { return ctrl_; }
  // The grab ended underneath (another client took the keyboard, the window went away):
  // it is taken again as soon as possible while the hook is installed.
  void GrabLost(TGtkWindow* w);
  void WindowGone(TGtkWindow* w);

 private:
  bool Grab();
  void Ungrab();
  void RetryLater();
  static gboolean RetryCallback(gpointer self);

  TKeyboardHookProc proc_ = nullptr;
  TGtkWindow* grabbed_ = nullptr;  // not owned
  guint retry_ = 0;
  bool ctrl_ = false;
};

}  // namespace ui::gtk
