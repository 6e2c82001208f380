// TFlatButton: the Hover and Pressed flags, the toolkit's click rule, and the look of every
// row of the style table at 116 x 40 (corner radius 12, inner fill radius 11).
#include <gtest/gtest.h>

#include "WidgetFixture.h"

namespace {

using namespace widgettest;
using ui::HexColor;
using ui::TColor;

class FlatButtonTest : public WidgetTest {
 protected:
  void SetUp() override {
    WidgetTest::SetUp();
    btn = Place<TFlatButton>(100, 50, 116, 40);
    btn->SetCaption("Restart");
    btn->OnClick = [this](ui::TObject* sender) {
      EXPECT_EQ(sender, btn);
      ++clicks;
    };
  }
  struct Look {
    TColor fill, edge, corner;  // centre of the body, the left edge's middle, the corner
    TColor caption;
    ui::TFontStyles style;
    ui::TRect box;
  };
  Look LookNow() {
    auto p = session.PaintControl(*btn);
    const auto* t = p.FindText("Restart");
    EXPECT_NE(t, nullptr);
    if (!t) return {};
    return {p.PixelAt(58, 8), p.PixelAt(0, 20), p.PixelAt(1, 1), t->Color, t->Font.Style, t->Box};
  }
  TFlatButton* btn = nullptr;
  int clicks = 0;
};

TEST(FlatButtonDefaults, NewButton) {
  ui::headless::Session session;
  TFlatButton b(nullptr);
  EXPECT_EQ(b.Style, fbOutline);
  EXPECT_EQ(b.BackColor, HexColor(0x0F172A));
  EXPECT_EQ(b.Cursor, ui::crHandPoint);
  EXPECT_EQ(b.BoundsRect(), (ui::TRect{0, 0, 116, 40}));
  EXPECT_FALSE(b.Hover());
  EXPECT_FALSE(b.Pressed());
  EXPECT_FALSE(b.RightToLeft);
  EXPECT_EQ(b.Caption(), "");
}

TEST_F(FlatButtonTest, FlagsFollowEnterPressReleaseAndLeave) {
  int enters = 0, leaves = 0;
  btn->OnMouseEnter = [&](ui::TObject*) { ++enters; };
  btn->OnMouseLeave = [&](ui::TObject*) { ++leaves; };
  ForgetRepaints();
  Move(btn, 10, 10);
  EXPECT_TRUE(btn->Hover());
  EXPECT_EQ(Repaints(btn), 1);
  Down(btn, 10, 10, ui::mbRight);
  EXPECT_FALSE(btn->Pressed());  // only the left button presses
  EXPECT_EQ(Repaints(btn), 1);
  Up(btn, 10, 10, ui::mbRight);
  EXPECT_EQ(Repaints(btn), 2);  // any release clears and repaints
  Down(btn, 10, 10);
  EXPECT_TRUE(btn->Pressed());
  // Leaving while held shows the rest look; coming back shows hover, not pressed.
  MoveAway();
  EXPECT_FALSE(btn->Hover());
  EXPECT_FALSE(btn->Pressed());
  Move(btn, 10, 10);
  EXPECT_TRUE(btn->Hover());
  EXPECT_FALSE(btn->Pressed());
  Up(btn, 10, 10);
  EXPECT_EQ(clicks, 1);  // pressed and released over the button: the platform's click
  EXPECT_EQ(enters, 2);
  EXPECT_EQ(leaves, 1);
}

TEST_F(FlatButtonTest, APressEndingWithoutAReleaseClearsPressedButNotHover) {
  Move(btn, 10, 10);
  Down(btn, 10, 10);
  ForgetRepaints();
  session.LoseCapture(*form);
  EXPECT_FALSE(btn->Pressed());
  EXPECT_TRUE(btn->Hover());
  EXPECT_EQ(Repaints(btn), 1);
  Up(btn, 10, 10);  // a release that still arrives is no click
  EXPECT_EQ(clicks, 0);
}

TEST_F(FlatButtonTest, TheToolkitsClickRuleDecidesOnClick) {
  session.Click(*form, On(btn, 50, 20));
  EXPECT_EQ(clicks, 1);
  Down(btn, 50, 20);
  session.MouseUp(*form, On(btn, 200, 20));  // released outside
  EXPECT_EQ(clicks, 1);
  EXPECT_FALSE(btn->Pressed());
  Down(btn, 50, 20, ui::mbRight);
  Up(btn, 50, 20, ui::mbRight);
  EXPECT_EQ(clicks, 1);
  btn->SetEnabled(false);
  session.Click(*form, On(btn, 50, 20));
  EXPECT_EQ(clicks, 1);
}

TEST_F(FlatButtonTest, EveryRowOfTheStyleTable) {
  const TColor navy = kNavy, track = HexColor(0x1E293B), line = HexColor(0x334155);
  const TColor lineHover = HexColor(0x475569), text = HexColor(0xE2E8F0);
  const TColor dark = HexColor(0x042F2E), grey = HexColor(0x64748B), muted = HexColor(0x94A3B8);
  enum Drive { kRest, kHover, kPress, kDisabled };
  const struct {
    TFlatButtonStyle style;
    Drive drive;
    TColor fill, edge, caption;
    bool bold;
  } rows[] = {
      {fbQuiet, kDisabled, navy, navy, grey, false},
      {fbOutline, kDisabled, track, track, grey, false},
      {fbAccent, kDisabled, track, track, grey, true},
      {fbAccent, kPress, HexColor(0x14B8A6), HexColor(0x14B8A6), dark, true},
      {fbAccent, kHover, HexColor(0x5EEAD4), HexColor(0x5EEAD4), dark, true},
      {fbAccent, kRest, HexColor(0x2DD4BF), HexColor(0x2DD4BF), dark, true},
      {fbOutline, kPress, navy, lineHover, text, false},  // pressed is hovered through the form
      {fbOutline, kHover, HexColor(0x283548), lineHover, text, false},
      {fbOutline, kRest, track, line, text, false},
      {fbQuiet, kHover, track, track, text, false},
      {fbQuiet, kRest, navy, navy, muted, false},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(testing::Message() << "style " << r.style << ", state " << r.drive);
    btn->SetEnabled(true);
    MoveAway();
    btn->Style = r.style;
    if (r.drive != kRest) Move(btn, 58, 20);
    if (r.drive == kPress) Down(btn, 58, 20);
    if (r.drive == kDisabled) btn->SetEnabled(false);
    const Look l = LookNow();
    EXPECT_EQ(l.fill, r.fill);
    EXPECT_EQ(l.edge, r.edge);
    EXPECT_EQ(l.corner, navy);  // outside the rounded corner: BackColor
    EXPECT_EQ(l.caption, r.caption);
    EXPECT_EQ(l.style, r.bold ? ui::fsBold : 0);
    // The caption sinks by one pixel while held.
    EXPECT_EQ(l.box, r.drive == kPress ? (ui::TRect{0, 1, 116, 41}) : (ui::TRect{0, 0, 116, 40}));
    if (r.drive == kPress) Up(btn, 58, 20);
  }
}

TEST_F(FlatButtonTest, DisabledIgnoresTheFlags) {
  btn->Style = fbAccent;
  btn->MouseEnter();  // straight to the control: the flags are set...
  btn->MouseDown(ui::mbLeft, 0, 5, 5);
  btn->SetEnabled(false);
  ASSERT_TRUE(btn->Hover());
  ASSERT_TRUE(btn->Pressed());
  const Look l = LookNow();  // ...but the disabled look wins
  EXPECT_EQ(l.fill, HexColor(0x1E293B));
  EXPECT_EQ(l.caption, HexColor(0x64748B));
  EXPECT_EQ(l.box, (ui::TRect{0, 1, 116, 41}));
}

TEST_F(FlatButtonTest, CornersOfRadius12WithAnInnerFillOfRadius11) {
  auto p = session.PaintControl(*btn);  // fbOutline at rest
  const TColor line = HexColor(0x334155), fill = HexColor(0x1E293B);
  EXPECT_EQ(p.PixelAt(0, 12), line);   // the ring is one pixel wide along the straight sides
  EXPECT_EQ(p.PixelAt(1, 12), fill);
  EXPECT_EQ(p.PixelAt(58, 0), line);
  EXPECT_EQ(p.PixelAt(58, 1), fill);
  EXPECT_EQ(p.PixelAt(115, 20), line);
  EXPECT_EQ(p.PixelAt(58, 39), line);
  EXPECT_EQ(p.PixelAt(2, 2), kNavy);   // 13.4 from the corner's centre (12, 12)
  EXPECT_EQ(p.PixelAt(5, 5), fill);    // 9.2 from it: inside the inner radius too
  const TColor c33 = p.PixelAt(3, 3);  // 12.02 from it: about half the outline over navy
  EXPECT_NE(c33, kNavy);
  EXPECT_NE(c33, line);
  EXPECT_EQ(p.PixelAt(113, 37), p.PixelAt(2, 2));
  EXPECT_EQ(p.PixelAt(112, 36), c33);  // the four corners alike

  btn->SetEnabled(false);  // no outline at all when disabled
  p = session.PaintControl(*btn);
  EXPECT_EQ(p.PixelAt(0, 12), fill);
  EXPECT_EQ(p.PixelAt(58, 0), fill);
}

TEST_F(FlatButtonTest, CaptionIsCentredInTheControlFont) {
  btn->RightToLeft = true;
  auto p = session.PaintControl(*btn);
  const auto* t = p.FindText("Restart");
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->Alignment, ui::taCenter);
  EXPECT_EQ(t->Layout, ui::tlCenter);
  EXPECT_TRUE(t->RightToLeft);
  EXPECT_EQ(t->Pos, (ui::TPoint{(116 - 45) / 2, 13}));  // 7 code points of 13 / 2 pixels
  EXPECT_EQ(t->Font.Height, 13);
  EXPECT_EQ(t->Font.Quality, ui::fqAntialiased);
  form->Font.Style = ui::fsItalic;
  btn->Style = fbAccent;
  p = session.PaintControl(*btn);
  EXPECT_EQ(p.FindText("Restart")->Font.Style, ui::fsItalic | ui::fsBold);
}

TEST_F(FlatButtonTest, SettingTheSameCaptionStillRepaints) {
  ForgetRepaints();
  btn->SetCaption("Restart");
  EXPECT_EQ(Repaints(btn), 1);
}

TEST_F(FlatButtonTest, RadiusFollowsTheHeight) {
  session.SetPixelsPerInch(144);
  btn->SetBounds(100, 50, 174, 60);  // 150 %: radius 18, inner 17
  auto p = session.PaintControl(*btn);
  EXPECT_EQ(p.PixelAt(0, 30), HexColor(0x334155));
  EXPECT_EQ(p.PixelAt(1, 30), HexColor(0x1E293B));
  EXPECT_EQ(p.PixelAt(4, 4), kNavy);                 // 19.8 from the corner's centre (18, 18)
  EXPECT_EQ(p.PixelAt(7, 7), HexColor(0x1E293B));    // 15.6 from it
}

}  // namespace
