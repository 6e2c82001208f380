// The toolkit in memory, for the unit tests: a virtual clock the test advances, monitors and
// pixel density the test sets, input injected into windows and into the keyboard filter,
// windows painted into pixel buffers with every text recorded, and every service call
// observable. A Session installs a fresh backend, one in-memory part per concern of the
// contract (HeadlessWindows.h, HeadlessServices.h, HeadlessKeyboard.h), and tears
// everything down when it ends.
//
// Fixed text metrics (so layouts are exact): with h = the font's PixelHeight(),
//   TextHeight(s) = h for any s (the empty text included);
//   TextWidth(s)  = (number of Unicode code points of s) * h / 2, integer division.
// Text does not put pixels into the buffer; it is recorded (TTextRecord) instead.
// A TextRect places its text inside the box by the style: left/right/centre against the
// box's edges ((box width - text width) / 2 from the left for centre, integer division
// truncating toward zero) and for tlCenter (box height - h) / 2 from the top, for tlBottom
// box bottom - h; Pos is that top-left corner. Right-to-left reading does not change the
// placement (alignment stays as given). Word breaking is recorded, not performed.
// Only text that can show is recorded: its placed extent (at least 1 x 1) must meet the
// clip of the paint, and with Clipping set also its box.
//
// Paths: '\' in a path is read as '/', so Windows-style paths work on real files here. A
// path with a drive letter ("C:\x") is put inside the session's private folder (see below).
// The virtual wall clock starts at 2026-01-05 09:00:00.000 local time, one hour ahead of
// UTC; ticks start at 0.
//
// What a fresh Session holds:
//   - one monitor, primary, bounds (0, 0, 1920, 1080), work area (0, 0, 1920, 1040); 96 ppi;
//   - a private temporary folder, deleted with the session: LOCALAPPDATA and the shell's
//     local application-data folder are both "<folder>/AppData/Local" (which exists);
//   - the executable "C:\Program Files\Example\Example.exe" (so Application->Name is
//     "Example" until the program names itself), no command-line arguments;
//   - the registry key "Software\Microsoft\Windows\CurrentVersion\Run", empty;
//   - no windows, timers, tray icon, keyboard filter, beeps, URLs, balloons or errors;
//   - context sources: the last input at tick 0, no other program's window in the
//     foreground, notifications accepted, an empty capability store; no other copy of the
//     program running.
// Only one Session may exist at a time; two in sequence share nothing.
//
// Windows: a form's native window is made on the form's first need (Show, ShowOnTop,
// SetWindowState). There is no frame: outer bounds and client area are the same rectangle
// (FrameSize is 0 x 0).
// A window that stops being the active one hears so (TForm::OnDeactivate), whatever took
// the activation (another window, Activate(nullptr), hiding, minimizing).
// The active window holds the keyboard focus: TForm::HandleFocusChanged follows every change
// of the active window (not when a window is destroyed).
// Show makes a window visible and active (minimized and inactive when shown minimized);
// ShowOnTop shows and restores the window and makes it active; BringToFront and a restore
// make a visible, unminimized window active; hiding, minimizing or destroying the active
// window leaves no window active. poScreenCenter centres
// the window on the primary monitor's work area (the first monitor's when none is primary)
// at its first show, integer division. InTaskBar: visible and stAlways, or visible and
// stDefault with a border (not bsNone).
//
// Deferred releases (TForm::Release) run after every input call, paint, tray or menu action
// of the Session, after each timer tick inside Advance, and at the end of Advance (so
// Advance(0) runs releases queued outside any event).
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <optional>

#include "ui/Accessibility.h"
#include "ui/DateTime.h"
#include "ui/ExtCtrls.h"
#include "ui/Display.h"
#include "ui/Graphics.h"
#include "ui/WindowStyle.h"
#include "ui/Keys.h"
#include "ui/Menus.h"
#include "ui/Services.h"

namespace ui {
class TControl;
class TForm;
}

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
  bool SingleLine = false, Clipping = false, ShowPrefix = false, Wordbreak = false;
};

struct TPaintResult {
  int Width = 0, Height = 0;
  std::vector<uint8_t> Pixels;     // BGRX, rows top to bottom
  std::vector<TTextRecord> Texts;  // in drawing order, in the painted area's coordinates
  TColor PixelAt(int X, int Y) const;  // colour word (red low byte); 0 outside the buffer
  // The first recorded text equal to text, or nullptr.
  const TTextRecord* FindText(const std::string& Text) const;
};

// One element of a window's accessibility tree, with its children in reading order.
struct TAccNode {
  TAccId Id = kAccSelf;
  TAccessibleInfo Info;
  std::vector<TAccNode> Children;
  // The first element (this one or below) whose name is name, or nullptr.
  const TAccNode* Find(const std::string& Name) const;
};

struct TAccEventRecord {
  TAccEvent Event = aeFocus;
  TAccId Id = kAccSelf;
  friend bool operator==(const TAccEventRecord&, const TAccEventRecord&) = default;
};

// Whose window another program's foreground window is (Session::SetForegroundWindow).
enum TForegroundKind { fkProgram, fkDesktop, fkShell };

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
  bool KeyboardCuesShown = false;  // the form told the system it shows focus rings
  std::vector<TAccEventRecord> AccessibleEvents;  // in order, since the last clear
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
  void Advance(uint32_t Ms);
  // Moves the wall clock (Now) by seconds, forward or back, without ticks or tick counts, as
  // a sleep or a change of the clock does; the application hears of it (OnTimeChange) at
  // the start of the next Advance, as it would from the system.
  void JumpWallClock(double Seconds);
  void SetNow(TDateTime Now);
  TDateTime Now() const;
  TDateTime UtcNow() const;
  uint64_t Ticks() const;
  // Timer ticks fired so far, by every timer: each one is a wake-up of the program.
  int TimerTicks() const;
  // Local time minus UTC, in seconds (3600 at first). Changing it moves the local time and
  // leaves UTC and the ticks alone, as a daylight-saving change does; the application
  // hears of it as of a jump.
  void SetUtcOffset(double Seconds);

  // --- screen ---
  void SetPixelsPerInch(int Ppi);
  // Default: one 1920 x 1080 primary. The application hears of a change
  // (OnMonitorsChange) at the start of the next Advance.
  void SetMonitors(const std::vector<TMonitor>& Monitors);

  // --- windows ---
  std::vector<TForm*> Windows() const;  // forms that have a native window, in creation order
  TWindowInfo Info(const TForm& Form) const;
  void ClearInvalidations(TForm& Form);
  void Activate(TForm* Form);  // makes form the active window; nullptr: another program's
  TForm* ActiveWindow() const;

  // --- input, in the form's client coordinates; deferred releases run after each. Each
  // also counts as the user's last input for the idle time (as does FilterKey). ---
  // Input to another program: only the idle time starts again.
  void UserInput();
  // The mouse buttons held down by the test are added to the shift state of every mouse
  // event (ssLeft, ssRight, ssMiddle), as the window system reports them.
  void MouseDown(TForm& Form, TPoint P, TMouseButton B = mbLeft, TShiftState S = 0);
  void MouseUp(TForm& Form, TPoint P, TMouseButton B = mbLeft, TShiftState S = 0);
  void MouseMove(TForm& Form, TPoint P, TShiftState S = 0);
  void Click(TForm& Form, TPoint P);  // move, left down, left up at P
  void Wheel(TForm& Form, TPoint P, int Delta, TShiftState S = 0);
  void MouseLeaveWindow(TForm& Form);
  // True when consumed. An Alt+F4 that is not consumed becomes a close request, as the
  // system's default handling does.
  bool KeyDown(TForm& Form, TKey Key, TShiftState S = 0);
  // The window lost the mouse capture to another window (as when a modal box opens).
  void LoseCapture(TForm& Form);
  void RequestClose(TForm& Form);  // the close button / Alt+F4 when not consumed
  void UserMinimize(TForm& Form);  // the minimize button: minimized, then HandleMinimized

  // --- painting ---
  TPaintResult Paint(TForm& Form);                     // the whole client area
  TPaintResult PaintRect(TForm& Form, const TRect& R); // only R, in R's coordinates
  // The form painted whole, cropped to the control's box, in control coordinates (painted
  // as the update of that box: texts of neighbours that reach into it are included).
  TPaintResult PaintControl(TControl& Control);

  // --- the screen: what a window shows, kept between repaints as a window system keeps it ---
  // Repaints what the window has asked to have repainted since the last Present (all of it
  // the first time, or after its size changed), each rectangle on its own as it was asked
  // for, onto the window's screen, texts as pixels (see TScreenTarget in HeadlessPaint.h).
  void Present(TForm& Form);
  // The window's screen as the Presents have left it (no texts recorded).
  TPaintResult Screen(const TForm& Form) const;
  // The whole window painted at once the way Present paints: the screen a repaint of the
  // whole window would leave now.
  TPaintResult PaintScreen(TForm& Form);
  // --- accessibility and display settings ---
  // The window's tree as assistive technology reads it (TForm::DescribeAccessible).
  TAccNode AccessibleTree(const TForm& Form) const;
  void ClearAccessibleEvents(TForm& Form);
  // Sets high contrast, keyboard cues and the system colours, and tells every window.
  void SetDisplaySettings(const TDisplaySettings& Settings);

  // --- tray ---
  TTrayIcon* Tray() const;  // the tray icon made last (while it lives), or nullptr
  int TrayHintUpdates() const;  // times a hint reached the "shell"
  void SetTrayHostPresent(bool Present);  // false: a desktop without a notification area
  // true: a shell that may show the hint at any moment without saying so first (a
  // status-notifier host that reads the hint), while it shows the icon.
  void SetTrayHintReadAnyTime(bool AnyTime);
  const std::vector<TBalloon>& Balloons() const;
  void ClickTray();  // a left click on the icon; nothing while the icon is not visible
  void HoverTray();  // the pointer moves over the icon; nothing while it is not visible
  // The popup menu as the user would see it when opening it now (its layout direction:
  // Tray()->PopUpMenu->RightToLeft).
  struct TMenuEntry { std::string Caption; bool Enabled; bool Separator; bool Checked; };
  std::vector<TMenuEntry> TrayMenu() const;
  // As a click on the item (nothing when disabled, a separator, out of range, or while the
  // icon is not visible).
  void ChooseTrayMenuItem(int Index);

  // --- services ---
  int Beeps() const;
  const std::vector<std::string>& OpenedUrls() const;
  void SetOpenUrlFails(bool Fails);  // OpenURL (and OpenDocument) return false and record nothing
  // Documents opened (OpenDocument of an existing plain document), as given.
  const std::vector<std::string>& OpenedDocuments() const;
  // Questions asked (Application->Confirm), each recorded as "message|yes|no"; the user
  // answers every one with the answer set here (false, "no", at first).
  const std::vector<std::string>& Confirmations() const;
  void SetConfirmAnswer(bool Yes);
  // Names compare without case, as on Windows. "" unsets.
  void SetEnv(const std::string& Name, const std::string& Value);
  void SetLocalAppData(const std::string& Folder);  // the shell's folder; "" = none
  // The platform's per-user config folder (UserConfigFolder); "" (the default) as on
  // Windows, a folder to behave as a Linux desktop does.
  void SetUserConfigFolder(const std::string& Folder);
  void SetExecutablePath(const std::string& Path);  // default "C:\Program Files\Example\Example.exe"
  void SetCommandLine(const std::vector<std::string>& Args);

  // Registry: key path (case-insensitive) -> value name (case-insensitive) -> data. Paths
  // ignore leading and trailing '\'; keys and names are listed as first written. A key
  // opened read-only refuses writes (WriteString throws) and deletions (false). Deleting a
  // missing value gives false. OpenKey with canCreate creates a missing key; without it, and
  // OpenKeyReadOnly, fail on a missing key. The test's own RegistryValue and
  // SetRegistryValue bypass the failure switches.
  std::map<std::string, std::map<std::string, std::string>> RegistryKeys() const;
  std::optional<std::string> RegistryValue(const std::string& Key, const std::string& Name) const;
  void SetRegistryValue(const std::string& Key, const std::string& Name, const std::string& Data);
  void SetRegistryWritesFail(bool Fail);   // WriteString throws ERegistryException
  void SetRegistryDeletesFail(bool Fail);  // DeleteValue of an existing value fails
  void SetRegistryOpenFails(bool Fail);    // every OpenKey/OpenKeyReadOnly fails

  // Keyboard filter. Several filters may be installed; the newest is asked first and a key
  // one swallows goes no further. Handles are never 0; removing an unknown or already
  // removed handle gives false and counts nothing.
  bool KeyFilterInstalled() const;    // at least one filter installed
  int KeyFilterInstallCount() const;  // successful installs
  int KeyFilterRemoveCount() const;
  int KeyFilterRefusedCount() const;
  void SetKeyFilterRefused(bool Refuse);  // InstallKeyFilter returns 0 while set
  // One key event (a press or a release: filters cannot tell) through the installed
  // filters, as the system would report it: alt, Alt held during the event; ctrl, a Ctrl
  // key down. True when swallowed; without a filter, false.
  bool FilterKey(TKey Key, bool Alt = false, bool Ctrl = false);

  // Files (real files; '\' read as '/'). WriteFileAtomically first removes the temporary
  // files earlier writes of the same file left ("<name>.<8 hex digits>.tmp" beside it), then
  // writes a fresh one of that pattern, flushes it to the disk and renames it over the file
  // (the folder must exist); a failure throws EFileError and leaves the old file as it was.
  // EFileError's Reason() is the C library's text for the cause ("Permission denied" for
  // the switches below).
  void SetFileWritesFail(bool Fail);      // WriteFileAtomically throws EFileError before writing
  void SetFileDeletesFail(bool Fail);     // DeleteFile of an existing file fails
  // Writes and flushes the temporary file, then throws EFileError as a crash would end the
  // write: the temporary file stays, the old file is untouched.
  void SetCrashBeforeReplace(bool Crash);
  // ReadFileBytes of a path that exists throws EFileError, as for a file locked by another
  // program; a missing file still reads as missing.
  void SetFileReadsFail(bool Fail);
  // A write fails with "No space left on device" once its temporary file is made, as on a
  // full disk.
  void SetFileDiskFull(bool Full);
  // AppendFileBytes throws EFileError before writing anything, as for a read-only file.
  void SetFileAppendsFail(bool Fail);
  // The disk has room for this many more appended bytes: an append that needs more writes
  // what fits and throws EFileError ("No space left on device"). < 0: room without end.
  void SetAppendRoom(int64_t Bytes);

  // Errors that reached Application->ShowException or ShowError, and for each whether it
  // was to be laid out right to left.
  const std::vector<std::string>& Errors() const;
  const std::vector<bool>& ErrorsRightToLeft() const;
  // The same for Application->ShowMessage.
  const std::vector<std::string>& Messages() const;
  const std::vector<bool>& MessagesRightToLeft() const;

  // --- context sources ---
  // Another program's window comes to the foreground with these outer bounds (the
  // program's own windows lose the activation); kind says whether it is a program's, the
  // desktop or the shell's. ClearForeground: no other program's window in front.
  void SetForegroundWindow(const TRect& Bounds, TForegroundKind Kind = fkProgram);
  void ClearForeground();
  void SetNotificationState(TNotificationState State);
  // A record of the capability store: device "microphone" or "webcam", a program, and the
  // last use's start and stop stamps (0: not written). ClearCaptureUse removes it.
  void SetCaptureUse(const std::string& Device, const std::string& Program, uint64_t Start,
                     uint64_t Stop);
  void ClearCaptureUse(const std::string& Device, const std::string& Program);
  // What the audio stack, the cameras, the desktop's do-not-disturb and the session
  // manager's idle inhibitors say from now on (a fresh session: nothing going on).
  void SetMicrophone(const TActivity& A);
  void SetCamera(const TActivity& A);
  void SetDoNotDisturb(const TActivity& A);
  void SetIdleInhibit(const TActivity& A);
  // How many questions those four sources have had, and how often they were told to rest.
  uint64_t ContextQuestions() const;
  uint64_t ContextRests() const;

  // --- single instance ---
  // Another copy of the program holds every name: a claim fails and a signal reaches it.
  void SetOtherInstanceRunning(bool Running);
  const std::vector<std::string>& InstanceClaims() const;   // names this process holds
  const std::vector<std::string>& InstanceSignals() const;  // names signalled, in order
  // A later copy asks this one to come forward (Application->HandleInstanceRequest).
  void RequestFromLaterInstance();

  bool Terminated() const;  // Application->Terminate was called

  // The application's title and whether an icon was given (TApplication::SetTitle/SetIcon).
  const std::string& ApplicationTitle() const;
  bool HasApplicationIcon() const;

  struct Impl;  // the parts behind the session (internal)

 private:
  std::unique_ptr<Impl> impl_;  // the parts it points to are owned by the installed backend
};

}  // namespace ui::headless
