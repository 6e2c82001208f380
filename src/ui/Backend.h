// The contract between the portable toolkit and a backend (Win32 or headless). The portable
// classes own their state and call the backend for the native parts only; the backend
// calls back through the Handle* entry points of TForm, TTimer, TTrayIcon and TMenuItem.
// Exactly one backend is installed at a time (SetBackend), before anything else is made.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ui/Forms.h"
#include "ui/Graphics.h"
#include "ui/Services.h"
#include "ui/Types.h"

namespace ui {

class TTimer;
class TTrayIcon;

// What a paint draws on. Coordinates are device pixels of the target; every operation is
// limited to the current clip rectangle.
class ICanvasTarget {
 public:
  virtual ~ICanvasTarget() = default;
  virtual void SetClip(const TRect& clip) = 0;
  virtual void FillRect(const TRect& r, TColor color) = 0;
  // One-pixel line, the end point not drawn.
  virtual void Line(int x1, int y1, int x2, int y2, TColor color) = 0;
  // Opaque copy of BGRX pixels (the fourth byte ignored) with its top-left at (x, y).
  virtual void Blit(int x, int y, int width, int height, const uint8_t* bgrx, int strideBytes) = 0;
  virtual TSize TextExtent(const std::string& text, const TFont& font) = 0;
  // Transparent text with its top-left corner at (x, y); rtl selects right-to-left reading.
  virtual void TextOut(int x, int y, const std::string& text, const TFont& font, bool rtl) = 0;
  // Transparent text laid out in box by style (alignment, layout, single line, clipping,
  // prefix processing, reading direction).
  virtual void TextRect(const TRect& box, const std::string& text, const TFont& font,
                        const TTextStyle& style) = 0;
};

// A form's native window. Created by IBackend::CreateWindow when the form first needs one,
// from the form's current properties; later property changes are forwarded.
class INativeWindow {
 public:
  virtual ~INativeWindow() = default;
  virtual void SetCaption(const std::string& text) = 0;
  // Border style, border icons, form style and task-bar presence, applied together.
  virtual void ApplyStyle() = 0;
  virtual void SetBounds(const TRect& outer) = 0;
  virtual void SetClientSize(TSize client) = 0;
  virtual TRect Bounds() const = 0;       // outer, screen coordinates
  virtual TSize ClientSize() const = 0;
  virtual void SetIcon(const TRgba16Image& icon) = 0;
  virtual void Show(TWindowState state) = 0;  // first show centres when Position is poScreenCenter
  virtual void Hide() = 0;
  virtual void ShowOnTop() = 0;     // restore if minimized, show, bring to the foreground
  virtual void BringToFront() = 0;
  virtual void Minimize() = 0;
  virtual void Restore() = 0;
  virtual bool IsVisible() const = 0;
  virtual bool IsActive() const = 0;
  virtual bool IsMinimized() const = 0;
  virtual void Invalidate() = 0;
  virtual void InvalidateRect(const TRect& r, bool erase) = 0;
};

class ITimerImpl {
 public:
  virtual ~ITimerImpl() = default;
  // Starts, or restarts, ticking every intervalMs; the first tick one interval from now.
  virtual void Start(uint32_t intervalMs) = 0;
  virtual void Stop() = 0;
};

class ITrayImpl {
 public:
  virtual ~ITrayImpl() = default;
  virtual void SetIcon(const TRgba16Image& icon) = 0;
  virtual void SetHint(const std::string& text) = 0;  // called only when the text changed
  virtual void SetVisible(bool visible) = 0;
  virtual void ShowBalloon(const std::string& title, const std::string& text, uint32_t timeoutMs) = 0;
  // Whether the desktop shows the icon at all (a shell without a notification area does not).
  virtual bool HostPresent() const { return true; }
};

class IRegistryKey {
 public:
  virtual ~IRegistryKey() = default;
  virtual bool ValueExists(const std::string& name) = 0;
  virtual std::optional<std::string> ReadString(const std::string& name) = 0;
  virtual void WriteString(const std::string& name, const std::string& value) = 0;  // throws ERegistryException
  virtual bool DeleteValue(const std::string& name) = 0;
};

class IBackend {
 public:
  virtual ~IBackend() = default;

  // windows, timers, tray
  virtual std::unique_ptr<INativeWindow> CreateWindow(TForm& form) = 0;
  virtual std::unique_ptr<ITimerImpl> CreateTimer(TTimer& timer) = 0;
  virtual std::unique_ptr<ITrayImpl> CreateTray(TTrayIcon& tray) = 0;  // menu: tray.PopUpMenu
  // A canvas target over a caller-owned BGRX buffer (TBitmap's canvas); text is ignored.
  virtual std::unique_ptr<ICanvasTarget> CreateMemoryTarget(uint8_t* bgrx, int width, int height);

  // application
  virtual void RunMessageLoop() = 0;    // until QuitMessageLoop; headless: returns at once
  virtual void QuitMessageLoop() = 0;
  virtual void PostReleases() = 0;      // have Application->ProcessReleases run after the current event
  virtual void SetApplicationTitle(const std::string& title) = 0;
  virtual void SetApplicationIcon(const TRgba16Image& icon) = 0;
  virtual void ReportError(const std::string& message) = 0;

  // screen
  virtual int PixelsPerInch() = 0;
  virtual std::vector<TMonitor> Monitors() = 0;

  // services (see Services.h)
  virtual TDateTime Now() = 0;
  virtual uint64_t TickCount() = 0;
  virtual void MessageBeep() = 0;
  virtual bool OpenURL(const std::string& url) = 0;
  virtual std::string GetEnvironmentVariable(const std::string& name) = 0;
  virtual std::string LocalAppDataFolder() = 0;
  virtual std::string UserConfigFolder() { return {}; }  // see Services.h; "" where none
  virtual std::string ExecutablePath() = 0;
  virtual std::vector<std::string> CommandLineArgs() = 0;
  virtual std::optional<std::string> ReadFileBytes(const std::string& path) = 0;
  virtual void ForceDirectories(const std::string& path) = 0;
  virtual void WriteFileAtomically(const std::string& path, const std::string& bytes) = 0;
  virtual bool DeleteFile(const std::string& path) = 0;
  // nullptr when the key cannot be opened (or created, with canCreate).
  virtual std::unique_ptr<IRegistryKey> OpenRegistryKey(const std::string& path, bool write,
                                                        bool canCreate) = 0;
  virtual THookHandle SetKeyboardHook(TKeyboardHookProc proc) = 0;
  virtual intptr_t CallNextKeyboardHook(THookHandle hook, int code, uintptr_t wParam, intptr_t lParam) = 0;
  virtual bool UnhookKeyboardHook(THookHandle hook) = 0;
  virtual int16_t GetAsyncKeyState(int virtualKey) = 0;
};

// Installs the backend and creates Application and Screen; a null pointer tears them down
// (destroying the application and everything it owns first).
void SetBackend(std::unique_ptr<IBackend> backend);
IBackend& Backend();
bool HasBackend();

// The software rasterizer behind memory targets (and the headless backend's windows):
// fills, lines and blits on a BGRX buffer; text operations do nothing here.
class TMemoryCanvasTarget : public ICanvasTarget {
 public:
  TMemoryCanvasTarget(uint8_t* bgrx, int width, int height);
  void SetClip(const TRect& clip) override;
  void FillRect(const TRect& r, TColor color) override;
  void Line(int x1, int y1, int x2, int y2, TColor color) override;
  void Blit(int x, int y, int width, int height, const uint8_t* bgrx, int strideBytes) override;
  TSize TextExtent(const std::string& text, const TFont& font) override;
  void TextOut(int x, int y, const std::string& text, const TFont& font, bool rtl) override;
  void TextRect(const TRect& box, const std::string& text, const TFont& font,
                const TTextStyle& style) override;

 protected:
  uint8_t* pixels_;  // not owned
  int width_, height_;
  TRect clip_;
};

}  // namespace ui
