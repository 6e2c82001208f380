// Which rectangles a repaint covers: the parts of a window's update region painted each on
// its own (the ring's moving end and the digits of a break screen are two small parts whose
// bounding box may be much larger), up to a few; more than that, their bounding box.
#pragma once
#include <vector>

#include "ui/Types.h"

namespace ui {

// More parts than this are painted as their bounding box: each part costs a paint's setup.
constexpr size_t kMostUpdateRectangles = 8;

// The rectangles to paint for the parts asked for, each cut to Clip (the window's client
// area, or the paint's bounding rectangle), empty ones dropped; their bounding box, cut to
// Clip, when there are more than kMostUpdateRectangles. Device pixels, client coordinates.
std::vector<TRect> UpdateRectangles(const std::vector<TRect>& Parts, const TRect& Clip);

}  // namespace ui
