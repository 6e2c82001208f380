// TSegmented: a row of equal segments in a pill; a left press on another segment selects
// it at once and raises OnChange. Never mirrored: items stay in their order left to right,
// so the arrow keys keep their screen direction in every language.
//
//   key (focused)     choice                    OnChange
//   Left, Up          the segment to the left   when it moved
//   Right, Down       the segment to the right  when it moved
//   Home / End        the first / the last      when it moved
// With no segment chosen (an index outside the items) every arrow chooses the first.
#include <algorithm>

#include "draw/uScheme.h"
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
  TabStop = true;
}

void TSegmented::SetItems(const std::vector<std::string>& Texts) {
  Items_ = Texts;
  Invalidate();
}

void TSegmented::SetItemIndex(int32_t Index) {
  const bool moved = ItemIndex_ != Index;
  ItemIndex_ = Index;  // an index outside the items simply shows no selection
  Invalidate();
  if (moved) SelectionMoved();
}

void TSegmented::SelectionMoved() {
  const int item = FocusedItem();
  if (item < 0) return;
  NotifyAccessible(ui::aeSelection, item);
  if (Focused() && Parent()->HasKeyboardFocus()) NotifyAccessible(ui::aeFocus, item);
}

void TSegmented::Choose(int32_t Index) {
  if (Index < 0 || Index >= static_cast<int32_t>(Items_.size()) || Index == ItemIndex_) return;
  ItemIndex_ = Index;
  Invalidate();
  SelectionMoved();
  if (OnChange) OnChange(this);
}

bool TSegmented::KeyDown(ui::TKey Key, ui::TShiftState Shift) {
  if (Shift & (ui::ssCtrl | ui::ssAlt)) return false;
  const int32_t n = static_cast<int32_t>(Items_.size());
  const bool chosen = ItemIndex_ >= 0 && ItemIndex_ < n;
  switch (Key) {
    case ui::kKeyLeft:
    case ui::kKeyUp: Choose(chosen ? ItemIndex_ - 1 : 0); break;
    case ui::kKeyRight:
    case ui::kKeyDown: Choose(chosen ? ItemIndex_ + 1 : 0); break;
    case ui::kKeyHome: Choose(0); break;
    case ui::kKeyEnd: Choose(n - 1); break;
    default: return false;
  }
  return true;
}

ui::TRect TSegmented::ItemRect(int Index) const {
  const int n = std::max(static_cast<int>(Items_.size()), 1);
  const double segmentWidth = static_cast<double>(Width()) / n;
  return {static_cast<int>(ui::RoundHalfEven(Index * segmentWidth)), 0,
          static_cast<int>(ui::RoundHalfEven((Index + 1) * segmentWidth)), Height()};
}

void TSegmented::Describe(ui::TAccessibleInfo& Info) const {
  ui::TGraphicControl::Describe(Info);
  Info.Role = ui::arGrouping;
  if (ItemIndex_ >= 0 && ItemIndex_ < static_cast<int32_t>(Items_.size()))
    Info.Value = Items_[static_cast<size_t>(ItemIndex_)];
}

ui::TAccessibleInfo TSegmented::DescribeItem(int Index) const {
  ui::TAccessibleInfo info;
  if (Index < 0 || Index >= static_cast<int>(Items_.size())) return info;
  info.Role = ui::arRadioButton;
  info.Name = Items_[static_cast<size_t>(Index)];
  info.Bounds = ItemRect(Index).Offset(Left(), Top());
  info.State = ui::asSelectable;
  if (Enabled()) info.State |= ui::asFocusable;
  else info.State |= ui::asUnavailable;
  if (Index == ItemIndex_) {
    info.State |= ui::asChecked | ui::asSelected;
    if (Focused() && Parent()->HasKeyboardFocus()) info.State |= ui::asFocused;
  }
  if (Parent()) info.DefaultAction = Parent()->AccessibleActions.Select;
  return info;
}

int TSegmented::FocusedItem() const {
  return ItemIndex_ >= 0 && ItemIndex_ < static_cast<int32_t>(Items_.size()) ? ItemIndex_ : -1;
}

bool TSegmented::DoItemDefaultAction(int Index) {
  if (Index < 0 || Index >= static_cast<int>(Items_.size())) return false;
  Choose(Index);
  return true;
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
  Choose(IndexAt(X));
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
  const double segmentWidth = static_cast<double>(W) / n;
  ui::TCanvas& canvas = Canvas();
  const TInks ink = TInks::Current();
  {
    TAAImage img(W, H);  // freed at the end of this block, also when drawing throws
    img.Clear(ink(BackColor));
    img.FillRoundRect(0, 0, W, H, H / 2.0, ink(kOutline), 1.0);
    img.FillRoundRect(1, 1, W - 2, H - 2, (H - 2) / 2.0, ink(kBody), 1.0);
    const TColor hover = LerpColor(kBody, kOutline, 0.6);
    for (int i = 0; i < n; ++i) {
      // The selected segment shows no hover highlight; high contrast shows none at all.
      const bool selected = i == ItemIndex_;
      if (!selected && (i != HoverIndex_ || ink.HighContrast())) continue;
      img.FillRoundRect(i * segmentWidth + 3, 3, segmentWidth - 6, H - 6, (H - 6) / 2.0,
                        selected ? ink(kSelected) : hover, 1.0);
    }
    if (FocusCueShown())
      DrawFocusRing(img, 0, 0, W, H, H / 2.0, ink(palette::kFocusRing), ink(kBody));
    img.DrawTo(canvas, 0, 0);
  }

  canvas.Font = EffectiveFont();
  canvas.Font.Quality = ui::fqAntialiased;
  for (int i = 0; i < static_cast<int>(Items_.size()); ++i) {
    const bool selected = i == ItemIndex_;
    canvas.Font.Color = ink(selected ? kSelectedText : kText);
    canvas.Font.Style = selected ? ui::fsBold : 0;
    DrawTextInRect(canvas, ItemRect(i), Items_[i], ui::taCenter, false);
  }
}
