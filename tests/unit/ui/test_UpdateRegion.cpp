// The update-rectangle rule all backends paint by: a few parts each on its own, cut to the
// clip; many parts as their bounding box.
#include <gtest/gtest.h>

#include "ui/UpdateRegion.h"

using namespace ui;

TEST(UpdateRectangles, FewPartsStayApartManyBecomeTheirBox) {
  const TRect clip{0, 0, 100, 100};
  std::vector<TRect> eight, nine;
  for (int i = 0; i < 9; ++i) (i < 8 ? eight : nine).push_back(Bounds(i * 10, i * 5, 4, 4));
  nine.insert(nine.begin(), eight.begin(), eight.end());
  struct Case {
    const char* name;
    std::vector<TRect> parts;
    std::vector<TRect> painted;
  };
  const Case cases[] = {
      {"two parts apart", {Bounds(10, 10, 5, 5), Bounds(80, 80, 5, 5)},
       {Bounds(10, 10, 5, 5), Bounds(80, 80, 5, 5)}},
      {"cut to the clip, outside dropped", {Bounds(-5, 90, 10, 20), Bounds(120, 0, 5, 5), TRect{}},
       {TRect{0, 90, 5, 100}}},
      {"eight parts each on its own", eight, eight},
      {"nine parts as their box", nine, {TRect{0, 0, 84, 44}}},
      {"many parts, box cut to the clip", {9, Bounds(90, 90, 20, 20)}, {TRect{90, 90, 100, 100}}},
      {"nothing asked", {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(UpdateRectangles(c.parts, clip), c.painted);
  }
}
