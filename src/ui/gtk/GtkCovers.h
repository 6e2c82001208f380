// The windows that cover a whole monitor above everything (the break windows), kept there
// for as long as they are shown. A window manager may put another window over them: one
// mapped or raised later (a program started meanwhile), a panel once the covers lose the
// focus (some window managers keep a full-screen window on top only while it, or a window
// of its program, has the focus). Whenever the window manager's stacking or its active
// window changes, a cover under any other program's window that can be seen, or the focus
// elsewhere, raises every cover again and brings the front one forward. X11 only: a
// Wayland compositor keeps full-screen windows on top itself.
#pragma once
#include <gtk/gtk.h>

#include <vector>

namespace ui::gtk {

class TGtkWindow;

class TGtkCovers {
 public:
  TGtkCovers();
  ~TGtkCovers();
  TGtkCovers(const TGtkCovers&) = delete;
  TGtkCovers& operator=(const TGtkCovers&) = delete;

  void Add(TGtkWindow* W);     // shown as a cover; not owned
  void Remove(TGtkWindow* W);  // hidden or gone
  // Something may have gone over a cover: looked at once the current events are handled.
  void CheckSoon();
  int RaisesDone() const { return raises_; }

 private:
  static gboolean CheckCallback(gpointer Self);
  void Check();

  std::vector<TGtkWindow*> covers_;  // not owned
  guint source_ = 0;
  bool filtering_ = false;
  int raises_ = 0;
};

}  // namespace ui::gtk
