// The full-screen break window: one per monitor for the length of a break. It counts down
// on its own 100 ms clock, draws the backdrop, the shrinking ring, the countdown, the tip
// and the skip hint, lets Esc twice within 3 s skip (when allowed), eats Alt+F4 and refuses
// every close its owner did not order.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include <vector>

#include "break/uBreak_RingColours.h"
#include "draw/uDraw.h"
#include "draw/uPalette.h"
#include "lang/uLang.h"
#include "ui/DateTime.h"
#include "ui/ExtCtrls.h"
#include "ui/Forms.h"

// Start offset of the tip rotation, shared by all break windows of one break (0..999).
extern int32_t TipSeed;

// What kind of break a window shows: a regular break, a long one (its own title and tips),
// or an eye break (a short look away: its own title, one tip, and one Esc or a click on it
// ends it, whatever the skip setting).
enum TBreakLook : int32_t { blRegular = 0, blLong = 1, blEye = 2 };
TStr BreakTitleOf(TBreakLook Look);
// The tip of number N for the look: the ten tips of a regular break, the longer break's
// four (in turn), the eye break's one.
std::string BreakTipText(TBreakLook Look, int32_t N);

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
// rows high, the faint glow and the track of width T on radius R (teal and white, unless
// Ring says otherwise). Base may also be the tile's left half alone (S x 2S), which is all
// of it the fast renderer needs (the right half is its mirror image).
void FillRingBase(TAAImage& Base, double R, double T, int S, int Top, int H,
                  const palette::TGradient& Gradient = palette::kBreakBackdrop,
                  const TRingColours& Ring = {});

// The colours the break screen is drawn in. The drawing caches are built for one set and
// built anew when the set changes.
struct TBreakColours {
  ui::TColor BackdropTop = 0, BackdropBottom = 0;  // the backdrop's gradient, top down
  ui::TColor Title = 0, Digits = 0, Remaining = 0, Tip = 0, Hint = 0, HintAmber = 0, Address = 0;
  TRingColours Ring;
  palette::TGradient Backdrop() const { return {BackdropTop, BackdropBottom}; }
  friend bool operator==(const TBreakColours&, const TBreakColours&) = default;
};
TBreakColours BreakColours();  // the set in use now

// What one frame of the break screen shows beyond its fixed parts (the backdrop, the title,
// the word for "remaining" and the maker's address): every frame is drawn from one of these,
// and two frames differ only where their faces do.
struct TBreakFace {
  double Fraction = 0;     // remaining share of the break, 0..1: the ring
  int32_t Countdown = 0;   // the seconds the digits show
  int32_t Tip = -1;        // the tip's number
  TStr Hint = sUnlockAuto; // the skip hint (sEscAgain is the amber one)
  TBreakLook Look = blRegular;
  TLang Language = lgEnglish;
  TBreakColours Colours{};
  friend bool operator==(const TBreakFace&, const TBreakFace&) = default;
};

// Where the texts of a face lie, in client pixels: each line's box as it is drawn (the
// centred lines across the whole width, the digits' box at its top-left corner) and, for
// each, the larger box its glyphs can reach, antialiased edges, accents and overhangs included.
struct TBreakTextBoxes {
  ui::TRect Title, Digits, Remaining, Tip, Hint, Address;
  ui::TRect TitleInk, DigitsInk, RemainingInk, TipInk, HintInk, AddressInk;
};

// Milliseconds from a moment of a break to its next frame. Frames come a few times a
// second, as few as keep the ring's free end (on a ring of radius R) moving at most 2.5 px
// from one to the next, and never more than eight a second; they fall on a grid of the
// remaining time, the same for every window of the break, that also puts a frame just after
// each change of the digits and the tip; and one frame comes when a pending second Esc runs
// out. Remaining: the seconds left; Total: the break's length; EscLeft: seconds until the
// pending Esc runs out (0 when none is pending). Pure.
uint32_t NextFrameMs(double Remaining, int32_t Total, double EscLeft, double R);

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
  TBreakLook Look = blRegular;  // set with SetLook, before StartCountdown
  ui::TTimer* Clock = nullptr;  // owned by the window (component ownership)
  int32_t CacheWidth = 0, CacheHeight = 0;
  std::unique_ptr<TAAImage> RingBase;  // the ring's background tile, its left half (S x 2S)
  ui::TRect RingRect;
  double RingRadius = 0, RingThickness = 0, GlowWidth = 0;
  int32_t RingHalf = 0;
  int32_t ShownTip = -1;

  // An eye break also takes a click anywhere on it as its end (OnSkip).
  void SetLook(TBreakLook NewLook);
  void StartCountdown(int32_t Seconds, ui::TDateTime EndsAt);
  double RemainingSeconds() const;
  int32_t CurrentTip() const;
  bool CloseQuery() override;

  // The face of this moment, and the one the screen shows: the last one painted whole or
  // made current by the clock, the skip rule or StartCountdown. A repaint of part of the
  // window draws the shown face, so that every part of the screen shows the same frame.
  TBreakFace CurrentFace() const;
  const TBreakFace& ShownFace() const { return Face_; }
  bool HasShownFace() const { return ShownTip >= 0; }
  // The client rectangles whose pixels differ between frames of two faces (the ring's
  // moving end, the digits, the tip and hint lines), from this window's caches and fonts.
  std::vector<ui::TRect> Damage(const TBreakFace& From, const TBreakFace& To);
  TBreakTextBoxes TextBoxes(const TBreakFace& Face);

  // Event handlers (public so tests can drive them directly).
  void ClockTick(ui::TObject* Sender);
  void BreakKeyDown(ui::TObject* Sender, ui::TKey& Key, ui::TShiftState Shift);
  void BreakPaint(ui::TObject* Sender);
  void PrepareCaches();

 private:
  // Makes Face the shown one, asking for a repaint of what differs, and sets the clock for
  // the next frame (FromTick: called from the clock's own tick).
  void ShowFace(const TBreakFace& Face, bool FromTick);
  void ScheduleFrame(bool FromTick);
  // The backdrop and the ring for the client rectangle Area (within the client) into
  // Pixels, a buffer of Area's size with rows Stride bytes apart.
  void ComposeBackground(const ui::TRect& Area, uint8_t* Pixels, ptrdiff_t Stride);
  void DrawTexts(ui::TCanvas& Canvas, const TBreakFace& Face, const ui::TRect& Clip);
  TBreakTextBoxes TextBoxesOn(ui::TCanvas& Canvas, const TBreakFace& Face);

  // Where the texts go, measured once: the lines for a client size and language, the
  // digits' box for the last two countdowns (a tick compares two). Measuring text is the
  // costliest part of a small repaint, and only the digits' width changes.
  struct TPlacedLines {
    int W = 0, H = 0;
    TLang Language = lgEnglish;
    int DigitsHeight = 0;
    TBreakTextBoxes Boxes;  // all but the digits
  } Lines_;
  struct TPlacedDigits {
    int32_t Countdown = -1;
    ui::TRect Box, Ink;
  } Digits_[2];

  TBreakFace Face_;
  TBreakColours CacheColours_{};
  std::unique_ptr<TRingRenderer> FastRing_;  // caches of the fast renderer, per tile size
  std::vector<uint8_t> Band_;  // owned: the rows of one paint being composed, where the canvas has no pixels of its own
};
