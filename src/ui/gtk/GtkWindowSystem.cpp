// The window system's core: the message loop, deferred releases, the error report, the
// application's icon, the screen's monitors, and the runtime folder.
#include "ui/gtk/GtkWindowSystem.h"

#include <gdk/gdk.h>
#ifdef GDK_WINDOWING_X11
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <gdk/gdkx.h>
#endif
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "ui/ExtCtrls.h"
#include "ui/Forms.h"
#include "ui/gtk/GtkCovers.h"
#include "ui/gtk/GtkDisplay.h"
#include "ui/gtk/GtkGuard.h"
#include "ui/gtk/GtkIcon.h"
#include "ui/gtk/GtkNotify.h"
#include "ui/gtk/GtkSleep.h"
#include "ui/gtk/GtkTimer.h"
#include "ui/gtk/GtkTray.h"
#include "ui/gtk/GtkWindow.h"

namespace ui::gtk {

namespace {
TGtkWindowSystem* gWindowSystem = nullptr;  // not owned: the toolkit's TBackend owns it

#ifdef GDK_WINDOWING_X11
// The frame a window manager puts around a normal window, asked of it before any window is
// on the screen (_NET_REQUEST_FRAME_EXTENTS on a throw-away window, the answer read back from
// its _NET_FRAME_EXTENTS); nothing when the window manager does not offer the estimate or
// does not answer within a fifth of a second. X pixels are device pixels.
// A window's _NET_FRAME_EXTENTS as its window manager set it (left, right, top, bottom).
std::optional<TFrameExtents> ReadFrameExtents(Display* X, Window W) {
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  std::optional<TFrameExtents> frame;
  if (XGetWindowProperty(X, W, XInternAtom(X, "_NET_FRAME_EXTENTS", False), 0, 4, False, XA_CARDINAL,
                         &type, &format, &count, &after, &data) == Success &&
      type == XA_CARDINAL && format == 32 && count == 4) {
    const long* v = reinterpret_cast<const long*>(data);
    frame = TFrameExtents{int(v[0]), int(v[2]), int(v[1]), int(v[3])};
  }
  const TXMemory<unsigned char> owned{data};
  return frame;
}

std::optional<TFrameExtents> AskFrameExtents(GdkDisplay* Disp) {
  if (!Disp || !GDK_IS_X11_DISPLAY(Disp)) return std::nullopt;
  GdkScreen* screen = gdk_display_get_default_screen(Disp);
  if (!gdk_x11_screen_supports_net_wm_hint(screen,
                                           gdk_atom_intern_static_string("_NET_REQUEST_FRAME_EXTENTS")))
    return std::nullopt;
  Display* x = GDK_DISPLAY_XDISPLAY(Disp);
  const Window root = GDK_WINDOW_XID(gdk_screen_get_root_window(screen));
  const Window probe = XCreateSimpleWindow(x, root, 0, 0, 100, 100, 0, 0, 0);
  const Atom request = XInternAtom(x, "_NET_REQUEST_FRAME_EXTENTS", False);
  XEvent e{};
  e.xclient.type = ClientMessage;
  e.xclient.window = probe;
  e.xclient.message_type = request;
  e.xclient.format = 32;
  XSendEvent(x, root, False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
  std::optional<TFrameExtents> frame;
  for (int wait = 0; wait < 20 && !frame; ++wait) {
    XSync(x, False);
    frame = ReadFrameExtents(x, probe);
    if (!frame) g_usleep(10000);
  }
  XDestroyWindow(x, probe);
  XFlush(x);
  return frame;
}
#endif

#ifdef GDK_WINDOWING_X11
// A property of the root window changed: the work area (_NET_WORKAREA, _GTK_WORKAREAS_D*),
// the current desktop or the window manager itself may be among them, and the others change
// seldom enough that telling them apart is not worth it.
GdkFilterReturn RootFilter(GdkXEvent* Xevent, GdkEvent*, gpointer Self) {
  if (static_cast<XEvent*>(Xevent)->type == PropertyNotify)
    static_cast<TGtkWindowSystem*>(Self)->ForgetMonitors();
  return GDK_FILTER_CONTINUE;
}
#endif

void MonitorAddedOrRemoved(GdkDisplay*, GdkMonitor*, gpointer Self) {
  static_cast<TGtkWindowSystem*>(Self)->ForgetMonitors();
}

int ScaleOfPrimary() {
  GdkDisplay* d = gdk_display_get_default();
  if (!d) return 1;
  GdkMonitor* m = gdk_display_get_primary_monitor(d);
  if (!m && gdk_display_get_n_monitors(d) > 0) m = gdk_display_get_monitor(d, 0);
  const int s = m ? gdk_monitor_get_scale_factor(m) : 1;
  return s > 0 ? s : 1;
}
}  // namespace

TGtkWindowSystem& Gtk() { return *gWindowSystem; }

TGtkWindowSystem::TGtkWindowSystem() {
  gWindowSystem = this;
  // One scale for every window: GDK applies one on X11, and the program lays itself out
  // once for the density it reads at start.
  scale_ = ScaleOfPrimary();
  notifier_ = std::make_unique<TGtkNotifier>();
  sleep_ = std::make_unique<TGtkSleepWatch>(*this);
  display_ = std::make_unique<TGtkDisplayWatch>([this] { DisplayChanged(); });
  covers_ = std::make_unique<TGtkCovers>();
  if (GdkScreen* screen = gdk_screen_get_default()) {
    monitorsChanged_ = g_signal_connect(screen, "monitors-changed",
                                        G_CALLBACK(Guarded<&TGtkWindowSystem::OnMonitorsChanged>), this);
  }
  if (GdkDisplay* d = gdk_display_get_default()) {
    monitorAdded_ = g_signal_connect(d, "monitor-added", G_CALLBACK(Guarded<&MonitorAddedOrRemoved>), this);
    monitorRemoved_ = g_signal_connect(d, "monitor-removed", G_CALLBACK(Guarded<&MonitorAddedOrRemoved>), this);
#ifdef GDK_WINDOWING_X11
    if (GDK_IS_X11_DISPLAY(d)) {
      GdkWindow* root = gdk_get_default_root_window();
      gdk_window_set_events(root, GdkEventMask(gdk_window_get_events(root) | GDK_PROPERTY_CHANGE_MASK));
      gdk_window_add_filter(root, Guarded<&RootFilter>, this);
      rootWatched_ = true;
    }
#endif
  }
}

TDisplaySettings TGtkWindowSystem::DisplaySettings() { return display_ ? display_->Current() : TDisplaySettings{}; }

void TGtkWindowSystem::DisplayChanged() {
  // A copy: a form's handler may open or close windows.
  const std::set<TGtkWindow*> windows = windows_;
  for (TGtkWindow* w : windows)
    if (windows_.count(w)) w->Form().HandleDisplayChange();
}

void TGtkWindowSystem::OnMonitorsChanged(GdkScreen*, gpointer Self) {
  static_cast<TGtkWindowSystem*>(Self)->ForgetMonitors();
  if (Application) Application->HandleMonitorsChange();
}

TGtkWindowSystem::~TGtkWindowSystem() {
  if (releasesSource_) g_source_remove(releasesSource_);
  if (monitorsChanged_)
    if (GdkScreen* screen = gdk_screen_get_default()) g_signal_handler_disconnect(screen, monitorsChanged_);
  if (GdkDisplay* d = gdk_display_get_default()) {
    if (monitorAdded_) g_signal_handler_disconnect(d, monitorAdded_);
    if (monitorRemoved_) g_signal_handler_disconnect(d, monitorRemoved_);
  }
#ifdef GDK_WINDOWING_X11
  if (rootWatched_) gdk_window_remove_filter(gdk_get_default_root_window(), Guarded<&RootFilter>, this);
#endif
  display_.reset();
  covers_.reset();
  sleep_.reset();
  notifier_.reset();
  appIcon_.reset();
  if (!runtimeFolder_.empty()) {
    std::error_code ec;
    std::filesystem::remove_all(runtimeFolder_, ec);
  }
  if (gWindowSystem == this) gWindowSystem = nullptr;
}

std::unique_ptr<INativeWindow> TGtkWindowSystem::CreateWindow(TForm& Form, const TWindowParams& Params) {
  return std::make_unique<TGtkWindow>(Form, Params);
}

std::unique_ptr<ITimerImpl> TGtkWindowSystem::CreateTimer(TTimer& Timer) {
  return std::make_unique<TGtkTimer>(Timer);
}

std::unique_ptr<ITrayImpl> TGtkWindowSystem::CreateTray(TTrayIcon& Tray) {
  return std::make_unique<TGtkTray>(Tray);
}

std::unique_ptr<ICanvasTarget> TGtkWindowSystem::CreateMemoryTarget(uint8_t* Bgrx, int Width,
                                                                    int Height) {
  return std::make_unique<TGtkMemoryTarget>(Bgrx, Width, Height, text_);
}

void TGtkWindowSystem::RemoveWindow(TGtkWindow* W) {
  windows_.erase(W);
  if (front_ == W) front_ = nullptr;
}

bool TGtkWindowSystem::AnyWindowVisible() const {
  return std::any_of(windows_.begin(), windows_.end(), [](const TGtkWindow* W) { return W->IsVisible(); });
}

void TGtkWindowSystem::RemoveTimer(TGtkTimer* T) {
  timers_.erase(std::remove(timers_.begin(), timers_.end(), T), timers_.end());
}

void TGtkWindowSystem::Resumed() {
  // A tick may make or destroy timers: each one of the snapshot still there ticks once.
  const std::vector<TGtkTimer*> snapshot = timers_;
  for (TGtkTimer* t : snapshot)
    if (std::find(timers_.begin(), timers_.end(), t) != timers_.end()) t->TickNow();
}

void TGtkWindowSystem::RunMessageLoop() {
  if (quitPending_) return;
  inLoop_ = true;
  gtk_main();
  inLoop_ = false;
}

void TGtkWindowSystem::QuitMessageLoop() {
  if (inLoop_) gtk_main_quit();
  else quitPending_ = true;  // asked before the loop runs: it will not start
}

gboolean TGtkWindowSystem::ReleasesCallback(gpointer Data) {
  auto* self = static_cast<TGtkWindowSystem*>(Data);
  self->releasesSource_ = 0;
  if (Application) Application->ProcessReleases();
  return G_SOURCE_REMOVE;
}

void TGtkWindowSystem::PostReleases() {
  if (releasesSource_) return;
  releasesSource_ =
      g_idle_add_full(G_PRIORITY_DEFAULT, Guarded<&TGtkWindowSystem::ReleasesCallback>, this, nullptr);
}

void TGtkWindowSystem::SetApplicationTitle(const std::string& Title) {
  // GLib takes the application's name once per process; later titles are the program's own.
  static bool named = false;
  if (!named && !Title.empty()) {
    g_set_application_name(Title.c_str());
    named = true;
  }
  title_ = Title;
}

std::string TGtkWindowSystem::DesktopName() const {
  std::string name = Application ? Application->Name : std::string();
  for (char& c : name) c = char(std::tolower(static_cast<unsigned char>(c)));
  return name.empty() ? std::string(g_get_prgname() ? g_get_prgname() : "program") : name;
}

void TGtkWindowSystem::SetApplicationIcon(const TRgba16Image& Icon) {
  TGObject<GdkPixbuf> made{PixbufOf(Icon)};
  if (!made) return;
  gtk_window_set_default_icon(made.get());
  appIcon_ = std::move(made);
  for (TGtkWindow* w : windows_) w->UseApplicationIcon();
}

void TGtkWindowSystem::ReportError(const std::string& Message, bool RightToLeft) {
  GtkWindow* parent = nullptr;
  // The box takes the mouse: a press in progress in any window ends here, or its release
  // (which goes to the box) would leave the control holding the mouse.
  const std::vector<TGtkWindow*> windows(windows_.begin(), windows_.end());
  for (TGtkWindow* w : windows) {
    if (w->IsActive()) parent = w->Window();
    w->MouseLost();
  }
  GtkWidget* box = gtk_message_dialog_new(parent, GTK_DIALOG_MODAL, GTK_MESSAGE_ERROR,
                                          GTK_BUTTONS_OK, "%s", Message.c_str());
  if (RightToLeft) gtk_widget_set_direction(box, GTK_TEXT_DIR_RTL);
  const std::string title = !title_.empty() ? title_ : Application ? Application->Title() : "";
  gtk_window_set_title(GTK_WINDOW(box), title.c_str());
  gtk_window_set_keep_above(GTK_WINDOW(box), TRUE);
  gtk_dialog_run(GTK_DIALOG(box));
  gtk_widget_destroy(box);
}

bool TGtkWindowSystem::Confirm(const std::string& Message, const std::string& Yes,
                               const std::string& No, bool RightToLeft) {
  GtkWindow* parent = nullptr;
  const std::vector<TGtkWindow*> windows(windows_.begin(), windows_.end());
  for (TGtkWindow* w : windows) {
    if (w->IsActive()) parent = w->Window();
    w->MouseLost();  // as for ReportError: the box takes the mouse
  }
  GtkWidget* box = gtk_message_dialog_new(parent, GTK_DIALOG_MODAL, GTK_MESSAGE_WARNING,
                                          GTK_BUTTONS_NONE, "%s", Message.c_str());
  gtk_dialog_add_button(GTK_DIALOG(box), No.c_str(), GTK_RESPONSE_NO);
  gtk_dialog_add_button(GTK_DIALOG(box), Yes.c_str(), GTK_RESPONSE_YES);
  gtk_dialog_set_default_response(GTK_DIALOG(box), GTK_RESPONSE_NO);
  if (RightToLeft) gtk_widget_set_direction(box, GTK_TEXT_DIR_RTL);
  const std::string title = !title_.empty() ? title_ : Application ? Application->Title() : "";
  gtk_window_set_title(GTK_WINDOW(box), title.c_str());
  gtk_window_set_keep_above(GTK_WINDOW(box), TRUE);
  const int answer = gtk_dialog_run(GTK_DIALOG(box));
  gtk_widget_destroy(box);
  return answer == GTK_RESPONSE_YES;
}

std::optional<TFrameExtents> TGtkWindowSystem::FrameOf(GtkWindow* Window) {
#ifdef GDK_WINDOWING_X11
  GdkWindow* w = gtk_widget_get_window(GTK_WIDGET(Window));
  if (w && GDK_IS_X11_WINDOW(w)) return ReadFrameExtents(GDK_WINDOW_XDISPLAY(w), GDK_WINDOW_XID(w));
#endif
  (void)Window;
  return std::nullopt;
}

TFrameExtents TGtkWindowSystem::Frame(const TWindowStyle& Style) {
  if (Style.BorderStyle == bsNone) return {};
#ifdef GDK_WINDOWING_X11
  if (!frame_ && !frameAsked_) {
    frameAsked_ = true;
    frame_ = AskFrameExtents(gdk_display_get_default());
  }
#endif
  return frame_.value_or(TFrameExtents{});
}

TSize TGtkWindowSystem::FrameSize(const TWindowStyle& Style) {
  const TFrameExtents f = Frame(Style);
  return {f.Left + f.Right, f.Top + f.Bottom};
}

std::vector<TMonitor> TGtkWindowSystem::Monitors() {
  if (!monitors_.empty()) return monitors_;
  std::vector<TMonitor> list;
  GdkDisplay* d = gdk_display_get_default();
  const int n = d ? gdk_display_get_n_monitors(d) : 0;
  GdkMonitor* primary = d ? gdk_display_get_primary_monitor(d) : nullptr;
  for (int i = 0; i < n; ++i) {
    GdkMonitor* m = gdk_display_get_monitor(d, i);
    if (!m) continue;
    GdkRectangle g{}, wa{};
    gdk_monitor_get_geometry(m, &g);
    gdk_monitor_get_workarea(m, &wa);
    TMonitor mon;
    mon.BoundsRect = Bounds(g.x * scale_, g.y * scale_, g.width * scale_, g.height * scale_);
    mon.WorkareaRect = Bounds(wa.x * scale_, wa.y * scale_, wa.width * scale_, wa.height * scale_);
    // Without a primary output the first monitor stands in for it.
    mon.Primary = primary ? m == primary : i == 0;
    mon.PixelsPerInch = 96 * std::max(1, gdk_monitor_get_scale_factor(m));
    list.push_back(mon);
  }
  if (list.empty()) {
    TMonitor mon;
    mon.BoundsRect = mon.WorkareaRect = Bounds(0, 0, 1920, 1080);
    mon.Primary = true;
    mon.PixelsPerInch = 96 * scale_;
    list.push_back(mon);
  }
  monitors_ = list;
  return list;
}

std::string TGtkWindowSystem::RuntimeFolder() {
  if (!runtimeFolder_.empty()) return runtimeFolder_;
  const char* base = g_getenv("XDG_RUNTIME_DIR");
  std::string folder = std::string(base && base[0] == '/' ? base : g_get_tmp_dir()) + "/" +
                       DesktopName() + "-" + std::to_string(getpid());
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  std::filesystem::permissions(folder, std::filesystem::perms::owner_all, ec);
  runtimeFolder_ = folder;
  return runtimeFolder_;
}

}  // namespace ui::gtk
