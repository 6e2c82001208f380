// TSegmented: selection on the press with OnChange only for a new segment, hover, the
// clamped IndexAt, and the paint at 220 x 36 with three items (pills from x 3, 76.333 and
// 149.667; text boxes 0-73, 73-147, 147-220).
#include <gtest/gtest.h>

#include "WidgetFixture.h"

namespace {

using namespace widgettest;
using ui::HexColor;
using ui::TColor;

constexpr TColor kOutline = HexColor(0x334155), kBody = HexColor(0x1E293B);
constexpr TColor kTeal = HexColor(0x2DD4BF), kHover = HexColor(0x2B374B);

// Changes are recorded by reading ItemIndex inside the handler, so the expected lists also prove
// that the new index is in place before OnChange is raised.
class SegmentedTest : public WidgetTest {
 protected:
  void SetUp() override {
    WidgetTest::SetUp();
    seg = Place<TSegmented>(40, 20, 220, 36);
    seg->SetItems({"English", "Shqip", "\u0627\u0644\u0639\u0631\u0628\u064A\u0629"});
    seg->OnChange = [this](ui::TObject* sender) {
      EXPECT_EQ(sender, seg);
      changes.push_back(seg->ItemIndex());
    };
  }
  TSegmented* seg = nullptr;
  std::vector<int> changes;
};

// The index starts at 0 even with no items, while IndexAt answers -1 because there is no segment
// to hit.
TEST(SegmentedDefaults, NewSelector) {
  ui::headless::Session session;
  TSegmented s(nullptr);
  EXPECT_TRUE(s.Items().empty());
  EXPECT_EQ(s.ItemIndex(), 0);
  EXPECT_EQ(s.HoverIndex(), -1);
  EXPECT_EQ(s.BackColor, HexColor(0x0F172A));
  EXPECT_EQ(s.Cursor, ui::crHandPoint);
  EXPECT_EQ(s.BoundsRect(), (ui::TRect{0, 0, 220, 36}));
  EXPECT_EQ(s.IndexAt(100), -1);
}

// Three segments of 220 / 3 = 73.333 pixels put the borders between x 73 and 74 and between 146
// and 147. Positions outside the control go to the nearest end.
TEST_F(SegmentedTest, IndexAtIsClampedToTheSegments) {
  const struct { int x, index; } cases[] = {{-50, 0}, {0, 0}, {73, 0}, {74, 1}, {146, 1},
                                             {147, 2}, {219, 2}, {220, 2}, {100000, 2}};
  for (const auto& c : cases) EXPECT_EQ(seg->IndexAt(c.x), c.index) << c.x;
  seg->SetBounds(40, 20, 0, 36);  // no width: every position past 0 is the last segment
  EXPECT_EQ(seg->IndexAt(0), 0);
  EXPECT_EQ(seg->IndexAt(1), 2);
}

// At 73.333 pixels a segment, x 100 and 120 both lie in segment 1, x 200 in segment 2 and x 10 in
// segment 0. The list of changes therefore grows only on the first and the last press.
TEST_F(SegmentedTest, APressOnAnotherSegmentSelectsItAtOnce) {
  ForgetRepaints();
  Down(seg, 100, 18);
  EXPECT_EQ(seg->ItemIndex(), 1);  // before the release
  EXPECT_EQ(changes, std::vector<int>{1});
  EXPECT_GE(Repaints(seg), 1);
  Up(seg, 100, 18);
  Down(seg, 120, 18);  // the selected one again: nothing
  Up(seg, 120, 18);
  Down(seg, 200, 18, ui::mbRight);  // another button: nothing
  Up(seg, 200, 18, ui::mbRight);
  EXPECT_EQ(seg->ItemIndex(), 1);
  EXPECT_EQ(changes, std::vector<int>{1});
  Down(seg, 10, 18);
  EXPECT_EQ(changes, (std::vector<int>{1, 0}));
  Up(seg, 10, 18);
}

// Setting the index from code repaints even when the value is the same, hence two requests for two
// calls, but never reaches OnChange. Only the press at the end does.
TEST_F(SegmentedTest, SetItemIndexAndSetItemsRaiseNothing) {
  ForgetRepaints();
  seg->SetItemIndex(2);
  seg->SetItemIndex(2);
  EXPECT_EQ(Repaints(seg), 2);
  seg->SetItemIndex(-1);  // no range check: nothing is shown selected
  EXPECT_EQ(seg->ItemIndex(), -1);
  seg->SetItemIndex(7);
  seg->SetItems({"a", "b"});
  EXPECT_EQ(seg->ItemIndex(), 7);  // kept as it was
  EXPECT_EQ(seg->Items(), (std::vector<std::string>{"a", "b"}));
  EXPECT_TRUE(changes.empty());
  seg->SetItemIndex(-1);
  // With two items a segment is 110 pixels wide, so x 210 is in segment 1.
  Down(seg, 210, 18);  // from no selection, any press selects
  EXPECT_EQ(changes, std::vector<int>{1});
  Up(seg, 210, 18);
}

// The steps build on each other: moving from 5 to 60 stays in segment 0 and asks for no repaint,
// while 80 is past 73.333 and asks for one.
TEST_F(SegmentedTest, HoverFollowsTheSegmentUnderThePointer) {
  const struct { int x, hover, repaints; } steps[] = {{5, 0, 1}, {60, 0, 0}, {80, 1, 1}, {219, 2, 1}};
  for (const auto& s : steps) {
    ForgetRepaints();
    Move(seg, s.x, 18);
    EXPECT_EQ(seg->HoverIndex(), s.hover) << s.x;
    EXPECT_EQ(Repaints(seg), s.repaints) << s.x;
  }
  int leaves = 0;
  seg->OnMouseLeave = [&](ui::TObject*) { ++leaves; };
  MoveAway();
  EXPECT_EQ(seg->HoverIndex(), -1);
  EXPECT_EQ(leaves, 1);
}

// A pill is its segment less 3 pixels on every side: segment 1 runs from 73.333 to 146.667, so its
// pill runs from 76.333 to 143.667. Samples stay on whole pixels except where the blended edge
// itself is tested.
TEST_F(SegmentedTest, PaintsPillsForTheSelectedAndTheHoveredSegment) {
  seg->SetItemIndex(1);
  Move(seg, 200, 18);
  auto p = session.PaintControl(*seg);
  EXPECT_EQ(p.PixelAt(0, 0), kNavy);
  EXPECT_EQ(p.PixelAt(110, 0), kOutline);
  EXPECT_EQ(p.PixelAt(110, 1), kBody);
  EXPECT_EQ(p.PixelAt(110, 2), kBody);   // the 3-pixel inset
  // Segment 0: neither selected nor hovered.
  EXPECT_EQ(p.PixelAt(36, 18), kBody);
  // Segment 1 from 76.333 to 143.667, 3 to 33.
  EXPECT_EQ(p.PixelAt(75, 18), kBody);
  EXPECT_EQ(p.PixelAt(77, 18), kTeal);
  EXPECT_EQ(p.PixelAt(110, 3), kTeal);
  EXPECT_EQ(p.PixelAt(110, 32), kTeal);
  // Pixel 142 is the last one wholly inside the pill. Pixel 143 is partly covered, so the next
  // sample is 144.
  EXPECT_EQ(p.PixelAt(142, 18), kTeal);
  EXPECT_EQ(p.PixelAt(144, 18), kBody);
  const TColor edge = p.PixelAt(76, 18);  // a third of a pixel outside: two thirds teal
  EXPECT_NE(edge, kBody);
  EXPECT_NE(edge, kTeal);
  // Segment 2, hovered, from 149.667 to 217.
  EXPECT_EQ(p.PixelAt(150, 18), kHover);
  EXPECT_EQ(p.PixelAt(183, 18), kHover);
  EXPECT_EQ(p.PixelAt(215, 18), kHover);
  // Pixel 218 lies between the pill's end at 217 and the outline in the last column, 219.
  EXPECT_EQ(p.PixelAt(218, 18), kBody);

  // The hover moves from segment 2 to the selected segment 1, so segment 2 must fall back to the
  // body colour as well.
  Move(seg, 100, 18);  // the selected segment shows no hover highlight
  p = session.PaintControl(*seg);
  EXPECT_EQ(p.PixelAt(110, 18), kTeal);
  EXPECT_EQ(p.PixelAt(183, 18), kBody);
  EXPECT_EQ(p.PixelAt(36, 18), kBody);

  // Segment 0 ends at 73.333, so its pill runs from 3 to 70.333: pixel 69 is full, 70 is blended
  // and 71 is body.
  seg->SetItemIndex(0);
  p = session.PaintControl(*seg);
  EXPECT_EQ(p.PixelAt(2, 18), kBody);
  EXPECT_EQ(p.PixelAt(4, 18), kTeal);
  EXPECT_EQ(p.PixelAt(69, 18), kTeal);
  EXPECT_EQ(p.PixelAt(71, 18), kBody);
}

// Box edges are the segment borders rounded to whole pixels, 73.333 to 73 and 146.667 to 147. The
// boxes meet without a gap, and the middle one is a pixel wider than the others.
TEST_F(SegmentedTest, TextsAreCentredInRoundedSegmentBoxes) {
  seg->SetItemIndex(2);
  auto p = session.PaintControl(*seg);
  ASSERT_EQ(p.Texts.size(), 3u);
  const ui::TRect boxes[] = {{0, 0, 73, 36}, {73, 0, 147, 36}, {147, 0, 220, 36}};
  // Texts are recorded in item order, so one index serves the text, its item and its box. Only the
  // selected item is dark and bold.
  for (int i = 0; i < 3; ++i) {
    const auto& t = p.Texts[i];
    EXPECT_EQ(t.Text, seg->Items()[i]);
    EXPECT_EQ(t.Box, boxes[i]) << i;
    EXPECT_EQ(t.Alignment, ui::taCenter);
    EXPECT_EQ(t.Layout, ui::tlCenter);
    EXPECT_FALSE(t.RightToLeft);  // never mirrored
    EXPECT_EQ(t.Font.Quality, ui::fqAntialiased);
    EXPECT_EQ(t.Color, i == 2 ? HexColor(0x042F2E) : HexColor(0xE2E8F0)) << i;
    EXPECT_EQ(t.Font.Style, i == 2 ? ui::fsBold : 0) << i;
  }
  // The text is 32 pixels wide, 32.5 rounded down, so it starts at 73 + 21 = 94. The top is (36 -
  // 13) / 2 = 11, also rounded down.
  EXPECT_EQ(p.Texts[1].Pos, (ui::TPoint{73 + (74 - 32) / 2, 11}));  // "Shqip": 5 * 13 / 2
}

// The paint counts at least one segment, so index 0 gets a pill from 3 to 217. The press changes
// nothing, since there is no item to choose.
TEST_F(SegmentedTest, WithoutItemsOneEmptySegmentSpansTheControl) {
  seg->SetItems({});
  ForgetRepaints();
  Down(seg, 100, 18);
  EXPECT_EQ(seg->ItemIndex(), 0);
  EXPECT_TRUE(changes.empty());
  Up(seg, 100, 18);
  auto p = session.PaintControl(*seg);
  EXPECT_TRUE(p.Texts.empty());
  EXPECT_EQ(p.PixelAt(4, 18), kTeal);
  EXPECT_EQ(p.PixelAt(110, 18), kTeal);
  EXPECT_EQ(p.PixelAt(215, 18), kTeal);
  EXPECT_EQ(p.PixelAt(218, 18), kBody);
}

// The segments grow with the control, but the inset stays at 3 pixels and the outline at one. The
// first pill ends at 110 - 3 = 107 across and 54 - 3 = 51 down, so those pixels already show the
// body.
TEST_F(SegmentedTest, SizesFollowTheControl) {
  session.SetPixelsPerInch(144);
  seg->SetBounds(40, 20, 330, 54);  // 150 %: segments of 110, pills from 3 to 107, 51 high
  auto p = session.PaintControl(*seg);
  EXPECT_EQ(p.PixelAt(165, 0), kOutline);
  EXPECT_EQ(p.PixelAt(165, 1), kBody);
  EXPECT_EQ(p.PixelAt(4, 27), kTeal);
  EXPECT_EQ(p.PixelAt(105, 27), kTeal);
  EXPECT_EQ(p.PixelAt(107, 27), kBody);
  EXPECT_EQ(p.PixelAt(55, 3), kTeal);
  EXPECT_EQ(p.PixelAt(55, 50), kTeal);
  EXPECT_EQ(p.PixelAt(55, 51), kBody);
  EXPECT_EQ(p.Texts[1].Box, (ui::TRect{110, 0, 220, 54}));
}

}  // namespace
