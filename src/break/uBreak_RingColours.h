// The colours the progress ring is drawn in: the program's own teal ring, or under high
// contrast the system's highlight in their place. The ring's tile and the fast renderer's
// caches are built for one set.
#pragma once
#include "draw/uPalette.h"
#include "ui/Types.h"

struct TRingColours {
  palette::TGradient Arc = palette::kBreakArc;  // the progress arc, from 12 o'clock round the turn
  ui::TColor Glow = palette::kTealPale;          // the faint radial glow of the ring's area
  ui::TColor Track = palette::kWhite;            // the faint track under the arc
  friend bool operator==(const TRingColours&, const TRingColours&) = default;
};
