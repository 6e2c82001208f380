// The break screen's drawing: the geometry that follows from the client size, the caches
// built once per size (backdrop, ring tile), and the paint with its texts.
#include <algorithm>
#include <cmath>

#include "break/uBreak.h"
#include "break/uBreak_Ring.h"
#include "draw/uPalette.h"
#include "lang/uLang.h"
#include "ui/Numeric.h"
#include "ui/Services.h"

namespace {
const TColor kBackTop = palette::kBreakBackdrop.From;
const TColor kBackBottom = palette::kBreakBackdrop.To;
}  // namespace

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

void TBreakForm::PrepareCaches() {
  const int W = ClientWidth(), H = ClientHeight();
  if (W <= 0 || H <= 0) return;
  if (Backdrop && W == CacheWidth && H == CacheHeight) return;
  CacheWidth = W;
  CacheHeight = H;

  auto backdrop = std::make_unique<ui::TBitmap>();
  backdrop->SetSize(W, H);
  ui::TCanvas& bc = backdrop->Canvas();
  for (int y = 0; y < H; ++y) {
    bc.Pen.Color = GradientColor(kBackTop, kBackBottom, y, H);
    bc.Line(0, y, W, y);
  }
  Backdrop = std::move(backdrop);

  const TBreakGeometry g = ComputeBreakGeometry(W, H);
  RingRadius = g.R;
  RingThickness = g.T;
  GlowWidth = g.G;
  RingHalf = g.S;
  RingRect = g.RingRect;

  RingBase.reset();
  RingImage.reset();
  RingBase = std::make_unique<TAAImage>(2 * g.S, 2 * g.S);
  RingImage = std::make_unique<TAAImage>(2 * g.S, 2 * g.S);
  FillRingBase(*RingBase, g.R, g.T, g.S, RingRect.Top, H);
  if (!FastRing) FastRing = std::make_unique<TRingRenderer>();
  FastRing->Prepare(*RingBase, g.R, g.T, g.G, g.S);
}

void TBreakForm::RenderRing(double Fraction) {
  if (!RingBase || !RingImage) return;
  if (FastRing && FastRing->Prepared()) {
    // Only RenderRing writes RingImage, so it still holds the previous frame.
    FastRing->RenderNext(*RingBase, *RingImage, Fraction);
  } else {
    RenderRingReference(*RingBase, *RingImage, RingRadius, RingThickness, GlowWidth, RingHalf,
                        Fraction);
  }
}

void TBreakForm::BreakPaint(ui::TObject* /*Sender*/) {
  PrepareCaches();
  if (!Backdrop) return;
  ui::TCanvas& canvas = Canvas();
  const int W = ClientWidth(), H = ClientHeight();
  const bool rtl = IsRightToLeft();
  const int CX = (RingRect.Left + RingRect.Right) / 2;
  const int CY = (RingRect.Top + RingRect.Bottom) / 2;
  const double R = RingRadius, T = RingThickness;

  // The clock's repaint lies within the ring's tile, which covers the backdrop opaquely.
  const ui::TRect clip = canvas.ClipRect();
  const bool withinRing = clip.Left >= RingRect.Left && clip.Top >= RingRect.Top &&
                          clip.Right <= RingRect.Right && clip.Bottom <= RingRect.Bottom;
  if (!withinRing) canvas.Draw(0, 0, *Backdrop);
  const double left = RemainingSeconds();
  RenderRing(left / TotalSeconds);
  RingImage->DrawTo(canvas, RingRect.Left, RingRect.Top);

  canvas.Brush.Style = ui::bsClear;
  canvas.Font.Quality = ui::fqAntialiased;
  canvas.Font.Style = 0;

  // One line centred across the whole window, in a box as high as the font's "Ag".
  auto drawCentredLine = [&](const std::string& text, int y) {
    const ui::TRect box{0, y, W, y + canvas.TextHeight("Ag")};
    DrawTextInRect(canvas, box, text, ui::taCenter, rtl);
  };
  auto setFont = [&](int height, TColor color) {
    canvas.Font.Height = height;
    canvas.Font.Color = color;
  };

  setFont(std::max(H / 26, 16), palette::kTextSoft);
  const int V = canvas.TextHeight("Ag");
  drawCentredLine(Tr(sBreakTitle), static_cast<int>(CY - R - T - 2 * V));

  // Less than a millisecond above a whole second still shows that second.
  const int32_t shown = static_cast<int32_t>(std::ceil(left - 0.001));
  canvas.Font.Style = ui::fsBold;
  setFont(static_cast<int>(ui::RoundHalfEven(R * 0.42)), palette::kWhite);
  const std::string digits = FormatCountdown(shown);
  const int Hd = canvas.TextHeight(digits);
  const int Wd = canvas.TextWidth(digits);
  // The digits read left to right in every language.
  canvas.TextStyle.RightToLeft = false;
  canvas.TextOut(CX - Wd / 2, CY - Hd / 2 - Hd / 10, digits);

  canvas.Font.Style = 0;
  setFont(static_cast<int>(std::max<int64_t>(ui::RoundHalfEven(R / 9), 12)),
          palette::kTextMuted);
  drawCentredLine(Tr(sRemaining), CY + Hd / 2 - Hd / 10);

  ShownTip = CurrentTip();
  setFont(std::max(H / 34, 16), palette::kText);
  drawCentredLine(TipText(ShownTip),
                  static_cast<int>(ui::RoundHalfEven(CY + R + T + H * 0.0625)));

  setFont(std::max(H / 60, 12), palette::kTextMuted);
  std::string hint = Tr(sUnlockAuto);
  if (AllowSkip) {
    if (ui::Now() < EscDeadline) {
      hint = Tr(sEscAgain);
      canvas.Font.Color = palette::kAmber;
    } else {
      hint = Tr(sEscTwice);
    }
  }
  drawCentredLine(hint, H - H / 10);

  setFont(std::max(H / 80, 11), palette::kTextFaint);
  drawCentredLine(MakerSiteHost, H - H / 22);
}
