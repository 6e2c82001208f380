// The fast ring renderer: per tile size it keeps the fully swept ring beside the background
// tile, so a frame is row spans copied from one or the other plus the two end caps.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "draw/uDraw.h"

class TRingRenderer {
 public:
  // Builds the swept ring from Base (the background tile, 2S x 2S) for this geometry.
  // Call again whenever Base has been rebuilt; Render uses the Base of the last Prepare.
  void Prepare(const TAAImage& Base, double R, double T, double G, int S);
  bool Prepared() const { return swept_ != nullptr; }

  // Out (same size as Base) becomes exactly what RenderRingReference draws for Fraction.
  void Render(const TAAImage& Base, TAAImage& Out, double Fraction);

 private:
  // The columns [Lo, Hi) of one half-row lie inside the sweep; the rest of the half is outside.
  struct TSpan {
    int Lo = 0, Hi = 0;
  };
  void SplitHalfRow(int row, int first, int last, double theta, double cosT, double sinT,
                    TSpan& span) const;
  // Shades the pixels outside the sweep within reach of the cap at (capX, capY); alone:
  // the other cap is too far to be the nearer for any of them.
  void DrawCap(const TAAImage& Base, TAAImage& Out, double capX, double capY, double theta,
               double p1x, double p1y, bool alone) const;
  // The tile pixels within reach of a cap centred at (capX, capY), clipped to the tile.
  ui::TRect CapBox(double capX, double capY) const;

  double r_ = 0, half_ = 0, g_ = 0, inner2_ = 0, outer2_ = 0, reach_ = 0;
  int s_ = 0;
  std::unique_ptr<TAAImage> swept_;  // owned: every band pixel shaded as inside the sweep
  std::unique_ptr<TAAImage> cap0_;   // owned: the 12 o'clock cap over cap0Box_, as the nearer cap
  ui::TRect cap0Box_;
  std::vector<TSpan> bandCols_;      // per row and half: the columns that hold band pixels
  std::vector<TSpan> spans_;         // per frame, per row and half: the columns inside the sweep
};
