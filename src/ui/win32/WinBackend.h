// The toolkit's Win32 backend: owns the hidden helper window that carries timers, tray
// notifications and deferred releases, the font cache, and the installed hooks.
#pragma once
#include "ui/win32/WinApi.h"

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "ui/Backend.h"
#include "ui/win32/WinFonts.h"
#include "ui/win32/WinHandles.h"

namespace ui::win32 {

class TWin32Tray;
class TWin32Window;

// Private messages of the helper window.
constexpr UINT kMsgReleases = WM_APP + 1;
constexpr UINT kMsgTray = WM_APP + 2;

class TWin32Backend : public IBackend {
 public:
  TWin32Backend();
  ~TWin32Backend() override;

  std::unique_ptr<INativeWindow> CreateWindow(TForm& form) override;
  std::unique_ptr<ITimerImpl> CreateTimer(TTimer& timer) override;
  std::unique_ptr<ITrayImpl> CreateTray(TTrayIcon& tray) override;
  std::unique_ptr<ICanvasTarget> CreateMemoryTarget(uint8_t* bgrx, int width, int height) override;

  void RunMessageLoop() override;
  void QuitMessageLoop() override;
  void PostReleases() override;
  void SetApplicationTitle(const std::string& title) override;
  void SetApplicationIcon(const TRgba16Image& icon) override;
  void ReportError(const std::string& message) override;

  int PixelsPerInch() override { return systemPpi_; }
  std::vector<TMonitor> Monitors() override;

  TDateTime Now() override;
  uint64_t TickCount() override;
  void MessageBeep() override;
  bool OpenURL(const std::string& url) override;
  std::string GetEnvironmentVariable(const std::string& name) override;
  std::string LocalAppDataFolder() override;
  std::string ExecutablePath() override;
  std::vector<std::string> CommandLineArgs() override;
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

  // --- used by the backend's own parts ---
  HWND Helper() const { return helper_.get(); }
  TFontCache& Fonts() { return fonts_; }
  HICON AppIconBig() const { return appIconBig_.get(); }
  HICON AppIconSmall() const { return appIconSmall_.get(); }
  UINT AddTimer(TTimer* timer);       // a fresh timer id on the helper window
  void RemoveTimer(UINT id);          // kills the timer and forgets the id
  UINT AddTray(TWin32Tray* tray);     // a fresh tray icon id
  void RemoveTray(UINT id);
  TWin32Tray* FindTray(UINT id) const;  // null once that icon is gone
  void AddWindow(TWin32Window* w) { windows_.insert(w); }
  void RemoveWindow(TWin32Window* w) { windows_.erase(w); }

 private:
  static LRESULT CALLBACK HelperProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
  LRESULT OnHelperMessage(UINT msg, WPARAM wParam, LPARAM lParam);

  TWindow helper_;
  TFontCache fonts_;
  int systemPpi_ = 96;
  std::string title_ = "Lullwick";
  TIconHandle appIconBig_, appIconSmall_;
  UINT taskbarCreated_ = 0;
  bool releasesPosted_ = false;
  UINT nextTimerId_ = 1;
  std::map<UINT, TTimer*> timers_;      // not owned
  UINT nextTrayId_ = 1;
  std::map<UINT, TWin32Tray*> trays_;   // not owned
  std::set<TWin32Window*> windows_;     // not owned: every form's native window
  std::map<HHOOK, THookOwner> hooks_;   // owned: hooks left installed go with the backend
};

TWin32Backend& Win32();  // the installed backend

}  // namespace ui::win32
