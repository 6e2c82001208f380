// TSegmented: a row of equal segments in a pill; a left press on another segment selects
// it at once and raises OnChange. Never mirrored: items stay in their order left to right.
#include <algorithm>

#include "draw/uWidgets.h"
#include "ui/Numeric.h"

using ui::TColor;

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
  items_ = Texts;
  Invalidate();
}

void TSegmented::SetItemIndex(int32_t Index) {
  itemIndex_ = Index;  // an index outside the items simply shows no selection
  Invalidate();
}

int32_t TSegmented::IndexAt(int X) const {
  const int64_t n = static_cast<int64_t>(items_.size());
  if (n == 0) return -1;
  const int64_t i = n * X / std::max(Width(), 1);  // truncates toward zero
  return static_cast<int32_t>(std::clamp<int64_t>(i, 0, n - 1));
}

void TSegmented::MouseDown(ui::TMouseButton Button, ui::TShiftState Shift, int X, int Y) {
  ui::TGraphicControl::MouseDown(Button, Shift, X, Y);
  if (Button != ui::mbLeft) return;
  const int32_t i = IndexAt(X);
  if (i < 0 || i == itemIndex_) return;
  itemIndex_ = i;
  Invalidate();
  if (OnChange) OnChange(this);
}

void TSegmented::MouseMove(ui::TShiftState Shift, int X, int Y) {
  ui::TGraphicControl::MouseMove(Shift, X, Y);
  const int32_t i = IndexAt(X);
  if (i == hoverIndex_) return;
  hoverIndex_ = i;
  Invalidate();
}

void TSegmented::MouseLeave() {
  ui::TGraphicControl::MouseLeave();
  hoverIndex_ = -1;
  Invalidate();
}

void TSegmented::Paint() {
  const int W = Width(), H = Height();
  const int n = std::max(static_cast<int>(items_.size()), 1);  // no items: one empty segment
  const double segmentWidth = static_cast<double>(W) / n;
  ui::TCanvas& canvas = Canvas();
  {
    TAAImage img(W, H);  // freed at the end of this block, also when drawing throws
    img.Clear(BackColor);
    img.FillRoundRect(0, 0, W, H, H / 2.0, kOutline, 1.0);
    img.FillRoundRect(1, 1, W - 2, H - 2, (H - 2) / 2.0, kBody, 1.0);
    const TColor hover = LerpColor(kBody, kOutline, 0.6);
    for (int i = 0; i < n; ++i) {
      // The selected segment shows no hover highlight.
      const bool selected = i == itemIndex_;
      if (!selected && i != hoverIndex_) continue;
      img.FillRoundRect(i * segmentWidth + 3, 3, segmentWidth - 6, H - 6, (H - 6) / 2.0,
                        selected ? kSelected : hover, 1.0);
    }
    img.DrawTo(canvas, 0, 0);
  }

  canvas.Font = EffectiveFont();
  canvas.Font.Quality = ui::fqAntialiased;
  for (int i = 0; i < static_cast<int>(items_.size()); ++i) {
    const bool selected = i == itemIndex_;
    canvas.Font.Color = selected ? kSelectedText : kText;
    canvas.Font.Style = selected ? ui::fsBold : 0;
    const ui::TRect box{static_cast<int>(ui::RoundHalfEven(i * segmentWidth)), 0,
                        static_cast<int>(ui::RoundHalfEven((i + 1) * segmentWidth)), H};
    DrawTextInRect(canvas, box, items_[i], ui::taCenter, false);
  }
}
