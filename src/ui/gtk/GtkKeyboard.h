// The keyboard filter on GTK. A desktop has no hook that sees every key of every program, so
// the nearest means stands in for it: while any filter is installed the keyboard is grabbed
// for the program's focused window (the one last brought to the front, the break's focused
// window). The window manager then receives no key at all (Super, Alt+Tab, Alt+F4,
// workspace keys); every key event reaches that window and passes through the filters
// first, and what none swallows (Esc) is delivered to the window as usual. The pointer is
// grabbed with it, so windows that come up meanwhile get no clicks either. A grab that
// cannot be taken yet (the window not on the screen, another client's grab) or is lost is
// taken again when one of the program's windows gets the focus, and retried meanwhile
// until both the keyboard and the pointer are held. Another client's keyboard grab (a menu
// left open) is asked to end with an Esc, at most once a second. The X server drops a dead client's grab, so the keyboard is never held by a
// program that died. Wayland allows no such grab: there the filters see the keys of the
// program's own windows only.
#pragma once
#include <gtk/gtk.h>

#include <vector>

#include "ui/BackendKeyboard.h"

namespace ui::gtk {

class TGtkWindow;

class TGtkKeyboardFilter : public IKeyboardFilter {
 public:
  TGtkKeyboardFilter();
  ~TGtkKeyboardFilter() override;
  TGtkKeyboardFilter(const TGtkKeyboardFilter&) = delete;
  TGtkKeyboardFilter& operator=(const TGtkKeyboardFilter&) = delete;

  TKeyFilterHandle Install(TKeyFilter Filter) override;
  bool Remove(TKeyFilterHandle Handle) override;

  // --- called by the backend's windows ---
  // Asks the filters about one key event of a program window; true when one swallowed it.
  bool Swallows(const GdkEventKey& Event) const;
  bool Grabbing() const { return grabbed_ != nullptr; }
  bool PointerHeld() const { return pointerHeld_; }
  // One of the program's windows got the focus or was brought to the front.
  void WindowFocused(TGtkWindow* W);
  // The grab ended underneath (another client took the keyboard).
  void GrabLost(TGtkWindow* W);
  void PointerLost(TGtkWindow* W);  // the pointer's part of the grab ended underneath
  void WindowGone(TGtkWindow* W);

 private:
  struct TEntry {
    TKeyFilterHandle handle;
    TKeyFilter filter;
  };
  bool Grab(TGtkWindow* Target);
  void Ungrab();
  void EndOtherGrab();
  void RetryLater();
  static gboolean RetryCallback(gpointer Self);

  std::vector<TEntry> filters_;  // newest first
  TKeyFilterHandle nextHandle_ = 1;
  TGtkWindow* grabbed_ = nullptr;  // not owned
  bool pointerHeld_ = false;       // the grab holds the pointer as well as the keyboard
  gint64 lastEsc_ = 0;             // monotonic microseconds of the last Esc sent; 0: none
  guint retry_ = 0;
};

// The installed keyboard filter part, or null (none installed, or the backend is going).
TGtkKeyboardFilter* Keyboard();

}  // namespace ui::gtk
