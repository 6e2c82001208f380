// The Win32 window system: owns the hidden helper window that carries timers, tray
// notifications and deferred releases, the font cache, the application's icons, and the
// window classes, all named after the application.
#pragma once
#include "ui/win32/WinApi.h"

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "ui/BackendWindows.h"
#include "ui/TimerQueue.h"
#include "ui/win32/WinFonts.h"
#include "ui/win32/WinHandles.h"

namespace ui::win32 {

class TBandBuffer;
class TWin32Tray;
class TWin32Window;

// Private messages of the helper window.
constexpr UINT kMsgReleases = WM_APP + 1;
constexpr UINT kMsgTray = WM_APP + 2;

class TWin32WindowSystem : public IWindowSystem {
 public:
  TWin32WindowSystem();
  ~TWin32WindowSystem() override;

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
  void ShowMessage(const std::string& Message, bool RightToLeft) override;
  bool Confirm(const std::string& Message, const std::string& Yes, const std::string& No,
               bool RightToLeft) override;

  int PixelsPerInch() override { return systemPpi_; }
  TSize FrameSize(const TWindowStyle& Style) override;
  std::vector<TMonitor> Monitors() override;
  TDisplaySettings DisplaySettings() override { return display_; }
  // Reads high contrast, keyboard cues and the system colours again (on WM_SETTINGCHANGE).
  void RefreshDisplaySettings();
  // The monitors are read again at the next Monitors() (on WM_DISPLAYCHANGE, a work area
  // or density change): reading them is several round trips to the window server under
  // Wine, and the scheduler follows them every second of a break.
  void MonitorsChanged() { monitorsRead_ = false; }

  // --- used by the window system's own parts ---
  // The helper window, made on first need (so that it carries the name the program has
  // given itself by then); throws when the desktop refuses it.
  HWND Helper();
  // "<application name>.<kind>": the window classes are named after the program, so that
  // another process can find its windows. Fixed at the first call.
  std::wstring ClassName(const wchar_t* Kind);
  TFontCache& Fonts() { return fonts_; }
  TBandBuffer& BandBuffer();  // the off-screen rows of every double-buffered paint
  HICON AppIconBig() const { return appIconBig_.get(); }
  HICON AppIconSmall() const { return appIconSmall_.get(); }
  // Every toolkit timer is an entry of one queue, served by a single system timer on the
  // helper window: timers due close together tick in one wake-up of the program, under
  // systems that coalesce timers (Windows 8 on) and those that do not alike.
  UINT AddTimer(TTimer* Timer);       // a fresh timer id
  void RemoveTimer(UINT Id);          // stops the timer and forgets the id
  void StartTimer(UINT Id, uint32_t IntervalMs, uint32_t ToleranceMs);  // from now on
  void StopTimer(UINT Id);
  UINT AddTray(TWin32Tray* Tray);     // a fresh tray icon id
  void RemoveTray(UINT Id);
  TWin32Tray* FindTray(UINT Id) const;  // null once that icon is gone
  // From now on the helper window (made here if need be) passes the registered message
  // Msg on to Application->HandleInstanceRequest.
  void ListenForInstanceRequests(UINT Msg);
  void AddWindow(TWin32Window* W) { windows_.insert(W); }
  void RemoveWindow(TWin32Window* W) { windows_.erase(W); }
  // A window kept parts to repaint; FlushInvalidations paints every window's.
  void InvalidationPending() { invalidationsPending_ = true; }
  void FlushInvalidations();

 private:
  static LRESULT CALLBACK HelperProc(HWND Hwnd, UINT Msg, WPARAM WParam, LPARAM LParam);
  LRESULT OnHelperMessage(UINT Msg, WPARAM WParam, LPARAM LParam);
  void ServeTimers();
  void ArmQueueTimer();  // the system timer for the queue's next wake-up

  TWindow helper_;
  std::wstring classPrefix_;
  TFontCache fonts_;
  std::unique_ptr<TBandBuffer> bandBuffer_;
  int systemPpi_ = 96;
  TDisplaySettings display_;
  std::vector<TMonitor> monitors_;
  bool monitorsRead_ = false;
  bool comReady_ = false;  // this thread's COM apartment is ours to close
  TIconHandle appIconBig_, appIconSmall_;
  UINT taskbarCreated_ = 0;
  UINT instanceRequest_ = 0;
  bool releasesPosted_ = false;
  UINT nextTimerId_ = 1;
  std::map<UINT, TTimer*> timers_;      // not owned
  TTimerQueue timerQueue_;
  UINT nativeInterval_ = 0;  // the system timer's period (ms); 0: not set
  double nativeNext_ = 0;    // when the system timer ticks next (steady ms)
  UINT nextTrayId_ = 1;
  std::map<UINT, TWin32Tray*> trays_;   // not owned
  std::set<TWin32Window*> windows_;     // not owned: every form's native window
  bool invalidationsPending_ = false;
};

TWin32WindowSystem& Win32();  // the installed window system

}  // namespace ui::win32
