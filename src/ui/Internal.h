// Toolkit-private helpers shared by the portable core's source files; not for the program.
#pragma once
#include <memory>
#include <string>

#include "ui/Graphics.h"

namespace ui::detail {

// The canvas an element hands out outside a paint: it measures text (drawing on it does
// nothing) and keeps its font, pen and brush between calls, as a control's canvas does.
// Made in slot on first use with the given font.
TCanvas& IdleCanvas(std::unique_ptr<TCanvas>& Slot, const TFont& Font);
// Frees the measuring target; called whenever the backend changes.
void ResetMeasuringCanvas();

// Binds a canvas to an element's slot for the length of one paint, also when the paint
// throws, restoring what the slot held before.
struct CanvasBinding {
  TCanvas*& slot;
  TCanvas* previous;
  CanvasBinding(TCanvas*& S, TCanvas* C) : slot(S), previous(S) { slot = C; }
  ~CanvasBinding() { slot = previous; }
  CanvasBinding(const CanvasBinding&) = delete;
  CanvasBinding& operator=(const CanvasBinding&) = delete;
};

// Code points of a UTF-8 text (each lead or single byte counts once).
int CodePointCount(const std::string& Text);

}  // namespace ui::detail
