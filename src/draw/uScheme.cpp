// Palette colours to system colours by role, for high contrast.
#include "draw/uScheme.h"
#include "ui/Screen.h"

TInks TInks::Current() {
  return TInks(ui::Screen ? ui::Screen->DisplaySettings() : ui::TDisplaySettings{});
}

ui::TColor TInks::operator()(ui::TColor C) const {
  if (!High_) return C;
  using namespace palette;
  // Grounds: the window; bodies and tracks: the button face; their outlines: button text.
  if (C == kBackground || C == kDeepTeal || C == kDarkTeal || C == kNearBlack || C == kBlack)
    return Sys_.Window;
  if (C == kSurface) return Sys_.ButtonFace;
  if (C == kOutline) return Sys_.ButtonText;
  // Accents (on, selected, pressed, hovered, focus): the highlight, with its own text.
  if (C == kOutlineHover || C == kTeal || C == kTealBright || C == kTealPale || C == kSky ||
      C == kAmber)
    return Sys_.Highlight;
  if (C == kTextOnAccent) return Sys_.HighlightText;
  // Every other text: the window's text.
  return Sys_.WindowText;
}
