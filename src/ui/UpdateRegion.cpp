// The update-rectangle rule every backend paints by.
#include "ui/UpdateRegion.h"

#include <algorithm>

namespace ui {

// Cuts each part to Clip on its own, or their common box when there are too many; overlapping
// parts are not merged.
std::vector<TRect> UpdateRectangles(const std::vector<TRect>& Parts, const TRect& Clip) {
  std::vector<TRect> out;
  // Parts are counted before clipping, so nine give one box even if eight lie outside Clip.
  if (Parts.size() > kMostUpdateRectangles) {
    TRect box = Parts.front();
    for (const TRect& r : Parts)
      box = {std::min(box.Left, r.Left), std::min(box.Top, r.Top), std::max(box.Right, r.Right),
             std::max(box.Bottom, r.Bottom)};
    box = box.Intersect(Clip);
    if (!box.IsEmpty()) out.push_back(box);
    return out;
  }
  for (const TRect& r : Parts) {
    const TRect part = r.Intersect(Clip);
    if (!part.IsEmpty()) out.push_back(part);
  }
  return out;
}

}  // namespace ui
