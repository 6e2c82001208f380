// The mouse rules of a form's windowless controls, written once for every backend: hit
// testing, hover (enter/leave), capture while a button is held, the click rule, the end of
// a press that never sees its release, wheel routing, cursors and hints.
#include <algorithm>

#include "ui/Forms.h"

namespace ui {

namespace {
uint32_t ButtonBit(TMouseButton B) {
  switch (B) {
    case mbLeft: return 1;
    case mbRight: return 2;
    case mbMiddle: return 4;
  }
  return 0;
}
TPoint Local(const TControl* C, TPoint P) { return {P.X - C->Left(), P.Y - C->Top()}; }
}  // namespace

TControl* TForm::ControlAt(TPoint ClientPoint) const {
  for (auto it = Controls_.rbegin(); it != Controls_.rend(); ++it)
    if ((*it)->Visible() && (*it)->BoundsRect().Contains(ClientPoint)) return *it;
  return nullptr;
}

TControl* TForm::InputTargetAt(TPoint ClientPoint) const {
  // Disabled controls are transparent to input: what lies below them gets it.
  for (auto it = Controls_.rbegin(); it != Controls_.rend(); ++it)
    if ((*it)->Visible() && (*it)->Enabled() && (*it)->BoundsRect().Contains(ClientPoint))
      return *it;
  return nullptr;
}

TCursor TForm::CursorAt(TPoint ClientPoint) const {
  const TControl* c = ControlAt(ClientPoint);
  return c ? c->Cursor : crDefault;
}

std::string TForm::HintAt(TPoint ClientPoint) const {
  const TControl* c = ControlAt(ClientPoint);
  return c && c->ShowHint ? c->Hint : std::string();
}

// A handler that fails while a button is held must not leave the press standing: its
// release may never come (the error report is a modal box on a desktop, which takes the
// mouse), and every later press anywhere would go to the control still holding the capture.
template <class Fn>
void TForm::RunInput(Fn&& Handler) {
  if (!RunGuarded(Handler) && (Capture_ || ButtonsDown_ != 0)) EndPress(true);
}

void TForm::SetHover(TControl* C, TShiftState) {
  if (Hover_ == C) return;
  TControl* old = Hover_;
  Hover_ = C;
  if (old) RunInput([&] { old->MouseLeave(); });
  // The leave handler may have moved the hover on (or removed C): only enter if still due.
  if (C && Hover_ == C) RunInput([&] { C->MouseEnter(); });
}

void TForm::EndPress(bool Notify) {
  TControl* held = Capture_;
  Capture_ = LeftDown_ = nullptr;
  ButtonsDown_ = 0;
  if (Notify && held) RunGuarded([&] { held->MouseCaptureLost(); });
}

void TForm::ControlLostMouse(TControl* C, bool RaiseLeave) {
  if (Capture_ == C) EndPress(RaiseLeave);
  if (LeftDown_ == C) LeftDown_ = nullptr;
  if (Hover_ != C) return;
  if (RaiseLeave)
    SetHover(nullptr, 0);
  else
    Hover_ = nullptr;
}

void TForm::HandleCaptureLost() {
  if (Capture_ || ButtonsDown_ != 0) EndPress(true);
}

void TForm::CancelPress() { HandleCaptureLost(); }

void TForm::HandleMouseMove(TShiftState Shift, TPoint P) {
  TControl* over = InputTargetAt(P);
  if (Capture_) {
    SetHover(over == Capture_ ? Capture_ : nullptr, Shift);
    if (TControl* c = Capture_)
      RunInput([&] { c->MouseMove(Shift, P.X - c->Left(), P.Y - c->Top()); });
    return;
  }
  SetHover(over, Shift);
  if (TControl* c = Hover_) RunInput([&] { c->MouseMove(Shift, P.X - c->Left(), P.Y - c->Top()); });
}

void TForm::HandleMouseDown(TMouseButton Button, TShiftState Shift, TPoint P) {
  TControl* over = InputTargetAt(P);
  if (!Capture_) SetHover(over, Shift);
  TControl* target = Capture_ ? Capture_ : over;
  if (!target) return;
  ButtonsDown_ |= ButtonBit(Button);
  Capture_ = target;
  if (Button == mbLeft) LeftDown_ = target == over ? target : nullptr;
  // A left press puts the focus on a control that takes it, as on any desktop; the focus
  // ring still waits for the keyboard.
  if (Button == mbLeft && target == over && target->CanFocus()) SetFocusedControl(target);
  RunInput([&] {
    const TPoint l = Local(target, P);
    target->MouseDown(Button, Shift, l.X, l.Y);
  });
}

void TForm::HandleMouseUp(TMouseButton Button, TShiftState Shift, TPoint P) {
  ButtonsDown_ &= ~ButtonBit(Button);
  TControl* target = Capture_;
  const bool clickDue = Button == mbLeft && LeftDown_ && LeftDown_ == target;
  if (Button == mbLeft) LeftDown_ = nullptr;
  if (ButtonsDown_ == 0) Capture_ = nullptr;
  if (target) {
    RunInput([&] {
      const TPoint l = Local(target, P);
      target->MouseUp(Button, Shift, l.X, l.Y);
    });
    // The release counts as a click only over the same control, still there and enabled.
    const bool alive = std::find(Controls_.begin(), Controls_.end(), target) != Controls_.end();
    if (clickDue && alive && InputTargetAt(P) == target) RunInput([&] { target->Click(); });
  }
  // Released outside the window: no move follows there, so the pointer has left.
  if (!Capture_) SetHover(ClientRect().Contains(P) ? InputTargetAt(P) : nullptr, Shift);
}

void TForm::HandleMouseWheel(TShiftState Shift, int WheelDelta, TPoint P) {
  TControl* c = InputTargetAt(P);
  if (!c) return;
  RunInput([&] { c->DoMouseWheel(Shift, WheelDelta, Local(c, P)); });
}

void TForm::HandleMouseLeaveWindow() { SetHover(nullptr, 0); }

}  // namespace ui
