// TToggle: an on/off switch with a caption. A click flips Checked at once and the knob
// then slides to its end, 0.12 of the way per 15 ms tick, snapping on the last tick.
//
//   event        Checked      KnobPos                       timer
//   click        flipped      unchanged (moves next tick)   on
//   tick         -            0.12 toward target, or snap   off after the snap
//   SetChecked   set          at the target at once         untouched (a running one snaps)
//   Space key    as a click (a key held down flips it once)
#include <cmath>

#include "draw/uScheme.h"
#include "draw/uWidgets.h"
#include "ui/Numeric.h"

using ui::TColor;

namespace {
constexpr TColor kTrackOff = palette::kOutline;
constexpr TColor kTrackOn = palette::kTeal;
constexpr TColor kWhite = palette::kWhite;
constexpr TColor kShadow = palette::kBlack;
constexpr TColor kCaption = palette::kText;
constexpr uint32_t kAnimMs = 15;
constexpr double kAnimStep = 0.12;
}  // namespace

TToggle::TToggle(ui::TComponent* AOwner) : ui::TGraphicControl(AOwner) {
  AnimTimer_ = new ui::TTimer(this);  // owned through the component tree
  AnimTimer_->SetEnabled(false);
  AnimTimer_->SetInterval(kAnimMs);
  AnimTimer_->OnTimer = [this](ui::TObject* Sender) { AnimTick(Sender); };
  Cursor = ui::crHandPoint;
  SetBounds(0, 0, 300, 30);
  TabStop = true;
}

void TToggle::SetChecked(bool Value) {
  const bool changed = Checked_ != Value;
  Checked_ = Value;
  KnobPos_ = Value ? 1.0 : 0.0;
  Invalidate();
  if (changed) NotifyAccessible(ui::aeStateChange);
}

void TToggle::SetCaption(const std::string& Text) {
  const bool changed = Caption_ != Text;
  Caption_ = Text;
  Invalidate();
  if (changed) NotifyAccessible(ui::aeNameChange);
}

bool TToggle::KeyDown(ui::TKey Key, ui::TShiftState Shift) {
  if (Key != ui::kKeySpace || (Shift & (ui::ssCtrl | ui::ssAlt))) return false;
  if (!(Shift & ui::ssRepeat)) Click();
  return true;
}

void TToggle::Describe(ui::TAccessibleInfo& Info) const {
  ui::TGraphicControl::Describe(Info);
  Info.Role = ui::arCheckButton;
  Info.Name = Caption_;
  if (Checked_) Info.State |= ui::asChecked;
  if (Parent())
    Info.DefaultAction =
        Checked_ ? Parent()->AccessibleActions.Uncheck : Parent()->AccessibleActions.Check;
}

bool TToggle::DoDefaultAction() {
  Click();
  return true;
}

void TToggle::Click() {
  Checked_ = !Checked_;
  AnimTimer_->SetEnabled(true);
  NotifyAccessible(ui::aeStateChange);
  // Listeners see the new state before the knob has moved; the first tick repaints.
  if (OnChange) OnChange(this);
  ui::TGraphicControl::Click();
}

void TToggle::AnimTick(ui::TObject*) {
  const double target = Checked_ ? 1.0 : 0.0;
  if (std::fabs(KnobPos_ - target) <= kAnimStep) {
    KnobPos_ = target;
    AnimTimer_->SetEnabled(false);
  } else {
    KnobPos_ += target > KnobPos_ ? kAnimStep : -kAnimStep;
  }
  Invalidate();
}

void TToggle::MouseEnter() {
  ui::TGraphicControl::MouseEnter();
  Hover_ = true;
  Invalidate();
}

void TToggle::MouseLeave() {
  ui::TGraphicControl::MouseLeave();
  Hover_ = false;
  Invalidate();
}

void TToggle::Paint() {
  const int W = Width(), H = Height();
  // Track sizes follow the height; the width is rounded from single precision.
  const int trackHeight = static_cast<int>(ui::RoundHalfEven(H * 0.8));
  const int trackWidth = static_cast<int>(
      ui::RoundHalfEven(static_cast<double>(static_cast<float>(trackHeight) * 1.75f)));
  const int trackLeft = RightToLeft ? 2 : W - trackWidth - 2;
  const double trackTop = (H - trackHeight) * 0.5;
  const double eased = (3 - 2 * KnobPos_) * KnobPos_ * KnobPos_;  // smoothstep easing

  ui::TCanvas& canvas = Canvas();
  const TInks ink = TInks::Current();
  const bool high = ink.HighContrast();
  {
    // The switch's own surface (trackWidth + 2 wide, from x trackLeft - 1); with the focus
    // ring the surface spans the whole row and the switch sits at that offset in it.
    const bool ring = FocusCueShown();
    const int offset = ring ? trackLeft - 1 : 0;
    TAAImage img(ring ? W : trackWidth + 2, H);  // freed at the end of this block, also when drawing throws
    img.Clear(ink(BackColor));
    TColor track = LerpColor(kTrackOff, kTrackOn, eased);
    if (Hover_) track = LerpColor(track, kWhite, 0.1);
    // High contrast: the off and on ends in the system's colours, no tint for the pointer.
    if (high) track = LerpColor(ink.System().ButtonText, ink.System().Highlight, eased);
    img.FillRoundRect(offset + 1, trackTop, trackWidth, trackHeight, trackHeight * 0.5, track, 1.0);
    // Surface coordinates: the track starts at x offset + 1.
    const double knobRadius = trackHeight * 0.5 - 3;
    const double travel = (trackWidth - trackHeight) * eased;
    const double knobX = offset + (RightToLeft ? (trackWidth + 1) - trackHeight * 0.5 - travel
                                               : trackHeight * 0.5 + 1 + travel);
    if (!high) img.FillCircle(knobX, H * 0.5 + 1, knobRadius + 0.5, kShadow, 0.25);
    img.FillCircle(knobX, H * 0.5, knobRadius, high ? ink.System().Window : kWhite, 1.0);
    if (ring) DrawFocusRing(img, 0, 0, W, H, H * 0.3, ink(palette::kFocusRing), ink(BackColor));
    img.DrawTo(canvas, ring ? 0 : trackLeft - 1, 0);
  }

  canvas.Font = EffectiveFont();
  canvas.Font.Quality = ui::fqAntialiased;
  canvas.Font.Color = ink(kCaption);
  if (!RightToLeft)
    DrawTextInRect(canvas, ui::TRect{0, 0, trackLeft - 10, H}, Caption_, ui::taLeftJustify, false);
  else
    DrawTextInRect(canvas, ui::TRect{trackWidth + 14, 0, W, H}, Caption_, ui::taRightJustify, true);
}
