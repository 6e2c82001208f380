// The backend's window system: top-level windows, timers, the tray icon, the screen and its
// monitors, and the message loop with the application-wide parts (title, icon, the error
// report). The portable classes keep their own state and ask this part only for the native
// pieces; the backend calls back through the Handle* entry points of TForm, TTimer,
// TTrayIcon and TMenuItem, and through Application->ProcessReleases.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ui/Accessibility.h"
#include "ui/BackendCanvas.h"
#include "ui/Display.h"
#include "ui/GraphicsTypes.h"
#include "ui/Types.h"
#include "ui/WindowStyle.h"

namespace ui {

class TForm;
class TTimer;
class TTrayIcon;

// What a native window is made from: the form's properties when it first needs one.
struct TWindowParams {
  std::string Caption;
  TWindowStyle Style;
  TRect Bounds;                          // outer, screen coordinates
  const TRgba16Image* Icon = nullptr;    // not owned; nullptr for the application's icon
};

// A form's native window. Created by IWindowSystem::CreateWindow when the form first needs
// one, from the form's current properties (TWindowParams); later property changes are
// forwarded as values. The window calls the form back through its Handle* entry points.
class INativeWindow {
 public:
  virtual ~INativeWindow() = default;
  virtual void SetCaption(const std::string& Text) = 0;
  // The form's style was set (any part of it); the native frame is applied again unless the
  // change keeps it (TWindowStyle::KeepsFrame).
  virtual void ApplyStyle(const TWindowStyle& Style) = 0;
  virtual void SetBounds(const TRect& Outer) = 0;
  virtual void SetClientSize(TSize Client) = 0;
  virtual TRect Bounds() const = 0;       // outer, screen coordinates
  virtual TSize ClientSize() const = 0;
  virtual void SetIcon(const TRgba16Image& Icon) = 0;
  virtual void Show(TWindowState State) = 0;  // first show centres (ScreenCentre) when Position is poScreenCenter
  virtual void Hide() = 0;
  virtual void ShowOnTop() = 0;     // restore if minimized, show, bring to the foreground
  virtual void BringToFront() = 0;
  virtual void Minimize() = 0;
  virtual void Restore() = 0;
  virtual bool IsVisible() const = 0;
  virtual bool IsActive() const = 0;
  virtual bool IsMinimized() const = 0;
  virtual void Invalidate() = 0;
  virtual void InvalidateRect(const TRect& R, bool Erase) = 0;

  // --- optional: the defaults are those of a system without the facility ---
  // The form now shows focus rings (the keyboard was used): the system's UI state follows.
  virtual void KeyboardCuesShown() {}
  // Something the window's accessibility tree shows changed (TForm::DescribeAccessible).
  virtual void NotifyAccessible(TAccEvent /*Event*/, TAccId /*Id*/) {}
  // The form's extra system menu command (TForm::SystemMenuCommand), "" for none; the
  // window calls TForm::HandleSystemMenuCommand when it is chosen.
  virtual void SetSystemMenuCommand(const std::string& /*Caption*/) {}
};

class ITimerImpl {
 public:
  virtual ~ITimerImpl() = default;
  // Starts, or restarts, ticking every IntervalMs; the first tick one interval from now.
  virtual void Start(uint32_t IntervalMs) = 0;
  virtual void Stop() = 0;
  // How late each tick may come, so that the system can wake the processor once for
  // several timers; used by the next Start. A system that cannot coalesce ignores it.
  virtual void SetTolerance(uint32_t /*Ms*/) {}
};

// The tray icon's native part. It calls back TTrayIcon::HandleClick for a left click and,
// where the shell reports it, TTrayIcon::HandleMouseMove when the pointer moves over the
// icon (the user is about to read its hint).
class ITrayImpl {
 public:
  virtual ~ITrayImpl() = default;
  virtual void SetIcon(const TRgba16Image& Icon) = 0;
  virtual void SetHint(const std::string& Text) = 0;  // called only when the text changed
  virtual void SetVisible(bool Visible) = 0;
  virtual void ShowBalloon(const std::string& Title, const std::string& Text, uint32_t TimeoutMs) = 0;
  // Whether the desktop shows the icon at all (a shell without a notification area does
  // not). Windows always has one.
  virtual bool HostPresent() const { return true; }
  // Whether the shell may show the hint at any moment without saying so first: a
  // status-notifier host that has read the hint keeps showing what it read, and reads it
  // again only when told it changed. A shell that reports the pointer (Windows) does not.
  virtual bool HintReadAnyTime() const { return false; }
};

// Native names (window classes and the like) come from Application->Name, read when the
// first window, timer or tray icon is made: the program names itself before that.
// Where the system reports them, the window system also calls Application->HandleTimeChange
// when the clock was set or the computer woke from sleep, Application->HandleMonitorsChange
// when the monitors changed, and TForm::HandleDeactivated when a window stops being the
// active one.
class IWindowSystem {
 public:
  virtual ~IWindowSystem() = default;

  // --- windows, timers, tray ---
  // form: not owned; the window's events go to it.
  virtual std::unique_ptr<INativeWindow> CreateWindow(TForm& Form, const TWindowParams& Params) = 0;
  virtual std::unique_ptr<ITimerImpl> CreateTimer(TTimer& Timer) = 0;
  virtual std::unique_ptr<ITrayImpl> CreateTray(TTrayIcon& Tray) = 0;  // menu: tray.PopUpMenu
  // A canvas target over a caller-owned BGRX buffer (TBitmap's canvas, and the text
  // measurer outside paints): pixels through TMemoryCanvasTarget, text measured as the
  // window system measures it. The default measures with the headless metrics.
  virtual std::unique_ptr<ICanvasTarget> CreateMemoryTarget(uint8_t* Bgrx, int Width, int Height);

  // --- message loop and application ---
  virtual void RunMessageLoop() = 0;    // until QuitMessageLoop; headless: returns at once
  virtual void QuitMessageLoop() = 0;
  virtual void PostReleases() = 0;      // have Application->ProcessReleases run after the current event
  virtual void SetApplicationTitle(const std::string& Title) = 0;
  virtual void SetApplicationIcon(const TRgba16Image& Icon) = 0;
  // A modal message on a desktop; RightToLeft lays it out for a right-to-left language.
  virtual void ReportError(const std::string& Message, bool RightToLeft) = 0;
  // The same for a message that reports no error (an information box). The default shows
  // it as ReportError does.
  virtual void ShowMessage(const std::string& Message, bool RightToLeft) {
    ReportError(Message, RightToLeft);
  }
  // A modal question with two answers, yes (the step asked about) and no, both texts given
  // in the interface's language; no is the default answer, and closing the box answers no.
  // True for yes. The default, for a desktop that cannot ask, answers no.
  virtual bool Confirm(const std::string&, const std::string&, const std::string&, bool) {
    return false;
  }

  // --- screen ---
  virtual int PixelsPerInch() = 0;
  // What the native frame of a window of this style adds to its client area (outer minus
  // client), in device pixels at PixelsPerInch.
  virtual TSize FrameSize(const TWindowStyle& Style) = 0;
  virtual std::vector<TMonitor> Monitors() = 0;
  // High contrast, keyboard cues and the system colours. The default: no high contrast,
  // cues only after keyboard use. A backend calls TForm::HandleDisplayChange on every form
  // when they change.
  virtual TDisplaySettings DisplaySettings() { return {}; }
};

}  // namespace ui
