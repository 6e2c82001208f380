// TToggle: an on/off switch with a caption. A click flips Checked at once and the knob
// then slides to its end, 0.12 of the way per 15 ms tick, snapping on the last tick.
//
//   event        Checked      KnobPos                       timer
//   click        flipped      unchanged (moves next tick)   on
//   tick         -            0.12 toward target, or snap   off after the snap
//   SetChecked   set          at the target at once         untouched (a running one snaps)
#include <cmath>

#include "draw/uWidgets.h"
#include "ui/Numeric.h"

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
}

void TToggle::SetChecked(bool Value) {
  Checked_ = Value;
  KnobPos_ = Value ? 1.0 : 0.0;
  Invalidate();
}

void TToggle::SetCaption(const std::string& Text) {
  Caption_ = Text;
  Invalidate();
}

void TToggle::Click() {
  Checked_ = !Checked_;
  AnimTimer_->SetEnabled(true);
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
  const int TH = static_cast<int>(ui::RoundHalfEven(H * 0.8));
  const int TW = static_cast<int>(ui::RoundHalfEven(static_cast<double>(static_cast<float>(TH) * 1.75f)));
  const int SX = RightToLeft ? 2 : W - TW - 2;
  const double TY = (H - TH) * 0.5;
  const double E = (3 - 2 * KnobPos_) * KnobPos_ * KnobPos_;  // smoothstep easing

  ui::TCanvas& canvas = Canvas();
  {
    TAAImage img(TW + 2, H);  // freed at the end of this block, also when drawing throws
    img.Clear(BackColor);
    TColor track = LerpColor(kTrackOff, kTrackOn, E);
    if (Hover_) track = LerpColor(track, kWhite, 0.1);
    img.FillRoundRect(1, TY, TW, TH, TH * 0.5, track, 1.0);
    // Surface coordinates: the track starts at x 1.
    const double KR = TH * 0.5 - 3;
    const double KX = RightToLeft ? (TW + 1) - TH * 0.5 - (TW - TH) * E
                                  : TH * 0.5 + 1 + (TW - TH) * E;
    img.FillCircle(KX, H * 0.5 + 1, KR + 0.5, kShadow, 0.25);
    img.FillCircle(KX, H * 0.5, KR, kWhite, 1.0);
    img.DrawTo(canvas, SX - 1, 0);
  }

  canvas.Font = EffectiveFont();
  canvas.Font.Quality = ui::fqAntialiased;
  canvas.Font.Color = kCaption;
  if (!RightToLeft)
    DrawTextInRect(canvas, ui::TRect{0, 0, SX - 10, H}, Caption_, ui::taLeftJustify, false);
  else
    DrawTextInRect(canvas, ui::TRect{TW + 14, 0, W, H}, Caption_, ui::taRightJustify, true);
}
