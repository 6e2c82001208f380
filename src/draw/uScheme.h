// The colours in force: the program's own palette, or while the system's high contrast is
// on, the system's colours in their place. Each palette colour stands for one role (ground,
// body, outline, text, accent...), and high contrast gives each role its system colour.
#pragma once
#include "draw/uPalette.h"
#include "ui/Display.h"

class TInks {
 public:
  explicit TInks(const ui::TDisplaySettings& Settings) : High_(Settings.HighContrast), Sys_(Settings.Colors) {}
  // The colours of the display settings in force now.
  static TInks Current();

  bool HighContrast() const { return High_; }
  const ui::TSystemColors& System() const { return Sys_; }
  // A palette colour as drawn now: itself, or under high contrast its role's system colour.
  ui::TColor operator()(ui::TColor PaletteColour) const;
  // Disabled text and glyphs: the palette's faint text, or the system's grey text.
  ui::TColor Disabled() const { return High_ ? Sys_.GrayText : palette::kTextFaint; }

 private:
  bool High_;
  ui::TSystemColors Sys_;
};
