// The in-memory backend behind Session: its state (virtual clock, windows, timers, tray,
// registry, hook chain, service records) and the IBackend operations over it.
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ui/Backend.h"
#include "ui/headless/Headless.h"

namespace ui::headless {

class THeadlessWindow;

struct TTimerRecord {
  TTimer* Timer = nullptr;  // not owned
  uint64_t Seq = 0;         // creation order, for ties
  bool Running = false;
  uint32_t Interval = 0;
  uint64_t Due = 0;         // virtual ms
};

struct THookRecord {
  THookHandle Handle = 0;
  TKeyboardHookProc Proc = nullptr;
};

struct TRegValue {
  std::string Name;  // as first written
  std::string Data;
};
struct TRegKey {
  std::string Path;                       // as first created
  std::map<std::string, TRegValue> Values;  // by lower-case name
};

class Session::Impl : public IBackend {
 public:
  Impl();
  ~Impl() override;

  // --- IBackend ---
  std::unique_ptr<INativeWindow> CreateWindow(TForm& form) override;
  std::unique_ptr<ITimerImpl> CreateTimer(TTimer& timer) override;
  std::unique_ptr<ITrayImpl> CreateTray(TTrayIcon& tray) override;
  void RunMessageLoop() override {}
  void QuitMessageLoop() override { QuitRequested = true; }
  void PostReleases() override { ReleasesPosted = true; }
  void SetApplicationTitle(const std::string& title) override { AppTitle = title; }
  void SetApplicationIcon(const TRgba16Image&) override { AppIconSet = true; }
  void ReportError(const std::string& message) override { Errors.push_back(message); }
  int PixelsPerInch() override { return Ppi; }
  std::vector<TMonitor> Monitors() override { return MonitorList; }
  TDateTime Now() override;
  uint64_t TickCount() override { return ElapsedMs; }
  void MessageBeep() override { ++BeepCount; }
  bool OpenURL(const std::string& url) override;
  std::string GetEnvironmentVariable(const std::string& name) override;
  std::string LocalAppDataFolder() override { return AppDataFolder; }
  std::string UserConfigFolder() override { return ConfigFolder; }
  std::string ExecutablePath() override { return ExePath; }
  std::vector<std::string> CommandLineArgs() override { return Args; }
  std::optional<std::string> ReadFileBytes(const std::string& path) override;
  void ForceDirectories(const std::string& path) override;
  void WriteFileAtomically(const std::string& path, const std::string& bytes) override;
  bool DeleteFile(const std::string& path) override;
  std::unique_ptr<IRegistryKey> OpenRegistryKey(const std::string& path, bool write,
                                                bool canCreate) override;
  THookHandle SetKeyboardHook(TKeyboardHookProc proc) override;
  intptr_t CallNextKeyboardHook(THookHandle hook, int code, uintptr_t wParam, intptr_t lParam) override;
  bool UnhookKeyboardHook(THookHandle hook) override;
  int16_t GetAsyncKeyState(int virtualKey) override;

  // --- helpers for Session ---
  void RunPendingReleases();
  void AdvanceTo(uint64_t targetMs);
  std::string MapPath(const std::string& path) const;  // Windows-style path to a real one
  THeadlessWindow* WindowOf(const TForm& form) const;
  intptr_t DispatchHook(size_t index, int code, uintptr_t wParam, intptr_t lParam);

  // clock
  TDateTime StartDate = 0;
  uint64_t ElapsedMs = 0;
  TDateTime WallOffset = 0;  // days added by JumpWallClock / SetNow

  // screen
  int Ppi = 96;
  std::vector<TMonitor> MonitorList;

  // windows (creation order) and the active one
  std::vector<THeadlessWindow*> WindowList;  // not owned (their forms own them)
  THeadlessWindow* ActiveWin = nullptr;

  // timers
  std::map<uint64_t, TTimerRecord> Timers;  // by id; ids grow with creation
  uint64_t NextTimerId = 1;

  // tray
  TTrayIcon* TrayIcon = nullptr;  // not owned; the latest one made
  int HintUpdates = 0;
  bool TrayHost = true;
  std::vector<TBalloon> BalloonList;

  // application
  bool ReleasesPosted = false;
  bool QuitRequested = false;
  std::string AppTitle;
  bool AppIconSet = false;
  std::vector<std::string> Errors;

  // services
  int BeepCount = 0;
  std::vector<std::string> Urls;
  bool UrlFails = false;
  std::map<std::string, std::string> Env;
  std::string AppDataFolder;
  std::string ConfigFolder;  // "" as on Windows
  std::string ExePath = "C:\\Program Files\\Lullwick\\Lullwick.exe";
  std::vector<std::string> Args;
  std::string SandboxRoot;  // a private temporary folder, removed with the session

  std::map<std::string, TRegKey> Registry;  // by lower-case path
  bool RegWritesFail = false, RegDeletesFail = false, RegOpenFails = false;

  std::vector<THookRecord> Hooks;  // newest first
  THookHandle NextHook = 0x1000;
  int HookInstalls = 0, HookRemoves = 0, HookRefusals = 0;
  bool HookRefused = false;
  bool CtrlDown = false;
  bool HookEndReached = false;
  THookHandle HookTopCalledNext = 0;

  bool FileWritesFail = false, CrashBeforeReplace = false, FileDeletesFail = false;

  TShiftState ButtonsHeld = 0;  // mouse buttons the test holds down
};

// A form's window in memory: everything a test may ask about it.
class THeadlessWindow : public INativeWindow {
 public:
  THeadlessWindow(Session::Impl& impl, TForm& form);
  ~THeadlessWindow() override;
  void SetCaption(const std::string& text) override { Caption = text; }
  void ApplyStyle() override {}
  void SetBounds(const TRect& outer) override { Outer = outer; }
  void SetClientSize(TSize client) override;
  TRect Bounds() const override { return Outer; }
  TSize ClientSize() const override { return {Outer.Width(), Outer.Height()}; }
  void SetIcon(const TRgba16Image&) override { HasIcon = true; }
  void Show(TWindowState state) override;
  void Hide() override;
  void ShowOnTop() override;
  void BringToFront() override;
  void Minimize() override;
  void Restore() override;
  bool IsVisible() const override { return Visible; }
  bool IsActive() const override;
  bool IsMinimized() const override { return Minimized; }
  void Invalidate() override { ++FullInvalidations; }
  void InvalidateRect(const TRect& r, bool erase) override {
    RectInvalidations.push_back(r);
    RectInvalidationErase.push_back(erase);
  }

  void Activate();
  void CentreOnFirstShow();

  Session::Impl& Impl;
  TForm& Form;
  std::string Caption;
  TRect Outer;
  bool Visible = false, Minimized = false, Centered = false, ShownOnce = false, HasIcon = false;
  int FullInvalidations = 0;
  std::vector<TRect> RectInvalidations;
  std::vector<bool> RectInvalidationErase;
};

}  // namespace ui::headless
