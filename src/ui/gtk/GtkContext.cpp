// The context sources on Linux. On X11: the session's input idle time from the screen saver
// extension, and the window the window manager names active (_NET_ACTIVE_WINDOW) against the
// monitors. Xwayland sees only the input that goes to X programs, so there, and on Wayland,
// the idle time comes from GNOME's idle monitor on the session bus where it runs and is not
// known elsewhere. No Linux desktop offers a cheap, reliable notification state or record of
// microphone and camera use: those keep the part's plain answers.
#include <gdk/gdk.h>
#include <gio/gio.h>
#ifdef GDK_WINDOWING_X11
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/scrnsaver.h>
#include <gdk/gdkx.h>
#endif

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

#include "ui/BackendContext.h"
#include "ui/Services.h"
#include "ui/gtk/GtkBackend.h"
#include "ui/gtk/GtkCallSources.h"
#include "ui/gtk/GtkGuard.h"
#include "ui/gtk/GtkOwners.h"
#include "ui/gtk/GtkWindowSystem.h"

namespace ui::gtk {

namespace {

uint64_t MonotonicMs() { return uint64_t(g_get_monotonic_time() / 1000); }

// org.gnome.Mutter.IdleMonitor's GetIdletime, asked asynchronously: each question starts the
// next call and is answered from the last reply, aged by the time since it came, so the main
// loop never waits for the compositor. Until a reply has come (or while the service is not
// there) the idle time is not known: 0.
class TMutterIdle {
 public:
  TMutterIdle() {
    cancel_.reset(g_cancellable_new());
    g_bus_get(G_BUS_TYPE_SESSION, cancel_.get(), Guarded<&TMutterIdle::Connected>, this);
  }
  ~TMutterIdle() {
    // Replies still on their way must not reach an object that is gone.
    g_cancellable_cancel(cancel_.get());
  }
  TMutterIdle(const TMutterIdle&) = delete;
  TMutterIdle& operator=(const TMutterIdle&) = delete;

  uint64_t IdleMilliseconds() {
    const uint64_t now = MonotonicMs();
    if (bus_ && !pending_ && now >= retryAt_) {
      pending_ = true;
      g_dbus_connection_call(bus_.get(), "org.gnome.Mutter.IdleMonitor", "/org/gnome/Mutter/IdleMonitor/Core",
                             "org.gnome.Mutter.IdleMonitor", "GetIdletime", nullptr,
                             G_VARIANT_TYPE("(t)"), G_DBUS_CALL_FLAGS_NO_AUTO_START, kCallTimeoutMs,
                             cancel_.get(), Guarded<&TMutterIdle::Replied>, this);
    }
    return known_ ? idle_ + (now - repliedAt_) : 0;
  }

 private:
  static constexpr int kCallTimeoutMs = 2000;
  // After a failed call (no such service: another desktop) the next one waits this long.
  static constexpr uint64_t kRetryMs = 30000;

  static void Connected(GObject*, GAsyncResult* Result, gpointer Data) {
    TGError error;
    TGObject<GDBusConnection> bus{g_bus_get_finish(Result, error.Out())};
    if (!bus) return;  // cancelled, or no session bus: never known
    static_cast<TMutterIdle*>(Data)->bus_ = std::move(bus);
  }

  static void Replied(GObject* Source, GAsyncResult* Result, gpointer Data) {
    TGError error;
    const TGVariant reply{g_dbus_connection_call_finish(G_DBUS_CONNECTION(Source), Result, error.Out())};
    if (!reply) {
      if (g_error_matches(error.get(), G_IO_ERROR, G_IO_ERROR_CANCELLED)) return;  // data is gone
      auto* self = static_cast<TMutterIdle*>(Data);
      self->pending_ = false;
      self->known_ = false;
      self->retryAt_ = MonotonicMs() + kRetryMs;
      return;
    }
    auto* self = static_cast<TMutterIdle*>(Data);
    guint64 idle = 0;
    g_variant_get(reply.get(), "(t)", &idle);
    self->pending_ = false;
    self->known_ = true;
    self->idle_ = idle;
    self->repliedAt_ = MonotonicMs();
  }

  TGObject<GCancellable> cancel_;
  TGObject<GDBusConnection> bus_;
  bool pending_ = false;
  bool known_ = false;
  uint64_t idle_ = 0;       // milliseconds, as of repliedAt_
  uint64_t repliedAt_ = 0;  // MonotonicMs
  uint64_t retryAt_ = 0;
};

#ifdef GDK_WINDOWING_X11

// What the active window's properties say, read together; Frame is in root coordinates
// (X pixels, which are the toolkit's device pixels).
struct TActiveWindow {
  bool Counts = false;      // another program's window on the screen, not the desktop or a panel
  bool FullScreen = false;  // _NET_WM_STATE_FULLSCREEN
  bool Maximized = false;   // maximized both ways
  TRect Frame{};
};

// Whether the active window is full-screen work. A window maximized both ways has its title
// bar, and is not, also where an auto-hidden panel lets its frame reach every edge.
bool CoversAMonitor(const TActiveWindow& W, const std::vector<TMonitor>& Monitors) {
  if (!W.Counts || (W.Maximized && !W.FullScreen)) return false;
  return std::any_of(Monitors.begin(), Monitors.end(),
                     [&](const TMonitor& M) { return CoversMonitor(W.Frame, M.BoundsRect); });
}

// The active window, read again only when the window manager says it changed (a property of
// the root window, or of the active window itself: its state, type, frame, size, place,
// mapping) and otherwise at most every few seconds, in case a change came without a word.
// Reading one costs six round trips to the X server; a question answered from the reading
// costs none.
class TX11Foreground {
 public:
  explicit TX11Foreground(GdkDisplay* Disp) : display_(Disp) {
    x_ = GDK_DISPLAY_XDISPLAY(Disp);
    GdkWindow* root = gdk_screen_get_root_window(gdk_display_get_default_screen(Disp));
    root_ = GDK_WINDOW_XID(root);
    const char* names[] = {"_NET_ACTIVE_WINDOW",          "_NET_WM_WINDOW_TYPE",
                           "_NET_WM_WINDOW_TYPE_DESKTOP", "_NET_WM_WINDOW_TYPE_DOCK",
                           "_NET_WM_STATE",               "_NET_WM_STATE_FULLSCREEN",
                           "_NET_WM_STATE_MAXIMIZED_VERT", "_NET_WM_STATE_MAXIMIZED_HORZ",
                           "_NET_WM_STATE_HIDDEN",        "_NET_FRAME_EXTENTS"};
    static_assert(std::size(names) == kAtoms);
    XInternAtoms(x_, const_cast<char**>(names), int(kAtoms), False, atoms_);
    // The root's property changes come through GDK's record of its events, so that GDK keeps
    // them whenever it selects the root's events again.
    gdk_window_set_events(root, GdkEventMask(gdk_window_get_events(root) | GDK_PROPERTY_CHANGE_MASK));
    gdk_window_add_filter(nullptr, Guarded<&TX11Foreground::Filter>, this);
  }
  ~TX11Foreground() {
    gdk_window_remove_filter(nullptr, Guarded<&TX11Foreground::Filter>, this);
    Watch(None);
  }
  TX11Foreground(const TX11Foreground&) = delete;
  TX11Foreground& operator=(const TX11Foreground&) = delete;

  bool CoversMonitor() {
    const uint64_t now = MonotonicMs();
    if (stale_ || now - readAt_ >= kRereadMs) {
      stale_ = false;
      readAt_ = now;
      active_ = Read();
    }
    return CoversAMonitor(active_, Gtk().Monitors());
  }

 private:
  enum { aActive, aType, aTypeDesktop, aTypeDock, aState, aFullScreen, aMaxVert, aMaxHorz,
         aHidden, aFrameExtents, kAtoms };
  static constexpr uint64_t kRereadMs = 5000;

  // Up to max items of a 32-bit property (XA_WINDOW, XA_ATOM, XA_CARDINAL); none when it is
  // not there or of another type. Xlib hands 32-bit items over as longs.
  std::vector<unsigned long> Property(Window W, Atom Name, Atom Type, long Max) const {
    Atom actual = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::vector<unsigned long> items;
    if (XGetWindowProperty(x_, W, Name, 0, Max, False, Type, &actual, &format, &count, &after,
                           &data) == Success &&
        actual == Type && format == 32) {
      const auto* v = reinterpret_cast<const unsigned long*>(data);
      items.assign(v, v + count);
    }
    const TXMemory<unsigned char> owned{data};
    return items;
  }

  bool Has(const std::vector<unsigned long>& Atoms, int Which) const {
    return std::find(Atoms.begin(), Atoms.end(), atoms_[Which]) != Atoms.end();
  }

  TActiveWindow Read() {
    TActiveWindow a;
    gdk_x11_display_error_trap_push(display_);  // the window may go at any moment
    const std::vector<unsigned long> active = Property(root_, atoms_[aActive], XA_WINDOW, 1);
    const Window w = active.empty() ? None : Window(active[0]);
    // The program's own windows are GDK's; a window of another program is watched for changes.
    const bool own = w != None && gdk_x11_window_lookup_for_display(display_, w);
    Watch(own ? None : w);
    XWindowAttributes attrs{};
    Window child = None;
    int left = 0, top = 0;
    if (w != None && w != root_ && !own && XGetWindowAttributes(x_, w, &attrs) &&
        attrs.map_state == IsViewable &&
        XTranslateCoordinates(x_, w, root_, 0, 0, &left, &top, &child)) {
      const std::vector<unsigned long> type = Property(w, atoms_[aType], XA_ATOM, 16);
      const std::vector<unsigned long> state = Property(w, atoms_[aState], XA_ATOM, 32);
      const std::vector<unsigned long> frame = Property(w, atoms_[aFrameExtents], XA_CARDINAL, 4);
      a.Counts = !Has(type, aTypeDesktop) && !Has(type, aTypeDock) && !Has(state, aHidden);
      a.FullScreen = Has(state, aFullScreen);
      a.Maximized = Has(state, aMaxVert) && Has(state, aMaxHorz);
      // The frame: the window with its X border, and what the window manager adds around it
      // (left, right, top, bottom).
      const int b = attrs.border_width;
      a.Frame = {left - b, top - b, left + attrs.width + b, top + attrs.height + b};
      if (frame.size() == 4) {
        a.Frame.Left -= int(frame[0]);
        a.Frame.Right += int(frame[1]);
        a.Frame.Top -= int(frame[2]);
        a.Frame.Bottom += int(frame[3]);
      }
    }
    gdk_x11_display_error_trap_pop_ignored(display_);
    return a;
  }

  // Events of the active window come to this client from now on, those of the one before no
  // more (each client has its own selection on a window: the owner's is untouched).
  void Watch(Window W) {
    if (W == watched_) return;
    gdk_x11_display_error_trap_push(display_);
    if (watched_ != None) XSelectInput(x_, watched_, NoEventMask);
    if (W != None) XSelectInput(x_, W, PropertyChangeMask | StructureNotifyMask);
    gdk_x11_display_error_trap_pop_ignored(display_);
    watched_ = W;
  }

  static GdkFilterReturn Filter(GdkXEvent* Native, GdkEvent*, gpointer Data) {
    auto* self = static_cast<TX11Foreground*>(Data);
    const XEvent& e = *static_cast<XEvent*>(Native);
    switch (e.type) {
      case PropertyNotify: {
        const Atom a = e.xproperty.atom;
        if (e.xproperty.window == self->root_) {
          if (a == self->atoms_[aActive]) self->stale_ = true;
        } else if (e.xproperty.window == self->watched_ && self->watched_ != None) {
          if (a == self->atoms_[aState] || a == self->atoms_[aType] ||
              a == self->atoms_[aFrameExtents])
            self->stale_ = true;
        }
        break;
      }
      case ConfigureNotify:
      case MapNotify:
      case UnmapNotify:
      case ReparentNotify:
      case DestroyNotify:
        if (e.xany.window == self->watched_ && self->watched_ != None) self->stale_ = true;
        break;
      default: break;
    }
    return GDK_FILTER_CONTINUE;
  }

  GdkDisplay* display_;  // not owned
  Display* x_;           // not owned: GDK's connection
  Window root_ = None;
  Atom atoms_[kAtoms] = {};
  Window watched_ = None;  // another program's window whose events this client selected
  bool stale_ = true;
  uint64_t readAt_ = 0;
  TActiveWindow active_;
};

// Whether the X server is Xwayland, whose idle time counts only the input that reached X
// programs: its own extension says so (Xwayland 21 on); before that, the session's Wayland
// display in the environment.
bool IsXwayland(Display* X) {
  int opcode = 0, event = 0, error = 0;
  if (XQueryExtension(X, "XWAYLAND", &opcode, &event, &error)) return true;
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  return wayland && *wayland;
}

#endif

class TGtkContext : public IContextSources {
 public:
  TGtkContext() {
#ifdef GDK_WINDOWING_X11
    GdkDisplay* display = gdk_display_get_default();
    if (display && GDK_IS_X11_DISPLAY(display)) {
      x_ = GDK_DISPLAY_XDISPLAY(display);
      int event = 0, error = 0;
      if (!IsXwayland(x_) && XScreenSaverQueryExtension(x_, &event, &error))
        saverInfo_.reset(XScreenSaverAllocInfo());
      foreground_ = std::make_unique<TX11Foreground>(display);
    }
    if (saverInfo_) return;
#endif
    mutter_ = std::make_unique<TMutterIdle>();
  }
  TGtkContext(const TGtkContext&) = delete;
  TGtkContext& operator=(const TGtkContext&) = delete;

  uint64_t InputIdleMilliseconds() override {
#ifdef GDK_WINDOWING_X11
    if (saverInfo_) {
      // One round trip, no more than the question a tick asks.
      const Window root = DefaultRootWindow(x_);
      return XScreenSaverQueryInfo(x_, root, saverInfo_.get()) ? uint64_t(saverInfo_->idle) : 0;
    }
#endif
    return mutter_ ? mutter_->IdleMilliseconds() : 0;
  }

  bool ForegroundCoversMonitor() override {
#ifdef GDK_WINDOWING_X11
    if (foreground_) return foreground_->CoversMonitor();
#endif
    return false;  // no Wayland compositor tells a program which window is in front
  }

  TActivity MicrophoneActivity() override {
    if (!sound_) sound_ = std::make_unique<TSoundServerWatch>();
    return sound_->Microphone();
  }
  TActivity CameraActivity() override { return camera_.Camera(); }
  TActivity DoNotDisturbActivity() override { return Quiet().DoNotDisturb(); }
  TActivity IdleInhibitActivity() override { return Quiet().IdleInhibit(); }
  // The sound server's connection is the one thing held open for the questions.
  void Rest() override {
    if (sound_) sound_->Close();
  }

 private:
  TDesktopQuiet& Quiet() {
    if (!quiet_) quiet_ = std::make_unique<TDesktopQuiet>();
    return *quiet_;
  }
  std::unique_ptr<TSoundServerWatch> sound_;  // made at the first question
  TCameraWatch camera_;
  std::unique_ptr<TDesktopQuiet> quiet_;      // made at the first question

#ifdef GDK_WINDOWING_X11
  Display* x_ = nullptr;                    // not owned: GDK's connection
  TXMemory<XScreenSaverInfo> saverInfo_;
  std::unique_ptr<TX11Foreground> foreground_;
#endif
  std::unique_ptr<TMutterIdle> mutter_;
};

}  // namespace

std::unique_ptr<IContextSources> NewContextSources() { return std::make_unique<TGtkContext>(); }

}  // namespace ui::gtk
