// The surface's hand-over to a canvas (one opaque blit at a place) and DrawTextInRect's
// single-line, centred, transparent, unclipped text, on the in-memory toolkit.
#include <gtest/gtest.h>

#include <functional>

#include "WidgetFixture.h"
#include "ui/Controls.h"

namespace {

using namespace widgettest;
using ui::HexColor;

class CanvasTest : public WidgetTest {
 protected:
  void SetUp() override {
    WidgetTest::SetUp();
    box = Place<ui::TPaintBox>(10, 20, 200, 60);
    box->OnPaint = [this](ui::TObject*) {
      if (draw) draw(box->Canvas());
    };
  }
  ui::TPaintBox* box = nullptr;
  std::function<void(ui::TCanvas&)> draw;
};

TEST_F(CanvasTest, DrawToBlitsTheColourBytesAtThePlace) {
  draw = [](ui::TCanvas& c) {
    TAAImage img(4, 3);
    img.Clear(HexColor(0x14B8A6));
    img.BlendPixel(0, 0, HexColor(0xFF0000), 1.0);
    img.Pixels()[4 * 11 + 3] = 0;  // the fourth byte has no effect
    img.DrawTo(c, 30, 7);
    img.DrawTo(c, 198, 58);  // partly beyond the box: clipped to it
  };
  auto p = session.PaintControl(*box);
  EXPECT_EQ(p.PixelAt(30, 7), HexColor(0xFF0000));
  EXPECT_EQ(p.PixelAt(31, 7), HexColor(0x14B8A6));
  EXPECT_EQ(p.PixelAt(33, 9), HexColor(0x14B8A6));
  EXPECT_EQ(p.PixelAt(34, 9), kNavy);
  EXPECT_EQ(p.PixelAt(33, 10), kNavy);
  EXPECT_EQ(p.PixelAt(29, 7), kNavy);
  EXPECT_EQ(p.PixelAt(198, 58), HexColor(0xFF0000));
  EXPECT_EQ(p.PixelAt(199, 59), HexColor(0x14B8A6));
  auto whole = session.Paint(*form);  // nothing spilled beyond the box
  EXPECT_EQ(whole.PixelAt(210, 80), kNavy);
  EXPECT_EQ(whole.PixelAt(209, 79), HexColor(0x14B8A6));
}

TEST_F(CanvasTest, DrawTextInRectPutsOneUnclippedLineInTheBox) {
  const struct {
    ui::TAlignment align;
    bool rtl;
    const char* text;
    ui::TPoint pos;
  } cases[] = {
      // The box is 37 high from y 5: a 13-pixel line starts (37 - 13) / 2 below it, at 17.
      {ui::taLeftJustify, false, "Pause", {20, 17}},
      {ui::taRightJustify, false, "Pause", {120 - 32, 17}},  // 5 * 13 / 2 = 32 wide
      {ui::taCenter, false, "Pause", {20 + (100 - 32) / 2, 17}},
      {ui::taRightJustify, true, "\u0625\u0646\u0647\u0627\u0621", {120 - 32, 17}},
      // Wider than the box: drawn whole, overhanging on both sides when centred.
      {ui::taCenter, false, "Your screen will unlock automatically", {20 + (100 - 240) / 2, 17}},
  };
  for (const auto& c : cases) {
    draw = [&](ui::TCanvas& cv) {
      cv.Font.Color = HexColor(0xE2E8F0);
      cv.Brush.Style = ui::bsSolid;
      cv.TextStyle.Clipping = true;  // whatever the canvas had, the routine's own style rules
      cv.TextStyle.Wordbreak = true;
      cv.TextStyle.ShowPrefix = true;
      DrawTextInRect(cv, ui::TRect{20, 5, 120, 42}, c.text, c.align, c.rtl);
      EXPECT_EQ(cv.Brush.Style, ui::bsClear);
      EXPECT_TRUE(cv.TextStyle.Clipping);  // the canvas's own style is left as it was
    };
    auto p = session.PaintControl(*box);
    ASSERT_EQ(p.Texts.size(), 1u) << c.text;
    const auto& t = p.Texts[0];
    EXPECT_EQ(t.Text, c.text);
    EXPECT_EQ(t.Box, (ui::TRect{20, 5, 120, 42}));
    EXPECT_EQ(t.Pos, c.pos) << c.text;
    EXPECT_EQ(t.Alignment, c.align);
    EXPECT_EQ(t.RightToLeft, c.rtl);
    EXPECT_EQ(t.Layout, ui::tlCenter);
    EXPECT_TRUE(t.SingleLine);
    EXPECT_FALSE(t.Clipping);
    EXPECT_FALSE(t.Wordbreak);
    EXPECT_FALSE(t.ShowPrefix);
    EXPECT_FALSE(t.FromTextOut);
    EXPECT_EQ(t.Color, HexColor(0xE2E8F0));
  }
}

}  // namespace
