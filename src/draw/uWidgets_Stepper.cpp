// TStepper: a bounded integer stepped by its end buttons (click, hold-to-repeat) and the
// mouse wheel. Parts under the pointer: -1 minus button, 0 number area, +1 plus button.
//
//   event        state change                                   repeat timer
//   left press   Pressed = part; a button steps at once          400 ms, on (buttons only)
//   timer tick   the pressed part steps again                    60 ms from then on
//   release      Pressed = 0                                     off
//   press lost   Pressed = 0 (no release will come)              off
//   leave        Hover = 0, Pressed = 0, cursor back to default  off
//   wheel        one step up (delta > 0) or down (otherwise)     -
//
//   key (focused)              change                  (Left and Right swap when RightToLeft)
//   Up, Right                  one step up
//   Down, Left                 one step down
//   Page Up / Page Down        five steps up / down
//   Home / End                 MinValue / MaxValue
// Keys change Value through SetValue, so the limits and change events are the mouse's.
#include <algorithm>
#include <limits>

#include "draw/uScheme.h"
#include "draw/uWidgets.h"

using ui::TColor;

namespace {
constexpr TColor kOutline = palette::kOutline;
constexpr TColor kOutlineHover = palette::kOutlineHover;
constexpr TColor kBody = palette::kSurface;
constexpr TColor kDimGlyph = palette::kTextFaint;
constexpr TColor kPressedDisc = palette::kTeal;
constexpr TColor kWhite = palette::kWhite;
constexpr TColor kGlyph = palette::kText;
constexpr TColor kUnit = palette::kTextMuted;
constexpr uint32_t kFirstRepeatMs = 400;
constexpr uint32_t kRepeatMs = 60;
constexpr int32_t kPageSteps = 5;
}  // namespace

TStepper::TStepper(ui::TComponent* AOwner) : ui::TGraphicControl(AOwner) {
  RepeatTimer_ = new ui::TTimer(this);  // owned through the component tree
  RepeatTimer_->SetEnabled(false);
  RepeatTimer_->OnTimer = [this](ui::TObject* Sender) { RepeatTick(Sender); };
  SetBounds(0, 0, 160, 38);
  TabStop = true;
}

void TStepper::SetValue(int32_t NewValue) {
  int32_t v = NewValue;
  if (v < MinValue) v = MinValue;
  if (v > MaxValue) v = MaxValue;  // checked last, so the maximum wins when the bounds cross
  if (v == Value_) return;
  Value_ = v;
  Invalidate();
  NotifyAccessible(ui::aeValueChange);
  if (OnChange) OnChange(this);
}

void TStepper::SetSuffix(const std::string& Text) {
  const bool changed = Suffix_ != Text;
  Suffix_ = Text;
  Invalidate();
  if (changed) NotifyAccessible(ui::aeValueChange);
}

std::string TStepper::NumberText() const {
  return FormatNumber ? FormatNumber(Value_) : std::to_string(Value_);
}

std::string TStepper::ValueText() const {
  std::string text = NumberText();
  if (!Suffix_.empty()) text += " " + Suffix_;
  return text;
}

bool TStepper::KeyDown(ui::TKey Key, ui::TShiftState Shift) {
  if (Shift & (ui::ssCtrl | ui::ssAlt)) return false;
  // Left and Right follow the reading direction: right to left, Left is forward.
  const ui::TKey forward = RightToLeft ? ui::kKeyLeft : ui::kKeyRight;
  const ui::TKey back = RightToLeft ? ui::kKeyRight : ui::kKeyLeft;
  if (Key == ui::kKeyUp || Key == forward) StepBy(1);
  else if (Key == ui::kKeyDown || Key == back) StepBy(-1);
  else if (Key == ui::kKeyPageUp) StepBy(kPageSteps);
  else if (Key == ui::kKeyPageDown) StepBy(-kPageSteps);
  else if (Key == ui::kKeyHome) SetValue(MinValue);
  else if (Key == ui::kKeyEnd) SetValue(MaxValue);
  else return false;
  return true;
}

void TStepper::Describe(ui::TAccessibleInfo& Info) const {
  ui::TGraphicControl::Describe(Info);
  Info.Role = ui::arSpinButton;
  Info.Value = ValueText();
  Info.Range = ui::TAccRange{double(Value_), double(MinValue), double(MaxValue), double(Step)};
}

void TStepper::StepBy(int32_t Direction) {
  // Widened so that a step past the 32-bit range lands on its end instead of wrapping.
  int64_t target = int64_t(Value_) + int64_t(Direction) * int64_t(Step);
  target = std::clamp<int64_t>(target, std::numeric_limits<int32_t>::min(),
                               std::numeric_limits<int32_t>::max());
  SetValue(static_cast<int32_t>(target));
}

int32_t TStepper::PartAt(int X) const {
  const int W = Width(), H = Height();
  if (X < H) return -1;
  if (X >= W - H) return 1;
  return 0;
}

void TStepper::MouseDown(ui::TMouseButton Button, ui::TShiftState Shift, int X, int Y) {
  ui::TGraphicControl::MouseDown(Button, Shift, X, Y);
  if (Button != ui::mbLeft) return;
  PressedPart_ = PartAt(X);
  if (PressedPart_ != 0) {
    StepBy(PressedPart_);
    RepeatTimer_->SetInterval(kFirstRepeatMs);
    RepeatTimer_->SetEnabled(true);
  }
  Invalidate();
}

void TStepper::RepeatTick(ui::TObject*) {
  RepeatTimer_->SetInterval(kRepeatMs);
  if (PressedPart_ != 0) StepBy(PressedPart_);
}

void TStepper::MouseMove(ui::TShiftState Shift, int X, int Y) {
  ui::TGraphicControl::MouseMove(Shift, X, Y);
  // While a button is held the control keeps hearing moves beyond its edges; out there
  // nothing is hovered, or the hover look would stay after a release outside.
  const bool inside = ClientRect().Contains({X, Y});
  const int32_t p = inside ? PartAt(X) : 0;
  if (p == HoverPart_) return;
  HoverPart_ = p;
  Cursor = p != 0 ? ui::crHandPoint : ui::crDefault;
  Invalidate();
}

void TStepper::MouseUp(ui::TMouseButton Button, ui::TShiftState Shift, int X, int Y) {
  ui::TGraphicControl::MouseUp(Button, Shift, X, Y);
  RepeatTimer_->SetEnabled(false);
  PressedPart_ = 0;
  Invalidate();
}

void TStepper::MouseCaptureLost() {
  ui::TGraphicControl::MouseCaptureLost();
  RepeatTimer_->SetEnabled(false);
  PressedPart_ = 0;
  Invalidate();
}

void TStepper::MouseLeave() {
  ui::TGraphicControl::MouseLeave();
  HoverPart_ = 0;
  Cursor = ui::crDefault;
  PressedPart_ = 0;
  RepeatTimer_->SetEnabled(false);
  Invalidate();
}

bool TStepper::DoMouseWheel(ui::TShiftState, int WheelDelta, ui::TPoint) {
  // One notch or a whole flick: always exactly one step.
  StepBy(WheelDelta > 0 ? 1 : -1);
  return true;
}

void TStepper::Paint() {
  const int W = Width(), H = Height();
  ui::TCanvas& canvas = Canvas();
  const TInks ink = TInks::Current();
  const bool high = ink.HighContrast();
  {
    TAAImage img(W, H);  // freed at the end of this block, also when drawing throws
    img.Clear(ink(BackColor));
    img.FillRoundRect(0, 0, W, H, H / 2.0, ink(HoverPart_ != 0 ? kOutlineHover : kOutline), 1.0);
    img.FillRoundRect(1, 1, W - 2, H - 2, (H - 2) / 2.0, ink(kBody), 1.0);

    // Sizes in pixels of this control, all following its height.
    const double discRadius = H / 2.0 - 5, centreY = H / 2.0, glyphLength = discRadius * 0.85;
    const double glyphThickness = std::max(H / 16.0, 2.0);
    for (int32_t part : {-1, 1}) {
      const double centreX = part < 0 ? H / 2.0 : W - H / 2.0;
      const bool atBound = part < 0 ? Value_ <= MinValue : Value_ >= MaxValue;
      TColor disc = kOutline, glyph = kGlyph;
      if (atBound) {
        disc = kBody;
        glyph = kDimGlyph;
      } else if (PressedPart_ == part) {
        disc = kPressedDisc;
        glyph = kWhite;
      } else if (HoverPart_ == part) {
        disc = kOutlineHover;
        glyph = kWhite;
      }
      if (high) {
        // A glyph on the body's face, or on the highlight while pointed at or held.
        const bool lit = !atBound && (PressedPart_ == part || HoverPart_ == part);
        disc = lit ? ink.System().Highlight : ink.System().ButtonFace;
        glyph = atBound ? ink.Disabled() : lit ? ink.System().HighlightText : ink.System().ButtonText;
      }
      img.FillCircle(centreX, centreY, discRadius, disc, 1.0);
      // The minus bar; the plus adds the same bar upright.
      img.FillRoundRect(centreX - glyphLength / 2, centreY - glyphThickness / 2, glyphLength,
                        glyphThickness, glyphThickness / 2, glyph, 1.0);
      if (part > 0)
        img.FillRoundRect(centreX - glyphThickness / 2, centreY - glyphLength / 2, glyphThickness,
                          glyphLength, glyphThickness / 2, glyph, 1.0);
    }
    if (FocusCueShown())
      DrawFocusRing(img, 0, 0, W, H, H / 2.0, ink(palette::kFocusRing), ink(kBody));
    img.DrawTo(canvas, 0, 0);
  }

  canvas.Brush.Style = ui::bsClear;
  canvas.Font = EffectiveFont();
  canvas.Font.Quality = ui::fqAntialiased;
  const std::string numberText = NumberText();
  // A formatted number without a unit (a time of day) is centred alone.
  const bool bare = FormatNumber && Suffix_.empty();
  const std::string unitText = bare ? std::string() : " " + Suffix_;
  canvas.Font.Style = ui::fsBold;
  const int numberWidth = canvas.TextWidth(numberText);
  const int textTop = (H - canvas.TextHeight(numberText)) / 2;
  canvas.Font.Style = 0;
  const int unitWidth = canvas.TextWidth(unitText);
  // Number and unit are centred together across the whole control.
  const int textLeft = (W - numberWidth - unitWidth) / 2;
  auto drawNumber = [&](int X) {
    canvas.Font.Style = ui::fsBold;
    canvas.Font.Color = high ? ink.System().ButtonText : kWhite;
    canvas.TextOut(X, textTop, numberText);
  };
  auto drawUnit = [&](int X, const std::string& Text) {
    canvas.Font.Style = 0;
    canvas.Font.Color = high ? ink.System().ButtonText : kUnit;
    canvas.TextOut(X, textTop, Text);
  };
  if (!RightToLeft) {
    drawNumber(textLeft);
    drawUnit(textLeft + numberWidth, unitText);
  } else {
    drawUnit(textLeft, bare ? std::string() : Suffix_ + " ");
    drawNumber(textLeft + unitWidth);
  }
}
