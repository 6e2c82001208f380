// The countdown card across the top of the window: a vertical gradient, the state heading,
// the clock, the schedule summary and a pill progress bar. Each paint draws everything anew
// from the card's face (what it shows), in device pixels of the card; the face drawn last
// is kept so that a card that would look the same is not repainted.
#include <algorithm>

#include "app/uMain.h"
#include "draw/uDraw.h"
#include "draw/uPalette.h"
#include "draw/uScheme.h"
#include "lang/uLang.h"
#include "ui/Numeric.h"
#include "ui/Services.h"

namespace {
constexpr ui::TColor kTop = palette::kStatusCard.From;
constexpr ui::TColor kBottom = palette::kStatusCard.To;
constexpr ui::TColor kHeading = palette::kTealPale;
constexpr ui::TColor kClock = palette::kWhite;
constexpr ui::TColor kSummary = palette::kTextMuted;
constexpr ui::TColor kTrack = palette::kSurface;
constexpr ui::TColor kFill = palette::kTealBright;
}  // namespace

TStatusCardFace TMainForm::StatusCardFace() const {
  TStatusCardFace f;
  f.W = StatusCard->Width();
  f.H = StatusCard->Height();
  f.Ppi = ScalePpi_;
  f.Rtl = RtlLayout_;
  const TInks ink = TInks::Current();
  f.Top = ink(kTop);
  f.Bottom = ink(kBottom);
  f.HeadingColor = ink(kHeading);
  f.ClockColor = ink(kClock);
  f.SummaryColor = ink(kSummary);
  // The track in grey text, so that it shows against a high-contrast ground.
  f.TrackColor = ink.HighContrast() ? ink.System().GrayText : kTrack;
  f.FillColor = ink(kFill);
  const int32_t left = SecondsLeft();
  int32_t total;
  switch (Cycle_.State) {
    case tsWorking:
      f.Heading = Tr(Cycle_.Held.Reason != hrNone ? sHeld : sNextBreakIn);
      total = WorkSeconds();
      break;
    case tsPaused: f.Heading = Tr(sPaused); total = WorkSeconds(); break;
    default: f.Heading = Tr(sOnBreak); total = Cycle_.BreakTotal; break;
  }
  f.Clock = FormatClock(left);
  // The line under the clock tells why the countdown stands still (the user is away), why a
  // due break is held, or when a timed pause ends; otherwise the schedule. Off hours the
  // card says when breaks resume, and the clock shows that time instead of a countdown.
  const std::string unit = MinutesUnit();
  if (Cycle_.State == tsWorking && Cycle_.OffHours()) {
    f.Heading = Tr(sOffHours);
    f.Clock = OffHoursResume() ? ui::FormatTimeOfDay(*OffHoursResume()) : std::string("--:--");
    f.Summary = OffHoursText(sOffHoursResume);
    return f;
  }
  if (CountdownWaitsAway())
    f.Summary = Tr(sAwayWaits);
  else if (Cycle_.State == tsWorking && Cycle_.Held.Reason != hrNone)
    f.Summary = HoldCardLine(Cycle_.Held);
  else if (Cycle_.State == tsPaused && Cycle_.TimedPause.Active)
    f.Summary = FormatText(Tr(sResumesAt), {PauseEndText()});
  else if (CycleNextBreakIsLong(Cycle_, CycleSettings()) && Cycle_.State != tsOnBreak)
    f.Summary = FormatText(Tr(sSummaryLong), {Settings_.WorkMinutes, unit, Settings_.LongBreakMinutes, unit});
  else
    f.Summary = FormatText(Tr(sSummary), {Settings_.WorkMinutes, unit, Settings_.BreakMinutes, unit});
  const double p = total > 0 ? double(total - left) / double(total) : 0.0;
  if (p > 0) {
    const int BH = Scale(6), BW = f.W - Scale(48);
    f.FillWidth = std::max(int(ui::RoundHalfEven(BW * p)), BH);  // never a sliver: at least a round dot
  }
  return f;
}

bool TMainForm::StatusCardOnScreen() const {
  // The break windows cover every monitor while a break is on.
  return Visible() && WindowState() != ui::wsMinimized && !(Cycle_.State == tsOnBreak && !BreakForms_.empty());
}

void TMainForm::PaintStatusCard(ui::TObject*) {
  const TStatusCardFace face = StatusCardFace();
  ui::TCanvas& c = StatusCard->Canvas();
  const int W = face.W, H = face.H;
  for (int y = 0; y < H; ++y) {
    c.Pen.Color = GradientColor(face.Top, face.Bottom, y, H);
    c.Line(0, y, W, y);
  }

  const ui::TAlignment align = face.Rtl ? ui::taRightJustify : ui::taLeftJustify;
  c.Font.Quality = ui::fqAntialiased;

  c.Font.Style = ui::fsBold;
  c.Font.Height = Scale(12);
  c.Font.Color = face.HeadingColor;
  DrawTextInRect(c, {Scale(24), Scale(10), W - Scale(24), Scale(30)}, face.Heading, align, face.Rtl);

  c.Font.Height = Scale(56);
  c.Font.Color = face.ClockColor;
  // Digits keep their order in every language.
  DrawTextInRect(c, {Scale(21), Scale(30), W - Scale(21), Scale(100)}, face.Clock, align, false);

  c.Font.Style = 0;
  c.Font.Height = Scale(13);
  c.Font.Color = face.SummaryColor;
  DrawTextInRect(c, {Scale(24), H - Scale(46), W - Scale(24), H - Scale(22)}, face.Summary, align,
                 face.Rtl);

  const int BH = Scale(6), BY = H - Scale(14), BW = W - Scale(48);
  TAAImage bar(BW, BH);
  // Pre-filled with the card's gradient under it, so the pill's soft edges blend into it.
  uint8_t* px = bar.Pixels();
  for (int r = 0; r < bar.Height(); ++r) {
    const ui::TColor g = GradientColor(face.Top, face.Bottom, BY + r, H);
    for (int x = 0; x < bar.Width(); ++x) {
      uint8_t* q = px + (size_t(r) * bar.Width() + x) * 4;
      q[0] = uint8_t(ui::BlueOf(g));
      q[1] = uint8_t(ui::GreenOf(g));
      q[2] = uint8_t(ui::RedOf(g));
      q[3] = 255;
    }
  }
  bar.FillRoundRect(0, 0, BW, BH, BH / 2.0, face.TrackColor, 1.0);
  if (face.FillWidth > 0) {
    const int l = face.Rtl ? BW - face.FillWidth : 0;
    bar.FillRoundRect(l, 0, face.FillWidth, BH, BH / 2.0, face.FillColor, 1.0);
  }
  bar.DrawTo(c, Scale(24), BY);

  ShownCard_ = face;
  // The card is on screen again (shown, restored, uncovered): its clock follows the time.
  ScheduleTick();
}

std::optional<ui::TDateTime> TMainForm::OffHoursResume() const {
  if (!Cycle_.OffHours() || Cycle_.Phase.Until > 1e300) return std::nullopt;
  return Cycle_.Phase.Until;
}

std::string TMainForm::OffHoursText(TStr Format) const {
  const std::optional<ui::TDateTime> at = OffHoursResume();
  if (!at) return FormatText(Tr(Format), {std::string(), std::string("--:--")});
  return FormatText(Tr(Format), {WeekdayShortName(IsoWeekday(*at)), ui::FormatTimeOfDay(*at)});
}

std::string TMainForm::StatusText() const {
  const std::string clock = FormatClock(SecondsLeft());
  if (Cycle_.State == tsWorking && Cycle_.OffHours()) return OffHoursText(sAccOffHours);
  switch (Cycle_.State) {
    case tsWorking: return FormatText(Tr(sAccNextBreak), {clock});
    case tsPaused: return FormatText(Tr(sAccPaused), {clock});
    default: return FormatText(Tr(sAccOnBreak), {clock});
  }
}
