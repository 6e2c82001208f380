// Placing a control in a window laid out for either reading direction: shared by the
// settings window and the rhythm window.
#pragma once
#include "ui/Controls.h"

// Sets Control's bounds from device-pixel values; in a right-to-left layout the rectangle
// is mirrored across the client width, so the right margin equals the left one.
inline void PlaceMirrored(ui::TControl* Control, int Left, int Top, int Width, int Height,
                          int ClientWidth, bool Rtl) {
  Control->SetBounds(Rtl ? ClientWidth - Left - Width : Left, Top, Width, Height);
}

// A label's reading direction and alignment for the layout's direction; repaints it.
inline void SetLabelDirection(ui::TLabel* Label, bool Rtl) {
  Label->BiDiMode = Rtl ? ui::bdRightToLeftReadingOnly : ui::bdLeftToRight;
  Label->Alignment = Rtl ? ui::taRightJustify : ui::taLeftJustify;
  Label->Invalidate();
}
