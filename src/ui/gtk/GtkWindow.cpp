// Native windows for forms. The core owns every decision (closing, what a key does, which
// control is under the pointer); this file only turns GTK signals into calls and back.
#include "ui/gtk/GtkWindow.h"

#include <gdk/gdk.h>
#ifdef GDK_WINDOWING_X11
#include <gdk/gdkx.h>
#endif

#include <malloc.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <stdexcept>
#include <vector>

#include "ui/Forms.h"
#include "ui/UpdateRegion.h"
#include "ui/gtk/GtkAccessible.h"
#include "ui/gtk/GtkCovers.h"
#include "ui/gtk/GtkGuard.h"
#include "ui/gtk/GtkIcon.h"
#include "ui/gtk/GtkKeyboard.h"
#include "ui/gtk/GtkKeys.h"
#include "ui/gtk/GtkOwners.h"
#include "ui/gtk/GtkWindowSystem.h"

namespace ui::gtk {

namespace {

// The time to present a window with: the X server's current time lets a window brought up
// by a timer (a break) past the window manager's focus-stealing prevention.
guint32 PresentTime(GtkWindow* Window) {
#ifdef GDK_WINDOWING_X11
  GdkWindow* w = gtk_widget_get_window(GTK_WIDGET(Window));
  if (w && GDK_IS_X11_WINDOW(w)) return gdk_x11_get_server_time(w);
#endif
  (void)Window;
  const guint32 t = gtk_get_current_event_time();
  return t ? t : GDK_CURRENT_TIME;
}

// After windows went away (a break's end), what they and their forms freed goes back to the
// system, and so does the paint blocks' arena when no window is left on the screen to use it.
gboolean GiveBackMemory(gpointer) {
  if (!Gtk().AnyWindowVisible()) TX11Presenter::Shared().Release();
  malloc_trim(0);
  return G_SOURCE_REMOVE;
}

void GiveBackMemorySoon() {
  static guint source = 0;
  if (source) return;
  source = g_idle_add_full(G_PRIORITY_LOW, +[](gpointer) -> gboolean {
    source = 0;
    return GiveBackMemory(nullptr);
  }, nullptr, nullptr);
}

// Wayland has no request to bring a minimized window back: the compositor keeps it until
// the program maps it anew (hidden, then shown), which is the way back on a compositor
// without a task bar.
bool IsX11(GtkWindow* Window) {
#ifdef GDK_WINDOWING_X11
  return GDK_IS_X11_DISPLAY(gtk_widget_get_display(GTK_WIDGET(Window)));
#else
  (void)Window;
  return false;
#endif
}

void RemapWhereNoRestore(GtkWindow* Window) {
  if (IsX11(Window)) return;
  if (!gtk_widget_get_mapped(GTK_WIDGET(Window))) return;
  gtk_widget_hide(GTK_WIDGET(Window));
  gtk_widget_show(GTK_WIDGET(Window));
}

// What GDK last heard of the window's state, whatever the program asked for.
bool Iconified(GtkWindow* Window) {
  GdkWindow* w = gtk_widget_get_window(GTK_WIDGET(Window));
  return w && (gdk_window_get_state(w) & GDK_WINDOW_STATE_ICONIFIED);
}

GdkCursor* HandCursor() {
  static GdkCursor* hand = gdk_cursor_new_from_name(gdk_display_get_default(), "pointer");
  return hand;
}

}  // namespace

TGtkWindow::TGtkWindow(TForm& Form, const TWindowParams& Params) : form_(Form), style_(Params.Style) {
  window_ = GTK_WINDOW(gtk_window_new(GTK_WINDOW_TOPLEVEL));
  if (!window_) throw std::runtime_error("Cannot create a window");
  area_ = NewAccessibleArea(Form);
  gtk_container_add(GTK_CONTAINER(window_), area_);
  gtk_widget_add_events(area_, GDK_BUTTON_PRESS_MASK | GDK_BUTTON_RELEASE_MASK |
                                   GDK_POINTER_MOTION_MASK | GDK_LEAVE_NOTIFY_MASK |
                                   GDK_SCROLL_MASK);
  gtk_widget_set_app_paintable(GTK_WIDGET(window_), TRUE);
  g_signal_connect(area_, "draw", G_CALLBACK(Guarded<&TGtkWindow::OnDraw>), this);
  g_signal_connect(area_, "button-press-event", G_CALLBACK(Guarded<&TGtkWindow::OnButtonPress>), this);
  g_signal_connect(area_, "button-release-event", G_CALLBACK(Guarded<&TGtkWindow::OnButtonRelease>), this);
  g_signal_connect(area_, "motion-notify-event", G_CALLBACK(Guarded<&TGtkWindow::OnMotion>), this);
  g_signal_connect(area_, "leave-notify-event", G_CALLBACK(Guarded<&TGtkWindow::OnLeave>), this);
  g_signal_connect(area_, "scroll-event", G_CALLBACK(Guarded<&TGtkWindow::OnScroll>), this);
  g_signal_connect(area_, "grab-broken-event", G_CALLBACK(Guarded<&TGtkWindow::OnGrabBroken>), this);
  g_signal_connect(area_, "size-allocate", G_CALLBACK(Guarded<&TGtkWindow::OnSizeAllocate>), this);
  g_signal_connect(window_, "configure-event", G_CALLBACK(Guarded<&TGtkWindow::OnConfigure>), this);
  g_signal_connect(window_, "delete-event", G_CALLBACK((GuardedOr<&TGtkWindow::OnDelete, TRUE>)), this);
  g_signal_connect(window_, "window-state-event", G_CALLBACK(Guarded<&TGtkWindow::OnWindowState>), this);
  g_signal_connect(window_, "key-press-event", G_CALLBACK(Guarded<&TGtkWindow::OnKeyPress>), this);
  g_signal_connect(window_, "key-release-event", G_CALLBACK(Guarded<&TGtkWindow::OnKeyRelease>), this);
  g_signal_connect(window_, "grab-broken-event", G_CALLBACK(Guarded<&TGtkWindow::OnGrabBroken>), this);
  g_signal_connect(window_, "focus-in-event", G_CALLBACK(Guarded<&TGtkWindow::OnFocusIn>), this);
  g_signal_connect(window_, "focus-out-event", G_CALLBACK(Guarded<&TGtkWindow::OnFocusOut>), this);
  g_signal_connect(window_, "destroy", G_CALLBACK(Guarded<&TGtkWindow::OnDestroy>), this);
  gtk_window_set_title(window_, Params.Caption.c_str());
  gtk_widget_show(area_);
  SetBounds(Params.Bounds);
  // Before the native window exists: on Wayland GTK settles at realization whether it
  // draws a frame with a shadow around the window itself.
  gtk_window_set_decorated(window_, style_.BorderStyle != bsNone);
  gtk_widget_realize(GTK_WIDGET(window_));
#ifdef GDK_WINDOWING_X11
  if (GdkWindow* w = gtk_widget_get_window(GTK_WIDGET(window_)); w && GDK_IS_X11_WINDOW(w)) {
    // On X11 the window is painted directly: GTK's double buffering would make a buffer the
    // size of each exposed region for every repaint (a shared-memory pixmap the size of
    // the screen for a break window's first frame, kept in Cairo's pool afterwards), where
    // the paint composes its blocks itself. What GTK asks to repaint is recorded as it is
    // invalidated, since a direct paint's clip is the whole window.
    G_GNUC_BEGIN_IGNORE_DEPRECATIONS
    gtk_widget_set_double_buffered(GTK_WIDGET(window_), FALSE);
    G_GNUC_END_IGNORE_DEPRECATIONS
    g_object_set_data(G_OBJECT(w), "lullwick-window", this);
    gdk_window_set_invalidate_handler(w, OnInvalidate);
    invalid_ = cairo_region_create();
  }
#endif
  ApplyFrame();
  if (Params.Icon) SetIcon(*Params.Icon);
  else UseApplicationIcon();
  Gtk().AddWindow(this);
}

TGtkWindow::~TGtkWindow() {
  destroying_ = true;
  ForgetAccessibleForm(area_);
  if (presentSource_) g_source_remove(presentSource_);
  if (GdkWindow* w = gtk_widget_get_window(GTK_WIDGET(window_))) g_object_set_data(G_OBJECT(w), "lullwick-window", nullptr);
  if (invalid_) cairo_region_destroy(invalid_);
  invalid_ = nullptr;
  CancelIconicShow();
  if (iconifySource_) g_source_remove(iconifySource_);
  if (cover_) Gtk().Covers().Remove(this);
  Gtk().RemoveWindow(this);
  if (TGtkKeyboardFilter* k = Keyboard()) k->WindowGone(this);
  g_signal_handlers_disconnect_by_data(area_, this);
  g_signal_handlers_disconnect_by_data(window_, this);
  gtk_widget_destroy(GTK_WIDGET(window_));
  GiveBackMemorySoon();
}

void TGtkWindow::NotifyAccessible(TAccEvent Event, TAccId Id) {
  if (!destroying_) NotifyAccessibleArea(area_, Event, Id);
}

// --- properties ---

void TGtkWindow::SetCaption(const std::string& Text) { gtk_window_set_title(window_, Text.c_str()); }

void TGtkWindow::ApplyStyle(const TWindowStyle& Style) {
  const bool keepFrame = style_.KeepsFrame(Style);
  style_ = Style;
  if (!keepFrame) ApplyFrame();
}

void TGtkWindow::ApplyFrame() {
  const bool framed = style_.BorderStyle != bsNone;
  const bool sizeable = style_.BorderStyle == bsSizeable;
  gtk_window_set_decorated(window_, framed);
  gtk_window_set_resizable(window_, sizeable);
  gtk_window_set_keep_above(window_, style_.Topmost());
  const bool off = style_.ShowInTaskBar == stNever;
  gtk_window_set_skip_taskbar_hint(window_, off);
  gtk_window_set_skip_pager_hint(window_, off);
  if (GdkWindow* w = gtk_widget_get_window(GTK_WIDGET(window_))) {
    // The frame's buttons follow the border icons where the window manager reads the hints.
    const TBorderIcons icons = style_.BorderIcons;
    int functions = GDK_FUNC_MOVE;
    if (icons & biSystemMenu) {
      functions |= GDK_FUNC_CLOSE;
      if (icons & biMinimize) functions |= GDK_FUNC_MINIMIZE;
      if ((icons & biMaximize) && sizeable) functions |= GDK_FUNC_MAXIMIZE;
    }
    if (sizeable) functions |= GDK_FUNC_RESIZE;
    gdk_window_set_functions(w, GdkWMFunction(functions));
  }
}

void TGtkWindow::SetBounds(const TRect& Outer) {
  const int s = Gtk().Scale();
  // The frame's thickness is whatever the window has now: outer minus client.
  const TRect now = Bounds();
  const TSize client = ClientSize();
  const int fw = std::max(0, now.Width() - client.Width), fh = std::max(0, now.Height() - client.Height);
  requested_ = Outer;
  const int cw = std::max(1, Outer.Width() - fw), ch = std::max(1, Outer.Height() - fh);
  gtk_widget_set_size_request(area_, ToLogical(cw + s - 1, s), ToLogical(ch + s - 1, s));
  gtk_window_resize(window_, std::max(1, ToLogical(cw, s)), std::max(1, ToLogical(ch, s)));
  gtk_window_move(window_, ToLogical(Outer.Left, s), ToLogical(Outer.Top, s));
}

void TGtkWindow::SetClientSize(TSize Client) {
  const int s = Gtk().Scale();
  const TRect now = Bounds();
  const TSize old = ClientSize();
  requested_ = ui::Bounds(now.Left, now.Top, now.Width() - old.Width + Client.Width,
                      now.Height() - old.Height + Client.Height);
  gtk_widget_set_size_request(area_, ToLogical(Client.Width + s - 1, s), ToLogical(Client.Height + s - 1, s));
  gtk_window_resize(window_, std::max(1, ToLogical(Client.Width, s)), std::max(1, ToLogical(Client.Height, s)));
}

TRect TGtkWindow::Bounds() const {
  GdkWindow* w = gtk_widget_get_window(GTK_WIDGET(window_));
  if (!w || !gtk_widget_get_mapped(GTK_WIDGET(window_))) return requested_;
  const int s = Gtk().Scale();
  GdkRectangle r{};
  gdk_window_get_frame_extents(w, &r);
  return ui::Bounds(r.x * s, r.y * s, r.width * s, r.height * s);
}

TSize TGtkWindow::ClientSize() const {
  if (!gtk_widget_get_mapped(GTK_WIDGET(window_))) {
    // Not on the screen yet: the size asked for, without a frame.
    int w = 0, h = 0;
    gtk_widget_get_size_request(area_, &w, &h);
    const int s = Gtk().Scale();
    if (w <= 0 || h <= 0) return {requested_.Width(), requested_.Height()};
    return {std::min(w * s, requested_.Width() > 0 ? requested_.Width() : w * s),
            std::min(h * s, requested_.Height() > 0 ? requested_.Height() : h * s)};
  }
  GtkAllocation a{};
  gtk_widget_get_allocation(area_, &a);
  const int s = Gtk().Scale();
  return {a.width * s, a.height * s};
}

void TGtkWindow::SetIcon(const TRgba16Image& Icon) {
  if (const TGObject<GdkPixbuf> p{PixbufOf(Icon)}) gtk_window_set_icon(window_, p.get());
  ownIcon_ = true;
}

void TGtkWindow::UseApplicationIcon() {
  if (ownIcon_) return;
  gtk_window_set_icon(window_, Gtk().AppIcon());
}

// --- showing ---

int TGtkWindow::CoveredMonitor() const {
  const std::vector<TMonitor> monitors = Gtk().Monitors();
  for (size_t i = 0; i < monitors.size(); ++i)
    if (monitors[i].BoundsRect == requested_) return int(i);
  return -1;
}

void TGtkWindow::Show(TWindowState State) {
  if (!shownOnce_ && style_.Position == poScreenCenter) {
    // The window manager's frame goes around the client area; with the default gravity a
    // move places the frame's corner.
    const TSize client = ClientSize();
    const TFrameExtents f = gtk_window_get_decorated(window_) ? Gtk().Frame(style_) : TFrameExtents{};
    Centre(client, f);
    // The frame asked for beforehand is the window manager's estimate for a window in
    // general: once this one's own is seen and differs, it is centred again (see ReportBounds).
    centredWith_ = f;
    recentre_ = gtk_window_get_decorated(window_);
  }
  if (!shownOnce_ && style_.BorderStyle == bsNone && style_.Topmost()) {
    // A cover of a whole monitor is a full-screen window there: a window manager then keeps
    // it above panels and docks, and a Wayland compositor, which places windows itself,
    // puts it on that monitor.
    const int monitor = CoveredMonitor();
    if (monitor >= 0) gtk_window_fullscreen_on_monitor(window_, gtk_window_get_screen(window_), monitor);
    cover_ = monitor >= 0;
  }
  if (cover_) Gtk().Covers().Add(this);
  shownOnce_ = true;
  if (State == wsMinimized) {
    minimized_ = true;
    gtk_window_iconify(window_);
    // A hidden window goes on the screen iconic once the handler has returned: one that
    // restores it at once (the window shown again, then its state set to normal) would
    // otherwise race the window manager, which then keeps it iconic or withdrawn.
    if (!gtk_widget_get_visible(GTK_WIDGET(window_)) && !iconicShow_)
      iconicShow_ = g_idle_add_full(G_PRIORITY_DEFAULT, Guarded<&TGtkWindow::IconicShowCallback>, this, nullptr);
    return;
  } else {
    CancelIconicShow();
    // Always: GTK maps a window iconic again when it was hidden while iconified (the window
    // manager's minimize, then the hide into the tray), whatever the program's own flag says.
    if (minimized_) RemapWhereNoRestore(window_);
    minimized_ = false;
    gtk_window_deiconify(window_);
    if (State == wsMaximized) gtk_window_maximize(window_);
    gtk_widget_show(GTK_WIDGET(window_));
    gtk_window_present_with_time(window_, PresentTime(window_));
  }
  ReportBounds();
}

gboolean TGtkWindow::IconicShowCallback(gpointer Data) {
  auto* self = static_cast<TGtkWindow*>(Data);
  self->iconicShow_ = 0;
  gtk_window_iconify(self->window_);
  gtk_widget_show(GTK_WIDGET(self->window_));
  // Wayland knows no window that starts minimized: it is minimized once it is there.
  self->iconifyOnMap_ = !IsX11(self->window_);
  self->ReportBounds();
  return G_SOURCE_REMOVE;
}

bool TGtkWindow::CancelIconicShow() {
  if (!iconicShow_) return false;
  g_source_remove(iconicShow_);
  iconicShow_ = 0;
  return true;
}

void TGtkWindow::Centre(TSize Client, const TFrameExtents& F) {
  const int s = Gtk().Scale();
  if (const std::optional<TPoint> at = ScreenCentre(Gtk().Monitors(), Client, F)) {
    requested_ = ui::Bounds(at->X - F.Left, at->Y - F.Top, Client.Width + F.Left + F.Right,
                            Client.Height + F.Top + F.Bottom);
    gtk_window_move(window_, ToLogical(requested_.Left, s), ToLogical(requested_.Top, s));
  }
}

void TGtkWindow::Hide() {
  CancelIconicShow();
  if (cover_) Gtk().Covers().Remove(this);
  gtk_widget_hide(GTK_WIDGET(window_));
  GiveBackMemorySoon();
}

void TGtkWindow::ShowOnTop() {
  if (!gtk_widget_get_visible(GTK_WIDGET(window_))) Show(wsNormal);  // an iconic show too
  if (minimized_ || Iconified(window_)) {
    if (minimized_) RemapWhereNoRestore(window_);
    minimized_ = false;
    gtk_window_deiconify(window_);
  }
  gtk_window_present_with_time(window_, PresentTime(window_));
  Gtk().SetFrontWindow(this);
  if (TGtkKeyboardFilter* k = Keyboard()) k->WindowFocused(this);
}

void TGtkWindow::BringToFront() {
  if (GdkWindow* w = gtk_widget_get_window(GTK_WIDGET(window_))) gdk_window_raise(w);
  if (gtk_widget_get_visible(GTK_WIDGET(window_))) gtk_window_present_with_time(window_, PresentTime(window_));
}

void TGtkWindow::Minimize() {
  minimized_ = true;
  gtk_window_iconify(window_);
}

void TGtkWindow::Restore() {
  if (minimized_) RemapWhereNoRestore(window_);
  minimized_ = false;
  gtk_window_deiconify(window_);
  if (CancelIconicShow()) gtk_widget_show(GTK_WIDGET(window_));
  if (gtk_widget_get_visible(GTK_WIDGET(window_))) gtk_window_present_with_time(window_, PresentTime(window_));
}

bool TGtkWindow::IsVisible() const { return gtk_widget_get_visible(GTK_WIDGET(window_)) || iconicShow_; }

bool TGtkWindow::IsActive() const {
  return gtk_widget_get_visible(GTK_WIDGET(window_)) && gtk_window_is_active(window_);
}

void TGtkWindow::Invalidate() {
  pending_.clear();  // the whole window comes through GTK's paint
  gtk_widget_queue_draw(area_);
}

void TGtkWindow::InvalidateRect(const TRect& R, bool) {
  if (R.IsEmpty()) return;
  if (!TX11Presenter::Usable(GTK_WIDGET(window_), area_)) return QueueDraw(R);
  const TSize client = ClientSize();
  const TRect part = R.Intersect({0, 0, client.Width, client.Height});
  if (part.IsEmpty()) return;
  for (const TRect& p : pending_)
    if (p.Intersect(part) == part) return;  // asked for already
  pending_.push_back(part);
  // After the handler that asked, with every other part it asks for, at the priority of
  // GTK's own repaints.
  if (!presentSource_) presentSource_ = g_idle_add_full(GDK_PRIORITY_REDRAW, Guarded<&TGtkWindow::PresentCallback>, this, nullptr);
}

gboolean TGtkWindow::PresentCallback(gpointer Data) {
  auto* self = static_cast<TGtkWindow*>(Data);
  self->presentSource_ = 0;
  self->PresentPending();
  return G_SOURCE_REMOVE;
}

void TGtkWindow::PresentPending() {
  std::vector<TRect> parts;
  parts.swap(pending_);
  if (parts.empty() || destroying_) return;
  // Hidden, resized or restyled since: GTK's paint shows what is still on the screen.
  const TSize client = ClientSize();
  if (!TX11Presenter::Usable(GTK_WIDGET(window_), area_)) {
    for (const TRect& r : parts) QueueDraw(r);
    return;
  }
  TX11Presenter& presenter = TX11Presenter::Shared();
  for (const TRect& r : UpdateRectangles(parts, {0, 0, client.Width, client.Height})) {
    // A block of rows at a time, each put as soon as it is composed.
    for (int top = r.Top; top < r.Bottom;) {
      const TPaintBlock block = presenter.Reserve(GTK_WIDGET(window_), {r.Left, top, r.Right, r.Bottom});
      if (block.Rows <= 0) return QueueDraw({r.Left, top, r.Right, r.Bottom});
      {
        TBlockSurface surface(block);
        if (!surface.Ok()) return QueueDraw({r.Left, top, r.Right, r.Bottom});
        PaintBlock(surface);
      }
      presenter.Put(GTK_WIDGET(window_), block);
      top += block.Rows;
    }
  }
  // No flush here: GDK's event source sends what is queued when the main loop next looks
  // for events, before it sleeps, so the parts every window put at this moment go to the
  // server in one write (which wakes it once), not one write a window.
}

void TGtkWindow::QueueDraw(const TRect& R) {
  const int s = Gtk().Scale();
  const int l = ToLogical(R.Left, s), t = ToLogical(R.Top, s);
  const int rr = ToLogical(R.Right + s - 1, s), b = ToLogical(R.Bottom + s - 1, s);
  gtk_widget_queue_draw_area(area_, l, t, rr - l, b - t);
}

// --- signals ---

void TGtkWindow::ReportBounds() {
  if (destroying_ || !gtk_widget_get_mapped(GTK_WIDGET(window_))) return;
  // GDK leaves the work area out of a monitor's that one of our full-screen windows covers.
  Gtk().ForgetMonitors();
  const TRect b = Bounds();
  const TSize client = ClientSize();
  requested_ = b;
  if (gtk_window_get_decorated(window_)) {
    // The window manager's own word on each side; else the client area's corner inside the
    // frame GDK found.
    int x = 0, y = 0;
    gdk_window_get_origin(gtk_widget_get_window(GTK_WIDGET(window_)), &x, &y);
    const int s = Gtk().Scale();
    const int left = std::max(0, x * s - b.Left), top = std::max(0, y * s - b.Top);
    const std::optional<TFrameExtents> own = TGtkWindowSystem::FrameOf(window_);
    const TFrameExtents seen = own ? *own
                                   : TFrameExtents{left, top, std::max(0, b.Width() - client.Width - left),
                                                   std::max(0, b.Height() - client.Height - top)};
    Gtk().FrameSeen(seen);
    if (recentre_ && own && seen.Top > 0) {  // framed by now
      recentre_ = false;
      const TFrameExtents& was = centredWith_;
      if (seen.Left != was.Left || seen.Top != was.Top || seen.Right != was.Right || seen.Bottom != was.Bottom)
        Centre(client, seen);
    }
  }
  form_.HandleNativeBoundsChanged(b, client);
}

void TGtkWindow::OnInvalidate(GdkWindow* Window, cairo_region_t* Region) {
  auto* self = static_cast<TGtkWindow*>(g_object_get_data(G_OBJECT(Window), "lullwick-window"));
  if (self && self->invalid_ && Region) cairo_region_union(self->invalid_, Region);
}

void TGtkWindow::Paint(cairo_t* Cr) {
  GdkRectangle box{};
  if (!gdk_cairo_get_clip_rectangle(Cr, &box)) return;
  const int s = Gtk().Scale();
  GtkAllocation a{};
  gtk_widget_get_allocation(area_, &a);
  const TSize client{a.width * s, a.height * s};
  // The parts of what is to be repainted by the toolkit's rule (UpdateRectangles), in device
  // pixels. A direct paint's clip is the window: the parts are what was invalidated since
  // the last paint; otherwise the clip's parts, or its box when they cannot be read.
  std::vector<TRect> parts;
  if (invalid_ && !cairo_region_is_empty(invalid_)) {
    cairo_region_t* region = invalid_;
    invalid_ = cairo_region_create();
    // Invalidated in the toplevel's coordinates; the area may sit inside it.
    cairo_region_translate(region, -a.x, -a.y);
    for (int i = 0, n = cairo_region_num_rectangles(region); i < n; ++i) {
      cairo_rectangle_int_t r;
      cairo_region_get_rectangle(region, i, &r);
      parts.push_back({r.x * s, r.y * s, (r.x + r.width) * s, (r.y + r.height) * s});
    }
    cairo_region_destroy(region);
  } else if (cairo_rectangle_list_t* list = cairo_copy_clip_rectangle_list(Cr)) {
    if (list->status == CAIRO_STATUS_SUCCESS) {
      for (int i = 0; i < list->num_rectangles; ++i) {
        const cairo_rectangle_t& r = list->rectangles[i];
        parts.push_back({int(std::floor(r.x)) * s, int(std::floor(r.y)) * s,
                         int(std::ceil(r.x + r.width)) * s, int(std::ceil(r.y + r.height)) * s});
      }
    }
    cairo_rectangle_list_destroy(list);
  }
  if (parts.empty()) parts.push_back({box.x * s, box.y * s, (box.x + box.width) * s, (box.y + box.height) * s});
  TX11Presenter& presenter = TX11Presenter::Shared();
  // Straight onto the X window where the bytes can go as they are; else through Cairo.
  const bool straight = TX11Presenter::Usable(GTK_WIDGET(window_), area_);
  for (const TRect& update : UpdateRectangles(parts, {0, 0, client.Width, client.Height})) {
    // A block of rows at a time; Cairo has copied each block's pixels when its fill returns.
    for (int top = update.Top; top < update.Bottom;) {
      const TPaintBlock block = presenter.Reserve(GTK_WIDGET(window_), {update.Left, top, update.Right, update.Bottom});
      if (block.Rows <= 0) return;
      {
        TBlockSurface surface(block);
        if (!surface.Ok()) return;
        PaintBlock(surface);
        if (!straight) {
          // One device pixel of the block to one device pixel of the window, whatever the scale.
          cairo_save(Cr);
          cairo_scale(Cr, 1.0 / s, 1.0 / s);
          cairo_set_source_surface(Cr, surface.Surface(), 0, 0);
          cairo_pattern_set_filter(cairo_get_source(Cr), CAIRO_FILTER_NEAREST);
          cairo_set_operator(Cr, CAIRO_OPERATOR_SOURCE);
          cairo_rectangle(Cr, block.Left, block.Top, block.Width, block.Rows);
          cairo_fill(Cr);
          cairo_restore(Cr);
        }
      }
      if (straight) presenter.Put(GTK_WIDGET(window_), block);
      top += block.Rows;
    }
  }
  if (straight) presenter.Flush(GTK_WIDGET(window_));
  // A whole paint (a window's first, an expose) builds caches and frees what it needed on
  // the way: the freed part goes back once the paints of this moment are done.
  GiveBackMemorySoon();
}

void TGtkWindow::PaintBlock(TBlockSurface& Block) {
  // The target's end flushes Cairo's drawing into the pixels.
  TGtkCanvasTarget target(Block, Gtk().Text());
  const TRect update = Block.Block().Rect();
  target.SetClip(update);
  form_.HandlePaint(target, update);
}

TPoint TGtkWindow::ClientPoint(double X, double Y) const {
  const int s = Gtk().Scale();
  return {int(std::floor(X * s)), int(std::floor(Y * s))};
}

void TGtkWindow::UpdatePointer(TPoint Client) {
  const bool hand = form_.CursorAt(Client) == crHandPoint;
  if (hand != handCursor_) {
    handCursor_ = hand;
    if (GdkWindow* w = gtk_widget_get_window(area_)) gdk_window_set_cursor(w, hand ? HandCursor() : nullptr);
  }
  const std::string hint = form_.HintAt(Client);
  if (hint != hint_) {
    hint_ = hint;
    gtk_widget_set_tooltip_text(area_, hint_.empty() ? nullptr : hint_.c_str());
  }
}

bool TGtkWindow::DeliverKey(const GdkEventKey& E) {
  const TKey key = KeyOf(E.keyval);
  if (key == kKeyNone) return false;
  const TShiftState shift = ShiftOf(E.state) & (ssShift | ssAlt | ssCtrl);
  if (form_.HandleKeyDown(key, shift)) return true;
  // As the system's default handling does: an Alt+F4 nobody consumed asks the window to close.
  if (key == kKeyF4 && (shift & ssAlt)) {
    form_.HandleCloseRequest();
    return true;
  }
  return false;
}

gboolean TGtkWindow::OnDraw(GtkWidget*, cairo_t* Cr, gpointer Data) {
  auto* self = static_cast<TGtkWindow*>(Data);
  self->Paint(Cr);
  if (self->iconifyOnMap_) {
    // After this first frame has reached the compositor, which minimizes no window it has
    // not shown yet.
    self->iconifyOnMap_ = false;
    if (!self->iconifySource_)
      self->iconifySource_ = g_idle_add_full(G_PRIORITY_LOW, Guarded<&TGtkWindow::IconifyCallback>, self, nullptr);
  }
  return TRUE;
}

gboolean TGtkWindow::IconifyCallback(gpointer Data) {
  auto* self = static_cast<TGtkWindow*>(Data);
  self->iconifySource_ = 0;
  if (self->minimized_) gtk_window_iconify(self->window_);
  return G_SOURCE_REMOVE;
}

void TGtkWindow::OnSizeAllocate(GtkWidget*, GdkRectangle*, gpointer Self) {
  static_cast<TGtkWindow*>(Self)->ReportBounds();
}

gboolean TGtkWindow::OnConfigure(GtkWidget*, GdkEventConfigure*, gpointer Data) {
  auto* self = static_cast<TGtkWindow*>(Data);
  self->ReportBounds();
  return FALSE;
}

gboolean TGtkWindow::OnDelete(GtkWidget*, GdkEvent*, gpointer Self) {
  static_cast<TGtkWindow*>(Self)->form_.HandleCloseRequest();  // the core decides
  return TRUE;
}

gboolean TGtkWindow::OnWindowState(GtkWidget*, GdkEventWindowState* E, gpointer Data) {
  auto* self = static_cast<TGtkWindow*>(Data);
  if (E->changed_mask & GDK_WINDOW_STATE_FULLSCREEN) Gtk().ForgetMonitors();
  if (!(E->changed_mask & GDK_WINDOW_STATE_ICONIFIED)) return FALSE;
  const bool iconified = (E->new_window_state & GDK_WINDOW_STATE_ICONIFIED) != 0;
  if (iconified && !self->minimized_) {
    self->minimized_ = true;
    self->form_.HandleMinimized();  // the user's doing: the program's own calls set the flag first
  } else if (!iconified) {
    self->minimized_ = false;
  }
  return FALSE;
}

gboolean TGtkWindow::OnKeyPress(GtkWidget*, GdkEventKey* E, gpointer Data) {
  auto* self = static_cast<TGtkWindow*>(Data);
  const TGtkKeyboardFilter* k = Keyboard();
  return (k && k->Swallows(*E)) || self->DeliverKey(*E);
}

gboolean TGtkWindow::OnKeyRelease(GtkWidget*, GdkEventKey* E, gpointer) {
  const TGtkKeyboardFilter* k = Keyboard();
  return k && k->Swallows(*E);
}

gboolean TGtkWindow::OnFocusIn(GtkWidget*, GdkEventFocus*, gpointer Data) {
  auto* self = static_cast<TGtkWindow*>(Data);
  if (TGtkKeyboardFilter* k = Keyboard()) k->WindowFocused(self);
  self->form_.HandleFocusChanged(true);
  return FALSE;
}

gboolean TGtkWindow::OnFocusOut(GtkWidget*, GdkEventFocus*, gpointer Data) {
  TForm& form = static_cast<TGtkWindow*>(Data)->form_;
  form.HandleFocusChanged(false);
  form.HandleDeactivated();
  return FALSE;
}

void TGtkWindow::MouseLost() {
  if (buttonsDown_ == 0) return;
  buttonsDown_ = 0;
  form_.HandleCaptureLost();
}

gboolean TGtkWindow::OnButtonPress(GtkWidget*, GdkEventButton* E, gpointer Data) {
  auto* self = static_cast<TGtkWindow*>(Data);
  if (E->type != GDK_BUTTON_PRESS) return TRUE;  // the double-click extras: each click counts alone
  const TMouseButton b = E->button == 1 ? mbLeft : E->button == 3 ? mbRight : mbMiddle;
  if (E->button > 3) return FALSE;
  ++self->buttonsDown_;
  TShiftState shift = ShiftOf(E->state);
  shift |= b == mbLeft ? ssLeft : b == mbRight ? ssRight : ssMiddle;  // the button going down
  self->form_.HandleMouseDown(b, shift, self->ClientPoint(E->x, E->y));
  return TRUE;
}

gboolean TGtkWindow::OnButtonRelease(GtkWidget*, GdkEventButton* E, gpointer Data) {
  auto* self = static_cast<TGtkWindow*>(Data);
  if (E->button < 1 || E->button > 3) return FALSE;
  const TMouseButton b = E->button == 1 ? mbLeft : E->button == 3 ? mbRight : mbMiddle;
  if (self->buttonsDown_ > 0) --self->buttonsDown_;
  TShiftState shift = ShiftOf(E->state);
  shift &= ~(b == mbLeft ? ssLeft : b == mbRight ? ssRight : ssMiddle);  // the button going up
  const TPoint p = self->ClientPoint(E->x, E->y);
  self->form_.HandleMouseUp(b, shift, p);
  return TRUE;
}

gboolean TGtkWindow::OnMotion(GtkWidget*, GdkEventMotion* E, gpointer Data) {
  auto* self = static_cast<TGtkWindow*>(Data);
  const TPoint p = self->ClientPoint(E->x, E->y);
  self->form_.HandleMouseMove(ShiftOf(E->state), p);
  self->UpdatePointer(p);
  return TRUE;
}

gboolean TGtkWindow::OnLeave(GtkWidget*, GdkEventCrossing* E, gpointer Data) {
  auto* self = static_cast<TGtkWindow*>(Data);
  // While a button is held the implicit grab still reports moves; the release settles it.
  if (self->buttonsDown_ == 0 && E->mode == GDK_CROSSING_NORMAL) self->form_.HandleMouseLeaveWindow();
  return FALSE;
}

gboolean TGtkWindow::OnScroll(GtkWidget*, GdkEventScroll* E, gpointer Data) {
  auto* self = static_cast<TGtkWindow*>(Data);
  int delta = 0;
  if (E->direction == GDK_SCROLL_UP) delta = 120;
  else if (E->direction == GDK_SCROLL_DOWN) delta = -120;
  if (delta == 0) return FALSE;
  self->form_.HandleMouseWheel(ShiftOf(E->state), delta, self->ClientPoint(E->x, E->y));
  return TRUE;
}

gboolean TGtkWindow::OnGrabBroken(GtkWidget* Widget, GdkEvent* E, gpointer Data) {
  auto* self = static_cast<TGtkWindow*>(Data);
  if (E->grab_broken.keyboard) {
    if (TGtkKeyboardFilter* k = Keyboard()) k->GrabLost(self);
  } else if (Widget == GTK_WIDGET(self->window_)) {
    if (TGtkKeyboardFilter* k = Keyboard()) k->PointerLost(self);
  } else if (Widget == self->area_) {
    self->MouseLost();  // the pointer went elsewhere mid-press
  }
  return FALSE;
}

void TGtkWindow::OnDestroy(GtkWidget*, gpointer Data) {
  auto* self = static_cast<TGtkWindow*>(Data);
  if (self->destroying_) return;
  // Destroyed from outside: the form must forget us.
  self->destroying_ = true;
  self->form_.HandleNativeDestroyed();
}

}  // namespace ui::gtk
