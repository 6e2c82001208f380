// The full-screen break window: one per monitor for the length of a break. It counts down
// on its own 100 ms clock, draws the backdrop, the shrinking ring, the countdown, the tip
// and the skip hint, lets Esc twice within 3 s skip (when allowed), eats Alt+F4 and refuses
// every close its owner did not order.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "draw/uDraw.h"
#include "draw/uPalette.h"
#include "ui/DateTime.h"
#include "ui/ExtCtrls.h"
#include "ui/Forms.h"

// Start offset of the tip rotation, shared by all break windows of one break (0..999).
extern int32_t TipSeed;

// "%d:%.2d" of minutes and seconds; negative counts as 0 (300 -> "5:00", 7200 -> "120:00").
std::string FormatCountdown(int32_t Seconds);

// The break screen's geometry for a client size, as the paint computes it. Pure.
struct TBreakGeometry {
  int CX = 0, CY = 0;          // ring centre (client)
  double R = 0, T = 0, G = 0;  // ring radius, thickness, glow width
  int S = 0;                   // half the tile's side
  ui::TRect RingRect;          // the tile in client coordinates
};
TBreakGeometry ComputeBreakGeometry(int W, int H);

// The backdrop's colour on client row Y of a window H rows high: the break gradient (or
// another, under high contrast) from top to bottom; rows beyond the window take the nearer
// end's colour.
ui::TColor BackdropColor(int Y, int H, const palette::TGradient& Gradient = palette::kBreakBackdrop);

// The ring's background tile (2S x 2S): the backdrop of client rows Top.. of a window H
// rows high, the faint teal glow and the white track of width T on radius R.
void FillRingBase(TAAImage& Base, double R, double T, int S, int Top, int H,
                  const palette::TGradient& Gradient = palette::kBreakBackdrop);

class TRingRenderer;  // the fast, cached renderer (uBreak_Ring.h)

class TBreakForm : public ui::TForm {
 public:
  TBreakForm(ui::TComponent* Owner, const ui::TMonitor& Monitor, bool Primary);
  ~TBreakForm() override;

  // --- fields, in their declared order ---
  int32_t TotalSeconds = 1;
  ui::TDateTime EndTime = 0;
  bool IsPrimary = false;
  bool AllowSkip = false;
  bool ForceClose = false;
  ui::TDateTime EscDeadline = 0;
  bool ShownEscPending = false;
  ui::TNotifyEvent OnSkip;
  ui::TTimer* Clock = nullptr;  // owned by the window (component ownership)
  int32_t CacheWidth = 0, CacheHeight = 0;
  std::unique_ptr<ui::TBitmap> Backdrop;
  std::unique_ptr<TAAImage> RingBase;
  std::unique_ptr<TAAImage> RingImage;
  ui::TRect RingRect;
  double RingRadius = 0, RingThickness = 0, GlowWidth = 0;
  int32_t RingHalf = 0;
  bool CacheHighContrast = false;  // the caches were drawn in the system's colours
  int32_t ShownTip = -1;

  void StartCountdown(int32_t Seconds, ui::TDateTime EndsAt);
  double RemainingSeconds() const;
  int32_t CurrentTip() const;
  bool CloseQuery() override;

  // Event handlers (public so tests can drive them directly).
  void ClockTick(ui::TObject* Sender);
  void BreakKeyDown(ui::TObject* Sender, ui::TKey& Key, ui::TShiftState Shift);
  void BreakPaint(ui::TObject* Sender);
  void PrepareCaches();
  void RenderRing(double Fraction);

 private:
  std::unique_ptr<TRingRenderer> FastRing_;  // caches of the fast renderer, per tile size
};
