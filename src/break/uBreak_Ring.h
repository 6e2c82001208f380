// The two ring renderers. Both draw the progress ring of radius R, stroke width T and glow
// width G over a background tile Base (2S x 2S: the backdrop, glow and track) into Out, of
// the same size, for Fraction, the remaining share 0..1 of the turn from 12 o'clock.
// The plain one (uBreak_RingReference.cpp) is the definition; the fast one keeps caches
// per tile size and must match it byte for byte. The fast one also takes the tile as its
// left half alone (S x 2S): the tile is its own mirror image about the middle column, so
// tile column j >= S holds column 2S - 1 - j.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "break/uBreak_RingColours.h"
#include "break/uBreak_RingShading.h"
#include "draw/uDraw.h"
#include "draw/uPalette.h"

// Pixels of the tile seen through a caller's buffer: tile pixel (j, i), for (j, i) inside
// Area (tile coordinates), is the BGRX pixel at Pixels + (i - Area.Top) * Stride +
// (j - Area.Left) * 4. A whole TAAImage of the tile's size is the view of TileView.
struct TTileView {
  uint8_t* Pixels = nullptr;  // not owned
  ptrdiff_t Stride = 0;       // bytes from one row to the next
  ui::TRect Area;
  uint8_t* At(int J, int I) const {
    return Pixels + (I - Area.Top) * Stride + static_cast<ptrdiff_t>(J - Area.Left) * 4;
  }
};
TTileView TileView(TAAImage& Image);

// Arc: the arc's colours from 12 o'clock round the turn.
void RenderRingReference(const TAAImage& Base, TAAImage& Out, double R, double T, double G,
                         int S, double Fraction, const palette::TGradient& Arc = palette::kBreakArc);
// The same pixels for the part of the tile inside Out.Area (clipped to the tile) only.
void RenderRingReferenceRect(const TAAImage& Base, const TTileView& Out, double R, double T,
                             double G, int S, double Fraction,
                             const palette::TGradient& Arc = palette::kBreakArc);
// The background tile (FillRingBase, uBreak.h) pixel by pixel: the definition the fast fill
// must match byte for byte.
void FillRingBaseReference(TAAImage& Base, double R, double T, int S, int Top, int H,
                           const palette::TGradient& Gradient = palette::kBreakBackdrop,
                           const TRingColours& Ring = {});

// The fast renderer: per tile size it keeps the fully swept ring and the fixed end cap
// beside the background tile, so a frame is row spans taken from one or the other plus the
// pixels within reach of the free end's cap. It keeps no frame of its own: any rectangle of
// a frame is drawn from the caches alone, into any buffer.
class TRingRenderer {
 public:
  // Builds the caches from Base (the background tile, 2S x 2S, or its left half, S x 2S)
  // for this geometry and the arc's colours. Call again whenever Base has been rebuilt; the
  // renders read the Base given to them.
  void Prepare(const TAAImage& Base, double R, double T, double G, int S,
               const palette::TGradient& Arc = palette::kBreakArc);
  bool Prepared() const { return !Swept_.empty(); }

  // Out (same size as Base) becomes exactly what RenderRingReference draws for Fraction.
  void Render(const TAAImage& Base, TAAImage& Out, double Fraction);
  // The same pixels for the part of the tile inside Out.Area (clipped to the tile) only.
  void RenderRect(const TAAImage& Base, const TTileView& Out, double Fraction);

  // A rectangle of the tile outside which the frames for two fractions have the same
  // pixels (empty when they have the same everywhere): around both free ends, and the band
  // between them that changes sides of the sweep.
  ui::TRect Damage(double From, double To) const;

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

  bool Fits(const TAAImage& Base) const;
  // Base's pixel for tile pixel (J, I), Base being the whole tile or its left half.
  const uint8_t* BaseAt(const TAAImage& Base, int J, int I) const {
    const int Column = J < Base.Width() ? J : 2 * S_ - 1 - J;
    return Base.Pixels() + (static_cast<size_t>(I) * Base.Width() + Column) * 4;
  }
  // Tile pixels [From, To) of row I of Base into Out, left to right.
  void CopyBaseRow(const TAAImage& Base, int I, int From, int To, uint8_t* Out) const;
  // The centre of tile column or row K, from the ring's centre.
  double Offset(int K) const { return K + 0.5 - S_; }
  void SplitHalfRow(int Row, int First, int Last, double Theta, double CosT, double SinT,
                    TSpan& Span) const;
  // The sweep's spans of the rows [top, bottom).
  void ComputeSpans(double Fraction, int Top, int Bottom);
  TCapFrame CapFrame(double Fraction) const;
  // The tile pixels within reach of a cap centred at (CapX, CapY), clipped to the tile.
  ui::TRect CapBox(double CapX, double CapY) const;
  // Calls fn(row, from, to) for each run of pixels of box outside the sweep.
  template <class Fn>
  void ForOutsideSegments(const ui::TRect& Box, Fn Visit) const;
  void ShadeCapAt(const TAAImage& Base, const TTileView& Out, int I, int J, const TCapFrame& F) const;
  // The free end's cap within box: along each row's runs of band pixels outside the sweep
  // and nearer the free end, several pixels at a time where the processor allows.
  void DrawFreeCap(const TAAImage& Base, const TTileView& Out, const ui::TRect& Box,
                   const TCapFrame& F) const;
  void DrawCaps(const TAAImage& Base, const TTileView& Out, const TCapFrame& F) const;

  ring::TBand Band_{};
  palette::TGradient Arc_ = palette::kBreakArc;
  double R_ = 0, G_ = 0;
  double Reach_ = 0;  // from a cap's centre or the centre line: beyond it nothing is drawn
  int S_ = 0;
  // Every band pixel shaded as inside the sweep: the band columns of each half-row
  // (BandCols_), one half-row after another from SweptAt_ on.
  std::vector<uint8_t> Swept_;
  std::vector<size_t> SweptAt_;      // per row and half: its first pixel's index in Swept_
  uint8_t* SweptAt(int J, int I) {
    const size_t at = static_cast<size_t>(I) * 2 + (J < S_ ? 0 : 1);
    return Swept_.data() + (SweptAt_[at] + static_cast<size_t>(J - BandCols_[at].Lo)) * 4;
  }
  const uint8_t* SweptAt(int J, int I) const { return const_cast<TRingRenderer*>(this)->SweptAt(J, I); }
  std::unique_ptr<TAAImage> Cap0_;   // owned: the 12 o'clock cap over Cap0Box_, as the nearer cap
  ui::TRect Cap0Box_;
  std::vector<TSpan> BandCols_;      // per row and half: the columns that hold band pixels
  std::vector<TSpan> Spans_;         // per row and half: the columns inside the frame's sweep
};
