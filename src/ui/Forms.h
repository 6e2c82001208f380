// Top-level windows (TForm) and the application object. A form keeps its properties itself
// and hands them to its native window (INativeWindow) as plain values; the backend creates
// that window when the form is first shown. The screen is in Screen.h, the guard in Guard.h.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ui/Accessibility.h"
#include "ui/Component.h"
#include "ui/Controls.h"
#include "ui/Graphics.h"
#include "ui/Guard.h"
#include "ui/Keys.h"
#include "ui/Screen.h"
#include "ui/Types.h"
#include "ui/WindowStyle.h"

namespace ui {

class INativeWindow;
class ICanvasTarget;

using TCloseQueryEvent = std::function<void(TObject* Sender, bool& CanClose)>;
// A handler sets Key to kKeyNone to consume the key.
using TKeyEvent = std::function<void(TObject* Sender, TKey& Key, TShiftState Shift)>;

class TForm : public TComponent {
 public:
  explicit TForm(TComponent* AOwner);  // an empty form, without any resource
  ~TForm() override;  // destroys the owned components first, then the native window

  // --- properties (may be set before or after the native window exists) ---
  const std::string& Caption() const { return Caption_; }
  void SetCaption(const std::string& Text);
  TBorderStyle BorderStyle() const { return Style_.BorderStyle; }
  void SetBorderStyle(TBorderStyle S);
  TBorderIcons BorderIcons() const { return Style_.BorderIcons; }
  void SetBorderIcons(TBorderIcons Icons);
  TFormStyle FormStyle() const { return Style_.FormStyle; }
  void SetFormStyle(TFormStyle S);
  TShowInTaskBar ShowInTaskBar() const { return Style_.ShowInTaskBar; }
  void SetShowInTaskBar(TShowInTaskBar S);
  TPosition Position() const { return Style_.Position; }
  void SetPosition(TPosition P);
  TColor Color() const { return Color_; }
  void SetColor(TColor C);
  bool DoubleBuffered() const { return Style_.DoubleBuffered; }
  void SetDoubleBuffered(bool On);
  // The paint handler covers every pixel it is asked to paint, so the toolkit skips filling
  // the update rectangle with Color first (a full-screen window repainting ten times a
  // second saves one fill of each repaint). Only honoured while OnPaint is set.
  bool OpaquePaint() const { return OpaquePaint_; }
  void SetOpaquePaint(bool On) { OpaquePaint_ = On; }
  void SetIcon(const TRgba16Image& Icon);
  const TRgba16Image* Icon() const { return Icon_.get(); }
  // Border, icons, form style, task-bar presence, position and buffering, as one value.
  const TWindowStyle& Style() const { return Style_; }

  // Outer bounds in screen coordinates; with bsNone they are the client area.
  TRect BoundsRect() const;
  void SetBounds(int Left, int Top, int Width, int Height);
  void SetBoundsRect(const TRect& R) { SetBounds(R.Left, R.Top, R.Width(), R.Height()); }
  int ClientWidth() const;
  int ClientHeight() const;
  void SetClientSize(int Width, int Height);
  TRect ClientRect() const { return {0, 0, ClientWidth(), ClientHeight()}; }
  // Outer minus client size: the native window's frame, also before the window exists.
  TSize FrameSize() const;

  // The form's font; controls with ParentFont follow it.
  TFont Font;

  // --- showing and state ---
  void Show();        // creates the native window if needed and shows it
  void Hide();
  void ShowOnTop();   // restore if minimized, make visible, bring to the front
  void BringToFront();
  bool Visible() const;
  bool Active() const;  // the application's active window
  TWindowState WindowState() const;
  void SetWindowState(TWindowState S);
  bool HandleAllocated() const { return Native_ != nullptr; }
  // Asks the form to close: CloseQuery decides; a closing main form ends the application,
  // any other closing form is hidden.
  void Close();
  // Destroys the form once the event being handled has returned.
  void Release();

  void Invalidate();
  // Repaint of one client rectangle; erase false keeps the background as it is.
  void InvalidateRect(const TRect& R, bool Erase);
  // The canvas of the paint in progress (client coordinates); valid only inside OnPaint.
  TCanvas& Canvas();

  // Asked before any close; the default runs OnCloseQuery with CanClose starting true.
  virtual bool CloseQuery();

  TNotifyEvent OnPaint;
  // Keys the focused control and Tab navigation left (see HandleKeyDown).
  TKeyEvent OnKeyDown;
  TCloseQueryEvent OnCloseQuery;
  // The window stopped being the active one (another window or program took the keyboard).
  TNotifyEvent OnDeactivate;
  // The system's display settings changed (high contrast, colours); the form has already
  // been invalidated.
  TNotifyEvent OnDisplayChange;

  // One extra command of the program's own in the window's system menu (the menu of its
  // title bar), below the system's; "" for none. Where the platform has no such menu it is
  // kept and nothing shows. Choosing it raises OnSystemMenuCommand.
  const std::string& SystemMenuCommand() const { return SystemMenuCommand_; }
  void SetSystemMenuCommand(const std::string& Caption);
  TNotifyEvent OnSystemMenuCommand;

  // --- keyboard focus ---
  // Right to left: the form is laid out mirrored, so its reading order, and with it the
  // Tab order, runs from right to left.
  TBiDiMode BiDiMode = bdLeftToRight;
  bool UseRightToLeftReading() const { return BiDiMode != bdLeftToRight; }
  // An Esc that nothing else took is a close request, as from the close button.
  bool EscapeCloses = false;
  // The focused control: kept while the window is hidden or inactive; nullptr for none.
  TControl* FocusedControl() const { return Focused_; }
  // Focuses C (nullptr clears the focus); false when C cannot take the focus.
  bool SetFocusedControl(TControl* C);
  // The controls that take the focus, in reading order: by rows from the top, each row left
  // to right (right to left when UseRightToLeftReading); ties keep the order on the form.
  std::vector<TControl*> TabOrder() const;
  // Moves the focus to the next (or previous) tab stop, round the end; false when none.
  bool SelectNext(bool Forward);
  // The window holds the keyboard focus (it is the active window).
  bool HasKeyboardFocus() const { return HasKeyboardFocus_; }
  // Focus rings are shown: after the keyboard was used in the window, or always when the
  // system says so. Mouse use alone never shows them.
  bool KeyboardCuesShown() const;
  // Shows the focus rings from now on (the window's UI state); the backend is told.
  void ShowKeyboardCues();

  // --- accessibility (see ui/Accessibility.h) ---
  TAccActionNames AccessibleActions;
  // Completes the client area's description (name: the caption; role: arClient).
  std::function<void(TAccessibleInfo&)> OnDescribe;
  // The description of the element with this id; nothing for an unknown id.
  std::optional<TAccessibleInfo> DescribeAccessible(TAccId Id) const;
  // The children of an element, in reading order: the visible controls with a role for
  // the client area, its items for a control.
  std::vector<TAccId> AccessibleChildren(TAccId Id) const;
  TAccId AccessibleParent(TAccId Id) const;  // kAccSelf for the controls and for the root
  // The element with the keyboard focus: the focused control (or its focused item), or
  // the client area while none; nothing while the window does not hold the focus.
  std::optional<TAccId> AccessibleFocus() const;
  // The innermost element at a client point (kAccSelf when no child is there).
  TAccId AccessibleAt(TPoint ClientPoint) const;
  bool AccessibleDoDefaultAction(TAccId Id);
  bool AccessibleTakeFocus(TAccId Id);
  // Tells the backend; does nothing without a native window.
  void NotifyAccessible(TAccEvent Event, TAccId Id);

  const std::vector<TControl*>& Controls() const { return Controls_; }
  TControl* ControlAt(TPoint ClientPoint) const;  // topmost visible control, enabled or not
  // Input rules: mouse events go to the topmost visible enabled control under the pointer;
  // a press captures the pointer for that control until every button is up (moves and
  // releases go to it, in its coordinates even outside it); while captured, only the
  // capture control can be hovered, so leaving it raises MouseLeave and coming back
  // MouseEnter. A left press and a left release over the same control call MouseUp, then
  // Click. A release outside the client area that ends the press counts as the pointer
  // leaving the window (no move follows there). Wheel events go to the control under the pointer, ignoring capture. A press
  // also ends without its release when a handler fails during it or the window loses the
  // mouse: the capture control then hears MouseCaptureLost instead of MouseUp.
  TCursor CursorAt(TPoint ClientPoint) const;
  std::string HintAt(TPoint ClientPoint) const;   // empty when no hint is to be shown
  TControl* HoverControl() const { return Hover_; }
  TControl* CaptureControl() const { return Capture_; }
  // Another of the program's windows takes over (a break covers the screen): the press in
  // progress ends without a release, as when the window loses the mouse.
  void CancelPress();

  // --- entry points for the backend; each runs its handlers inside the error guard ---
  // Paints the update rectangle (client coordinates): Color, then OnPaint, then every
  // visible control that meets it, clipped to its box.
  void HandlePaint(ICanvasTarget& Target, const TRect& UpdateRect);
  void HandleMouseDown(TMouseButton Button, TShiftState Shift, TPoint ClientPoint);
  void HandleMouseMove(TShiftState Shift, TPoint ClientPoint);
  void HandleMouseUp(TMouseButton Button, TShiftState Shift, TPoint ClientPoint);
  void HandleMouseWheel(TShiftState Shift, int WheelDelta, TPoint ClientPoint);
  void HandleMouseLeaveWindow();
  // The window lost the mouse capture to another window (a modal box, another program):
  // the press in progress ends without a release.
  void HandleCaptureLost();
  // A key pressed in the window: the focused control first, then Tab and Shift+Tab (focus
  // navigation), then OnKeyDown, then Esc when EscapeCloses. Any key but Shift and Ctrl
  // shows the keyboard cues. Returns whether the key was consumed.
  bool HandleKeyDown(TKey Key, TShiftState Shift);
  // The window got or lost the keyboard focus. On gaining it, the remembered focused
  // control (or the window itself, while none is) is announced.
  void HandleFocusChanged(bool Gained);
  // The system changed the window's UI state: focus rings shown or hidden.
  void HandleKeyboardCues(bool Shown);
  // The system's display settings changed (high contrast, colours, keyboard cues).
  void HandleDisplayChange();
  void HandleCloseRequest();  // the close button, Alt+F4 or the system menu's Close
  void HandleSystemMenuCommand();  // the extra system menu command was chosen
  void HandleDeactivated();   // the window is no longer the active one
  // The user minimized the window (not called for the program's own SetWindowState or
  // Application->Minimize); for the main form it raises Application->OnMinimize.
  void HandleMinimized();
  void HandleNativeBoundsChanged(const TRect& Outer, TSize Client);
  // The native window went away underneath the form: the form counts as hidden and drops
  // hover and capture. The native object stays the form's (destroyed with it) and must
  // cope with later calls. Destroying an INativeWindow never calls back into the form.
  void HandleNativeDestroyed();

  INativeWindow* Native() const { return Native_.get(); }

 private:
  friend class TControl;
  friend class TPaintBox;
  void AddControl(TControl* C);
  void RemoveControl(TControl* C);
  // C can no longer hold the focus (hidden, disabled, leaving): the focus moves on.
  void ControlLostFocus(TControl* C);
  void FocusChangedTo(TControl* C);
  TControl* ControlOfAccessible(TAccId Id, int& Item) const;
  void InvalidateControl(const TControl* C);
  void LayoutAligned();
  void EnsureNative();
  void StyleChanged();  // hands the style to the native window
  void SetHover(TControl* C, TShiftState Shift);
  // Ends the press in progress without a release: capture and the click due are dropped,
  // and the capture control hears MouseCaptureLost (unless notify is false).
  void EndPress(bool Notify);
  // C stops taking the mouse (hidden, disabled or leaving the form): the press it holds
  // ends, and it stops being hovered (hearing MouseLeave when RaiseLeave).
  void ControlLostMouse(TControl* C, bool RaiseLeave);
  // Runs one input handler; a failure during a press ends the press.
  template <class Fn>
  void RunInput(Fn&& Handler);
  void SyncFromNative();
  TControl* InputTargetAt(TPoint ClientPoint) const;  // topmost visible and enabled control

  std::string Caption_;
  TWindowStyle Style_;
  std::string SystemMenuCommand_;
  TColor Color_ = 0xF0F0F0;
  bool OpaquePaint_ = false;
  std::unique_ptr<TRgba16Image> Icon_;
  TRect Bounds_{0, 0, 320, 240};
  TSize Client_{320, 240};
  bool ClientSizeSet_ = false;
  bool Visible_ = false;
  TWindowState WindowState_ = wsNormal;

  std::vector<TControl*> Controls_;  // not owned (the owner is whoever created them)
  TControl* Hover_ = nullptr;        // not owned
  TControl* Capture_ = nullptr;      // not owned
  TControl* LeftDown_ = nullptr;     // not owned; where the left button went down
  TControl* Focused_ = nullptr;      // not owned
  bool HasKeyboardFocus_ = false;
  bool KeyboardCues_ = false;        // the keyboard was used in this window
  TAccId NextAccSerial_ = 1;
  uint32_t ButtonsDown_ = 0;
  TCanvas* Canvas_ = nullptr;        // not owned; set during HandlePaint
  std::unique_ptr<TCanvas> IdleCanvas_;  // owned; Canvas() outside a paint
  std::unique_ptr<INativeWindow> Native_;
};

class TApplication : public TComponent {
 public:
  TApplication();
  ~TApplication() override;

  // Name (the component's): the program's name, told by the program at start-up before it
  // makes its first window; native names (window classes) are made from it. Until then the
  // executable's file name without its extension.
  // The title the desktop shows for the application (task bar, message boxes); the name
  // while none is set.
  std::string Title() const { return Title_.empty() ? Name : Title_; }
  void SetTitle(const std::string& T);
  bool ShowMainForm = true;     // Run shows the main form unless this is false
  TForm* MainForm = nullptr;    // owned by the application once set through CreateForm

  // Makes the form the main form (the first one made so) and takes ownership of it.
  void CreateForm(TForm* Form);
  // Shows the main form (unless ShowMainForm is false) and processes messages until the
  // main form has closed. Under the headless backend it returns at once.
  void Run();
  void Terminate();
  bool Terminated() const { return Terminated_; }

  void Minimize();  // minimizes the main form and raises OnMinimize
  void Restore();
  TNotifyEvent OnMinimize;
  // The system's clock was set, or the computer woke from sleep: the time now may be far
  // from what the last look at the clock led one to expect. Not every system says so.
  TNotifyEvent OnTimeChange;
  void HandleTimeChange();  // called by the backend; guarded
  // The monitors changed (added, removed, resized, re-arranged): Screen->Monitors() tells
  // the new set. Not every system says so.
  TNotifyEvent OnMonitorsChange;
  void HandleMonitorsChange();  // called by the backend; guarded
  // Another copy of the program, started later in the same session, asked this one to
  // come forward (see ClaimSingleInstance). Called by the backend; guarded.
  void HandleInstanceRequest();
  TNotifyEvent OnInstanceRequest;
  void SetIcon(const TRgba16Image& Icon);

  // The report of an exception that escaped an event handler (a message box on Windows).
  void ShowException(const std::string& Message);
  // The same report for a failure the program describes itself, in the interface's
  // language; RightToLeft lays it out for a right-to-left language.
  void ShowError(const std::string& Message, bool RightToLeft);
  // A modal message that is not an error (an information box on Windows).
  void ShowMessage(const std::string& Message, bool RightToLeft);
  // Asks before a step that cannot be undone: true when the user chose yes (the button
  // texted yes); no is the default and what closing the box means.
  bool Confirm(const std::string& Message, const std::string& Yes, const std::string& No,
               bool RightToLeft);
  // Windows released during the current event; destroyed by ProcessReleases.
  void QueueRelease(TForm* Form);
  void CancelRelease(TForm* Form);
  void ProcessReleases();

 private:
  std::string Title_;
  bool Terminated_ = false;
  std::vector<TForm*> Releases_;  // owned by their owners; destroyed here when due
};
extern TApplication* Application;

}  // namespace ui
