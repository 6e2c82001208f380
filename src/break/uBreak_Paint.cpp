// The break screen's drawing: the geometry that follows from the client size, the backdrop
// and the ring's background tile with the caches built from them once per size, and the
// paint with its texts.
#include <algorithm>
#include <cmath>

#include "break/uBreak.h"
#include "break/uBreak_Ring.h"
#include "draw/uPalette.h"
#include "draw/uScheme.h"
#include "lang/uLang.h"
#include "ui/Numeric.h"
#include "ui/Services.h"

using ui::TColor;

namespace {
bool Encloses(const ui::TRect& outer, const ui::TRect& inner) {
  return inner.Left >= outer.Left && inner.Top >= outer.Top && inner.Right <= outer.Right &&
         inner.Bottom <= outer.Bottom;
}
}  // namespace

TColor BackdropColor(int Y, int H, const palette::TGradient& Gradient) {
  return GradientColor(Gradient.From, Gradient.To, Y, H);
}

void FillRingBase(TAAImage& Base, double R, double T, int S, int Top, int H,
                  const palette::TGradient& Gradient) {
  const int side = Base.Width();
  uint8_t* px = Base.Pixels();
  for (int o = 0; o < Base.Height(); ++o) {
    // The backdrop's own colour of this client row, so the tile joins it without an edge.
    const TColor c = BackdropColor(Top + o, H, Gradient);
    uint8_t* row = px + static_cast<size_t>(o) * side * 4;
    for (int j = 0; j < side; ++j) {
      row[j * 4 + 0] = static_cast<uint8_t>(ui::BlueOf(c));
      row[j * 4 + 1] = static_cast<uint8_t>(ui::GreenOf(c));
      row[j * 4 + 2] = static_cast<uint8_t>(ui::RedOf(c));
      row[j * 4 + 3] = 255;
    }
    for (int j = 0; j < side; ++j) {
      const double DX = j + 0.5 - S, DY = o + 0.5 - S;
      const double D = std::sqrt(DX * DX + DY * DY);
      const double K = std::clamp(1 - D / S, 0.0, 1.0);
      Base.BlendPixel(j, o, palette::kTealPale, K * K * 0.06);
      const double track = std::clamp(T * 0.5 - std::fabs(D - R) + 0.5, 0.0, 1.0);
      Base.BlendPixel(j, o, palette::kWhite, track * 0.08);
    }
  }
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

void TBreakForm::PrepareCaches() {
  const int W = ClientWidth(), H = ClientHeight();
  if (W <= 0 || H <= 0) return;
  const TInks ink = TInks::Current();
  if (Backdrop && W == CacheWidth && H == CacheHeight && ink.HighContrast() == CacheHighContrast)
    return;
  CacheWidth = W;
  CacheHeight = H;
  CacheHighContrast = ink.HighContrast();
  const palette::TGradient gradient{ink(palette::kBreakBackdrop.From), ink(palette::kBreakBackdrop.To)};

  auto backdrop = std::make_unique<ui::TBitmap>();
  backdrop->SetSize(W, H);
  ui::TCanvas& bc = backdrop->Canvas();
  for (int y = 0; y < H; ++y) {
    bc.Pen.Color = BackdropColor(y, H, gradient);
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
  FillRingBase(*RingBase, g.R, g.T, g.S, RingRect.Top, H, gradient);
  if (!FastRing_) FastRing_ = std::make_unique<TRingRenderer>();
  FastRing_->Prepare(*RingBase, g.R, g.T, g.G, g.S);
}

void TBreakForm::RenderRing(double Fraction) {
  if (!RingBase || !RingImage) return;
  if (FastRing_ && FastRing_->Prepared()) {
    // Only RenderRing writes RingImage, so it still holds the previous frame.
    FastRing_->RenderNext(*RingBase, *RingImage, Fraction);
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
  if (!Encloses(RingRect, clip)) canvas.Draw(0, 0, *Backdrop);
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
  // Under high contrast every text takes its role's system colour.
  const TInks ink = TInks::Current();
  auto setFont = [&](int height, TColor color) {
    canvas.Font.Height = height;
    canvas.Font.Color = ink(color);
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

  const int32_t tip = CurrentTip();
  setFont(std::max(H / 34, 16), palette::kText);
  const int tipTop = static_cast<int>(ui::RoundHalfEven(CY + R + T + H * 0.0625));
  drawCentredLine(TipText(tip), tipTop);
  // The tip counts as shown only when this paint redrew its whole line; after a repaint
  // of the ring alone the clock must still see the old tip and repaint the window.
  const ui::TRect tipLine =
      ui::TRect{0, tipTop, W, tipTop + canvas.TextHeight("Ag")}.Intersect({0, 0, W, H});
  if (tipLine.IsEmpty() || Encloses(clip, tipLine)) ShownTip = tip;

  setFont(std::max(H / 60, 12), palette::kTextMuted);
  std::string hint = Tr(sUnlockAuto);
  if (AllowSkip) {
    if (ui::Now() < EscDeadline) {
      hint = Tr(sEscAgain);
      canvas.Font.Color = ink(palette::kAmber);
    } else {
      hint = Tr(sEscTwice);
    }
  }
  drawCentredLine(hint, H - H / 10);

  setFont(std::max(H / 80, 11), palette::kTextFaint);
  drawCentredLine(MakerSiteHost, H - H / 22);
}
