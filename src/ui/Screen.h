// The screen: the pixel density the program lays itself out for, the monitors attached and
// the display settings, as the backend tells them now.
#pragma once
#include <vector>

#include "ui/Display.h"

namespace ui {

class TScreen {
 public:
  // The pixel density the program lays itself out for (the system's, read at start).
  int PixelsPerInch() const;
  // The monitors now attached, in the platform's order.
  std::vector<TMonitor> Monitors() const;
  int MonitorCount() const { return int(Monitors().size()); }
  // High contrast, keyboard cues and the system colours, as they are now.
  TDisplaySettings DisplaySettings() const;
};
extern TScreen* Screen;

}  // namespace ui
