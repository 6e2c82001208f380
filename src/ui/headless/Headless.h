// The toolkit in memory, for the unit tests: a virtual clock the test advances, monitors and
// pixel density the test sets, input injected into windows and into the keyboard hook,
// windows painted into pixel buffers with every text recorded, and every service call
// observable. A Session installs a fresh backend and tears everything down when it ends.
//
// Fixed text metrics (so layouts are exact): with h = the font's PixelHeight(),
//   TextHeight(s) = h for any s (the empty text included);
//   TextWidth(s)  = (number of Unicode code points of s) * h / 2, integer division.
// Text does not put pixels into the buffer; it is recorded (TTextRecord) instead.
// A TextRect places its text inside the box by the style: left/right/centre against the
// box's edges ((box width - text width) / 2 from the left for centre, integer division) and
// for tlCenter (box height - h) / 2 from the top; Pos is that top-left corner.
//
// Paths: '\' in a path is read as '/', so Windows-style paths work on real files here.
// The virtual wall clock starts at 2026-01-05 09:00:00.000 local time; ticks start at 0.
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ui/Backend.h"
#include "ui/ExtCtrls.h"
#include "ui/Forms.h"
#include "ui/Menus.h"

namespace ui::headless {

struct TTextRecord {
  std::string Text;
  TRect Box;       // TextRect: the rectangle given; TextOut: (x, y) and the text's extent
  TPoint Pos;      // where the text's top-left corner lands
  TFont Font;      // with Height resolved to pixels
  TColor Color = 0;
  TAlignment Alignment = taLeftJustify;
  TTextLayout Layout = tlTop;
  bool RightToLeft = false;
  bool FromTextOut = false;
  bool SingleLine = false, Clipping = false, ShowPrefix = false, Wordbreak = false, Opaque = false;
};

struct TPaintResult {
  int Width = 0, Height = 0;
  std::vector<uint8_t> Pixels;     // BGRX, rows top to bottom
  std::vector<TTextRecord> Texts;  // in drawing order, in the painted area's coordinates
  TColor PixelAt(int x, int y) const;  // colour word (red low byte)
  // The first recorded text equal to text, or nullptr.
  const TTextRecord* FindText(const std::string& text) const;
};

struct TBalloon {
  std::string Title, Text;
  uint32_t Timeout = 0;
};

struct TWindowInfo {
  bool Visible = false, Minimized = false, Active = false;
  bool Topmost = false;    // fsSystemStayOnTop or fsStayOnTop
  bool InTaskBar = false;  // stNever gives false; a visible non-bsNone window otherwise true
  TRect Bounds;            // outer
  TSize Client;
  std::string Caption;
  bool Centered = false;   // shown centred on the primary monitor's work area
  int FullInvalidations = 0;               // Invalidate() calls
  std::vector<TRect> RectInvalidations;    // InvalidateRect rectangles
  std::vector<bool> RectInvalidationErase; // their erase flags
  bool HasIcon = false;
};

class Session {
 public:
  Session();   // installs a fresh headless backend, Application and Screen
  ~Session();  // destroys the application (and what it owns), resets the backend
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  // --- clock ---
  // Moves virtual time on; due timers fire in order of their due time (ties: creation
  // order), each tick followed by the deferred releases; the wall clock moves along.
  void Advance(uint32_t ms);
  // Moves the wall clock (Now) by seconds, forward or back, without ticks or tick counts.
  void JumpWallClock(double seconds);
  void SetNow(TDateTime now);
  TDateTime Now() const;
  uint64_t Ticks() const;

  // --- screen ---
  void SetPixelsPerInch(int ppi);
  void SetMonitors(const std::vector<TMonitor>& monitors);  // default: one 1920 x 1080 primary

  // --- windows ---
  std::vector<TForm*> Windows() const;  // forms that have a native window, in creation order
  TWindowInfo Info(const TForm& form) const;
  void ClearInvalidations(TForm& form);
  void Activate(TForm* form);  // makes form the active window; nullptr: another program's
  TForm* ActiveWindow() const;

  // --- input, in the form's client coordinates; deferred releases run after each ---
  void MouseDown(TForm& form, TPoint p, TMouseButton b = mbLeft, TShiftState s = 0);
  void MouseUp(TForm& form, TPoint p, TMouseButton b = mbLeft, TShiftState s = 0);
  void MouseMove(TForm& form, TPoint p, TShiftState s = 0);
  void Click(TForm& form, TPoint p);  // move, left down, left up at p
  void Wheel(TForm& form, TPoint p, int delta, TShiftState s = 0);
  void MouseLeaveWindow(TForm& form);
  bool KeyDown(TForm& form, uint16_t key, TShiftState s = 0);  // true when consumed
  void RequestClose(TForm& form);  // the close button / Alt+F4 when not consumed
  void UserMinimize(TForm& form);  // the minimize button

  // --- painting ---
  TPaintResult Paint(TForm& form);                     // the whole client area
  TPaintResult PaintRect(TForm& form, const TRect& r); // only r, in r's coordinates
  // The form painted whole, cropped to the control's box, in control coordinates.
  TPaintResult PaintControl(TControl& control);

  // --- tray ---
  TTrayIcon* Tray() const;  // the one tray icon made, or nullptr
  int TrayHintUpdates() const;  // times a hint reached the "shell"
  const std::vector<TBalloon>& Balloons() const;
  void ClickTray();
  // The popup menu as the user would see it when opening it now.
  struct TMenuEntry { std::string Caption; bool Enabled; bool Separator; };
  std::vector<TMenuEntry> TrayMenu() const;
  void ChooseTrayMenuItem(int index);  // as a click on the item (nothing when disabled)

  // --- services ---
  int Beeps() const;
  const std::vector<std::string>& OpenedUrls() const;
  void SetOpenUrlFails(bool fails);
  void SetEnv(const std::string& name, const std::string& value);  // "" unsets
  void SetLocalAppData(const std::string& folder);  // the shell's folder; "" = none
  void SetExecutablePath(const std::string& path);  // default "C:\Program Files\Lullwick\Lullwick.exe"
  void SetCommandLine(const std::vector<std::string>& args);

  // Registry: key path (case-insensitive) -> value name (case-insensitive) -> data.
  std::map<std::string, std::map<std::string, std::string>> RegistryKeys() const;
  std::optional<std::string> RegistryValue(const std::string& key, const std::string& name) const;
  void SetRegistryValue(const std::string& key, const std::string& name, const std::string& data);
  void SetRegistryWritesFail(bool fail);   // WriteString throws
  void SetRegistryDeletesFail(bool fail);  // DeleteValue of an existing value fails
  void SetRegistryOpenFails(bool fail);    // every OpenKey/OpenKeyReadOnly fails

  // Keyboard hook.
  bool HookInstalled() const;
  int HookInstallCount() const;   // successful installs
  int HookRemoveCount() const;
  int HookRefusedCount() const;
  void SetHookRefused(bool refuse);  // SetKeyboardHook returns 0 while set
  void SetCtrlDown(bool down);       // GetAsyncKeyState(VK_CONTROL)
  // Passes one event through the installed hook; true when the hook swallowed it (returned
  // non-zero without calling the next hook). message: 0x100 key down, 0x101 key up,
  // 0x104 system key down, 0x105 system key up. Without a hook: false.
  bool HookKey(uint32_t vk, uint32_t flags = 0, uintptr_t message = 0x100);

  // Files (real files; '\' read as '/').
  void SetFileWritesFail(bool fail);      // WriteFileAtomically throws before writing
  void SetCrashBeforeReplace(bool crash); // writes the temporary file, then throws as a crash would end the write

  // Errors that reached Application->ShowException.
  const std::vector<std::string>& Errors() const;

  bool Terminated() const;

 private:
  class Impl;
  Impl* impl_;  // owned by the installed backend
};

}  // namespace ui::headless
