// TDayRow: seven day pills side by side, each on or off, at least one always on. The pills
// share the control's width equally with a gap between them; right to left, Monday is the
// rightmost. The focused day carries the focus ring when the window shows keyboard cues.
#include <algorithm>

#include "draw/uScheme.h"
#include "draw/uWidgets.h"
#include "ui/Numeric.h"

using ui::TColor;

namespace {
constexpr TColor kOutline = palette::kOutline;
constexpr TColor kBody = palette::kSurface;
constexpr TColor kOn = palette::kTealBright;
constexpr TColor kOnText = palette::kTextOnAccent;
constexpr TColor kText = palette::kText;
constexpr int kDays = 7;
}  // namespace

TDayRow::TDayRow(ui::TComponent* AOwner) : ui::TGraphicControl(AOwner) {
  Cursor = ui::crHandPoint;
  SetBounds(0, 0, 372, 34);
  TabStop = true;
}

void TDayRow::SetNames(const std::vector<std::string>& Names) {
  Names_ = Names;
  Names_.resize(kDays);
  Invalidate();
}

void TDayRow::SetDays(uint8_t Days) {
  Days &= 0x7F;
  if (Days == 0 || Days == Days_) return;
  Days_ = Days;
  Invalidate();
  NotifyAccessible(ui::aeStateChange);
}

int TDayRow::DayAtSlot(int Slot) const { return RightToLeft ? kDays - 1 - Slot : Slot; }

ui::TRect TDayRow::DayRect(int Day) const {
  const int slot = RightToLeft ? kDays - 1 - Day : Day;
  // Gaps of a sixth of the height; the pills fill the rest equally.
  const double gap = Height() / 6.0;
  const double w = (Width() - gap * (kDays - 1)) / kDays;
  const double left = slot * (w + gap);
  return {int(ui::RoundHalfEven(left)), 0, int(ui::RoundHalfEven(left + w)), Height()};
}

int TDayRow::DayAt(int X) const {
  for (int d = 0; d < kDays; ++d) {
    const ui::TRect r = DayRect(d);
    if (X >= r.Left && X < r.Right) return d;
  }
  return -1;
}

void TDayRow::Flip(int Day) {
  if (Day < 0 || Day >= kDays) return;
  const uint8_t next = uint8_t(Days_ ^ (1u << Day));
  if (next == 0) return;  // the last day on stays on: hours on no day would never come
  Days_ = next;
  Invalidate();
  NotifyAccessible(ui::aeStateChange, Day);
  if (OnChange) OnChange(this);
}

void TDayRow::MoveFocus(int Day) {
  Day = std::clamp(Day, 0, kDays - 1);
  if (Day == FocusDay_) return;
  FocusDay_ = Day;
  Invalidate();
  if (Focused() && Parent()->HasKeyboardFocus()) NotifyAccessible(ui::aeFocus, Day);
}

bool TDayRow::KeyDown(ui::TKey Key, ui::TShiftState Shift) {
  if (Shift & (ui::ssCtrl | ui::ssAlt)) return false;
  // Moves follow the screen: right to left, the day to the left is the next one.
  const int right = RightToLeft ? -1 : 1;
  switch (Key) {
    case ui::kKeyLeft: MoveFocus(FocusDay_ - right); break;
    case ui::kKeyRight: MoveFocus(FocusDay_ + right); break;
    case ui::kKeyHome: MoveFocus(DayAtSlot(0)); break;
    case ui::kKeyEnd: MoveFocus(DayAtSlot(kDays - 1)); break;
    case ui::kKeySpace:
    case ui::kKeyReturn:
      if (!(Shift & ui::ssRepeat)) Flip(FocusDay_);
      break;
    default: return false;
  }
  return true;
}

void TDayRow::Describe(ui::TAccessibleInfo& Info) const {
  ui::TGraphicControl::Describe(Info);
  Info.Role = ui::arGrouping;
  std::string on;
  for (int d = 0; d < kDays; ++d)
    if ((Days_ >> d) & 1 && d < int(Names_.size())) on += (on.empty() ? "" : ", ") + Names_[d];
  Info.Value = on;
}

ui::TAccessibleInfo TDayRow::DescribeItem(int Index) const {
  ui::TAccessibleInfo info;
  if (Index < 0 || Index >= kDays) return info;
  info.Role = ui::arCheckButton;
  info.Name = Index < int(Names_.size()) ? Names_[Index] : std::string();
  info.Bounds = DayRect(Index).Offset(Left(), Top());
  info.State = Enabled() ? ui::asFocusable : ui::asUnavailable;
  const bool on = (Days_ >> Index) & 1;
  if (on) info.State |= ui::asChecked;
  if (Index == FocusDay_ && Focused() && Parent()->HasKeyboardFocus()) info.State |= ui::asFocused;
  if (Parent()) info.DefaultAction = on ? Parent()->AccessibleActions.Uncheck : Parent()->AccessibleActions.Check;
  return info;
}

int TDayRow::FocusedItem() const { return FocusDay_; }

bool TDayRow::DoItemDefaultAction(int Index) {
  if (Index < 0 || Index >= kDays) return false;
  Flip(Index);
  return true;
}

void TDayRow::MouseDown(ui::TMouseButton Button, ui::TShiftState Shift, int X, int Y) {
  ui::TGraphicControl::MouseDown(Button, Shift, X, Y);
  if (Button != ui::mbLeft) return;
  const int d = DayAt(X);
  if (d < 0) return;
  FocusDay_ = d;
  Flip(d);
  Invalidate();
}

void TDayRow::MouseMove(ui::TShiftState Shift, int X, int Y) {
  ui::TGraphicControl::MouseMove(Shift, X, Y);
  const int d = ClientRect().Contains({X, Y}) ? DayAt(X) : -1;
  if (d == HoverDay_) return;
  HoverDay_ = d;
  Invalidate();
}

void TDayRow::MouseLeave() {
  ui::TGraphicControl::MouseLeave();
  HoverDay_ = -1;
  Invalidate();
}

void TDayRow::Paint() {
  const int W = Width(), H = Height();
  ui::TCanvas& canvas = Canvas();
  const TInks ink = TInks::Current();
  const TColor hover = LerpColor(kBody, kOutline, 0.6);
  {
    TAAImage img(W, H);  // freed at the end of this block, also when drawing throws
    img.Clear(ink(BackColor));
    for (int d = 0; d < kDays; ++d) {
      const ui::TRect r = DayRect(d);
      const double w = r.Width(), radius = H / 2.0;
      const bool on = (Days_ >> d) & 1;
      if (on) {
        img.FillRoundRect(r.Left, 0, w, H, radius, ink(kOn), 1.0);
      } else {
        img.FillRoundRect(r.Left, 0, w, H, radius, ink(kOutline), 1.0);
        const TColor body = d == HoverDay_ && !ink.HighContrast() ? hover : kBody;
        img.FillRoundRect(r.Left + 1, 1, w - 2, H - 2, radius - 1, ink(body), 1.0);
      }
      if (d == FocusDay_ && FocusCueShown())
        DrawFocusRing(img, r.Left, 0, w, H, radius, ink(palette::kFocusRing),
                      ink(on ? kOn : kBody));
    }
    img.DrawTo(canvas, 0, 0);
  }
  canvas.Font = EffectiveFont();
  canvas.Font.Quality = ui::fqAntialiased;
  // One size for every name: the font's, or smaller until the longest name fits its pill
  // with a little room (long day names, as in Arabic). Measured in bold, the wider style.
  canvas.Font.Style = ui::fsBold;
  const int room = DayRect(0).Width() - H / 3;
  const int height = canvas.Font.Height != 0 ? canvas.Font.Height : -1;
  for (int step = 0; step < 6; ++step) {
    int widest = 0;
    for (const std::string& n : Names_) widest = std::max(widest, canvas.TextWidth(n));
    if (widest <= room) break;
    // Shrink by a tenth each time, in pixels when the font has a height, else in points.
    if (height > 0) canvas.Font.Height = std::max(canvas.Font.Height * 9 / 10, 6);
    else canvas.Font.Size = std::max(canvas.Font.Size - 1, 6);
  }
  for (int d = 0; d < kDays && d < int(Names_.size()); ++d) {
    const bool on = (Days_ >> d) & 1;
    canvas.Font.Color = on ? (ink.HighContrast() ? ink.System().HighlightText : kOnText) : ink(kText);
    canvas.Font.Style = on ? ui::fsBold : 0;
    DrawTextInRect(canvas, DayRect(d), Names_[d], ui::taCenter, RightToLeft);
  }
}
