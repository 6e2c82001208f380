// The GTK window system: the message loop, deferred releases, the error report, the
// application's icon, the screen's monitors and scale, the text engine, the notifier, the
// sleep watch, and the registry of the backend's own windows and timers. Lengths the
// toolkit sees are device pixels; GTK's are logical pixels, device / Scale().
#pragma once
#include <gtk/gtk.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "ui/BackendWindows.h"
#include "ui/Display.h"
#include "ui/gtk/GtkOwners.h"
#include "ui/gtk/GtkText.h"

namespace ui::gtk {

class TGtkWindow;
class TGtkCovers;
class TGtkTimer;
class TGtkNotifier;
class TGtkSleepWatch;
class TGtkDisplayWatch;

class TGtkWindowSystem : public IWindowSystem {
 public:
  TGtkWindowSystem();  // after gtk_init
  ~TGtkWindowSystem() override;

  std::unique_ptr<INativeWindow> CreateWindow(TForm& Form, const TWindowParams& Params) override;
  std::unique_ptr<ITimerImpl> CreateTimer(TTimer& Timer) override;
  std::unique_ptr<ITrayImpl> CreateTray(TTrayIcon& Tray) override;
  std::unique_ptr<ICanvasTarget> CreateMemoryTarget(uint8_t* Bgrx, int Width, int Height) override;

  void RunMessageLoop() override;
  void QuitMessageLoop() override;
  void PostReleases() override;
  void SetApplicationTitle(const std::string& Title) override;
  void SetApplicationIcon(const TRgba16Image& Icon) override;
  void ReportError(const std::string& Message, bool RightToLeft) override;
  bool Confirm(const std::string& Message, const std::string& Yes, const std::string& No,
               bool RightToLeft) override;

  int PixelsPerInch() override { return 96 * scale_; }
  // The window manager draws the frame: the frame of the last framed window seen on the
  // screen; before the first, the window manager's estimate where it gives one; else none.
  TSize FrameSize(const TWindowStyle& Style) override;
  // The same frame side by side (device pixels), for placing a window before it is shown.
  TFrameExtents Frame(const TWindowStyle& Style);
  // The frame the window manager says it put around this window of ours (X11), if any.
  static std::optional<TFrameExtents> FrameOf(GtkWindow* Window);
  std::vector<TMonitor> Monitors() override;
  // High contrast from the GTK theme or the desktop's switch (GtkDisplay.h).
  TDisplaySettings DisplaySettings() override;

  // --- used by the backend's own parts ---
  int Scale() const { return scale_; }
  TTextEngine& Text() { return text_; }
  TGtkNotifier& Notifier() { return *notifier_; }
  TGtkCovers& Covers() { return *covers_; }
  const std::string& Title() const { return title_; }
  GdkPixbuf* AppIcon() const { return appIcon_.get(); }  // not owned by the caller; may be null
  // The application's name in lower case, for names on the desktop (the tray item's id,
  // icon files, the notification's desktop entry).
  std::string DesktopName() const;
  // A private folder below the runtime folder for files other processes read (tray icons),
  // made on first use and removed with the window system.
  std::string RuntimeFolder();
  void AddWindow(TGtkWindow* W) { windows_.insert(W); }
  void RemoveWindow(TGtkWindow* W);
  bool AnyWindowVisible() const;  // of the backend's own windows
  void AddTimer(TGtkTimer* T) { timers_.push_back(T); }
  void RemoveTimer(TGtkTimer* T);
  // The window that was last brought to the front with ShowOnTop; null when it is gone.
  TGtkWindow* FrontWindow() const { return front_; }
  void SetFrontWindow(TGtkWindow* W) { front_ = W; }
  // A framed window on the screen reports what its frame adds (outer minus client).
  void FrameSeen(TFrameExtents Frame) { frame_ = Frame; }
  // The machine woke up: every running timer ticks at once, so the scheduler sees the gap
  // without waiting for its next interval.
  void Resumed();
  // Something the monitors' list depends on may have changed (a window of ours went
  // full-screen or moved): the next Monitors() asks GDK again.
  void ForgetMonitors() { monitors_.clear(); }

 private:
  static gboolean ReleasesCallback(gpointer Self);
  // High contrast or the colours changed: every form hears it.
  void DisplayChanged();
  // Tells the application that the monitors changed.
  static void OnMonitorsChanged(GdkScreen* Screen, gpointer Data);

  int scale_ = 1;
  std::string title_;
  TGObject<GdkPixbuf> appIcon_;
  TTextEngine text_;
  std::unique_ptr<TGtkNotifier> notifier_;
  std::unique_ptr<TGtkSleepWatch> sleep_;
  std::unique_ptr<TGtkDisplayWatch> display_;
  std::unique_ptr<TGtkCovers> covers_;
  std::set<TGtkWindow*> windows_;   // not owned
  std::vector<TGtkTimer*> timers_;  // not owned, in creation order
  TGtkWindow* front_ = nullptr;     // not owned
  std::optional<TFrameExtents> frame_;  // of the last framed window on the screen
  bool frameAsked_ = false;         // the window manager's estimate was asked for
  guint releasesSource_ = 0;
  gulong monitorsChanged_ = 0;  // the screen's "monitors-changed" handler
  gulong monitorAdded_ = 0, monitorRemoved_ = 0;  // the display's handlers
  // The list as GDK gave it last; empty when it must be asked for again. On X11 each
  // monitor's work area costs GDK several round trips to the server (the window manager's
  // properties, the frame of each full-screen window of ours), and the scheduler looks at
  // the list at every tick of a break.
  std::vector<TMonitor> monitors_;
  bool rootWatched_ = false;
  bool inLoop_ = false, quitPending_ = false;
  std::string runtimeFolder_;
};

TGtkWindowSystem& Gtk();  // the installed window system

// Logical pixels for a device length, rounding down (positions) or up (extents).
inline int ToLogical(int Device, int Scale) { return Device >= 0 ? Device / Scale : -((-Device + Scale - 1) / Scale); }

}  // namespace ui::gtk
