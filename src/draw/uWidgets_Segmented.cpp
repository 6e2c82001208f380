// TSegmented: a row of equal segments in a pill; a left press on another segment selects
// it at once and raises OnChange. Never mirrored: items stay in their order left to right.
#include <algorithm>

#include "draw/uWidgets.h"
#include "ui/Numeric.h"

namespace {
constexpr TColor kOutline = palette::kOutline;
constexpr TColor kBody = palette::kSurface;
constexpr TColor kSelected = palette::kTealBright;
constexpr TColor kSelectedText = palette::kTextOnAccent;
constexpr TColor kText = palette::kText;
}  // namespace

TSegmented::TSegmented(ui::TComponent* AOwner) : ui::TGraphicControl(AOwner) {
  Cursor = ui::crHandPoint;
  SetBounds(0, 0, 220, 36);
}

void TSegmented::SetItems(const std::vector<std::string>& Texts) {
  Items_ = Texts;
  Invalidate();
}

void TSegmented::SetItemIndex(int32_t Index) {
  ItemIndex_ = Index;  // an index outside the items simply shows no selection
  Invalidate();
}

int32_t TSegmented::IndexAt(int X) const {
  const int64_t n = static_cast<int64_t>(Items_.size());
  if (n == 0) return -1;
  const int64_t i = n * X / std::max(Width(), 1);  // truncates toward zero
  return static_cast<int32_t>(std::clamp<int64_t>(i, 0, n - 1));
}

void TSegmented::MouseDown(ui::TMouseButton Button, ui::TShiftState Shift, int X, int Y) {
  ui::TGraphicControl::MouseDown(Button, Shift, X, Y);
  if (Button != ui::mbLeft) return;
  const int32_t i = IndexAt(X);
  if (i < 0 || i == ItemIndex_) return;
  ItemIndex_ = i;
  Invalidate();
  if (OnChange) OnChange(this);
}

void TSegmented::MouseMove(ui::TShiftState Shift, int X, int Y) {
  ui::TGraphicControl::MouseMove(Shift, X, Y);
  const int32_t i = IndexAt(X);
  if (i == HoverIndex_) return;
  HoverIndex_ = i;
  Invalidate();
}

void TSegmented::MouseLeave() {
  ui::TGraphicControl::MouseLeave();
  HoverIndex_ = -1;
  Invalidate();
}

void TSegmented::Paint() {
  const int W = Width(), H = Height();
  const int n = std::max(static_cast<int>(Items_.size()), 1);  // no items: one empty segment
  const double SW = static_cast<double>(W) / n;
  ui::TCanvas& canvas = Canvas();
  {
    TAAImage img(W, H);  // freed at the end of this block, also when drawing throws
    img.Clear(BackColor);
    img.FillRoundRect(0, 0, W, H, H / 2.0, kOutline, 1.0);
    img.FillRoundRect(1, 1, W - 2, H - 2, (H - 2) / 2.0, kBody, 1.0);
    const TColor hover = LerpColor(kBody, kOutline, 0.6);
    for (int i = 0; i < n; ++i) {
      // The selected segment shows no hover highlight.
      const bool selected = i == ItemIndex_;
      if (!selected && i != HoverIndex_) continue;
      img.FillRoundRect(i * SW + 3, 3, SW - 6, H - 6, (H - 6) / 2.0, selected ? kSelected : hover, 1.0);
    }
    img.DrawTo(canvas, 0, 0);
  }

  canvas.Font = EffectiveFont();
  canvas.Font.Quality = ui::fqAntialiased;
  for (int i = 0; i < static_cast<int>(Items_.size()); ++i) {
    const bool selected = i == ItemIndex_;
    canvas.Font.Color = selected ? kSelectedText : kText;
    canvas.Font.Style = selected ? ui::fsBold : 0;
    const ui::TRect box{static_cast<int>(ui::RoundHalfEven(i * SW)), 0,
                        static_cast<int>(ui::RoundHalfEven((i + 1) * SW)), H};
    DrawTextInRect(canvas, box, Items_[i], ui::taCenter, false);
  }
}
