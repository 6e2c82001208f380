// The toolkit's GTK 3 backend (X11 first; Wayland where the compositor allows): the message
// loop, deferred releases, the screen's monitors and scale, and the registry of the
// backend's own parts (windows, timers, the keyboard guard). Lengths the toolkit sees are
// device pixels; GTK's are logical pixels, device / Scale().
#pragma once
#include <gtk/gtk.h>

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "ui/Backend.h"
#include "ui/gtk/GtkText.h"

namespace ui::gtk {

class TGtkWindow;
class TGtkTimer;
class TGtkGuard;
class TGtkNotifier;
class TGtkSleepWatch;

class TGtkBackend : public IBackend {
 public:
  explicit TGtkBackend(std::vector<std::string> args);  // after gtk_init
  ~TGtkBackend() override;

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

  int PixelsPerInch() override { return 96 * scale_; }
  std::vector<TMonitor> Monitors() override;

  TDateTime Now() override;
  uint64_t TickCount() override;
  void MessageBeep() override;
  bool OpenURL(const std::string& url) override;
  std::string GetEnvironmentVariable(const std::string& name) override;
  std::string LocalAppDataFolder() override;
  std::string UserConfigFolder() override;
  std::string ExecutablePath() override;
  std::vector<std::string> CommandLineArgs() override { return args_; }
  std::optional<std::string> ReadFileBytes(const std::string& path) override;
  void ForceDirectories(const std::string& path) override;
  void WriteFileAtomically(const std::string& path, const std::string& bytes) override;
  bool DeleteFile(const std::string& path) override;
  // There is no registry here: every key fails to open, which reads as "no such value".
  std::unique_ptr<IRegistryKey> OpenRegistryKey(const std::string&, bool, bool) override {
    return nullptr;
  }
  THookHandle SetKeyboardHook(TKeyboardHookProc proc) override;
  intptr_t CallNextKeyboardHook(THookHandle hook, int code, uintptr_t wParam, intptr_t lParam) override;
  bool UnhookKeyboardHook(THookHandle hook) override;
  int16_t GetAsyncKeyState(int virtualKey) override;

  // --- used by the backend's own parts ---
  int Scale() const { return scale_; }
  TTextEngine& Text() { return text_; }
  TGtkGuard& Guard() { return *guard_; }
  TGtkNotifier& Notifier() { return *notifier_; }
  const std::string& Title() const { return title_; }
  GdkPixbuf* AppIcon() const { return appIcon_; }  // not owned by the caller; may be null
  // A private folder below the runtime folder for files other processes read (tray icons),
  // made on first use and removed with the backend.
  std::string RuntimeFolder();
  void AddWindow(TGtkWindow* w) { windows_.insert(w); }
  void RemoveWindow(TGtkWindow* w);
  void AddTimer(TGtkTimer* t) { timers_.push_back(t); }
  void RemoveTimer(TGtkTimer* t);
  // The window that was last brought to the front with ShowOnTop; null when it is gone.
  TGtkWindow* FrontWindow() const { return front_; }
  void SetFrontWindow(TGtkWindow* w) { front_ = w; }
  // The machine woke up: every running timer ticks at once, so the scheduler sees the gap
  // without waiting for its next interval.
  void Resumed();

 private:
  static gboolean ReleasesCallback(gpointer self);

  std::vector<std::string> args_;
  int scale_ = 1;
  std::string title_ = "Lullwick";
  GdkPixbuf* appIcon_ = nullptr;  // owned (one reference)
  TTextEngine text_;
  std::unique_ptr<TGtkGuard> guard_;
  std::unique_ptr<TGtkNotifier> notifier_;
  std::unique_ptr<TGtkSleepWatch> sleep_;
  std::set<TGtkWindow*> windows_;   // not owned
  std::vector<TGtkTimer*> timers_;  // not owned, in creation order
  TGtkWindow* front_ = nullptr;     // not owned
  guint releasesSource_ = 0;
  bool inLoop_ = false, quitPending_ = false;
  std::string runtimeFolder_;
};

TGtkBackend& Gtk();  // the installed backend

// Logical pixels for a device length, rounding down (positions) or up (extents).
inline int ToLogical(int device, int scale) { return device >= 0 ? device / scale : -((-device + scale - 1) / scale); }

}  // namespace ui::gtk
