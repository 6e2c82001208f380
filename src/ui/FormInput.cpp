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
  for (auto it = Controls_.rbegin(); it != Controls_.rend(); ++it)
    if ((*it)->Visible() && (*it)->BoundsRect().Contains(clientPoint)) return *it;
  return nullptr;
}

TControl* TForm::InputTargetAt(TPoint clientPoint) const {
  // Disabled controls are transparent to input: what lies below them gets it.
  for (auto it = Controls_.rbegin(); it != Controls_.rend(); ++it)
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
  if (!RunGuarded(fn) && (Capture_ || ButtonsDown_ != 0)) EndPress(true);
}

void TForm::SetHover(TControl* c, TShiftState) {
  if (Hover_ == c) return;
  TControl* old = Hover_;
  Hover_ = c;
  if (old) RunInput([&] { old->MouseLeave(); });
  // The leave handler may have moved the hover on (or removed c): only enter if still due.
  if (c && Hover_ == c) RunInput([&] { c->MouseEnter(); });
}

void TForm::EndPress(bool notify) {
  TControl* held = Capture_;
  Capture_ = LeftDown_ = nullptr;
  ButtonsDown_ = 0;
  if (notify && held) RunGuarded([&] { held->MouseCaptureLost(); });
}

void TForm::ControlLostMouse(TControl* c, bool raiseLeave) {
  if (Capture_ == c) EndPress(raiseLeave);
  if (LeftDown_ == c) LeftDown_ = nullptr;
  if (Hover_ != c) return;
  if (raiseLeave)
    SetHover(nullptr, 0);
  else
    Hover_ = nullptr;
}

void TForm::HandleCaptureLost() {
  if (Capture_ || ButtonsDown_ != 0) EndPress(true);
}

void TForm::CancelPress() { HandleCaptureLost(); }

void TForm::HandleMouseMove(TShiftState shift, TPoint p) {
  TControl* over = InputTargetAt(p);
  if (Capture_) {
    SetHover(over == Capture_ ? Capture_ : nullptr, shift);
    if (TControl* c = Capture_)
      RunInput([&] { c->MouseMove(shift, p.X - c->Left(), p.Y - c->Top()); });
    return;
  }
  SetHover(over, shift);
  if (TControl* c = Hover_) RunInput([&] { c->MouseMove(shift, p.X - c->Left(), p.Y - c->Top()); });
}

void TForm::HandleMouseDown(TMouseButton button, TShiftState shift, TPoint p) {
  TControl* over = InputTargetAt(p);
  if (!Capture_) SetHover(over, shift);
  TControl* target = Capture_ ? Capture_ : over;
  if (!target) return;
  ButtonsDown_ |= ButtonBit(button);
  Capture_ = target;
  if (button == mbLeft) LeftDown_ = target == over ? target : nullptr;
  // A left press puts the focus on a control that takes it, as on any desktop; the focus
  // ring still waits for the keyboard.
  if (button == mbLeft && target == over && target->CanFocus()) SetFocusedControl(target);
  RunInput([&] {
    const TPoint l = Local(target, p);
    target->MouseDown(button, shift, l.X, l.Y);
  });
}

void TForm::HandleMouseUp(TMouseButton button, TShiftState shift, TPoint p) {
  ButtonsDown_ &= ~ButtonBit(button);
  TControl* target = Capture_;
  const bool clickDue = button == mbLeft && LeftDown_ && LeftDown_ == target;
  if (button == mbLeft) LeftDown_ = nullptr;
  if (ButtonsDown_ == 0) Capture_ = nullptr;
  if (target) {
    RunInput([&] {
      const TPoint l = Local(target, p);
      target->MouseUp(button, shift, l.X, l.Y);
    });
    // The release counts as a click only over the same control, still there and enabled.
    const bool alive = std::find(Controls_.begin(), Controls_.end(), target) != Controls_.end();
    if (clickDue && alive && InputTargetAt(p) == target) RunInput([&] { target->Click(); });
  }
  // Released outside the window: no move follows there, so the pointer has left.
  if (!Capture_) SetHover(ClientRect().Contains(p) ? InputTargetAt(p) : nullptr, shift);
}

void TForm::HandleMouseWheel(TShiftState shift, int wheelDelta, TPoint p) {
  TControl* c = InputTargetAt(p);
  if (!c) return;
  RunInput([&] { c->DoMouseWheel(shift, wheelDelta, Local(c, p)); });
}

void TForm::HandleMouseLeaveWindow() { SetHover(nullptr, 0); }

}  // namespace ui
