// Windowless controls: they live on a form, paint on its surface and take mouse and keyboard
// input through it. The input rules (hit testing, enter/leave, capture, the click rule,
// disabled controls, wheel routing, cursors, keyboard focus and Tab) are the form's, written
// once in FormInput.cpp and FormFocus.cpp; a control only says whether it takes the focus,
// which keys it handles and how it describes itself.
#pragma once
#include <memory>
#include <string>

#include "ui/Accessibility.h"
#include "ui/Component.h"
#include "ui/Graphics.h"
#include "ui/Keys.h"
#include "ui/Types.h"

namespace ui {

class TForm;

class TControl : public TComponent {
 public:
  explicit TControl(TComponent* AOwner);
  ~TControl() override;  // leaves its parent form

  // The form the control sits on (not owned). Controls are painted and hit-tested in the
  // order they were put on the form; the last one is on top.
  void SetParent(TForm* Parent);
  TForm* Parent() const { return Parent_; }

  int Left() const { return Bounds_.Left; }
  int Top() const { return Bounds_.Top; }
  int Width() const { return Bounds_.Width(); }
  int Height() const { return Bounds_.Height(); }
  TRect BoundsRect() const { return Bounds_; }  // in the parent's client coordinates
  TRect ClientRect() const { return {0, 0, Width(), Height()}; }
  void SetBounds(int Left, int Top, int Width, int Height);  // one update, one repaint

  bool Visible() const { return Visible_; }
  void SetVisible(bool V);
  bool Enabled() const { return Enabled_; }
  // A disabled control gets no mouse input; disabling the control under the pointer
  // sends it MouseLeave first and ends any capture it had.
  void SetEnabled(bool E);

  TCursor Cursor = crDefault;
  std::string Hint;      // shown as a tooltip while the pointer rests on the control
  bool ShowHint = false;

  // The control's font: its own when ParentFont is false, otherwise its parent's font.
  TFont Font;
  bool ParentFont = true;
  const TFont& EffectiveFont() const;

  TNotifyEvent OnClick;
  TNotifyEvent OnMouseEnter;
  TNotifyEvent OnMouseLeave;

  // Requests a repaint of the control's box (nothing happens without a parent).
  void Invalidate();
  // The canvas of the paint in progress, in control coordinates, clipped to the control;
  // its font starts as EffectiveFont(). Valid only inside Paint.
  TCanvas& Canvas();

  // Input, called by the parent form with control coordinates. The defaults raise the
  // matching events (MouseEnter/MouseLeave -> OnMouseEnter/OnMouseLeave, Click -> OnClick).
  virtual void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y);
  virtual void MouseMove(TShiftState Shift, int X, int Y);
  virtual void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y);
  // The press this control held ended without a release reaching it: a handler failed
  // during the press, the window lost the mouse to another window, or the control was
  // hidden or disabled. A control with a pressed look or a repeat drops it here.
  virtual void MouseCaptureLost();
  virtual void MouseEnter();
  virtual void MouseLeave();
  // Returns whether the wheel event was handled. MousePos is in control coordinates.
  virtual bool DoMouseWheel(TShiftState Shift, int WheelDelta, TPoint MousePos);
  virtual void Click();
  virtual void Paint();

  // Used by the form's painter: runs Paint with canvas bound for this control.
  void PaintOn(TCanvas& Canvas);

  // --- keyboard ---
  // Takes part in Tab navigation and takes the focus on a left press.
  bool TabStop = false;
  // A visible, enabled tab stop on a form.
  virtual bool CanFocus() const;
  bool Focused() const;  // the form's focused control (whether or not the window is active)
  void SetFocus();       // nothing when it cannot take the focus
  // Whether the focus ring is to be drawn: focused, in the active window, after the keyboard
  // has been used there (or always, when the user asked for keyboard cues everywhere).
  bool FocusCueShown() const;
  // A key pressed while the control has the focus; true when it handled the key (it goes
  // no further). Shift may hold ssRepeat for a key held down.
  virtual bool KeyDown(TKey Key, TShiftState Shift);
  // The focus came or went (the default repaints the control).
  virtual void FocusChanged(bool Focused);

  // --- accessibility ---
  // Fixed parts of the description; a control fills in the rest itself (Describe).
  TAccRole AccessibleRole = arNone;
  std::string AccessibleName;
  // Called after Describe, to complete or correct what the control said of itself.
  std::function<void(TAccessibleInfo&)> OnDescribe;
  // The whole description: Describe, then OnDescribe.
  TAccessibleInfo Accessible() const;
  // The defaults: AccessibleRole and AccessibleName, the bounds, and the states every
  // control shares (unavailable, focusable, focused, invisible).
  virtual void Describe(TAccessibleInfo& Info) const;
  // Items: the parts a control exposes as children of its own (the choices of a group).
  virtual int AccessibleItemCount() const { return 0; }
  virtual TAccessibleInfo DescribeItem(int Index) const;
  // The item that holds the focus while the control has it, or -1 for the control itself.
  virtual int FocusedItem() const { return -1; }
  // The default action (a button's press), as asked by assistive technology; false when
  // there is none.
  virtual bool DoDefaultAction();
  virtual bool DoItemDefaultAction(int Index);
  // Tells assistive technology that something changed (nothing happens off a form). Item
  // -1 is the control itself.
  void NotifyAccessible(TAccEvent Event, int Item = -1);
  TAccId AccessibleId() const;  // 0 while the control is on no form

 private:
  friend class TForm;
  TAccId AccSerial_ = 0;     // given by the form the control is put on
  TForm* Parent_ = nullptr;  // not owned
  TRect Bounds_{};
  bool Visible_ = true;
  bool Enabled_ = true;
  TCanvas* Canvas_ = nullptr;  // not owned; set during PaintOn
  std::unique_ptr<TCanvas> IdleCanvas_;  // owned; Canvas() outside a paint
};

// The base of the program's custom controls.
class TGraphicControl : public TControl {
 public:
  using TControl::TControl;
};

// A text in a box, on a transparent background, sized by its box (never by its text).
class TLabel : public TGraphicControl {
 public:
  explicit TLabel(TComponent* AOwner);

  const std::string& Caption() const { return Caption_; }
  void SetCaption(const std::string& Text);  // repaints

  // Plain fields: after changing them (or Font), call Invalidate().
  TAlignment Alignment = taLeftJustify;
  TTextLayout Layout = tlTop;
  TBiDiMode BiDiMode = bdLeftToRight;
  bool WordWrap = false;  // off: one line

  // Right-to-left reading order for every mode but bdLeftToRight.
  bool UseRightToLeftReading() const { return BiDiMode != bdLeftToRight; }
  void Paint() override;
  // Static text named by its caption, unless AccessibleRole says otherwise.
  void Describe(TAccessibleInfo& Info) const override;

 private:
  std::string Caption_;
};

class TPaintBox : public TGraphicControl {
 public:
  explicit TPaintBox(TComponent* AOwner);
  // alTop: the form keeps the box at its top edge across the full client width.
  void SetAlign(TAlign Align);
  TAlign Align() const { return Align_; }
  TNotifyEvent OnPaint;  // draws on Canvas()
  void Paint() override;

 private:
  TAlign Align_ = alNone;
};

// A rectangle: filled with Brush, outlined with Pen.
class TShape : public TGraphicControl {
 public:
  explicit TShape(TComponent* AOwner);
  TBrush Brush;  // fill
  TPen Pen;      // one-pixel outline
  void Paint() override;
};

}  // namespace ui
