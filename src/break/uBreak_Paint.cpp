// The break screen's drawing: the geometry that follows from the client size, the ring's
// background tile and the caches built from it once per size and colour set, where each text
// lies, what differs between two frames, and the paint, which composes the backdrop row by
// row and the ring from its caches for the part of the window being repainted only.
#include <algorithm>
#include <cmath>

#include "break/uBreak.h"
#include "break/uBreak_Ring.h"
#include "draw/uPalette.h"
#include "draw/uScheme.h"
#include "ui/Numeric.h"
#include "ui/Services.h"

using ui::TColor;

namespace {

// Rows composed and put on the canvas at a time: the buffer stays small however large the
// repaint (a whole 4K screen is 34 blocks of 64 rows).
constexpr int kBandRows = 64;
constexpr size_t kKeptBandBytes = 128 * 1024;

uint32_t Bgrx(TColor C) {
  return static_cast<uint32_t>(ui::BlueOf(C)) | static_cast<uint32_t>(ui::GreenOf(C)) << 8 |
         static_cast<uint32_t>(ui::RedOf(C)) << 16 | 0xFF000000u;
}

ui::TRect Inflate(const ui::TRect& R, int Dx, int Dy) {
  return {R.Left - Dx, R.Top - Dy, R.Right + Dx, R.Bottom + Dy};
}

// The break screen's fonts, by the text they are for.
enum TBreakText { btTitle, btDigits, btRemaining, btTip, btHint, btAddress };

void SetFont(ui::TCanvas& C, TBreakText Text, int H, double R, const TBreakColours& Ink) {
  // Measured as drawn: in the same antialiased font.
  C.Font.Quality = ui::fqAntialiased;
  C.Font.Style = Text == btDigits ? ui::fsBold : 0;
  switch (Text) {
    case btTitle: C.Font.Height = std::max(H / 26, 16), C.Font.Color = Ink.Title; break;
    case btDigits:
      C.Font.Height = static_cast<int>(ui::RoundHalfEven(R * 0.42)), C.Font.Color = Ink.Digits;
      break;
    case btRemaining:
      C.Font.Height = static_cast<int>(std::max<int64_t>(ui::RoundHalfEven(R / 9), 12));
      C.Font.Color = Ink.Remaining;
      break;
    case btTip: C.Font.Height = std::max(H / 34, 16), C.Font.Color = Ink.Tip; break;
    case btHint: C.Font.Height = std::max(H / 60, 12), C.Font.Color = Ink.Hint; break;
    case btAddress: C.Font.Height = std::max(H / 80, 11), C.Font.Color = Ink.Address; break;
  }
}

std::string HintText(const TBreakFace& Face) { return Tr(Face.Hint); }

}  // namespace

TColor BackdropColor(int Y, int H, const palette::TGradient& Gradient) {
  return GradientColor(Gradient.From, Gradient.To, Y, H);
}

TBreakColours BreakColours() {
  // Under high contrast the ground and every text take their roles' system colours, and
  // the ring the highlight's: the arc and its glow in the highlight, the faint track in the
  // text colour, as the white track is faint on the dark ground.
  const TInks ink = TInks::Current();
  TBreakColours c;
  c.BackdropTop = ink(palette::kBreakBackdrop.From);
  c.BackdropBottom = ink(palette::kBreakBackdrop.To);
  c.Title = ink(palette::kTextSoft);
  c.Digits = ink(palette::kWhite);
  c.Remaining = c.Hint = ink(palette::kTextMuted);
  c.Tip = ink(palette::kText);
  c.HintAmber = ink(palette::kAmber);
  c.Address = ink(palette::kTextFaint);
  if (ink.HighContrast()) {
    c.Ring.Arc = {ink(palette::kBreakArc.From), ink(palette::kBreakArc.To)};
    c.Ring.Glow = ink(palette::kTealPale);
    c.Ring.Track = ink(palette::kWhite);
  }
  return c;
}

TBreakGeometry ComputeBreakGeometry(int W, int H) {
  TBreakGeometry g;
  g.CX = W / 2;
  g.CY = H / 2 - H / 24;  // a twenty-fourth of the height above the middle
  g.R = ui::RoundHalfEvenF(std::min(W, H) * 0.21);
  g.T = std::max(ui::RoundHalfEvenF(g.R / 10), 8.0);
  g.G = g.T * 1.5;
  g.S = static_cast<int>(std::ceil(g.T * 0.5 + g.R + g.G + 2));
  g.RingRect = {g.CX - g.S, g.CY - g.S, g.CX + g.S, g.CY + g.S};
  return g;
}

uint32_t NextFrameMs(double Remaining, int32_t Total, double EscLeft, double R) {
  constexpr double kLate = 0.001;   // seconds a frame comes after the change it shows
  constexpr double kStepPx = 2.5;   // the most the ring's end moves from one frame to the next
  constexpr int kMostPerSecond = 8;
  if (!(Remaining > 0)) {
    // Nothing moves any more; only a pending Esc still runs out.
    return EscLeft > 0 ? static_cast<uint32_t>(std::ceil((EscLeft + kLate) * 1000 - 1e-6)) : 1000;
  }
  // Frames per second: the fewest, a power of two, that keep the ring's end within the
  // step. Every window of a break then shows its frames at the same moments: when the
  // remaining time has just passed a whole 1/n second. The digits change when it falls to a
  // whole second plus a millisecond, and the tip at whole seconds, so each change shows at
  // the frame a millisecond or two after it.
  const double speed = R > 0 ? 2 * 3.14159265358979323846 * R / Total : kStepPx * kMostPerSecond;
  int n = 1;
  while (n < kMostPerSecond && speed / n > kStepPx) n *= 2;
  const double x = Remaining + kLate;
  double dt = x - (std::ceil(x * n) - 1) / n;
  if (dt < kLate / 2) dt += 1.0 / n;  // this frame is due now, or just was: the next one
  if (EscLeft > 0) dt = std::min(dt, EscLeft + kLate);
  return std::max<uint32_t>(1, static_cast<uint32_t>(std::ceil(dt * 1000 - 1e-6)));
}

void TBreakForm::PrepareCaches() {
  const int W = ClientWidth(), H = ClientHeight();
  if (W <= 0 || H <= 0) return;
  const TBreakColours colours = BreakColours();
  if (RingBase && W == CacheWidth && H == CacheHeight && colours == CacheColours_) return;
  CacheWidth = W;
  CacheHeight = H;
  CacheColours_ = colours;

  const TBreakGeometry g = ComputeBreakGeometry(W, H);
  RingRadius = g.R;
  RingThickness = g.T;
  GlowWidth = g.G;
  RingHalf = g.S;
  RingRect = g.RingRect;

  RingBase.reset();
  // The left half is enough: the renderer reads the right half as its mirror image.
  RingBase = std::make_unique<TAAImage>(g.S, 2 * g.S);
  FillRingBase(*RingBase, g.R, g.T, g.S, RingRect.Top, H, colours.Backdrop(), colours.Ring);
  if (!FastRing_) FastRing_ = std::make_unique<TRingRenderer>();
  FastRing_->Prepare(*RingBase, g.R, g.T, g.G, g.S, colours.Ring.Arc);
}

TBreakTextBoxes TBreakForm::TextBoxes(const TBreakFace& Face) {
  ui::TCanvas& c = Canvas();
  const ui::TFont font = c.Font;
  const TBreakTextBoxes boxes = TextBoxesOn(c, Face);
  c.Font = font;
  return boxes;
}

TBreakTextBoxes TBreakForm::TextBoxesOn(ui::TCanvas& C, const TBreakFace& Face) {
  const int W = ClientWidth(), H = ClientHeight();
  const int CX = (RingRect.Left + RingRect.Right) / 2;
  const int CY = (RingRect.Top + RingRect.Bottom) / 2;
  const double R = RingRadius, T = RingThickness;
  const std::string digits = FormatCountdown(Face.Countdown);
  if (Lines_.W != W || Lines_.H != H || Lines_.Language != Face.Language || Lines_.DigitsHeight == 0) {
    TBreakTextBoxes& b = Lines_.Boxes;
    // A line's box spans the whole width and is as high as the font's "Ag"; its glyphs may
    // reach a third of that above and below (accents, descenders, antialiased edges).
    auto line = [&](TBreakText Text, int Top, ui::TRect& Box, ui::TRect& Ink) {
      SetFont(C, Text, H, R, Face.Colours);
      const int V = C.TextHeight("Ag");
      Box = {0, Top, W, Top + V};
      Ink = Inflate(Box, 0, V / 3 + 2);
    };
    SetFont(C, btTitle, H, R, Face.Colours);
    const int V = C.TextHeight("Ag");
    line(btTitle, static_cast<int>(CY - R - T - 2 * V), b.Title, b.TitleInk);
    SetFont(C, btDigits, H, R, Face.Colours);
    const int Hd = C.TextHeight(digits);  // the same for every countdown in one font
    line(btRemaining, CY + Hd / 2 - Hd / 10, b.Remaining, b.RemainingInk);
    line(btTip, static_cast<int>(ui::RoundHalfEven(CY + R + T + H * 0.0625)), b.Tip, b.TipInk);
    line(btHint, H - H / 10, b.Hint, b.HintInk);
    line(btAddress, H - H / 22, b.Address, b.AddressInk);
    Lines_.W = W;
    Lines_.H = H;
    Lines_.Language = Face.Language;
    Lines_.DigitsHeight = Hd;
    Digits_[0] = Digits_[1] = {};
  }
  TBreakTextBoxes b = Lines_.Boxes;
  const TPlacedDigits* placed = nullptr;
  for (const TPlacedDigits& d : Digits_)
    if (d.Countdown == Face.Countdown) placed = &d;
  if (!placed) {
    SetFont(C, btDigits, H, R, Face.Colours);
    const int Hd = Lines_.DigitsHeight, Wd = C.TextWidth(digits);
    TPlacedDigits d;
    d.Countdown = Face.Countdown;
    d.Box = ui::Bounds(CX - Wd / 2, CY - Hd / 2 - Hd / 10, Wd, Hd);
    // Where the canvas knows what the glyphs cover, that box with a pixel or two to spare
    // (the digits fill only the middle of their line); else room for bold glyphs of this
    // size to overhang their advance on either side.
    ui::TRect ink;
    if (C.TextInk(digits, ink) && !ink.IsEmpty()) d.Ink = Inflate(ink.Offset(d.Box.Left, d.Box.Top), 2, 2);
    else d.Ink = Inflate(d.Box, Hd / 6 + 2, Hd / 6 + 2);
    Digits_[1] = Digits_[0];
    Digits_[0] = d;
    placed = &Digits_[0];
  }
  b.Digits = placed->Box;
  b.DigitsInk = placed->Ink;
  return b;
}

std::vector<ui::TRect> TBreakForm::Damage(const TBreakFace& From, const TBreakFace& To) {
  const ui::TRect client = ClientRect();
  if (From == To || client.IsEmpty()) return {};
  PrepareCaches();
  if (!RingBase || From.Language != To.Language || !(From.Colours == To.Colours)) return {client};
  std::vector<ui::TRect> out;
  auto add = [&](const ui::TRect& R) {
    const ui::TRect c = R.Intersect(client);
    if (c.IsEmpty()) return;
    for (const ui::TRect& o : out)
      if (o.Intersect(c) == c) return;  // already asked for (the digits' box, say)
    out.push_back(c);
  };
  if (From.Fraction != To.Fraction) {
    const ui::TRect tile = FastRing_ && FastRing_->Prepared()
                               ? FastRing_->Damage(From.Fraction, To.Fraction)
                               : ui::TRect{0, 0, RingBase->Height(), RingBase->Height()};
    add(tile.Offset(RingRect.Left, RingRect.Top));
  }
  const bool digits = From.Countdown != To.Countdown;
  const bool tip = From.Tip != To.Tip, hint = From.Hint != To.Hint;
  if (digits || tip || hint) {
    const TBreakTextBoxes was = TextBoxes(From), now = TextBoxes(To);
    if (digits) {
      add(was.DigitsInk);
      add(now.DigitsInk);
    }
    if (tip) add(now.TipInk);
    if (hint) add(now.HintInk);
  }
  return out;
}

void TBreakForm::ComposeBackground(const ui::TRect& Area, uint8_t* Pixels, ptrdiff_t Stride) {
  const int H = ClientHeight();
  const ui::TRect ring = Area.Intersect(RingRect);
  for (int y = Area.Top; y < Area.Bottom; ++y) {
    uint32_t* row = reinterpret_cast<uint32_t*>(Pixels + (y - Area.Top) * Stride);
    const uint32_t colour = Bgrx(BackdropColor(y, H, CacheColours_.Backdrop()));
    if (y >= ring.Top && y < ring.Bottom) {
      // The ring's tile covers its columns of this row: the backdrop beside it.
      std::fill(row, row + (ring.Left - Area.Left), colour);
      std::fill(row + (ring.Right - Area.Left), row + Area.Width(), colour);
    } else {
      std::fill(row, row + Area.Width(), colour);
    }
  }
  if (ring.IsEmpty()) return;
  const TTileView view{Pixels + (ring.Top - Area.Top) * Stride + (ring.Left - Area.Left) * 4,
                       Stride, ring.Offset(-RingRect.Left, -RingRect.Top)};
  FastRing_->RenderRect(*RingBase, view, Face_.Fraction);
}

void TBreakForm::DrawTexts(ui::TCanvas& Canvas, const TBreakFace& Face, const ui::TRect& Clip) {
  const int H = ClientHeight();
  const double R = RingRadius;
  const bool rtl = IsRightToLeft();
  const TBreakTextBoxes b = TextBoxesOn(Canvas, Face);
  Canvas.Brush.Style = ui::bsClear;
  Canvas.Font.Quality = ui::fqAntialiased;
  // Only the lines whose glyphs can reach the part being repainted.
  auto centred = [&](TBreakText Text, const std::string& S, const ui::TRect& Box, const ui::TRect& Ink) {
    if (Ink.Intersect(Clip).IsEmpty()) return;
    SetFont(Canvas, Text, H, R, Face.Colours);
    DrawTextInRect(Canvas, Box, S, ui::taCenter, rtl);
  };
  centred(btTitle, Tr(BreakTitleOf(Face.Look)), b.Title, b.TitleInk);
  if (!b.DigitsInk.Intersect(Clip).IsEmpty()) {
    SetFont(Canvas, btDigits, H, R, Face.Colours);
    // The digits read left to right in every language.
    Canvas.TextStyle.RightToLeft = false;
    Canvas.TextOut(b.Digits.Left, b.Digits.Top, FormatCountdown(Face.Countdown));
  }
  centred(btRemaining, Tr(sRemaining), b.Remaining, b.RemainingInk);
  centred(btTip, BreakTipText(Face.Look, Face.Tip), b.Tip, b.TipInk);
  if (!b.HintInk.Intersect(Clip).IsEmpty()) {
    SetFont(Canvas, btHint, H, R, Face.Colours);
    if (Face.Hint == sEscAgain) Canvas.Font.Color = Face.Colours.HintAmber;
    DrawTextInRect(Canvas, b.Hint, HintText(Face), ui::taCenter, rtl);
  }
  centred(btAddress, MakerSiteHost, b.Address, b.AddressInk);
}

void TBreakForm::BreakPaint(ui::TObject* /*Sender*/) {
  const int W = ClientWidth(), H = ClientHeight();
  const bool fresh = !(RingBase && W == CacheWidth && H == CacheHeight && BreakColours() == CacheColours_);
  PrepareCaches();
  if (!RingBase) return;
  ui::TCanvas& canvas = Canvas();
  const ui::TRect client{0, 0, W, H};
  const ui::TRect clip = canvas.ClipRect().Intersect(client);
  if (clip.IsEmpty()) return;
  const bool whole = clip == client;
  // A paint of the whole window may show a new frame; a paint of a part shows the frame
  // the rest of the screen shows, unless there is none yet or the size has just changed,
  // when the whole window is asked for as well.
  if (whole || fresh || !HasShownFace()) {
    Face_ = CurrentFace();
    ShownTip = Face_.Tip;
    ShownEscPending = Face_.Hint == sEscAgain;
    if (!whole) Invalidate();
  }

  // Composed straight into the target's pixels where it has some (a block of the paint's
  // own memory); otherwise a band of rows at a time, each drawn as a copy.
  ptrdiff_t own = 0;
  if (uint8_t* pixels = canvas.Pixels(clip, own)) {
    ComposeBackground(clip, pixels, own);
  } else {
    const int rows = std::min(kBandRows, clip.Height());
    const ptrdiff_t stride = static_cast<ptrdiff_t>(clip.Width()) * 4;
    Band_.resize(static_cast<size_t>(stride) * rows);
    for (int top = clip.Top; top < clip.Bottom; top += rows) {
      const ui::TRect band{clip.Left, top, clip.Right, std::min(top + rows, clip.Bottom)};
      ComposeBackground(band, Band_.data(), stride);
      canvas.DrawPixels(band.Left, band.Top, band.Width(), band.Height(), Band_.data(),
                        static_cast<int>(stride));
    }
    // The rows of a frame's small parts are kept for the next frame; those of a whole paint
    // (a screen-wide band) go back to the system.
    if (Band_.capacity() > kKeptBandBytes) std::vector<uint8_t>().swap(Band_);
  }
  DrawTexts(canvas, Face_, clip);
}
