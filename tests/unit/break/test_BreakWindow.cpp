// The break window's logic on the headless toolkit: its settings, the countdown clamps,
// the tip rotation, the Esc-twice rule with its timing, Alt+F4 and refused closes, and
// the clock's choice between repainting the ring and repainting the whole window.
#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "break/uBreak.h"
#include "lang/uLang.h"
#include "ui/headless/Headless.h"

namespace {

class BreakWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    TipSeed = 0;
    CurrentLanguage = lgEnglish;
  }
  void TearDown() override { TipSeed = 0; }

  TBreakForm* MakeWindow(const ui::TMonitor& m = Primary(), bool primary = true) {
    return new TBreakForm(ui::Application, m, primary);
  }
  static ui::TMonitor Primary() { return {{0, 0, 1920, 1080}, {0, 0, 1920, 1040}, true, 96}; }
  // Seconds of wall clock on, without timer ticks.
  void Wait(double seconds) { session.JumpWallClock(seconds); }

  ui::headless::Session session;
};

TEST_F(BreakWindowTest, ConstructionGivesABorderlessTopmostWindowOverTheWholeMonitor) {
  const ui::TMonitor second{{1920, -200, 3200, 824}, {1920, -200, 3200, 784}, false, 96};
  TBreakForm* w = MakeWindow(second, false);
  EXPECT_EQ(w->Caption(), "Break time");
  EXPECT_EQ(w->BorderStyle(), ui::bsNone);
  EXPECT_EQ(w->FormStyle(), ui::fsSystemStayOnTop);
  EXPECT_EQ(w->ShowInTaskBar(), ui::stNever);
  EXPECT_EQ(w->Color(), ui::HexColor(0x0F172A));
  EXPECT_TRUE(w->DoubleBuffered());
  EXPECT_EQ(w->BoundsRect(), second.BoundsRect);
  EXPECT_FALSE(w->IsPrimary);
  EXPECT_FALSE(w->Visible());  // the owner shows it
  ASSERT_NE(w->Clock, nullptr);
  EXPECT_EQ(w->Clock->Owner(), w);
  EXPECT_EQ(w->Clock->Interval(), 100u);
  EXPECT_TRUE(w->Clock->Enabled());
  EXPECT_EQ(w->TotalSeconds, 1);
  EXPECT_EQ(w->RemainingSeconds(), 0);  // the end time is the construction time
  EXPECT_EQ(w->ShownTip, -1);

  w->Show();
  const ui::headless::TWindowInfo info = session.Info(*w);
  EXPECT_TRUE(info.Topmost);
  EXPECT_FALSE(info.InTaskBar);
  EXPECT_EQ(info.Bounds, second.BoundsRect);
  EXPECT_EQ(info.Client, (ui::TSize{1280, 1024}));
}

TEST_F(BreakWindowTest, CountdownLengthIsAtLeastOneSecond) {
  TBreakForm* w = MakeWindow();
  const struct { int32_t Given, Stored; } cases[] = {{0, 1}, {-5, 1}, {1, 1}, {300, 300}};
  for (const auto& c : cases) {
    w->StartCountdown(c.Given, session.Now());
    EXPECT_EQ(w->TotalSeconds, c.Stored) << c.Given;
  }
}

TEST_F(BreakWindowTest, RemainingTimeIsClampedToTheBreakAndNotRounded) {
  TBreakForm* w = MakeWindow();
  w->StartCountdown(300, session.Now() + ui::SecondsToDays(300));
  EXPECT_NEAR(w->RemainingSeconds(), 300, 1e-6);
  Wait(1.5);
  EXPECT_NEAR(w->RemainingSeconds(), 298.5, 1e-6);
  Wait(-600);  // the clock set back during the break
  EXPECT_EQ(w->RemainingSeconds(), 300);
  Wait(600 + 400);
  EXPECT_EQ(w->RemainingSeconds(), 0);
}

TEST_F(BreakWindowTest, TipsRotateEveryThirtySecondsFromTheSeed) {
  TipSeed = 997;
  TBreakForm* w = MakeWindow();
  w->StartCountdown(300, session.Now() + ui::SecondsToDays(300));
  const struct { double Elapsed; int32_t Tip; } cases[] = {
      {0, 7},   {29.5, 7}, {30.5, 8}, {60.5, 9},  {90.5, 0},  {120.5, 1},
      {150.5, 2}, {180.5, 3}, {210.5, 4}, {240.5, 5}, {270.5, 6}, {299.5, 6},
      // Past the end the elapsed time stays at the full 300 s, the start of a tenth period.
      {400, 7}};
  double at = 0;
  for (const auto& c : cases) {
    Wait(c.Elapsed - at);
    at = c.Elapsed;
    EXPECT_EQ(w->CurrentTip(), c.Tip) << "elapsed " << c.Elapsed;
  }
}

TEST_F(BreakWindowTest, TipArithmeticDoesNotOverflowWithALargeSeed) {
  TipSeed = INT32_MAX;
  TBreakForm* w = MakeWindow();
  w->StartCountdown(7200, session.Now() + ui::SecondsToDays(7200));
  Wait(7199.5);
  // (2147483647 + 7199 div 30) mod 10
  EXPECT_EQ(w->CurrentTip(), 6);
}

TEST(FormatCountdown, MinutesAndTwoDigitSeconds) {
  const struct { int32_t Seconds; const char* Text; } cases[] = {
      {-3, "0:00"}, {0, "0:00"},     {59, "0:59"},      {61, "1:01"},
      {300, "5:00"}, {3600, "60:00"}, {7200, "120:00"}, {INT32_MIN, "0:00"}};
  for (const auto& c : cases) EXPECT_EQ(FormatCountdown(c.Seconds), c.Text) << c.Seconds;
}

// Presses Esc at the given seconds after the first press; counts the skips raised.
struct TEscCase {
  const char* Name;
  bool AllowSkip;
  std::vector<double> Presses;
  int Skips;
};

TEST_F(BreakWindowTest, EscTwiceWithinThreeSecondsSkips) {
  const TEscCase cases[] = {
      {"second press at 2.9 s", true, {0, 2.9}, 1},
      {"second press at 3.1 s arms again", true, {0, 3.1}, 0},
      {"third press at 4.0 s after a late second", true, {0, 3.1, 4.0}, 1},
      {"a press after an ignored skip skips again", true, {0, 1, 2}, 2},
      {"key repeats count as presses", true, {0, 0.03, 0.06, 0.09}, 3},
      {"skipping not allowed", false, {0, 0.5, 1, 1.5}, 0},
  };
  for (const TEscCase& c : cases) {
    TBreakForm* w = MakeWindow();
    w->AllowSkip = c.AllowSkip;
    int skips = 0;
    w->OnSkip = [&](ui::TObject* sender) {
      EXPECT_EQ(sender, w);
      ++skips;
    };
    w->StartCountdown(300, session.Now() + ui::SecondsToDays(300));
    w->Show();
    double at = 0;
    for (double t : c.Presses) {
      Wait(t - at);
      at = t;
      EXPECT_EQ(session.KeyDown(*w, ui::kKeyEscape), c.AllowSkip) << c.Name << ": consumed";
    }
    EXPECT_EQ(skips, c.Skips) << c.Name;
    delete w;
  }
}

TEST_F(BreakWindowTest, SecondEscWithoutHandlerDoesNothing) {
  TBreakForm* w = MakeWindow();
  w->AllowSkip = true;
  w->Show();
  EXPECT_TRUE(session.KeyDown(*w, ui::kKeyEscape));
  EXPECT_TRUE(session.KeyDown(*w, ui::kKeyEscape));
  EXPECT_TRUE(w->Visible());
}

TEST_F(BreakWindowTest, EachWindowKeepsItsOwnPendingEsc) {
  const ui::TMonitor second{{1920, 0, 3200, 1024}, {1920, 0, 3200, 984}, false, 96};
  TBreakForm* a = MakeWindow();
  TBreakForm* b = MakeWindow(second, false);
  int skips = 0;
  for (TBreakForm* w : {a, b}) {
    w->AllowSkip = true;
    w->OnSkip = [&](ui::TObject*) { ++skips; };
    w->Show();
  }
  session.KeyDown(*a, ui::kKeyEscape);
  EXPECT_TRUE(a->ShownEscPending);
  EXPECT_FALSE(b->ShownEscPending);
  Wait(1);
  session.KeyDown(*b, ui::kKeyEscape);  // arms the other window instead of skipping
  EXPECT_EQ(skips, 0);
  EXPECT_TRUE(b->ShownEscPending);
}

TEST_F(BreakWindowTest, AltF4IsEatenAndClosesAreRefusedUntilOrdered) {
  for (bool allowSkip : {false, true}) {
    TBreakForm* w = MakeWindow();
    w->AllowSkip = allowSkip;
    w->Show();
    EXPECT_TRUE(session.KeyDown(*w, ui::kKeyF4, ui::ssAlt)) << allowSkip;
    EXPECT_FALSE(session.KeyDown(*w, ui::kKeyF4)) << allowSkip;  // F4 alone is not the window's
    session.RequestClose(*w);
    EXPECT_TRUE(w->Visible()) << allowSkip;
    w->ForceClose = true;
    session.RequestClose(*w);
    EXPECT_FALSE(w->Visible()) << allowSkip;
    delete w;
  }
}

TEST_F(BreakWindowTest, SkipHandlerMayReleaseTheWindowItCameFrom) {
  TBreakForm* w = MakeWindow();
  w->AllowSkip = true;
  w->OnSkip = [w](ui::TObject*) {
    w->ForceClose = true;
    w->Hide();
    w->Release();
  };
  w->Show();
  session.KeyDown(*w, ui::kKeyEscape);
  session.KeyDown(*w, ui::kKeyEscape);
  const auto windows = session.Windows();
  EXPECT_EQ(std::find(windows.begin(), windows.end(), w), windows.end());
}

class BreakClockTest : public BreakWindowTest {
 protected:
  void SetUp() override {
    BreakWindowTest::SetUp();
    w = MakeWindow();
    w->AllowSkip = true;
    start = session.Now();
    w->StartCountdown(300, start + ui::SecondsToDays(300));
  }
  // Puts the wall clock at a moment of the break, without ticks.
  void At(double seconds) { session.SetNow(start + ui::SecondsToDays(seconds)); }
  double Elapsed() const { return ui::DaysToSeconds(session.Now() - start); }
  // What one call asked to have repainted.
  struct TAsked {
    bool Whole = false;
    std::vector<ui::TRect> Rects;
    bool Touches(const ui::TRect& r) const {
      for (const ui::TRect& a : Rects)
        if (!a.Intersect(r).IsEmpty()) return true;
      return false;
    }
  };
  template <class Fn>
  TAsked Asked(Fn fn) {
    session.ClearInvalidations(*w);
    fn();
    const ui::headless::TWindowInfo info = session.Info(*w);
    for (bool erase : info.RectInvalidationErase) EXPECT_FALSE(erase);
    return {info.FullInvalidations > 0, info.RectInvalidations};
  }
  // Runs the clock's next tick.
  TAsked Tick() {
    return Asked([&] { session.Advance(w->Clock->Interval()); });
  }
  TBreakForm* w = nullptr;
  ui::TDateTime start = 0;
};

TEST_F(BreakClockTest, NothingIsRepaintedBeforeTheWindowHasAHandle) {
  EXPECT_FALSE(w->HandleAllocated());
  session.Advance(500);
  EXPECT_EQ(session.Info(*w).FullInvalidations, 0);
  EXPECT_TRUE(session.Info(*w).RectInvalidations.empty());
}

// A tick asks for what differs from the frame on screen: the ring's moving end, the digits
// when the second changes, the tip's line when the tip changes, the hint's line when the
// hint does. The whole window only while nothing has been painted yet.
TEST_F(BreakClockTest, ATickAsksForWhatChangedOnly) {
  w->Show();
  EXPECT_TRUE(Tick().Whole);
  EXPECT_TRUE(Tick().Whole);
  session.Paint(*w);
  const TBreakTextBoxes boxes = w->TextBoxes(w->ShownFace());
  const ui::TRect ring = w->RingRect;
  const int64_t ringArea = int64_t(ring.Width()) * ring.Height();

  int digitChanges = 0, tipChanges = 0, hintChanges = 0;
  bool escPressed = false;
  while (Elapsed() < 31) {
    if (!escPressed && Elapsed() > 26) {
      // The first Esc turns the hint amber at once, from the key handler.
      escPressed = true;
      const TAsked key = Asked([&] { session.KeyDown(*w, ui::kKeyEscape); });
      EXPECT_FALSE(key.Whole);
      EXPECT_TRUE(key.Touches(boxes.Hint));
      EXPECT_EQ(w->ShownFace().Hint, sEscAgain);
      EXPECT_TRUE(w->ShownEscPending);
    }
    const TBreakFace before = w->ShownFace();
    const TAsked t = Tick();
    const TBreakFace after = w->ShownFace();
    ASSERT_FALSE(t.Whole) << "at " << Elapsed();
    int64_t ringPart = 0;
    for (const ui::TRect& r : t.Rects) {
      if (ring.Intersect(r) == r && !r.Intersect(boxes.DigitsInk).IsEmpty()) continue;
      if (ring.Intersect(r) == r) ringPart += int64_t(r.Width()) * r.Height();
    }
    // The ring's part is a small box around its end, not the tile.
    EXPECT_LT(ringPart, ringArea / 8) << "at " << Elapsed();
    EXPECT_EQ(t.Touches(boxes.DigitsInk), before.Countdown != after.Countdown) << "at " << Elapsed();
    EXPECT_EQ(t.Touches(boxes.Tip), before.Tip != after.Tip) << "at " << Elapsed();
    EXPECT_EQ(t.Touches(boxes.Hint), before.Hint != after.Hint) << "at " << Elapsed();
    digitChanges += before.Countdown != after.Countdown;
    tipChanges += before.Tip != after.Tip;
    hintChanges += before.Hint != after.Hint;
    EXPECT_EQ(after, w->CurrentFace());
  }
  EXPECT_EQ(digitChanges, 31);  // 5:00 down to 4:29
  EXPECT_EQ(tipChanges, 1);     // at 30 s
  EXPECT_EQ(hintChanges, 1);    // the pending Esc ran out 3 s after the press
}

// The clock follows the break: frames a few times a second on a grid of the remaining
// time, as few as keep the ring's end within 2.5 px a frame, one just after each change of
// the digits and the tip, and one when a pending Esc runs out. (At 1920 x 1080 the ring's
// radius is 227 px: in a 300 s break its end moves 4.75 px a second, two frames a second.)
TEST(BreakFramePace, NextFrameMs) {
  const struct {
    double Remaining;
    int32_t Total;
    double EscLeft, R;
    uint32_t Ms;
    const char* Why;
  } cases[] = {
      {299.95, 300, 0, 227, 451, "two a second: the next when 299.5 s are left"},
      {299.002, 300, 0, 227, 3, "the digits change in a millisecond: the frame comes a millisecond after"},
      {59.95, 60, 0, 227, 76, "a fast ring: eight a second"},
      {1799.95, 1800, 0, 227, 951, "a slow ring: one a second, after the digits change"},
      {270.05, 300, 0, 227, 51, "the tip changes when 270 s are left"},
      {270.4, 300, 0.1, 227, 101, "a pending Esc runs out before the next frame"},
      {299.95, 300, 0, 0, 76, "no ring yet: eight a second"},
      {0, 300, 0, 227, 1000, "over: nothing moves"},
      {0, 300, 1.2, 227, 1201, "over, but an Esc still pending"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(NextFrameMs(c.Remaining, c.Total, c.EscLeft, c.R), c.Ms) << c.Why;
}

TEST_F(BreakClockTest, TheClockPacesTheFramesByTheRing) {
  w->Show();
  session.Paint(*w);
  // Frames at 300, 299.5, 299 ... seconds left, each a millisecond late: found a millisecond
  // at a time by what they ask to repaint.
  std::vector<int> at;
  for (int ms = 1; ms <= 2100; ++ms) {
    session.ClearInvalidations(*w);
    session.Advance(1);
    if (!session.Info(*w).RectInvalidations.empty()) at.push_back(ms);
  }
  EXPECT_EQ(at, (std::vector<int>{1, 501, 1001, 1501, 2001}));
}

// Repaints of parts of the window draw the frame the rest of the screen shows, so the
// screen never mixes two frames: not when a repaint comes late, after the clock has moved
// on, and not when the system asks for a part the clock did not (a window moved away).
TEST_F(BreakClockTest, APartOfTheWindowIsRepaintedWithTheFrameOnScreen) {
  w->Show();
  session.Paint(*w);
  const TBreakFace shown = w->ShownFace();
  At(29.8);
  const ui::headless::TPaintResult part = session.PaintRect(*w, {0, 800, 1920, 1080});
  EXPECT_EQ(w->ShownFace(), shown);
  EXPECT_NE(part.FindText(TipText(shown.Tip)), nullptr);
  At(30.2);
  ASSERT_NE(w->CurrentTip(), shown.Tip);
  const ui::headless::TPaintResult ring = session.PaintRect(*w, w->RingRect);
  EXPECT_NE(ring.FindText("5:00"), nullptr);  // the digits of the frame on screen
  EXPECT_EQ(w->ShownTip, shown.Tip);
  // A paint of the whole window shows the moment's frame.
  const ui::headless::TPaintResult whole = session.Paint(*w);
  EXPECT_NE(whole.FindText("4:30"), nullptr);
  EXPECT_EQ(w->ShownTip, w->CurrentTip());
}

TEST_F(BreakClockTest, DestroyingTheWindowStopsItsClockAndFreesItsCaches) {
  w->Show();
  session.Paint(*w);
  ASSERT_NE(w->RingBase, nullptr);
  delete w;
  w = nullptr;
  session.Advance(1000);  // no tick may reach the destroyed window
  EXPECT_TRUE(session.Errors().empty());
}

// The screen kept between repaints, brought up to date after each tick, shows exactly
// what a repaint of the whole window would: a break's first seconds with the digits
// narrowing from 10:00 to 9:59, a tip change, an Esc armed and running out, a countdown
// moved by the owner, a jump to the last seconds and past the end; on a large window, and
// on one so small that the ring's tile reaches under the texts.
TEST_F(BreakWindowTest, TheScreenAfterTicksIsTheScreenOfAWholeRepaint) {
  const int total = 625;
  for (const ui::TRect bounds : {ui::TRect{0, 0, 1366, 768}, ui::TRect{1366, 0, 1466, 60}}) {
    TBreakForm* w = MakeWindow({bounds, bounds, true, 96}, true);
    w->AllowSkip = true;
    const ui::TDateTime start = session.Now() - ui::SecondsToDays(24.5);
    w->StartCountdown(total, start + ui::SecondsToDays(total));
    w->Show();
    session.Present(*w);
    auto elapsed = [&] { return ui::DaysToSeconds(session.Now() - start); };
    // The first pixel where the screen and a whole repaint differ, if any.
    auto mismatch = [&]() -> std::string {
      const ui::headless::TPaintResult screen = session.Screen(*w), whole = session.PaintScreen(*w);
      if (screen.Pixels.size() != whole.Pixels.size()) return "the screen has another size";
      for (int y = 0; y < whole.Height; ++y)
        for (int x = 0; x < whole.Width; ++x)
          if (screen.PixelAt(x, y) != whole.PixelAt(x, y))
            return "pixel " + std::to_string(x) + "," + std::to_string(y);
      return "";
    };
    int ticks = 0;
    // Ticks until the moment, the screen brought up to date after each and compared now
    // and then; the first difference with when it was seen.
    auto run = [&](double until) -> std::string {
      while (elapsed() < until) {
        session.Advance(w->Clock->Interval());
        session.Present(*w);
        if (++ticks % 4 != 0) continue;
        if (std::string m = mismatch(); !m.empty()) return m + " at " + std::to_string(elapsed()) + " s";
      }
      return mismatch();
    };
    SCOPED_TRACE(std::to_string(bounds.Width()) + " x " + std::to_string(bounds.Height()));
    ASSERT_EQ(run(26.2), "") << "running";
    session.KeyDown(*w, ui::kKeyEscape);
    session.Present(*w);
    ASSERT_EQ(mismatch(), "") << "Esc pressed";
    ASSERT_EQ(run(31), "") << "across the tip change and the Esc running out";
    w->StartCountdown(total, w->EndTime + ui::SecondsToDays(2));  // the owner moves the end
    session.Present(*w);
    ASSERT_EQ(mismatch(), "") << "countdown moved";
    session.JumpWallClock(total - 4 - elapsed());
    ASSERT_EQ(run(total + 2), "") << "the last seconds and past the end";
    delete w;
  }
}

}  // namespace
