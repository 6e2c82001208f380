// Covers kept above every other window (see GtkCovers.h).
#include "ui/gtk/GtkCovers.h"

#include <gdk/gdk.h>
#ifdef GDK_WINDOWING_X11
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <gdk/gdkx.h>
#endif

#include <algorithm>
#include <optional>

#include "ui/Forms.h"
#include "ui/gtk/GtkWindow.h"
#include "ui/gtk/GtkWindowSystem.h"
#include "ui/gtk/GtkGuard.h"
#include "ui/gtk/GtkOwners.h"

namespace ui::gtk {

namespace {

#ifdef GDK_WINDOWING_X11
Display* XDisplayOrNull() {
  GdkDisplay* d = gdk_display_get_default();
  return d && GDK_IS_X11_DISPLAY(d) ? GDK_DISPLAY_XDISPLAY(d) : nullptr;
}

// The stacking order and the active window are root properties the window manager keeps.
GdkFilterReturn RootFilter(GdkXEvent* Xevent, GdkEvent*, gpointer Self) {
  const XEvent* e = static_cast<XEvent*>(Xevent);
  if (e->type != PropertyNotify) return GDK_FILTER_CONTINUE;
  static Atom stacking = None, active = None;
  if (stacking == None) {
    stacking = XInternAtom(e->xproperty.display, "_NET_CLIENT_LIST_STACKING", False);
    active = XInternAtom(e->xproperty.display, "_NET_ACTIVE_WINDOW", False);
  }
  if (e->xproperty.atom == stacking || e->xproperty.atom == active)
    static_cast<TGtkCovers*>(Self)->CheckSoon();
  return GDK_FILTER_CONTINUE;
}

// A root property of 32-bit window ids (empty when the window manager does not keep it).
std::vector<Window> WindowList(Display* X, const char* Name) {
  std::vector<Window> list;
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(X, DefaultRootWindow(X), XInternAtom(X, Name, False), 0, 4096, False,
                         XA_WINDOW, &type, &format, &count, &after, &data) == Success &&
      type == XA_WINDOW && format == 32) {
    const long* v = reinterpret_cast<const long*>(data);
    list.assign(v, v + count);
  }
  const TXMemory<unsigned char> owned{data};
  return list;
}

// A window's place on the screen when it can be seen (root coordinates), else nothing.
std::optional<XRectangle> Seen(Display* X, Window W) {
  XWindowAttributes a{};
  if (!XGetWindowAttributes(X, W, &a) || a.map_state != IsViewable) return std::nullopt;
  int left = 0, top = 0;
  Window child = None;
  if (!XTranslateCoordinates(X, W, a.root, 0, 0, &left, &top, &child)) return std::nullopt;
  return XRectangle{short(left), short(top), static_cast<unsigned short>(a.width),
                    static_cast<unsigned short>(a.height)};
}

bool Overlap(const XRectangle& A, const XRectangle& B) {
  return A.x < B.x + B.width && B.x < A.x + A.width && A.y < B.y + B.height && B.y < A.y + A.height;
}

Window XidOf(TGtkWindow* W) {
  GdkWindow* g = gtk_widget_get_window(GTK_WIDGET(W->Window()));
  return g && GDK_IS_X11_WINDOW(g) ? GDK_WINDOW_XID(g) : 0;
}
#endif

}  // namespace

TGtkCovers::TGtkCovers() = default;

TGtkCovers::~TGtkCovers() {
  if (source_) g_source_remove(source_);
#ifdef GDK_WINDOWING_X11
  if (filtering_) gdk_window_remove_filter(gdk_get_default_root_window(), Guarded<&RootFilter>, this);
#endif
}

void TGtkCovers::Add(TGtkWindow* W) {
  if (std::find(covers_.begin(), covers_.end(), W) == covers_.end()) covers_.push_back(W);
#ifdef GDK_WINDOWING_X11
  if (!filtering_ && XDisplayOrNull()) {
    GdkWindow* root = gdk_get_default_root_window();
    gdk_window_set_events(root, GdkEventMask(gdk_window_get_events(root) | GDK_PROPERTY_CHANGE_MASK));
    gdk_window_add_filter(root, Guarded<&RootFilter>, this);
    filtering_ = true;
  }
#endif
  CheckSoon();
}

void TGtkCovers::Remove(TGtkWindow* W) {
  covers_.erase(std::remove(covers_.begin(), covers_.end(), W), covers_.end());
}

void TGtkCovers::CheckSoon() {
  if (source_ || covers_.empty()) return;
  source_ = g_idle_add_full(G_PRIORITY_DEFAULT, Guarded<&TGtkCovers::CheckCallback>, this, nullptr);
}

gboolean TGtkCovers::CheckCallback(gpointer Data) {
  auto* self = static_cast<TGtkCovers*>(Data);
  self->source_ = 0;
  self->Check();
  return G_SOURCE_REMOVE;
}

void TGtkCovers::Check() {
#ifdef GDK_WINDOWING_X11
  Display* x = XDisplayOrNull();
  if (!x) return;
  std::vector<TGtkWindow*> shown;
  std::vector<Window> ours;
  for (TGtkWindow* w : covers_) {
    if (!gtk_widget_get_mapped(GTK_WIDGET(w->Window()))) continue;
    shown.push_back(w);
    ours.push_back(XidOf(w));
  }
  if (shown.empty()) return;
  const auto isOurs = [&](Window W) { return std::find(ours.begin(), ours.end(), W) != ours.end(); };
  // Bottom to top: another program's window above a cover that it overlaps (a panel on
  // one monitor is nothing to the cover of another).
  const std::vector<Window> stacking = WindowList(x, "_NET_CLIENT_LIST_STACKING");
  bool under = false;
  std::vector<XRectangle> below;  // the covers met so far
  for (size_t i = 0; i < stacking.size() && !under; ++i) {
    const std::optional<XRectangle> r = Seen(x, stacking[i]);
    if (!r) continue;
    if (isOurs(stacking[i])) {
      below.push_back(*r);
      continue;
    }
    for (const XRectangle& c : below) under = under || Overlap(*r, c);
  }
  const std::vector<Window> active = WindowList(x, "_NET_ACTIVE_WINDOW");
  const bool focusElsewhere = !active.empty() && active[0] != 0 && !isOurs(active[0]);
  if (!under && !focusElsewhere) return;
  ++raises_;
  TGtkWindow* front = Gtk().FrontWindow();
  if (std::find(shown.begin(), shown.end(), front) == shown.end()) front = shown[0];
  for (TGtkWindow* w : shown) {
    GdkWindow* g = gtk_widget_get_window(GTK_WIDGET(w->Window()));
    // Asked again: a window manager may drop the state it was mapped with.
    gdk_window_set_keep_above(g, TRUE);
    if (w != front) gdk_window_raise(g);
  }
  // Last, so that it ends on top with the focus, which keeps its program's full-screen
  // windows in the window manager's top layer.
  front->BringToFront();
#endif
}

}  // namespace ui::gtk
