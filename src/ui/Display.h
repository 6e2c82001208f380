// What the screen is made of, as plain values: the monitors, the system's colours and the
// display settings; and where a window goes to sit in the middle of the screen.
#pragma once
#include <optional>
#include <vector>

#include "ui/Types.h"

namespace ui {

// The system's colours, as a high-contrast theme sets them. The defaults are those of the
// common black high-contrast theme.
struct TSystemColors {
  TColor Window = 0x000000;         // window background
  TColor WindowText = 0xFFFFFF;     // text on it
  TColor Highlight = HexColor(0x1AEBFF);  // selection, focus, the "on" state
  TColor HighlightText = 0x000000;  // text on the highlight
  TColor ButtonFace = 0x000000;     // button and control bodies
  TColor ButtonText = 0xFFFFFF;     // text and outlines on them
  TColor GrayText = HexColor(0x3FF23F);   // disabled text
  TColor HotLight = HexColor(0xFFFF00);   // links
  friend bool operator==(const TSystemColors&, const TSystemColors&) = default;
};

// What the user asked of the display beside the pixel density.
struct TDisplaySettings {
  bool HighContrast = false;        // draw with Colors instead of the program's own colours
  bool KeyboardCuesAlways = false;  // show focus rings without waiting for the keyboard
  TSystemColors Colors;
};

struct TMonitor {
  TRect BoundsRect;    // the whole monitor, task bar included, in virtual-screen coordinates
  TRect WorkareaRect;  // without the task bar
  bool Primary = false;
  int PixelsPerInch = 96;
  friend bool operator==(const TMonitor&, const TMonitor&) = default;
};

// What the desktop draws around a window beyond the size the backend gives it (a window
// manager's decorations), in device pixels on each side.
struct TFrameExtents {
  int Left = 0, Top = 0, Right = 0, Bottom = 0;
};

// The top-left corner, in virtual-screen device pixels, that puts a window of Size, with
// Frame around it, in the middle of the primary monitor's work area (of the first monitor's
// when none is primary): the frame's outer box is centred, and the corner returned is the
// window's own, inside the frame. Nothing without monitors.
std::optional<TPoint> ScreenCentre(const std::vector<TMonitor>& Monitors, TSize Size,
                                   TFrameExtents Frame = {});

}  // namespace ui
