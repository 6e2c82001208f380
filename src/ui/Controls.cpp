// Windowless controls: geometry, visibility, enabled state and painting through the parent
// form; the label, paint box and shape paint themselves.
#include "ui/Controls.h"

#include "ui/Forms.h"
#include "ui/Internal.h"

namespace ui {

using detail::CanvasBinding;

TControl::TControl(TComponent* AOwner) : TComponent(AOwner) {}

// Parent and owner are separate links: the form is left here, while the control is still a
// TControl, and the owner afterwards in ~TComponent.
TControl::~TControl() {
  if (Parent_) Parent_->RemoveControl(this);
}

// Null takes the control off its form. Parent_ already names the new form when AddControl runs.
void TControl::SetParent(TForm* Parent) {
  if (Parent_ == Parent) return;
  if (Parent_) Parent_->RemoveControl(this);
  Parent_ = Parent;
  if (Parent_) Parent_->AddControl(this);
}

void TControl::SetBounds(int Left, int Top, int Width, int Height) {
  const TRect next = Bounds(Left, Top, Width, Height);
  if (next == Bounds_) return;
  if (Parent_) Parent_->InvalidateControl(this);  // the area it leaves
  Bounds_ = next;
  if (Parent_) {
    // The layout runs before the second invalidation, so that the area repainted is the one the
    // control ends up with if the layout moves it.
    Parent_->LayoutAligned();
    Parent_->InvalidateControl(this);
  }
}

void TControl::SetVisible(bool V) {
  if (Visible_ == V) return;
  Visible_ = V;
  if (!Parent_) return;
  // Visible_ is already false when the form takes the mouse and the focus away. Showing the
  // control again gives back neither.
  if (!V) {
    Parent_->ControlLostMouse(this, true);
    Parent_->ControlLostFocus(this);
  }
  Parent_->InvalidateControl(this);
}

void TControl::SetEnabled(bool E) {
  if (Enabled_ == E) return;
  Enabled_ = E;
  if (!Parent_) return;
  if (!E) {
    Parent_->ControlLostMouse(this, true);
    Parent_->ControlLostFocus(this);
  }
  Parent_->InvalidateControl(this);
  NotifyAccessible(aeStateChange);
}

const TFont& TControl::EffectiveFont() const {
  // With ParentFont set but no parent, the control's own Font is used. The result refers to the
  // live field, not to a copy.
  return ParentFont && Parent_ ? Parent_->Font : Font;
}

void TControl::Invalidate() {
  if (Parent_) Parent_->InvalidateControl(this);
}

TCanvas& TControl::Canvas() {
  if (Canvas_) return *Canvas_;
  // Outside a paint the canvas can only measure text.
  return detail::IdleCanvas(IdleCanvas_, EffectiveFont());
}

void TControl::MouseDown(TMouseButton, TShiftState, int, int) {}
void TControl::MouseMove(TShiftState, int, int) {}
void TControl::MouseUp(TMouseButton, TShiftState, int, int) {}
void TControl::MouseCaptureLost() {}
void TControl::MouseEnter() {
  if (OnMouseEnter) OnMouseEnter(this);
}
void TControl::MouseLeave() {
  if (OnMouseLeave) OnMouseLeave(this);
}
bool TControl::DoMouseWheel(TShiftState, int, TPoint) { return false; }
void TControl::Click() {
  if (OnClick) OnClick(this);
}
void TControl::Paint() {}

void TControl::PaintOn(TCanvas& Canvas) {
  // The binding must be a named local: a temporary would end before Paint runs, and Canvas() would
  // then not find this canvas.
  CanvasBinding bind(Canvas_, &Canvas);
  Paint();
}

// ---------------------------------------------------------------------------------------

TLabel::TLabel(TComponent* AOwner) : TGraphicControl(AOwner) {}

void TLabel::SetCaption(const std::string& Text) {
  if (Caption_ == Text) return;
  Caption_ = Text;
  Invalidate();
  NotifyAccessible(aeNameChange);
}

void TLabel::Paint() {
  TCanvas& c = Canvas();
  TTextStyle style;
  style.Alignment = Alignment;
  style.Layout = Layout;
  // WordWrap drives two opposite flags: true gives SingleLine false and Wordbreak true.
  style.SingleLine = !WordWrap;
  style.Wordbreak = WordWrap;
  style.Clipping = false;
  style.ShowPrefix = false;
  style.RightToLeft = UseRightToLeftReading();
  c.Font = EffectiveFont();
  c.TextRect(ClientRect(), Caption_, style);
}

TPaintBox::TPaintBox(TComponent* AOwner) : TGraphicControl(AOwner) {}

void TPaintBox::SetAlign(TAlign Align) {
  if (Align_ == Align) return;
  Align_ = Align;
  // Invalidated on both sides of the layout, since the box may move: first the area it leaves,
  // then the one it takes.
  if (Parent()) {
    Invalidate();
    Parent()->LayoutAligned();
    Invalidate();
  }
}

void TPaintBox::Paint() {
  if (OnPaint) OnPaint(this);
}

TShape::TShape(TComponent* AOwner) : TGraphicControl(AOwner) {}

void TShape::Paint() {
  TCanvas& c = Canvas();
  // Brush and Pen are read at each paint, so a change to either shows only after Invalidate().
  c.Brush = Brush;
  c.Pen = Pen;
  c.Rectangle(ClientRect());
}

}  // namespace ui
