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
  // Runs one clock tick and tells which repaint it asked for.
  enum TRepaint { rpNone, rpRing, rpWhole };
  TRepaint Tick() {
    session.ClearInvalidations(*w);
    session.Advance(100);
    const ui::headless::TWindowInfo info = session.Info(*w);
    if (info.FullInvalidations > 0) return rpWhole;
    if (!info.RectInvalidations.empty()) {
      EXPECT_EQ(info.RectInvalidations.back(), w->RingRect);
      EXPECT_FALSE(info.RectInvalidationErase.back());
      return rpRing;
    }
    return rpNone;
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

TEST_F(BreakClockTest, RingOnlyInTheCommonCaseWholeWindowWhenATextChanges) {
  w->Show();
  EXPECT_EQ(Tick(), rpWhole);  // no paint yet: the tip shown is still unknown
  EXPECT_EQ(Tick(), rpWhole);
  session.Paint(*w);
  EXPECT_EQ(Tick(), rpRing);
  EXPECT_EQ(Tick(), rpRing);

  // The first Esc repaints the whole window from the key handler itself.
  At(1.0);
  session.ClearInvalidations(*w);
  session.KeyDown(*w, ui::kKeyEscape);
  EXPECT_EQ(session.Info(*w).FullInvalidations, 1);
  EXPECT_EQ(Tick(), rpRing);
  At(3.8);
  EXPECT_EQ(Tick(), rpRing);   // 2.9 s after the press: still pending
  At(4.05);
  EXPECT_EQ(Tick(), rpWhole);  // the pending Esc ran out
  EXPECT_EQ(Tick(), rpRing);

  // Crossing into the next tip: whole-window repaints until a paint shows it.
  At(29.8);
  session.Paint(*w);
  EXPECT_EQ(Tick(), rpRing);
  At(30.2);
  EXPECT_EQ(Tick(), rpWhole);
  EXPECT_EQ(Tick(), rpWhole);
  session.Paint(*w);
  EXPECT_EQ(Tick(), rpRing);
}

// A repaint the clock asked for before a tip boundary may land after it. Only a paint
// that redraws the whole tip line shows the new tip; until one has, the clock repaints
// the whole window instead of the ring alone.
TEST_F(BreakClockTest, APaintThatMissesTheTipLineDoesNotShowTheNewTip) {
  w->Show();
  session.Paint(*w);
  const ui::TRect tipLine{0, 812, 1920, 812 + 31};  // 1920 x 1080: the tip's box
  const int32_t firstTip = w->CurrentTip();
  At(29.8);
  EXPECT_EQ(Tick(), rpRing);  // at 29.9 s: the ring alone
  At(30.2);
  ASSERT_NE(w->CurrentTip(), firstTip);
  const ui::TRect parts[] = {w->RingRect, {0, tipLine.Top, 1920, tipLine.Top + 10},
                             {0, tipLine.Top, 900, tipLine.Bottom}};
  for (const ui::TRect& part : parts) {
    session.PaintRect(*w, part);
    EXPECT_EQ(w->ShownTip, firstTip) << part.Left << "," << part.Top << "," << part.Right << ","
                                     << part.Bottom;
    EXPECT_EQ(Tick(), rpWhole);
  }
  const ui::headless::TPaintResult line = session.PaintRect(*w, tipLine);
  EXPECT_NE(line.FindText(TipText(w->CurrentTip())), nullptr);
  EXPECT_EQ(w->ShownTip, w->CurrentTip());
  EXPECT_EQ(Tick(), rpRing);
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

}  // namespace
