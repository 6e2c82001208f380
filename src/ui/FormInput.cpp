// The mouse rules of a form's windowless controls, written once for every backend: hit
// testing, hover (enter/leave), capture while a button is held, the click rule, the end of
// a press that never sees its release, wheel routing, cursors and hints.
#include <algorithm>

#include "ui/Forms.h"

namespace ui {

namespace {
uint32_t ButtonBit(TMouseButton b) {
  switch (b) {
    case mbLeft: return 1;
    case mbRight: return 2;
    case mbMiddle: return 4;
  }
  return 0;
}
TPoint Local(const TControl* c, TPoint p) { return {p.X - c->Left(), p.Y - c->Top()}; }
}  // namespace

TControl* TForm::ControlAt(TPoint clientPoint) const {
  for (auto it = controls_.rbegin(); it != controls_.rend(); ++it)
    if ((*it)->Visible() && (*it)->BoundsRect().Contains(clientPoint)) return *it;
  return nullptr;
}

TControl* TForm::InputTargetAt(TPoint clientPoint) const {
  // Disabled controls are transparent to input: what lies below them gets it.
  for (auto it = controls_.rbegin(); it != controls_.rend(); ++it)
    if ((*it)->Visible() && (*it)->Enabled() && (*it)->BoundsRect().Contains(clientPoint))
      return *it;
  return nullptr;
}

TCursor TForm::CursorAt(TPoint clientPoint) const {
  const TControl* c = ControlAt(clientPoint);
  return c ? c->Cursor : crDefault;
}

std::string TForm::HintAt(TPoint clientPoint) const {
  const TControl* c = ControlAt(clientPoint);
  return c && c->ShowHint ? c->Hint : std::string();
}

// A handler that fails while a button is held must not leave the press standing: its
// release may never come (the error report is a modal box on a desktop, which takes the
// mouse), and every later press anywhere would go to the control still holding the capture.
template <class Fn>
void TForm::RunInput(Fn&& fn) {
  if (!RunGuarded(fn) && (capture_ || buttonsDown_ != 0)) EndPress(true);
}

void TForm::SetHover(TControl* c, TShiftState) {
  if (hover_ == c) return;
  TControl* old = hover_;
  hover_ = c;
  if (old) RunInput([&] { old->MouseLeave(); });
  // The leave handler may have moved the hover on (or removed c): only enter if still due.
  if (c && hover_ == c) RunInput([&] { c->MouseEnter(); });
}

void TForm::EndPress(bool notify) {
  TControl* held = capture_;
  capture_ = leftDown_ = nullptr;
  buttonsDown_ = 0;
  if (notify && held) RunGuarded([&] { held->MouseCaptureLost(); });
}

void TForm::ControlLostMouse(TControl* c, bool raiseLeave) {
  if (capture_ == c) EndPress(raiseLeave);
  if (leftDown_ == c) leftDown_ = nullptr;
  if (hover_ != c) return;
  if (raiseLeave)
    SetHover(nullptr, 0);
  else
    hover_ = nullptr;
}

void TForm::HandleCaptureLost() {
  if (capture_ || buttonsDown_ != 0) EndPress(true);
}

void TForm::CancelPress() { HandleCaptureLost(); }

void TForm::HandleMouseMove(TShiftState shift, TPoint p) {
  TControl* over = InputTargetAt(p);
  if (capture_) {
    SetHover(over == capture_ ? capture_ : nullptr, shift);
    if (TControl* c = capture_)
      RunInput([&] { c->MouseMove(shift, p.X - c->Left(), p.Y - c->Top()); });
    return;
  }
  SetHover(over, shift);
  if (TControl* c = hover_) RunInput([&] { c->MouseMove(shift, p.X - c->Left(), p.Y - c->Top()); });
}

void TForm::HandleMouseDown(TMouseButton button, TShiftState shift, TPoint p) {
  TControl* over = InputTargetAt(p);
  if (!capture_) SetHover(over, shift);
  TControl* target = capture_ ? capture_ : over;
  if (!target) return;
  buttonsDown_ |= ButtonBit(button);
  capture_ = target;
  if (button == mbLeft) leftDown_ = target == over ? target : nullptr;
  // A left press puts the focus on a control that takes it, as on any desktop; the focus
  // ring still waits for the keyboard.
  if (button == mbLeft && target == over && target->CanFocus()) SetFocusedControl(target);
  RunInput([&] {
    const TPoint l = Local(target, p);
    target->MouseDown(button, shift, l.X, l.Y);
  });
}

void TForm::HandleMouseUp(TMouseButton button, TShiftState shift, TPoint p) {
  buttonsDown_ &= ~ButtonBit(button);
  TControl* target = capture_;
  const bool clickDue = button == mbLeft && leftDown_ && leftDown_ == target;
  if (button == mbLeft) leftDown_ = nullptr;
  if (buttonsDown_ == 0) capture_ = nullptr;
  if (target) {
    RunInput([&] {
      const TPoint l = Local(target, p);
      target->MouseUp(button, shift, l.X, l.Y);
    });
    // The release counts as a click only over the same control, still there and enabled.
    const bool alive = std::find(controls_.begin(), controls_.end(), target) != controls_.end();
    if (clickDue && alive && InputTargetAt(p) == target) RunInput([&] { target->Click(); });
  }
  // Released outside the window: no move follows there, so the pointer has left.
  if (!capture_) SetHover(ClientRect().Contains(p) ? InputTargetAt(p) : nullptr, shift);
}

void TForm::HandleMouseWheel(TShiftState shift, int wheelDelta, TPoint p) {
  TControl* c = InputTargetAt(p);
  if (!c) return;
  RunInput([&] { c->DoMouseWheel(shift, wheelDelta, Local(c, p)); });
}

void TForm::HandleMouseLeaveWindow() { SetHover(nullptr, 0); }

}  // namespace ui
