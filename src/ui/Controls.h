// Windowless controls: they live on a form, paint on its surface and take mouse input
// through it. The input rules (hit testing, enter/leave, capture, the click rule, disabled
// controls, wheel routing, cursors) are the form's, written once in Forms.cpp.
#pragma once
#include <memory>
#include <string>

#include "ui/Component.h"
#include "ui/Graphics.h"
#include "ui/Types.h"

namespace ui {

class TForm;

class TControl : public TComponent {
 public:
  explicit TControl(TComponent* AOwner);
  ~TControl() override;  // leaves its parent form

  // The form the control sits on (not owned). Controls are painted and hit-tested in the
  // order they were put on the form; the last one is on top.
  void SetParent(TForm* parent);
  TForm* Parent() const { return parent_; }

  int Left() const { return bounds_.Left; }
  int Top() const { return bounds_.Top; }
  int Width() const { return bounds_.Width(); }
  int Height() const { return bounds_.Height(); }
  TRect BoundsRect() const { return bounds_; }  // in the parent's client coordinates
  TRect ClientRect() const { return {0, 0, Width(), Height()}; }
  void SetBounds(int left, int top, int width, int height);  // one update, one repaint

  bool Visible() const { return visible_; }
  void SetVisible(bool v);
  bool Enabled() const { return enabled_; }
  // A disabled control gets no mouse input; disabling the control under the pointer
  // sends it MouseLeave first and ends any capture it had.
  void SetEnabled(bool e);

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
  void PaintOn(TCanvas& canvas);

 private:
  friend class TForm;
  TForm* parent_ = nullptr;  // not owned
  TRect bounds_{};
  bool visible_ = true;
  bool enabled_ = true;
  TCanvas* canvas_ = nullptr;  // not owned; set during PaintOn
  std::unique_ptr<TCanvas> idleCanvas_;  // owned; Canvas() outside a paint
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

  const std::string& Caption() const { return caption_; }
  void SetCaption(const std::string& text);  // repaints

  // Plain fields: after changing them (or Font), call Invalidate().
  TAlignment Alignment = taLeftJustify;
  TTextLayout Layout = tlTop;
  TBiDiMode BiDiMode = bdLeftToRight;
  bool WordWrap = false;  // off: one line

  // Right-to-left reading order for every mode but bdLeftToRight.
  bool UseRightToLeftReading() const { return BiDiMode != bdLeftToRight; }
  void Paint() override;

 private:
  std::string caption_;
};

class TPaintBox : public TGraphicControl {
 public:
  explicit TPaintBox(TComponent* AOwner);
  // alTop: the form keeps the box at its top edge across the full client width.
  void SetAlign(TAlign align);
  TAlign Align() const { return align_; }
  TNotifyEvent OnPaint;  // draws on Canvas()
  void Paint() override;

 private:
  TAlign align_ = alNone;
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
