// The countdown card across the top of the window: a vertical gradient, the state heading,
// the clock, the schedule summary and a pill progress bar. Stateless: everything is
// recomputed on each paint, in device pixels of the card.
#include "app/uMain.h"
#include "draw/uDraw.h"
#include "draw/uPalette.h"
#include "draw/uScheme.h"
#include "lang/uLang.h"
#include "ui/Numeric.h"

namespace {
constexpr ui::TColor kTop = palette::kStatusCard.From;
constexpr ui::TColor kBottom = palette::kStatusCard.To;
constexpr ui::TColor kHeading = palette::kTealPale;
constexpr ui::TColor kClock = palette::kWhite;
constexpr ui::TColor kSummary = palette::kTextMuted;
constexpr ui::TColor kTrack = palette::kSurface;
constexpr ui::TColor kFill = palette::kTealBright;
}  // namespace

void TMainForm::PaintStatusCard(ui::TObject*) {
  ui::TCanvas& c = StatusCard->Canvas();
  const int W = StatusCard->Width(), H = StatusCard->Height();
  const TInks ink = TInks::Current();
  const ui::TColor kTop = ink(::kTop), kBottom = ink(::kBottom), kHeading = ink(::kHeading);
  const ui::TColor kClock = ink(::kClock), kSummary = ink(::kSummary), kFill = ink(::kFill);
  // The track in grey text, so that it shows against a high-contrast ground.
  const ui::TColor kTrack = ink.HighContrast() ? ink.System().GrayText : ::kTrack;
  for (int y = 0; y < H; ++y) {
    c.Pen.Color = GradientColor(kTop, kBottom, y, H);
    c.Line(0, y, W, y);
  }

  const int32_t left = SecondsLeft();
  std::string heading;
  int32_t total;
  switch (State_) {
    case tsWorking:
      heading = Tr(Held_ != hrNone ? sHeld : sNextBreakIn);
      total = WorkSeconds();
      break;
    case tsPaused: heading = Tr(sPaused); total = WorkSeconds(); break;
    default: heading = Tr(sOnBreak); total = BreakTotal_; break;
  }
  const ui::TAlignment align = RtlLayout_ ? ui::taRightJustify : ui::taLeftJustify;
  c.Font.Quality = ui::fqAntialiased;

  c.Font.Style = ui::fsBold;
  c.Font.Height = Scale(12);
  c.Font.Color = kHeading;
  DrawTextInRect(c, {Scale(24), Scale(10), W - Scale(24), Scale(30)}, heading, align, RtlLayout_);

  c.Font.Height = Scale(56);
  c.Font.Color = kClock;
  // Digits keep their order in every language.
  DrawTextInRect(c, {Scale(21), Scale(30), W - Scale(21), Scale(100)}, FormatClock(left), align,
                 false);

  c.Font.Style = 0;
  c.Font.Height = Scale(13);
  c.Font.Color = kSummary;
  // The line under the clock tells why a due break is held, or when a timed pause ends;
  // otherwise the schedule.
  const std::string unit = MinutesUnit();
  std::string summary;
  if (State_ == tsWorking && Held_ != hrNone)
    summary = Tr(HoldCardText(Held_));
  else if (State_ == tsPaused && TimedPause_.Active)
    summary = FormatText(Tr(sResumesAt), {PauseEndText()});
  else
    summary = FormatText(Tr(sSummary), {Settings_.WorkMinutes, unit, Settings_.BreakMinutes, unit});
  DrawTextInRect(c, {Scale(24), H - Scale(46), W - Scale(24), H - Scale(22)}, summary, align,
                 RtlLayout_);

  const double p = total > 0 ? double(total - left) / double(total) : 0.0;
  const int BH = Scale(6), BY = H - Scale(14), BW = W - Scale(48);
  TAAImage bar(BW, BH);
  // Pre-filled with the card's gradient under it, so the pill's soft edges blend into it.
  uint8_t* px = bar.Pixels();
  for (int r = 0; r < bar.Height(); ++r) {
    const ui::TColor g = GradientColor(kTop, kBottom, BY + r, H);
    for (int x = 0; x < bar.Width(); ++x) {
      uint8_t* q = px + (size_t(r) * bar.Width() + x) * 4;
      q[0] = uint8_t(ui::BlueOf(g));
      q[1] = uint8_t(ui::GreenOf(g));
      q[2] = uint8_t(ui::RedOf(g));
      q[3] = 255;
    }
  }
  bar.FillRoundRect(0, 0, BW, BH, BH / 2.0, kTrack, 1.0);
  if (p > 0) {
    int fw = int(ui::RoundHalfEven(BW * p));
    if (fw < BH) fw = BH;  // never a sliver: at least a round dot
    const int l = RtlLayout_ ? BW - fw : 0;
    bar.FillRoundRect(l, 0, fw, BH, BH / 2.0, kFill, 1.0);
  }
  bar.DrawTo(c, Scale(24), BY);
}

std::string TMainForm::StatusText() const {
  const std::string clock = FormatClock(SecondsLeft());
  switch (State_) {
    case tsWorking: return FormatText(Tr(sAccNextBreak), {clock});
    case tsPaused: return FormatText(Tr(sAccPaused), {clock});
    default: return FormatText(Tr(sAccOnBreak), {clock});
  }
}
