// Palette colours to system colours by role, for high contrast.
#include "draw/uScheme.h"
#include "ui/Screen.h"

TInks TInks::Current() {
  return TInks(ui::Screen ? ui::Screen->DisplaySettings() : ui::TDisplaySettings{});
}

ui::TColor TInks::operator()(ui::TColor c) const {
  if (!High_) return c;
  using namespace palette;
  // Grounds: the window; bodies and tracks: the button face; their outlines: button text.
  if (c == kBackground || c == kDeepTeal || c == kDarkTeal || c == kNearBlack || c == kBlack)
    return Sys_.Window;
  if (c == kSurface) return Sys_.ButtonFace;
  if (c == kOutline) return Sys_.ButtonText;
  // Accents (on, selected, pressed, hovered, focus): the highlight, with its own text.
  if (c == kOutlineHover || c == kTeal || c == kTealBright || c == kTealPale || c == kSky ||
      c == kAmber)
    return Sys_.Highlight;
  if (c == kTextOnAccent) return Sys_.HighlightText;
  // Every other text: the window's text.
  return Sys_.WindowText;
}
