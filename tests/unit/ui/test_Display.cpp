// Where a window opens when it is to sit in the middle of the screen: one rule for every
// backend (the primary monitor's work area; the first monitor's when none is primary; the
// desktop's frame around the window centred with it).
#include <gtest/gtest.h>

#include "ui/Display.h"

using namespace ui;

TEST(ScreenCentre, CentresTheWindowWithItsFrameOnThePrimaryWorkArea) {
  const TMonitor left{{-1280, 0, 0, 1024}, {-1280, 0, 0, 984}, false, 96};
  const TMonitor primary{{0, 0, 1920, 1080}, {0, 0, 1920, 1040}, true, 96};
  const TMonitor right{{1920, 0, 3840, 1080}, {1920, 40, 3840, 1080}, false, 144};
  struct Case {
    const char* name;
    std::vector<TMonitor> monitors;
    TSize size;
    TFrameExtents frame;
    std::optional<TPoint> at;
  };
  const Case cases[] = {
      {"primary second in the list", {left, primary, right}, {800, 600}, {}, TPoint{560, 220}},
      {"odd sizes round towards the top left", {primary}, {801, 601}, {}, TPoint{559, 219}},
      {"no primary: the first monitor", {right, left}, {800, 600}, {}, TPoint{2480, 260}},
      {"larger than the work area", {primary}, {2000, 1100}, {}, TPoint{-40, -30}},
      {"a title bar and borders", {primary}, {800, 600}, {4, 30, 4, 4}, TPoint{560, 233}},
      {"no monitors", {}, {800, 600}, {}, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::optional<TPoint> at = ScreenCentre(c.monitors, c.size, c.frame);
    ASSERT_EQ(at.has_value(), c.at.has_value());
    if (at) {
      EXPECT_EQ(*at, *c.at);
    }
  }
}
