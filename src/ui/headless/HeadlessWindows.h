// The in-memory window system: windows, timers on the virtual clock, the tray icon, the
// screen the test sets, the deferred releases and the application-wide records (title,
// icon, error reports).
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ui/BackendWindows.h"
#include "ui/headless/Headless.h"
#include "ui/headless/HeadlessServices.h"

namespace ui::headless {

class THeadlessWindow;

struct TTimerRecord {
  TTimer* Timer = nullptr;  // not owned
  uint64_t Seq = 0;         // creation order, for ties
  bool Running = false;
  uint32_t Interval = 0;
  uint64_t Due = 0;         // virtual ms
};

class THeadlessWindowSystem : public IWindowSystem {
 public:
  explicit THeadlessWindowSystem(THeadlessClock& SharedClock);  // the clock is not owned

  std::unique_ptr<INativeWindow> CreateWindow(TForm& Form, const TWindowParams& Params) override;
  std::unique_ptr<ITimerImpl> CreateTimer(TTimer& Timer) override;
  std::unique_ptr<ITrayImpl> CreateTray(TTrayIcon& Tray) override;
  void RunMessageLoop() override {}
  void QuitMessageLoop() override { QuitRequested = true; }
  void PostReleases() override { ReleasesPosted = true; }
  void SetApplicationTitle(const std::string& Title) override { AppTitle = Title; }
  void SetApplicationIcon(const TRgba16Image&) override { AppIconSet = true; }
  void ReportError(const std::string& Message, bool RightToLeft) override {
    Errors.push_back(Message);
    ErrorsRightToLeft.push_back(RightToLeft);
  }
  void ShowMessage(const std::string& Message, bool RightToLeft) override {
    Messages.push_back(Message);
    MessagesRightToLeft.push_back(RightToLeft);
  }
  bool Confirm(const std::string& Message, const std::string& Yes, const std::string& No,
               bool) override {
    Confirms.push_back(Message + "|" + Yes + "|" + No);
    return ConfirmAnswer;
  }
  int PixelsPerInch() override { return Ppi; }
  TSize FrameSize(const TWindowStyle&) override { return {}; }  // headless windows have no frame
  std::vector<TMonitor> Monitors() override { return MonitorList; }
  TDisplaySettings DisplaySettings() override { return Display; }

  void RunPendingReleases();
  // Makes W (or no window) the active one, telling both forms of the change of focus; the
  // window that was active hears that it no longer is.
  void SetActive(THeadlessWindow* W);
  // Moves virtual time to TargetMs, firing due timers in order (see Session::Advance).
  void AdvanceTo(uint64_t TargetMs);
  THeadlessWindow* WindowOf(const TForm& Form) const;

  THeadlessClock& Clock;

  // screen
  int Ppi = 96;
  TDisplaySettings Display;
  std::vector<TMonitor> MonitorList;

  // windows (creation order) and the active one
  std::vector<THeadlessWindow*> WindowList;  // not owned (their forms own them)
  THeadlessWindow* ActiveWin = nullptr;

  // timers
  std::map<uint64_t, TTimerRecord> Timers;  // by id; ids grow with creation
  uint64_t NextTimerId = 1;
  int TicksFired = 0;

  // tray
  TTrayIcon* TrayIcon = nullptr;  // not owned; the latest one made
  int HintUpdates = 0;
  bool TrayHost = true;
  bool TrayHintReadAnyTime = false;
  std::vector<TBalloon> BalloonList;

  // application
  bool ReleasesPosted = false;
  bool TimeChangePending = false;  // the wall clock jumped: told at the next Advance
  bool MonitorsChangePending = false;  // the monitors changed: told at the next Advance
  bool QuitRequested = false;
  std::string AppTitle;
  bool AppIconSet = false;
  std::vector<std::string> Errors;
  std::vector<bool> ErrorsRightToLeft;
  std::vector<std::string> Messages;
  std::vector<bool> MessagesRightToLeft;
  std::vector<std::string> Confirms;
  bool ConfirmAnswer = false;

  TShiftState ButtonsHeld = 0;  // mouse buttons the test holds down
};

// A form's window in memory: everything a test may ask about it.
class THeadlessWindow : public INativeWindow {
 public:
  THeadlessWindow(THeadlessWindowSystem& OwnerSystem, TForm& OwnerForm, const TWindowParams& Params);
  ~THeadlessWindow() override;
  void SetCaption(const std::string& Text) override { Caption = Text; }
  void ApplyStyle(const TWindowStyle& NewStyle) override { Style = NewStyle; }
  void SetBounds(const TRect& NewOuter) override { Outer = NewOuter; }
  void SetClientSize(TSize Client) override;
  TRect Bounds() const override { return Outer; }
  TSize ClientSize() const override { return {Outer.Width(), Outer.Height()}; }
  void SetIcon(const TRgba16Image&) override { HasIcon = true; }
  void Show(TWindowState State) override;
  void Hide() override;
  void ShowOnTop() override;
  void BringToFront() override;
  void Minimize() override;
  void Restore() override;
  bool IsVisible() const override { return Visible; }
  bool IsActive() const override;
  bool IsMinimized() const override { return Minimized; }
  void Invalidate() override {
    ++FullInvalidations;
    PendingWhole = true;
  }
  void InvalidateRect(const TRect& R, bool Erase) override {
    RectInvalidations.push_back(R);
    RectInvalidationErase.push_back(Erase);
    PendingRects.push_back(R);
  }
  void KeyboardCuesShown() override { CuesShown = true; }
  void NotifyAccessible(TAccEvent Event, TAccId Id) override { AccEvents.push_back({Event, Id}); }

  void Activate();
  void CentreOnFirstShow();

  THeadlessWindowSystem& System;
  TForm& Form;  // not owned; the window's events go to it
  std::string Caption;
  TWindowStyle Style;
  TRect Outer;
  bool Visible = false, Minimized = false, Centered = false, ShownOnce = false, HasIcon = false;
  int FullInvalidations = 0;
  std::vector<TRect> RectInvalidations;
  std::vector<bool> RectInvalidationErase;

  // The screen (Session::Present): its pixels, and what has been asked to be repainted
  // since it was last brought up to date.
  TSize ScreenSize;
  std::vector<uint8_t> ScreenPixels;
  bool PendingWhole = true;
  std::vector<TRect> PendingRects;
  bool CuesShown = false;
  std::vector<TAccEventRecord> AccEvents;
};

}  // namespace ui::headless
