// Every custom control's key table (key, state before, state after, change event or not),
// walked through the form as a user's key presses, and the focus ring each one draws only
// once the keyboard has been used.
#include <gtest/gtest.h>

#include "WidgetFixture.h"

using namespace widgettest;

namespace {

// Sends keys by way of the form, so each row also tests that the form hands the key to the focused
// control and reports back whether it was used.
class KeyTable : public WidgetTest {
 protected:
  // Focuses the control first, since the form delivers a key to whichever control has the focus.
  // The result is true when the key was taken and false when it is left for the form.
  bool Key(ui::TControl* c, ui::TKey k, ui::TShiftState s = 0) {
    c->SetFocus();
    return session.KeyDown(*form, k, s);
  }
};

// Arrows move by Step and the page keys by 25, which is five steps. Results are held in the range:
// 470 + 25 = 495 stops at 480, and 20 - 25 = -5 stops at 1. RightToLeft swaps Left and Right but
// leaves Up alone.
TEST_F(KeyTable, Stepper) {
  struct Row {
    bool Rtl;
    ui::TKey Key;
    int32_t Before, After;
    bool Event;
  };
  // A row that starts at a bound and pushes further keeps its value and raises no event, as with
  // Up from 480 or Home from 1.
  const Row rows[] = {
      {false, ui::kKeyUp, 40, 45, true},       {false, ui::kKeyRight, 40, 45, true},
      {false, ui::kKeyDown, 40, 35, true},     {false, ui::kKeyLeft, 40, 35, true},
      {true, ui::kKeyLeft, 40, 45, true},      {true, ui::kKeyRight, 40, 35, true},
      {true, ui::kKeyUp, 40, 45, true},        {false, ui::kKeyPageUp, 40, 65, true},
      {false, ui::kKeyPageDown, 40, 15, true}, {false, ui::kKeyPageDown, 20, 1, true},
      {false, ui::kKeyPageUp, 470, 480, true}, {false, ui::kKeyHome, 40, 1, true},
      {false, ui::kKeyEnd, 40, 480, true},     {false, ui::kKeyUp, 480, 480, false},
      {false, ui::kKeyHome, 1, 1, false},      {false, ui::kKeyDown, 1, 1, false},
  };
  auto* s = Place<TStepper>(10, 10, 160, 38);
  s->MinValue = 1;
  s->MaxValue = 480;
  s->Step = 5;
  int events = 0;
  s->OnChange = [&](ui::TObject*) { ++events; };
  for (const Row& r : rows) {
    // The handler is off while the starting value is set, and the counter is cleared afterwards,
    // so events holds the key's own change and nothing from the set-up.
    s->OnChange = nullptr;
    s->SetValue(r.Before);
    s->OnChange = [&](ui::TObject*) { ++events; };
    s->RightToLeft = r.Rtl;
    events = 0;
    EXPECT_TRUE(Key(s, r.Key)) << r.Key;  // a key of the table is taken even at a bound
    EXPECT_EQ(s->Value(), r.After) << "key " << r.Key << " from " << r.Before << " rtl " << r.Rtl;
    EXPECT_EQ(events, r.Event ? 1 : 0) << "key " << r.Key << " from " << r.Before;
  }
  // Other keys and Ctrl combinations go on to the form; a held arrow keeps stepping.
  EXPECT_FALSE(Key(s, ui::kKeySpace));
  EXPECT_FALSE(Key(s, ui::kKeyUp, ui::ssCtrl));
  s->SetValue(40);
  Key(s, ui::kKeyUp, ui::ssRepeat);
  EXPECT_EQ(s->Value(), 45);
}

// Space flips the toggle and raises both OnChange and OnClick, while Return is not the toggle's
// key. The button and the link take either key as a click.
TEST_F(KeyTable, ToggleButtonAndLink) {
  auto* t = Place<TToggle>(10, 10, 300, 30);
  auto* b = Place<TFlatButton>(10, 50, 116, 40);
  auto* l = Place<TLinkLabel>(10, 100, 300, 22);
  int changes = 0, toggleClicks = 0, buttonClicks = 0, linkClicks = 0;
  t->OnChange = [&](ui::TObject*) { ++changes; };
  t->OnClick = [&](ui::TObject*) { ++toggleClicks; };
  b->OnClick = [&](ui::TObject*) { ++buttonClicks; };
  l->OnClick = [&](ui::TObject*) { ++linkClicks; };
  struct Row {
    ui::TControl* Control;
    ui::TKey Key;
    ui::TShiftState Shift;
    bool Taken;
    // The counters are never reset between rows, so the rows depend on their order. Adding or
    // moving one shifts the expected totals of all that follow.
    int Changes, ToggleClicks, ButtonClicks, LinkClicks;  // totals after the row
  };
  // A repeated key is still taken but does not act again: the second Space on the toggle leaves
  // the totals at 1 and 1. With Alt held, the link does not take Space at all.
  const Row rows[] = {
      {t, ui::kKeySpace, 0, true, 1, 1, 0, 0},
      {t, ui::kKeySpace, ui::ssRepeat, true, 1, 1, 0, 0},  // held: once
      {t, ui::kKeyReturn, 0, false, 1, 1, 0, 0},
      {t, ui::kKeySpace, 0, true, 2, 2, 0, 0},
      {b, ui::kKeySpace, 0, true, 2, 2, 1, 0},
      {b, ui::kKeyReturn, 0, true, 2, 2, 2, 0},
      {b, ui::kKeyReturn, ui::ssRepeat, true, 2, 2, 2, 0},
      {b, ui::kKeyUp, 0, false, 2, 2, 2, 0},
      {l, ui::kKeyReturn, 0, true, 2, 2, 2, 1},
      {l, ui::kKeySpace, 0, true, 2, 2, 2, 2},
      {l, ui::kKeySpace, ui::ssAlt, false, 2, 2, 2, 2},
  };
  for (const Row& r : rows) {
    EXPECT_EQ(Key(r.Control, r.Key, r.Shift), r.Taken) << r.Key;
    EXPECT_EQ(changes, r.Changes) << r.Key;
    EXPECT_EQ(toggleClicks, r.ToggleClicks) << r.Key;
    EXPECT_EQ(buttonClicks, r.ButtonClicks) << r.Key;
    EXPECT_EQ(linkClicks, r.LinkClicks) << r.Key;
  }
  EXPECT_FALSE(t->Checked());  // flipped twice
  // The last row left the focus on the link, so a refused SetFocus on the disabled button must
  // leave it there. A new last row for another control would break the check below.
  b->SetEnabled(false);
  EXPECT_FALSE(b->CanFocus());
  b->SetFocus();
  EXPECT_EQ(form->FocusedControl(), l);
}

// Down acts as Right and Up as Left. The ends do not wrap: Right from 2 stays at 2 and raises
// nothing, yet the key is still taken.
TEST_F(KeyTable, Segmented) {
  struct Row {
    ui::TKey Key;
    int32_t Before, After;
    bool Event;
  };
  const Row rows[] = {
      {ui::kKeyRight, 0, 1, true}, {ui::kKeyDown, 1, 2, true}, {ui::kKeyRight, 2, 2, false},
      {ui::kKeyLeft, 2, 1, true},  {ui::kKeyUp, 1, 0, true},   {ui::kKeyLeft, 0, 0, false},
      {ui::kKeyEnd, 0, 2, true},   {ui::kKeyHome, 2, 0, true}, {ui::kKeyHome, 0, 0, false},
      {ui::kKeyRight, -1, 0, true},  // nothing chosen: an arrow chooses the first
  };
  auto* g = Place<TSegmented>(10, 10, 220, 36);
  g->SetItems({"English", "Shqip", "Arabic"});
  int events = 0;
  g->OnChange = [&](ui::TObject*) { ++events; };
  for (const Row& r : rows) {
    // The handler stays attached here, so the counter is cleared after the starting index is set
    // and before the key is sent.
    g->SetItemIndex(r.Before);
    events = 0;
    EXPECT_TRUE(Key(g, r.Key));
    EXPECT_EQ(g->ItemIndex(), r.After) << "key " << r.Key << " from " << r.Before;
    EXPECT_EQ(events, r.Event ? 1 : 0) << "key " << r.Key << " from " << r.Before;
  }
  EXPECT_FALSE(Key(g, ui::kKeySpace));
}

// The ring: never from the mouse, pixel for pixel; after a key, round the focused control.
TEST_F(KeyTable, FocusRingOnlyAfterAKey) {
  auto* s = Place<TStepper>(10, 10, 160, 38);
  auto* t = Place<TToggle>(10, 60, 300, 30);
  auto* b = Place<TFlatButton>(10, 100, 116, 40);
  auto* g = Place<TSegmented>(200, 100, 220, 36);
  auto* l = Place<TLinkLabel>(10, 150, 300, 22);
  b->Style = fbAccent;
  g->SetItems({"A", "B"});
  l->SetCaption("link");
  // Centring puts the caption under the top middle pixel, which is where the ring is sampled in
  // the second loop.
  l->Alignment = ui::taCenter;
  for (ui::TControl* c : std::vector<ui::TControl*>{s, t, b, g, l}) {
    // The picture from before the click is compared in full with the one after it, so everything
    // else the click changes must be put back first: hover, the toggle's state and the segment.
    const auto rest = session.PaintControl(*c);
    session.MouseMove(*form, On(c, 2, 2));
    session.MouseDown(*form, On(c, 2, 2));
    session.MouseUp(*form, On(c, 2, 2));
    // Moving off the control ends its hover look, which would otherwise differ from the rest
    // picture.
    MoveAway();
    ASSERT_EQ(form->FocusedControl(), c);
    if (auto* tt = dynamic_cast<TToggle*>(c)) {
      tt->SetChecked(false);  // the click flipped it
      // Lets session time pass so that the toggle is painted settled in its off state.
      session.Advance(200);
    }
    // The press at x 2 falls in the first of two 110-pixel segments, which is also a new
    // selector's index, so this only restates the starting selection.
    if (auto* gg = dynamic_cast<TSegmented*>(c)) gg->SetItemIndex(0);
    EXPECT_EQ(session.PaintControl(*c).Pixels, rest.Pixels) << "mouse use alone draws no ring";
  }
  // Must run before the first real key below, as it proves that five clicks left the cues off.
  EXPECT_FALSE(form->KeyboardCuesShown());
  session.KeyDown(*form, ui::kKeyShift);  // a modifier alone is no keyboard use
  EXPECT_FALSE(form->KeyboardCuesShown());
  for (ui::TControl* c : std::vector<ui::TControl*>{s, t, b, g, l}) {
    c->SetFocus();
    // F2 is in none of the key tables above. It is pressed only to count as keyboard use, which
    // Shift does not.
    session.KeyDown(*form, ui::kKeyF2);
    const auto ringed = session.PaintControl(*c);
    const int x = c->Width() / 2, y = 0;
    EXPECT_EQ(ringed.PixelAt(x, y), palette::kFocusRing) << c->Width();
    // The ring goes with the focus, and with the window's focus.
    b->SetFocus();
    // The button is left out because it has just been given the focus and so rightly keeps its
    // ring. Its case follows after the loop.
    if (c != b) {
      EXPECT_NE(session.PaintControl(*c).PixelAt(x, y), palette::kFocusRing);
    }
  }
  // The button is still the form's focused control from the loop's last SetFocus, so only the loss
  // of the active window can remove the ring.
  session.Activate(nullptr);
  EXPECT_NE(session.PaintControl(*b).PixelAt(b->Width() / 2, 0), palette::kFocusRing);
}

// The focus stays the same for both paints and no key is sent, so the display setting alone
// accounts for the ring.
TEST_F(KeyTable, KeyboardCuesEverywhereShowTheRingWithoutAKey) {
  auto* s = Place<TStepper>(10, 10, 160, 38);
  s->SetFocus();
  EXPECT_NE(session.PaintControl(*s).PixelAt(80, 0), palette::kFocusRing);
  ui::TDisplaySettings d;
  d.KeyboardCuesAlways = true;
  session.SetDisplaySettings(d);
  EXPECT_EQ(session.PaintControl(*s).PixelAt(80, 0), palette::kFocusRing);
}

}  // namespace
