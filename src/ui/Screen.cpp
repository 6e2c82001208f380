// The screen: what the window system says of the pixel density, the monitors and the
// display settings.
#include "ui/Screen.h"

#include "ui/Backend.h"

namespace ui {

int TScreen::PixelsPerInch() const { return Backend().WindowSystem->PixelsPerInch(); }

std::vector<TMonitor> TScreen::Monitors() const { return Backend().WindowSystem->Monitors(); }

TDisplaySettings TScreen::DisplaySettings() const {
  return Backend().WindowSystem->DisplaySettings();
}

}  // namespace ui
