// The drawn icon's pixels, checked against the values its geometry fixes.
#include <gtest/gtest.h>

#include "app/uAppIcon.h"

TEST(AppIcon, HelpersExactValues) {
  // Mix 0 gives the first colour and 1 the second; times 257 maps 255 exactly to 65535, and 20 to
  // 5140.
  EXPECT_EQ(ChannelTo16(20, 255, 0.0), 5140);
  EXPECT_EQ(ChannelTo16(0, 255, 1.0), 65535);
  EXPECT_EQ(ChannelTo16(20, 255, 0.5), 35338);  // 137.5 * 257 = 35337.5, to even
  EXPECT_DOUBLE_EQ(SegmentDistance(19.5, 17.5, 16, 16, 23, 16), 1.5);
  EXPECT_DOUBLE_EQ(SegmentDistance(26, 20, 16, 16, 23, 16), 5.0);  // past the end: round cap
  // Before the start the nearest point is the start itself: 16 - 10 = 6.
  EXPECT_DOUBLE_EQ(SegmentDistance(10, 16, 16, 16, 23, 16), 6.0);
}

TEST(AppIcon, ExamplePixelsAndCounts) {
  const ui::TRgba16Image img = ComputeAppIcon();
  // Fatal checks, so that a wrong size stops the test before the fixed coordinates below are read.
  ASSERT_EQ(img.Width, 32);
  ASSERT_EQ(img.Height, 32);
  struct Px { int x, y; uint16_t r, g, b, a; };
  // Clear pixels keep the teal in their colour channels. At (19, 17), an even mix with white,
  // green 219.5 * 257 = 56411.5 rounds up to 56412, but blue 210.5 * 257 = 54098.5 rounds down to
  // 54098, both to even.
  const std::vector<Px> px = {
      {0, 0, 5140, 47288, 42662, 0},          {15, 15, 65535, 65535, 65535, 65535},
      {16, 16, 65535, 65535, 65535, 65535},   {16, 24, 5140, 47288, 42662, 65535},
      {19, 17, 35338, 56412, 54098, 65535},   {24, 16, 30437, 54931, 52243, 65535},
      {16, 5, 30437, 54931, 52243, 65535},    {30, 15, 5140, 47288, 42662, 64970},
      {31, 16, 5140, 47288, 42662, 0},
  };
  for (const Px& p : px) {
    const uint16_t* v = img.Pixel(p.x, p.y);
    EXPECT_EQ((std::vector<int>{v[0], v[1], v[2], v[3]}), (std::vector<int>{p.r, p.g, p.b, p.a}))
        << "pixel (" << p.x << ", " << p.y << ")";
  }
  int opaque = 0, clear = 0, white = 0;
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) {
      const uint16_t* v = img.Pixel(x, y);
      opaque += v[3] == 65535;
      clear += v[3] == 0;
      white += v[0] == 65535 && v[1] == 65535 && v[2] == 65535 && v[3] == 65535;
    }
  // Of 1024 pixels, 648 + 284 leaves 92 with partial alpha.
  EXPECT_EQ(opaque, 648);
  EXPECT_EQ(clear, 284);
  EXPECT_EQ(white, 36);
}
