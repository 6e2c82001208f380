// Windowless controls: geometry, visibility, enabled state and painting through the parent
// form; the label, paint box and shape paint themselves.
#include "ui/Controls.h"

#include "ui/Forms.h"
#include "ui/Internal.h"

namespace ui {

using detail::CanvasBinding;

TControl::TControl(TComponent* AOwner) : TComponent(AOwner) {}

TControl::~TControl() {
  if (parent_) parent_->RemoveControl(this);
}

void TControl::SetParent(TForm* parent) {
  if (parent_ == parent) return;
  if (parent_) parent_->RemoveControl(this);
  parent_ = parent;
  if (parent_) parent_->AddControl(this);
}

void TControl::SetBounds(int left, int top, int width, int height) {
  const TRect next = Bounds(left, top, width, height);
  if (next == bounds_) return;
  if (parent_) parent_->InvalidateControl(this);  // the area it leaves
  bounds_ = next;
  if (parent_) {
    parent_->LayoutAligned();
    parent_->InvalidateControl(this);
  }
}

void TControl::SetVisible(bool v) {
  if (visible_ == v) return;
  visible_ = v;
  if (!parent_) return;
  if (!v) {
    parent_->ControlLostMouse(this, true);
    parent_->ControlLostFocus(this);
  }
  parent_->InvalidateControl(this);
}

void TControl::SetEnabled(bool e) {
  if (enabled_ == e) return;
  enabled_ = e;
  if (!parent_) return;
  if (!e) {
    parent_->ControlLostMouse(this, true);
    parent_->ControlLostFocus(this);
  }
  parent_->InvalidateControl(this);
  NotifyAccessible(aeStateChange);
}

const TFont& TControl::EffectiveFont() const {
  return ParentFont && parent_ ? parent_->Font : Font;
}

void TControl::Invalidate() {
  if (parent_) parent_->InvalidateControl(this);
}

TCanvas& TControl::Canvas() {
  if (canvas_) return *canvas_;
  // Outside a paint the canvas can only measure text.
  return detail::IdleCanvas(idleCanvas_, EffectiveFont());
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

void TControl::PaintOn(TCanvas& canvas) {
  CanvasBinding bind(canvas_, &canvas);
  Paint();
}

// ---------------------------------------------------------------------------------------

TLabel::TLabel(TComponent* AOwner) : TGraphicControl(AOwner) {}

void TLabel::SetCaption(const std::string& text) {
  if (caption_ == text) return;
  caption_ = text;
  Invalidate();
  NotifyAccessible(aeNameChange);
}

void TLabel::Paint() {
  TCanvas& c = Canvas();
  TTextStyle style;
  style.Alignment = Alignment;
  style.Layout = Layout;
  style.SingleLine = !WordWrap;
  style.Wordbreak = WordWrap;
  style.Clipping = false;
  style.ShowPrefix = false;
  style.RightToLeft = UseRightToLeftReading();
  c.Font = EffectiveFont();
  c.TextRect(ClientRect(), caption_, style);
}

TPaintBox::TPaintBox(TComponent* AOwner) : TGraphicControl(AOwner) {}

void TPaintBox::SetAlign(TAlign align) {
  if (align_ == align) return;
  align_ = align;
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
  c.Brush = Brush;
  c.Pen = Pen;
  c.Rectangle(ClientRect());
}

}  // namespace ui
