// Where a window sits when it opens in the middle of the screen.
#include "ui/Display.h"

#include <algorithm>

namespace ui {

std::optional<TPoint> ScreenCentre(const std::vector<TMonitor>& Monitors, TSize Size,
                                   TFrameExtents Frame) {
  if (Monitors.empty()) return std::nullopt;
  auto primary = std::find_if(Monitors.begin(), Monitors.end(), [](const TMonitor& M) { return M.Primary; });
  const TRect& work = (primary != Monitors.end() ? *primary : Monitors.front()).WorkareaRect;
  const int outerWidth = Size.Width + Frame.Left + Frame.Right;
  const int outerHeight = Size.Height + Frame.Top + Frame.Bottom;
  return TPoint{work.Left + (work.Width() - outerWidth) / 2 + Frame.Left,
                work.Top + (work.Height() - outerHeight) / 2 + Frame.Top};
}

}  // namespace ui
