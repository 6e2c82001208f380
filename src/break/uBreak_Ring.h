// The two ring renderers. Both draw the progress ring of radius R, stroke width T and glow
// width G over a background tile Base (2S x 2S: the backdrop, glow and track) into Out, of
// the same size, for Fraction, the remaining share 0..1 of the turn from 12 o'clock.
// The plain one (uBreak_RingReference.cpp) is the definition; the fast one keeps caches
// per tile size and must match it byte for byte.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "break/uBreak_RingShading.h"
#include "draw/uDraw.h"

void RenderRingReference(const TAAImage& Base, TAAImage& Out, double R, double T, double G,
                         int S, double Fraction);

// The fast renderer: per tile size it keeps the fully swept ring and the fixed end cap
// beside the background tile, so a frame is row spans taken from one or the other plus the
// pixels within reach of the free end's cap.
class TRingRenderer {
 public:
  // Builds the caches from Base (the background tile, 2S x 2S) for this geometry. Call
  // again whenever Base has been rebuilt; the renders read the Base given to them.
  void Prepare(const TAAImage& Base, double R, double T, double G, int S);
  bool Prepared() const { return swept_ != nullptr; }

  // Out (same size as Base) becomes exactly what RenderRingReference draws for Fraction.
  void Render(const TAAImage& Base, TAAImage& Out, double Fraction);
  // The same result, updating only what changed since this renderer's last frame, when
  // Out still holds that frame untouched (a surface nobody else writes, such as the
  // window's own ring image); any other surface gets a full Render.
  void RenderNext(const TAAImage& Base, TAAImage& Out, double Fraction);

 private:
  // The columns [Lo, Hi) of one half-row lie inside the sweep; the rest of the half is outside.
  struct TSpan {
    int Lo = 0, Hi = 0;
  };
  // What the caps of one frame need: the sweep, the free end, and both caps' colours.
  struct TCapFrame {
    bool Present = false;
    double Theta = 0, P1x = 0, P1y = 0;
    ui::TColor Colour0 = 0, Colour1 = 0;
  };

  bool Fits(const TAAImage& Base, const TAAImage& Out) const;
  // The centre of tile column or row k, from the ring's centre.
  double Offset(int k) const { return k + 0.5 - s_; }
  void SplitHalfRow(int row, int first, int last, double theta, double cosT, double sinT,
                    TSpan& span) const;
  void ComputeSpans(double Fraction, std::vector<TSpan>& spans) const;
  TCapFrame CapFrame(double Fraction) const;
  // The tile pixels within reach of a cap centred at (capX, capY), clipped to the tile.
  ui::TRect CapBox(double capX, double capY) const;
  // Calls fn(row, from, to) for each run of pixels of box outside the sweep.
  template <class Fn>
  void ForOutsideSegments(const ui::TRect& box, Fn fn) const;
  void ShadeCapAt(const TAAImage& Base, TAAImage& Out, int i, int j, const TCapFrame& f) const;
  // The free end's cap, two pixels at a time where the processor allows.
  void DrawFreeCap(const TAAImage& Base, TAAImage& Out, const TCapFrame& f) const;
  // A pixel within the free cap's reach, unless it lies off the band or clearly nearer
  // the fixed cap.
  void ShadeFreeCapAt(const TAAImage& Base, TAAImage& Out, int i, int j, const TCapFrame& f) const;
  void DrawCaps(const TAAImage& Base, TAAImage& Out, const TCapFrame& f) const;

  ring::TBand band_{};
  double r_ = 0, g_ = 0, reach_ = 0;
  int s_ = 0;
  std::unique_ptr<TAAImage> swept_;  // owned: every band pixel shaded as inside the sweep
  std::unique_ptr<TAAImage> cap0_;   // owned: the 12 o'clock cap over cap0Box_, as the nearer cap
  ui::TRect cap0Box_;
  std::vector<TSpan> bandCols_;      // per row and half: the columns that hold band pixels
  std::vector<TSpan> spans_;         // per row and half: the columns inside the last frame's sweep
  std::vector<TSpan> next_;          // the same for the frame being drawn
  const TAAImage* last_ = nullptr;   // not owned: the surface holding the last frame
  TCapFrame lastCaps_;
};
