// The countdown card's pixels and texts: gradient, heading, clock, summary, and the pill
// bar that fills as time runs out (from the right in Arabic, never a sliver).
#include "AppFixture.h"

namespace {

constexpr ui::TColor kTrack = ui::HexColor(0x1E293B);
constexpr int kBarRow = 139;  // the middle of the bar, 136..142 at 96 dpi

class StatusCard : public AppTest {
 protected:
  ui::headless::TPaintResult Card() { return session.PaintControl(*form->StatusCard); }
  // The bar's pixel at column x of the bar (0..371).
  static ui::TColor Bar(const ui::headless::TPaintResult& p, int x) {
    return p.PixelAt(24 + x, kBarRow);
  }
  static bool IsFill(ui::TColor c) { return ui::GreenOf(c) > 150; }
};

TEST_F(StatusCard, GradientAndTextsWhileWorking) {
  Start();
  const auto p = Card();
  ASSERT_EQ(p.Width, 420);
  ASSERT_EQ(p.Height, 150);
  EXPECT_EQ(p.PixelAt(3, 0), ui::HexColor(0x115E59));
  EXPECT_EQ(p.PixelAt(410, 149), ui::HexColor(0x0F172A));
  EXPECT_EQ(p.PixelAt(200, 75), ui::RGBToColor(16, 58, 65));  // row 75 of 150

  const auto* heading = p.FindText(Tr(sNextBreakIn));
  ASSERT_NE(heading, nullptr);
  EXPECT_EQ(heading->Box, (ui::TRect{24, 10, 396, 30}));
  EXPECT_EQ(heading->Font.Height, 12);
  EXPECT_EQ(heading->Font.Style, ui::fsBold);
  EXPECT_EQ(heading->Color, ui::HexColor(0x5EEAD4));
  EXPECT_EQ(heading->Alignment, ui::taLeftJustify);
  EXPECT_FALSE(heading->RightToLeft);

  const auto* clock = p.FindText("40:00");
  ASSERT_NE(clock, nullptr);
  EXPECT_EQ(clock->Box, (ui::TRect{21, 30, 399, 100}));
  EXPECT_EQ(clock->Font.Height, 56);
  EXPECT_EQ(clock->Color, ui::HexColor(0xFFFFFF));

  const auto* summary = p.FindText("40 min of focus, then a 5 min rest");
  ASSERT_NE(summary, nullptr);
  EXPECT_EQ(summary->Box, (ui::TRect{24, 104, 396, 128}));
  EXPECT_EQ(summary->Font.Height, 13);
  EXPECT_EQ(summary->Font.Style, 0);
  EXPECT_EQ(summary->Color, ui::HexColor(0x94A3B8));

  // At the start only the track shows; around it the gradient.
  EXPECT_EQ(Bar(p, 3), kTrack);
  EXPECT_EQ(Bar(p, 186), kTrack);
  EXPECT_EQ(p.PixelAt(200, 134), GradientColor(ui::HexColor(0x115E59), ui::HexColor(0x0F172A), 134, 150));
}

TEST_F(StatusCard, TheFillIsAtLeastADotAndGrowsByTheElapsedShare) {
  Start();
  Seconds(1);
  auto p = Card();
  EXPECT_TRUE(IsFill(Bar(p, 3)));   // 1 s of 2400: already a 6-pixel dot
  EXPECT_EQ(Bar(p, 6), kTrack);
  Seconds(40);  // 41 s: 6.36 pixels, still the dot
  p = Card();
  EXPECT_EQ(Bar(p, 6), kTrack);
  Seconds(1);   // 42 s: 372 x 42 / 2400 = 6.51, seven pixels
  p = Card();
  EXPECT_TRUE(IsFill(Bar(p, 6)));
  EXPECT_EQ(Bar(p, 10), kTrack);
  // Left = 0: the whole track is filled (the clock moved on, and no tick has come yet).
  session.JumpWallClock(40 * 60);
  p = Card();
  EXPECT_TRUE(IsFill(Bar(p, 3)));
  EXPECT_TRUE(IsFill(Bar(p, 186)));
  EXPECT_TRUE(IsFill(Bar(p, 368)));
  EXPECT_NE(p.FindText("00:00"), nullptr);
}

TEST_F(StatusCard, ArabicAlignsRightAndFillsFromTheRight) {
  WriteCfg("[Window]\r\nLanguage=ar\r\n");
  Start();
  Seconds(42);
  const auto p = Card();
  EXPECT_TRUE(IsFill(Bar(p, 371 - 3)));
  EXPECT_TRUE(IsFill(Bar(p, 371 - 6)));
  EXPECT_EQ(Bar(p, 3), kTrack);
  EXPECT_EQ(Bar(p, 371 - 10), kTrack);
  const auto* heading = p.FindText(Tr(sNextBreakIn));
  ASSERT_NE(heading, nullptr);
  EXPECT_EQ(heading->Alignment, ui::taRightJustify);
  EXPECT_TRUE(heading->RightToLeft);
  const auto* clock = p.FindText("39:18");
  ASSERT_NE(clock, nullptr);
  EXPECT_EQ(clock->Alignment, ui::taRightJustify);
  EXPECT_FALSE(clock->RightToLeft);  // digits keep their order
}

TEST_F(StatusCard, PausedAndOnBreakHeadingsAndTotals) {
  Start({"--demo"});
  form->PauseClick(nullptr);
  auto p = Card();
  const auto* heading = p.FindText(Tr(sPaused));
  ASSERT_NE(heading, nullptr);
  EXPECT_EQ(heading->Color, ui::HexColor(0x5EEAD4));
  EXPECT_NE(p.FindText("40 sec of focus, then a 5 sec rest"), nullptr);

  form->BreakNowClick(nullptr);
  form->BreakStepper->SetValue(7);  // the summary follows, the bar keeps the break's total
  Seconds(2.25);
  p = Card();
  EXPECT_NE(p.FindText(Tr(sOnBreak)), nullptr);
  EXPECT_NE(p.FindText("40 sec of focus, then a 7 sec rest"), nullptr);
  EXPECT_NE(p.FindText("00:03"), nullptr);  // 2.75 s left
  EXPECT_TRUE(IsFill(Bar(p, 140)));         // 2 of the break's 5 s: 149 pixels
  EXPECT_EQ(Bar(p, 160), kTrack);
}

TEST_F(StatusCard, ScalesWithThePixelDensity) {
  session.SetPixelsPerInch(144);
  Start();
  const auto p = Card();
  ASSERT_EQ(p.Width, 630);
  ASSERT_EQ(p.Height, 225);
  const auto* clock = p.FindText("40:00");
  ASSERT_NE(clock, nullptr);
  EXPECT_EQ(clock->Box, (ui::TRect{32, 45, 630 - 32, 150}));
  EXPECT_EQ(clock->Font.Height, 84);
  EXPECT_EQ(p.PixelAt(36 + 5, 225 - 21 + 4), kTrack);  // bar 558 x 9 at (36, 204)
}

}  // namespace
