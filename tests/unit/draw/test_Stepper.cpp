// TStepper: clamping and events, the press-and-hold repeat, hover and wheel, and its paint
// at the design size 160 x 38 (discs centred at x 19 and 141, radius 14).
#include <gtest/gtest.h>

#include "WidgetFixture.h"

namespace {

using namespace widgettest;
using ui::HexColor;
using ui::TColor;

// Each test starts with a stepper placed at (20, 30) in the form and a handler that logs values.
// SetUp leaves the range and step at their defaults, 0 to 100 by 1, so a test that needs others
// sets them itself. The log is not cleared after a test's own opening SetValue, which is why
// several tests call changes.clear() before they measure.
class StepperTest : public WidgetTest {
 protected:
  void SetUp() override {
    WidgetTest::SetUp();
    st = Place<TStepper>(20, 30, 160, 38);
    st->OnChange = [this](ui::TObject* sender) {
      EXPECT_EQ(sender, st);
      // The value is read back from the control inside the handler, so an event raised before the
      // new value was stored would log the old one.
      changes.push_back(st->Value());
    };
  }
  TStepper* st = nullptr;
  std::vector<int> changes;  // the value seen by every OnChange
};

// Built without an owner or a form, so these are the values the constructor itself leaves. The
// repeat timer already exists but is off, and the stepper owns it.
TEST(StepperDefaults, NewStepper) {
  ui::headless::Session session;
  TStepper st(nullptr);
  EXPECT_EQ(st.Value(), 0);
  EXPECT_EQ(st.MinValue, 0);
  EXPECT_EQ(st.MaxValue, 100);
  EXPECT_EQ(st.Step, 1);
  EXPECT_EQ(st.Suffix(), "");
  EXPECT_EQ(st.HoverPart(), 0);
  EXPECT_EQ(st.PressedPart(), 0);
  EXPECT_EQ(st.BackColor, HexColor(0x0F172A));
  EXPECT_FALSE(st.RightToLeft);
  EXPECT_EQ(st.BoundsRect(), (ui::TRect{0, 0, 160, 38}));
  EXPECT_EQ(st.Cursor, ui::crDefault);
  // ASSERT rather than EXPECT, because the next lines dereference the timer.
  ASSERT_NE(st.RepeatTimer(), nullptr);
  EXPECT_FALSE(st.RepeatTimer()->Enabled());
  EXPECT_EQ(st.RepeatTimer()->Owner(), &st);
}

// Each row sets the bounds, moves to the start value silently, then measures a single SetValue.
// One control serves all the rows, so the value left by one row is still there when the next
// begins.
TEST_F(StepperTest, SetValueClampsAndRaisesOncePerRealChange) {
  const struct { int min, max, start, set, value; bool event; } cases[] = {
      {0, 100, 40, 40, 40, false},      // the same value: nothing
      {0, 100, 40, 41, 41, true},
      {0, 100, 40, 1100, 100, true},    // far above: the maximum, once
      {0, 100, 100, 1100, 100, false},  // already there
      {0, 100, 40, -7, 0, true},
      {0, 100, 0, -7, 0, false},
      {50, 10, 10, 30, 10, false},      // crossed bounds: the maximum wins
      {50, 10, 10, -999, 10, false},
      {50, 10, 10, 999, 10, false},
      {1, 480, 476, 480, 480, true},
      {INT32_MIN, INT32_MAX, 0, INT32_MIN, INT32_MIN, true},
  };
  for (const auto& c : cases) {
    st->MinValue = c.min;
    st->MaxValue = c.max;
    auto handler = st->OnChange;
    // With the handler off, reaching the start value logs nothing. The log and the repaint count
    // are reset afterwards, so what follows belongs to the second SetValue alone.
    st->OnChange = nullptr;
    st->SetValue(c.start);
    st->OnChange = handler;
    changes.clear();
    ForgetRepaints();
    st->SetValue(c.set);
    EXPECT_EQ(st->Value(), c.value) << c.min << ".." << c.max << " " << c.start << " -> " << c.set;
    // The event carries the clamped value: 40 -> 1100 must log {100}, not 1100 and not two
    // entries. Setting 1100 while already at 100 clamps to the same value and so logs nothing.
    EXPECT_EQ(changes, c.event ? std::vector<int>{c.value} : std::vector<int>{});
    EXPECT_EQ(Repaints(st), c.event ? 1 : 0);
  }
}

TEST_F(StepperTest, BoundsAreNotAppliedUntilTheNextChange) {
  st->SetValue(90);
  changes.clear();
  st->MaxValue = 50;  // plain field: no clamp, no event
  EXPECT_EQ(st->Value(), 90);
  EXPECT_TRUE(changes.empty());
  // The step is taken from the stale 90 and clamped afterwards: 90 - 1 = 89, then 50. That is one
  // event, although the value moves by 40.
  st->StepBy(-1);  // 89, clamped to the new maximum
  EXPECT_EQ(st->Value(), 50);
  EXPECT_EQ(changes, std::vector<int>{50});
}

// A step is added to the current value and the sum is clamped; the value is never rounded to a
// multiple of Step. Starting at 1 with a step of 5 therefore gives 6, 11, 16 and not 5, 10, 15.
TEST_F(StepperTest, SteppingNeverSnapsToTheStep) {
  st->MinValue = 1;
  st->MaxValue = 480;
  st->Step = 5;
  st->SetValue(1);
  for (int i = 0; i < 3; ++i) st->StepBy(+1);
  // The leading 1 comes from SetValue(1), a real change from the initial 0.
  EXPECT_EQ(changes, (std::vector<int>{1, 6, 11, 16}));
  st->SetValue(476);
  // 476 + 5 = 481 is cut to 480. Stepping back then starts from 480 and gives 475, so a clamped
  // step is not undone by the opposite one.
  st->StepBy(+1);
  EXPECT_EQ(st->Value(), 480);
  st->StepBy(-1);
  EXPECT_EQ(st->Value(), 475);
  // A step past the 32-bit range ends at the range's end instead of wrapping.
  st->MinValue = INT32_MIN;
  st->MaxValue = INT32_MAX;
  st->Step = INT32_MAX;
  st->SetValue(INT32_MAX - 1);
  // The true sum is 4294967293, which would read as -3 if it wrapped in 32 bits and would then
  // pass the clamp as a valid value.
  st->StepBy(+1);
  EXPECT_EQ(st->Value(), INT32_MAX);
}

// Each end part is as wide as the control is high: x below 38 is the minus, x from 160 - 38 = 122
// on is the plus, and the number lies between. Positions outside the control are not rejected, so
// -5 still counts as minus and 400 as plus.
TEST_F(StepperTest, PartAtSplitsTheWidthIntoTwoEndSquares) {
  const struct { int x, part; } cases[] = {
      {-5, -1}, {0, -1}, {37, -1}, {38, 0}, {80, 0}, {121, 0}, {122, 1}, {159, 1}, {400, 1}};
  for (const auto& c : cases) EXPECT_EQ(st->PartAt(c.x), c.part) << c.x;
}

// The press itself makes the first step, 10 -> 11, and starts the timer with the long wait. The
// first tick shortens the interval to 60 ms, and the clock is advanced to 1 ms before each
// deadline and then onto it to pin both waits.
TEST_F(StepperTest, HoldingAButtonStepsAtOnceThenAfter400ThenEvery60Ms) {
  st->SetValue(10);
  changes.clear();
  Down(st, 150, 19);  // plus
  EXPECT_EQ(st->PressedPart(), 1);
  EXPECT_EQ(changes, std::vector<int>{11});
  EXPECT_TRUE(st->RepeatTimer()->Enabled());
  session.Advance(399);
  EXPECT_EQ(st->Value(), 11);
  session.Advance(1);
  EXPECT_EQ(st->Value(), 12);
  EXPECT_EQ(st->RepeatTimer()->Interval(), 60u);
  session.Advance(59);
  EXPECT_EQ(st->Value(), 12);
  session.Advance(1);
  EXPECT_EQ(st->Value(), 13);
  // 600 ms hold ten ticks of 60 ms: 13 + 10 = 23.
  session.Advance(600);
  EXPECT_EQ(st->Value(), 23);
  // Sliding onto the other button keeps repeating the part that was pressed.
  Move(st, 10, 19);
  EXPECT_EQ(st->HoverPart(), -1);
  session.Advance(120);
  EXPECT_EQ(st->Value(), 25);
  // The release lands on the minus although the plus was pressed; it must end the repeat wherever
  // the pointer is.
  Up(st, 10, 19);
  EXPECT_FALSE(st->RepeatTimer()->Enabled());
  EXPECT_EQ(st->PressedPart(), 0);
  session.Advance(1000);
  EXPECT_EQ(st->Value(), 25);
  // From 10 to 25 in steps of one: the press, the tick at 400 ms and thirteen ticks at 60 ms.
  EXPECT_EQ(changes.size(), 15u);  // one event per step, each seeing its own value
  EXPECT_EQ(changes.back(), 25);

  // A second hold starts with the long wait again.
  Down(st, 150, 19);
  // The press alone makes 26. Had the interval stayed at 60 ms from the first hold, six more steps
  // would fall within these 399 ms.
  session.Advance(399);
  EXPECT_EQ(st->Value(), 26);
  Up(st, 150, 19);
}

TEST_F(StepperTest, LeavingWhileHoldingStopsTheRepeatAtOnce) {
  Move(st, 150, 19);
  Down(st, 150, 19);
  // Three steps from 0: the press, the tick at 400 ms and the one at 460 ms.
  session.Advance(460);
  EXPECT_EQ(st->Value(), 3);
  MoveAway();  // still held, but off the control
  EXPECT_FALSE(st->RepeatTimer()->Enabled());
  EXPECT_EQ(st->PressedPart(), 0);
  // The captured control still hears the moves outside; they hover nothing.
  EXPECT_EQ(st->HoverPart(), 0);
  EXPECT_EQ(st->Cursor, ui::crDefault);
  session.Advance(1000);
  EXPECT_EQ(st->Value(), 3);
  // The release arrives after the press has already been cancelled, and outside the control. It
  // must not bring the hover back.
  session.MouseUp(*form, {639, 199});
  EXPECT_EQ(st->HoverPart(), 0);
  EXPECT_EQ(session.PaintControl(*st).PixelAt(80, 0), HexColor(0x334155));  // not left hovered
}

TEST_F(StepperTest, APressEndingWithoutAReleaseStopsTheRepeat) {
  Move(st, 150, 19);
  Down(st, 150, 19);
  // Taken after the press has made its first step, so the last check proves that no timer step
  // follows the lost capture.
  const int32_t stepped = st->Value();
  ForgetRepaints();
  session.LoseCapture(*form);  // a modal box took the mouse while the button was held
  EXPECT_FALSE(st->RepeatTimer()->Enabled());
  EXPECT_EQ(st->PressedPart(), 0);
  EXPECT_EQ(st->HoverPart(), 1);  // the pointer is still over the plus
  // The disc has to lose its pressed look, and no mouse move may come to trigger that, so losing
  // the capture must repaint by itself.
  EXPECT_EQ(Repaints(st), 1);
  session.Advance(1000);
  EXPECT_EQ(st->Value(), stepped);
}

// The timer runs even when the value can't move. Within 1000 ms it ticks at 400 ms and then ten
// times more, and each step from 0 to -1 is clamped back to 0, which is no change and raises no
// event.
TEST_F(StepperTest, AtABoundThePressRepeatsButChangesNothing) {
  Down(st, 10, 19);  // minus at 0
  EXPECT_TRUE(changes.empty());
  EXPECT_EQ(st->PressedPart(), -1);
  EXPECT_TRUE(st->RepeatTimer()->Enabled());
  session.Advance(1000);
  EXPECT_TRUE(changes.empty());
  Up(st, 10, 19);
  EXPECT_FALSE(st->RepeatTimer()->Enabled());
}

// A left press on the number repaints but leaves PressedPart at 0 and the timer off. A right press
// over the plus is ignored entirely, yet its release still goes through the clearing code.
TEST_F(StepperTest, PressOnTheNumberOrWithAnotherButtonOnlyRepaints) {
  ForgetRepaints();
  Down(st, 80, 19);
  EXPECT_EQ(st->PressedPart(), 0);
  EXPECT_FALSE(st->RepeatTimer()->Enabled());
  EXPECT_EQ(Repaints(st), 1);
  Up(st, 80, 19);
  ForgetRepaints();
  Down(st, 150, 19, ui::mbRight);
  EXPECT_EQ(st->PressedPart(), 0);
  EXPECT_FALSE(st->RepeatTimer()->Enabled());
  EXPECT_EQ(Repaints(st), 0);
  Up(st, 150, 19, ui::mbRight);  // any release clears and repaints
  EXPECT_EQ(Repaints(st), 1);
  EXPECT_TRUE(changes.empty());
}

// The rows run in order and each depends on the part left by the one before. A repaint is due when
// the part changes, not on each move: 5 -> 30 stays on the minus and costs none, while 130 -> 20
// jumps from plus to minus in one repaint.
TEST_F(StepperTest, HoverFollowsThePartAndSetsTheHandOverButtons) {
  int enters = 0, leaves = 0;
  st->OnMouseEnter = [&](ui::TObject*) { ++enters; };
  st->OnMouseLeave = [&](ui::TObject*) { ++leaves; };
  const struct { int x, part; ui::TCursor cursor; int repaints; } steps[] = {
      {5, -1, ui::crHandPoint, 1}, {30, -1, ui::crHandPoint, 0}, {80, 0, ui::crDefault, 1},
      {130, 1, ui::crHandPoint, 1}, {20, -1, ui::crHandPoint, 1}};
  for (const auto& s : steps) {
    ForgetRepaints();
    Move(st, s.x, 19);
    EXPECT_EQ(st->HoverPart(), s.part) << s.x;
    EXPECT_EQ(st->Cursor, s.cursor) << s.x;
    EXPECT_EQ(Repaints(st), s.repaints) << s.x;
  }
  MoveAway();
  EXPECT_EQ(st->HoverPart(), 0);
  EXPECT_EQ(st->Cursor, ui::crDefault);
  EXPECT_EQ(enters, 1);  // the inherited handlers still raise the platform events
  EXPECT_EQ(leaves, 1);
}

// The size of the delta is ignored: 1, 120 and 1200 each add one Step of 5. A delta of 0 falls on
// the downward side, so 65 becomes 60.
TEST_F(StepperTest, OneWheelEventIsOneStep) {
  st->SetValue(50);
  st->Step = 5;
  const struct { int delta, value; } cases[] = {
      {120, 55}, {1, 60}, {1200, 65}, {0, 60}, {-120, 55}, {-1, 50}};
  for (const auto& c : cases) {
    session.Wheel(*form, On(st, 80, 19), c.delta);
    EXPECT_EQ(st->Value(), c.value) << c.delta;
  }
  // SetValue(50) plus the six wheel events, each of which changed the value.
  EXPECT_EQ(changes.size(), 7u);
  EXPECT_TRUE(st->DoMouseWheel(0, 120, {0, 0}));  // reported as handled
}

// Paint: a pixel of each element in each state, at 160 x 38.
constexpr TColor kOutline = HexColor(0x334155), kOutlineHover = HexColor(0x475569);
// kBody is also the disc colour of a button at its bound, and kDim the glyph on it.
constexpr TColor kBody = HexColor(0x1E293B), kDim = HexColor(0x64748B);
constexpr TColor kTeal = HexColor(0x14B8A6), kWhite = HexColor(0xFFFFFF);
constexpr TColor kGlyph = HexColor(0xE2E8F0);

TEST_F(StepperTest, PaintsTheOutlineBodyAndDiscsAtTheirPlaces) {
  st->SetValue(40);
  auto p = session.PaintControl(*st);
  ASSERT_EQ(p.Width, 160);
  EXPECT_EQ(p.PixelAt(0, 0), kNavy);  // corner outside the pill: BackColor
  EXPECT_EQ(p.PixelAt(80, 0), kOutline);
  EXPECT_EQ(p.PixelAt(80, 37), kOutline);
  EXPECT_EQ(p.PixelAt(80, 5), kBody);
  // Minus disc centred at (19, 19), radius 14: full at 13.5 from the centre, none at 14.5.
  EXPECT_EQ(p.PixelAt(5, 19), kOutline);
  // Pixel centres lie at halves, so pixel 4 is 14.5 from the centre across. The half pixel down to
  // row 19 adds less than 0.01 to the distance, too little to show after rounding.
  EXPECT_EQ(p.PixelAt(4, 19), kBody);
  EXPECT_EQ(p.PixelAt(32, 19), kOutline);
  EXPECT_EQ(p.PixelAt(33, 19), kBody);
  EXPECT_EQ(p.PixelAt(19, 5), kOutline);
  EXPECT_EQ(p.PixelAt(19, 4), kBody);
  // Plus disc centred at (141, 19).
  EXPECT_EQ(p.PixelAt(127, 19), kOutline);
  EXPECT_EQ(p.PixelAt(126, 19), kBody);
  EXPECT_EQ(p.PixelAt(154, 19), kOutline);
  EXPECT_EQ(p.PixelAt(155, 19), kBody);
  // Bars 11.9 long: the minus has only the horizontal one, the plus both.
  EXPECT_EQ(p.PixelAt(19, 19), kGlyph);
  EXPECT_EQ(p.PixelAt(14, 19), kGlyph);
  // Each bar reaches 5.95 either way from the centre, to about 13 on the near side. Pixel 14 is
  // therefore glyph on the plus and plain disc on the minus, which has no upright bar.
  EXPECT_EQ(p.PixelAt(19, 14), kOutline);
  EXPECT_EQ(p.PixelAt(141, 19), kGlyph);
  EXPECT_EQ(p.PixelAt(141, 14), kGlyph);
  EXPECT_EQ(p.PixelAt(141, 11), kOutline);
  // Inside the disc but between the two arms, so a filled square instead of a plus would fail
  // here.
  EXPECT_EQ(p.PixelAt(146, 14), kOutline);
}

TEST_F(StepperTest, ButtonColoursFollowBoundPressAndHover) {
  struct Look { TColor outline, minusDisc, minusGlyph, plusDisc, plusGlyph; };
  // Row 8 lies 10.5 above the disc centre, within the radius of 14 but past the glyph's reach of
  // 5.95, so it shows the disc alone. Row 19 shows the glyph.
  auto look = [&] {
    auto p = session.PaintControl(*st);
    return Look{p.PixelAt(80, 0), p.PixelAt(19, 8), p.PixelAt(19, 19), p.PixelAt(141, 8),
                p.PixelAt(141, 19)};
  };
  auto expect = [](const Look& l, TColor outline, TColor md, TColor mg, TColor pd, TColor pg,
                   const char* what) {
    EXPECT_EQ(l.outline, outline) << what;
    EXPECT_EQ(l.minusDisc, md) << what;
    EXPECT_EQ(l.minusGlyph, mg) << what;
    EXPECT_EQ(l.plusDisc, pd) << what;
    EXPECT_EQ(l.plusGlyph, pg) << what;
  };
  // Away from both bounds, so that neither button starts out dimmed.
  st->SetValue(50);
  expect(look(), kOutline, kOutline, kGlyph, kOutline, kGlyph, "rest");
  Move(st, 80, 19);
  expect(look(), kOutline, kOutline, kGlyph, kOutline, kGlyph, "over the number");
  Move(st, 10, 19);
  expect(look(), kOutlineHover, kOutlineHover, kWhite, kOutline, kGlyph, "minus hovered");
  Move(st, 150, 19);
  Down(st, 150, 19);
  // Pressing takes precedence over hovering on the disc, while the outline keeps its hover shade.
  expect(look(), kOutlineHover, kOutline, kGlyph, kTeal, kWhite, "plus pressed");
  Up(st, 150, 19);
  st->SetValue(100);
  // The pointer is still over the plus. Being at the bound outranks hover and, below, press for
  // the disc and glyph, but the outline still lightens.
  expect(look(), kOutlineHover, kOutline, kGlyph, kBody, kDim, "at the maximum, hovered");
  Down(st, 150, 19);
  expect(look(), kOutlineHover, kOutline, kGlyph, kBody, kDim, "at the maximum, pressed");
  Up(st, 150, 19);
  st->SetValue(0);
  Move(st, 10, 19);
  expect(look(), kOutlineHover, kBody, kDim, kOutline, kGlyph, "at the minimum, hovered");
}

// The unit is a separate text with a joining space on the side facing the number: before it in
// left-to-right order, after it in right-to-left. The pair is centred by its total width, so the
// second text starts where the first ends: 60 + 13 = 73, or 60 + 26 = 86 when mirrored.
TEST_F(StepperTest, NumberAndUnitAreCentredTogether) {
  st->SetValue(40);
  st->SetSuffix("min");
  // 13-pixel font: "40" is 13 wide, " min" 26; (160 - 39) / 2 = 60; top (38 - 13) / 2 = 12.
  auto p = session.PaintControl(*st);
  ASSERT_EQ(p.Texts.size(), 2u);
  const auto& n = p.Texts[0];
  const auto& u = p.Texts[1];
  EXPECT_EQ(n.Text, "40");
  EXPECT_EQ(n.Pos, (ui::TPoint{60, 12}));
  EXPECT_EQ(n.Font.Style, ui::fsBold);
  EXPECT_EQ(n.Color, kWhite);
  EXPECT_EQ(n.Font.Height, 13);
  EXPECT_EQ(n.Font.Quality, ui::fqAntialiased);
  EXPECT_TRUE(n.FromTextOut);
  EXPECT_EQ(u.Text, " min");
  EXPECT_EQ(u.Pos, (ui::TPoint{73, 12}));
  EXPECT_EQ(u.Font.Style, 0);
  EXPECT_EQ(u.Color, HexColor(0x94A3B8));
  EXPECT_EQ(u.Font.Quality, ui::fqAntialiased);

  st->RightToLeft = true;  // the unit before the number, the pair centred the same way
  // n and u refer into the previous paint's texts, so they must not be used after this assignment.
  p = session.PaintControl(*st);
  ASSERT_EQ(p.Texts.size(), 2u);
  EXPECT_EQ(p.Texts[0].Text, "min ");
  EXPECT_EQ(p.Texts[0].Pos, (ui::TPoint{60, 12}));
  EXPECT_EQ(p.Texts[0].Color, HexColor(0x94A3B8));
  EXPECT_EQ(p.Texts[1].Text, "40");
  EXPECT_EQ(p.Texts[1].Pos, (ui::TPoint{86, 12}));
  EXPECT_EQ(p.Texts[1].Font.Style, ui::fsBold);

  st->RightToLeft = false;
  // Without a lower minimum, -5 would be clamped to 0.
  st->MinValue = -100;
  st->SetValue(-5);
  st->SetSuffix("");
  p = session.PaintControl(*st);
  ASSERT_EQ(p.Texts.size(), 2u);
  EXPECT_EQ(p.Texts[0].Text, "-5");
  // An empty suffix still draws its joining space, and those 6 pixels count in the centring: (160
  // - 13 - 6) / 2 = 70.
  EXPECT_EQ(p.Texts[1].Text, " ");
  EXPECT_EQ(p.Texts[0].Pos, (ui::TPoint{(160 - 13 - 6) / 2, 12}));
}

TEST_F(StepperTest, SizesFollowTheHeightNotTheScreenDensity) {
  // The height alone gives the factor, 57 / 38 = 1.5. If the density of 144 were applied as well,
  // the parts would grow twice.
  session.SetPixelsPerInch(144);
  st->SetBounds(0, 0, 240, 57);  // 150 %
  st->SetValue(50);
  auto p = session.PaintControl(*st);
  // BR = 23.5 around (28.5, 28.5) and (211.5, 28.5): 23 from a centre is full, 24 is clear.
  EXPECT_EQ(p.PixelAt(5, 28), kOutline);
  EXPECT_EQ(p.PixelAt(4, 28), kBody);
  EXPECT_EQ(p.PixelAt(211, 5), kOutline);
  EXPECT_EQ(p.PixelAt(211, 4), kBody);
  EXPECT_EQ(p.PixelAt(234, 28), kOutline);
  EXPECT_EQ(p.PixelAt(235, 28), kBody);
  EXPECT_EQ(p.PixelAt(28, 28), kGlyph);
  EXPECT_EQ(p.PixelAt(19, 28), kGlyph);  // GL = 19.975: the bar ends just short of 18.5
  // Pixel 18 has its centre almost on the bar's end and would show a blend, so the samples at 19
  // and 17 sit on either side of it.
  EXPECT_EQ(p.PixelAt(17, 28), kOutline);
  EXPECT_EQ(p.PixelAt(120, 0), kOutline);
  EXPECT_EQ(p.PixelAt(120, 1), kBody);  // the outline stays one pixel
}

// Unlike SetValue, SetSuffix does not compare with the old text. The value is untouched, so
// OnChange stays silent.
TEST_F(StepperTest, SuffixChangeRepaintsEvenWhenTheSame) {
  st->SetSuffix("min");
  ForgetRepaints();
  st->SetSuffix("min");
  EXPECT_EQ(st->Suffix(), "min");
  EXPECT_EQ(Repaints(st), 1);
  EXPECT_TRUE(changes.empty());
}

}  // namespace
