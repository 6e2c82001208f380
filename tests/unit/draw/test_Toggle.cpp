// TToggle: the click's event order, the 15 ms animation with its snap and reversal,
// SetChecked without event or animation, hover, and the paint at 300 x 30 (track 42 x 24 at
// x 256, knob centre from 13 to 31 on the switch surface), mirrored and at other heights.
#include <gtest/gtest.h>

#include "WidgetFixture.h"

namespace {

using namespace widgettest;
using ui::HexColor;
using ui::TColor;

constexpr TColor kOff = HexColor(0x334155), kOn = HexColor(0x14B8A6);
constexpr TColor kWhite = HexColor(0xFFFFFF), kCaption = HexColor(0xE2E8F0);

class ToggleTest : public WidgetTest {
 protected:
  void SetUp() override {
    WidgetTest::SetUp();
    tg = Place<TToggle>(0, 10, 300, 30);
    tg->OnChange = [this](ui::TObject* sender) {
      EXPECT_EQ(sender, tg);
      log.push_back(std::string("change ") + (tg->Checked() ? "on" : "off") + " at " +
                    std::to_string(tg->KnobPos()));
    };
    tg->OnClick = [this](ui::TObject*) { log.push_back("click"); };
  }
  // Colour of the track at a point where neither knob covers it.
  TColor TrackAt(int x) { return session.PaintControl(*tg).PixelAt(x, 15); }
  TToggle* tg = nullptr;
  std::vector<std::string> log;
};

TEST(ToggleDefaults, NewToggle) {
  ui::headless::Session session;
  TToggle tg(nullptr);
  EXPECT_FALSE(tg.Checked());
  EXPECT_EQ(tg.KnobPos(), 0.0);
  EXPECT_FALSE(tg.Hover());
  EXPECT_EQ(tg.Caption(), "");
  EXPECT_EQ(tg.BackColor, HexColor(0x0F172A));
  EXPECT_FALSE(tg.RightToLeft);
  EXPECT_EQ(tg.Cursor, ui::crHandPoint);
  EXPECT_EQ(tg.BoundsRect(), (ui::TRect{0, 0, 300, 30}));
  ASSERT_NE(tg.AnimTimer(), nullptr);
  EXPECT_FALSE(tg.AnimTimer()->Enabled());
  EXPECT_EQ(tg.AnimTimer()->Interval(), 15u);
  EXPECT_EQ(tg.AnimTimer()->Owner(), &tg);
}

TEST_F(ToggleTest, SetCheckedJumpsWithoutEventOrAnimation) {
  ForgetRepaints();
  tg->SetChecked(true);
  EXPECT_TRUE(tg->Checked());
  EXPECT_EQ(tg->KnobPos(), 1.0);
  EXPECT_FALSE(tg->AnimTimer()->Enabled());
  EXPECT_EQ(Repaints(tg), 1);
  tg->SetChecked(true);  // no comparison with the old state: repaints again
  EXPECT_EQ(Repaints(tg), 2);
  EXPECT_EQ(TrackAt(270), kOn);
  tg->SetChecked(false);
  EXPECT_EQ(TrackAt(290), kOff);
  EXPECT_TRUE(log.empty());
}

TEST_F(ToggleTest, AClickRaisesOnChangeBeforeTheKnobMovesThenOnClick) {
  session.Click(*form, On(tg, 100, 15));  // the caption area counts as the switch
  EXPECT_EQ(log, (std::vector<std::string>{"change on at 0.000000", "click"}));
  EXPECT_TRUE(tg->AnimTimer()->Enabled());

  log.clear();
  ForgetRepaints();
  tg->Click();
  EXPECT_EQ(log, (std::vector<std::string>{"change off at 0.000000", "click"}));
  EXPECT_EQ(Repaints(tg), 0);  // the first tick repaints, not the click
  session.Advance(15);
  EXPECT_EQ(Repaints(tg), 1);
}

TEST_F(ToggleTest, TheKnobSlidesInEightStepsAndSnapsOnTheNinthTick) {
  tg->Click();
  std::vector<double> seen;
  for (int i = 0; i < 9; ++i) {
    ForgetRepaints();
    session.Advance(15);
    seen.push_back(tg->KnobPos());
    EXPECT_EQ(Repaints(tg), 1) << "tick " << i + 1;  // also the last one
  }
  for (int i = 0; i < 8; ++i) EXPECT_NEAR(seen[i], 0.12 * (i + 1), 1e-9) << i;
  EXPECT_EQ(seen[8], 1.0);
  EXPECT_FALSE(tg->AnimTimer()->Enabled());
  session.Advance(100);
  EXPECT_EQ(tg->KnobPos(), 1.0);
}

TEST_F(ToggleTest, ClickingMidWayTurnsTheKnobBack) {
  tg->Click();
  session.Advance(45);
  EXPECT_NEAR(tg->KnobPos(), 0.36, 1e-9);
  log.clear();
  tg->Click();
  EXPECT_EQ(log.front(), "change off at 0.360000");
  session.Advance(15);
  EXPECT_NEAR(tg->KnobPos(), 0.24, 1e-9);
  session.Advance(150);
  EXPECT_EQ(tg->KnobPos(), 0.0);
  EXPECT_FALSE(tg->AnimTimer()->Enabled());
}

TEST_F(ToggleTest, SetCheckedDuringAnAnimationEndsItAtOnce) {
  tg->Click();
  session.Advance(30);
  tg->SetChecked(false);
  EXPECT_EQ(tg->KnobPos(), 0.0);
  session.Advance(15);  // the tick finds the knob at its target: snap and stop
  EXPECT_EQ(tg->KnobPos(), 0.0);
  EXPECT_FALSE(tg->AnimTimer()->Enabled());
}

TEST_F(ToggleTest, HoverLightensTheTrackInEitherState) {
  int enters = 0, leaves = 0;
  tg->OnMouseEnter = [&](ui::TObject*) { ++enters; };
  tg->OnMouseLeave = [&](ui::TObject*) { ++leaves; };
  ForgetRepaints();
  Move(tg, 10, 10);
  EXPECT_TRUE(tg->Hover());
  EXPECT_EQ(Repaints(tg), 1);
  EXPECT_EQ(TrackAt(290), HexColor(0x475466));  // #334155 a tenth of the way to white
  tg->SetChecked(true);
  EXPECT_EQ(TrackAt(270), HexColor(0x2CBFAF));  // #14B8A6 likewise (43.5 -> 44)
  MoveAway();
  EXPECT_FALSE(tg->Hover());
  EXPECT_EQ(TrackAt(270), kOn);
  EXPECT_EQ(enters, 1);
  EXPECT_EQ(leaves, 1);
}

TEST_F(ToggleTest, PaintsTrackKnobAndShadowAtTheDesignSize) {
  auto p = session.PaintControl(*tg);
  // Track 42 x 24 from x 256, y 3 to 27; left of it the surface margin shows BackColor.
  EXPECT_EQ(p.PixelAt(277, 3), kOff);
  EXPECT_EQ(p.PixelAt(277, 26), kOff);
  EXPECT_EQ(p.PixelAt(277, 2), kNavy);
  EXPECT_EQ(p.PixelAt(277, 27), kNavy);
  EXPECT_EQ(p.PixelAt(257, 15), kOff);
  EXPECT_EQ(p.PixelAt(296, 15), kOff);
  EXPECT_EQ(p.PixelAt(298, 15), kNavy);
  // Off: the knob centre at surface x 13, control x 268; radius 9.
  EXPECT_EQ(p.PixelAt(268, 15), kWhite);
  EXPECT_EQ(p.PixelAt(260, 15), kWhite);
  EXPECT_EQ(p.PixelAt(286, 15), kOff);
  // The shadow, a quarter black, shows one pixel below the knob.
  EXPECT_EQ(p.PixelAt(268, 24), LerpColor(kOff, 0, 0.25));

  tg->SetChecked(true);  // knob centre at surface x 31, control x 286
  p = session.PaintControl(*tg);
  EXPECT_EQ(p.PixelAt(286, 15), kWhite);
  EXPECT_EQ(p.PixelAt(268, 15), kOn);
  EXPECT_EQ(p.PixelAt(286, 24), LerpColor(kOn, 0, 0.25));
}

TEST_F(ToggleTest, TheTrackFadesWithTheEasedKnob) {
  tg->Click();
  session.Advance(15);  // KnobPos 0.12, eased 0.039744
  EXPECT_EQ(TrackAt(290), HexColor(0x324658));
  session.Advance(45);  // 0.48, eased 0.470016
  EXPECT_EQ(TrackAt(296), HexColor(0x24797B));
}

TEST_F(ToggleTest, RightToLeftMirrorsTheSwitchAndTheCaption) {
  tg->SetCaption("Allow skipping");  // 14 code points: 91 pixels wide
  auto p = session.PaintControl(*tg);
  const auto* t = p.FindText("Allow skipping");
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->Box, (ui::TRect{0, 0, 246, 30}));
  EXPECT_EQ(t->Alignment, ui::taLeftJustify);
  EXPECT_FALSE(t->RightToLeft);
  EXPECT_EQ(t->Pos, (ui::TPoint{0, 8}));

  tg->RightToLeft = true;
  p = session.PaintControl(*tg);
  t = p.FindText("Allow skipping");
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->Box, (ui::TRect{56, 0, 300, 30}));
  EXPECT_EQ(t->Alignment, ui::taRightJustify);
  EXPECT_TRUE(t->RightToLeft);
  EXPECT_EQ(t->Pos, (ui::TPoint{209, 8}));  // ends at the control's right edge
  // The track from x 2, the off knob at its right end (control x 32).
  EXPECT_EQ(p.PixelAt(3, 15), kOff);
  EXPECT_EQ(p.PixelAt(32, 15), kWhite);
  EXPECT_EQ(p.PixelAt(14, 15), kOff);
  EXPECT_EQ(p.PixelAt(0, 15), kNavy);
  tg->SetChecked(true);
  p = session.PaintControl(*tg);
  EXPECT_EQ(p.PixelAt(14, 15), kWhite);
  EXPECT_EQ(p.PixelAt(32, 15), kOn);
}

TEST_F(ToggleTest, CaptionUsesTheControlFontInItsOwnStyle) {
  form->Font.Style = ui::fsItalic;
  tg->SetCaption("Start with the system, a caption far wider than its box");
  tg->SetBounds(0, 10, 120, 30);
  auto p = session.PaintControl(*tg);
  ASSERT_EQ(p.Texts.size(), 1u);
  const auto& t = p.Texts[0];
  EXPECT_EQ(t.Text, "Start with the system, a caption far wider than its box");  // not cut
  EXPECT_EQ(t.Color, kCaption);
  EXPECT_EQ(t.Font.Style, ui::fsItalic);
  EXPECT_EQ(t.Font.Height, 13);
  EXPECT_EQ(t.Font.Quality, ui::fqAntialiased);
  EXPECT_EQ(t.Layout, ui::tlCenter);
  EXPECT_TRUE(t.SingleLine);
  EXPECT_FALSE(t.Clipping);
}

TEST_F(ToggleTest, SizesFollowTheHeight) {
  // Height 38: TH 30 and TW 52 (52.5 rounds to even), so the track ends at SX + 52.
  tg->SetBounds(0, 10, 300, 38);
  auto p = session.PaintControl(*tg);
  const int SX = 300 - 52 - 2;
  EXPECT_EQ(p.PixelAt(SX + 50, 18), kOff);
  EXPECT_EQ(p.PixelAt(SX + 52, 18), kNavy);
  EXPECT_EQ(p.PixelAt(SX + 1, 18), kOff);
  EXPECT_EQ(p.PixelAt(SX - 1, 18), kNavy);
  // 150 % (450 x 45): TH 36, TW 63, knob radius 15 centred at control x 385 + 18 = 403.
  session.SetPixelsPerInch(144);
  tg->SetBounds(0, 10, 450, 45);
  p = session.PaintControl(*tg);
  EXPECT_EQ(p.PixelAt(403, 22), kWhite);
  EXPECT_EQ(p.PixelAt(389, 22), kWhite);
  EXPECT_EQ(p.PixelAt(386, 22), kOff);
  EXPECT_EQ(p.PixelAt(440, 22), kOff);
  EXPECT_EQ(p.PixelAt(420, 5), kOff);   // the track's top edge at 4.5 halves row 4
  EXPECT_EQ(p.PixelAt(420, 3), kNavy);
}

}  // namespace
