// Toolkit-private helpers shared by the portable core's source files; not for the program.
#pragma once
#include "ui/Graphics.h"

namespace ui::detail {

// A canvas for measuring text outside a paint (drawing on it does nothing), in font.
// Bound to the installed backend; valid until the next call or SetBackend.
TCanvas& MeasuringCanvas(const TFont& font);
// Frees the measuring target; called whenever the backend changes.
void ResetMeasuringCanvas();

// Code points of a UTF-8 text (each lead or single byte counts once).
int CodePointCount(const std::string& text);

}  // namespace ui::detail
