// Timers in virtual time: due order, ties, restarts, stops from inside a tick, and the
// clocks that move with them.
#include <gtest/gtest.h>

#include "ui/ExtCtrls.h"
#include "ui/Forms.h"
#include "ui/Services.h"
#include "ui/headless/Headless.h"

using namespace ui;
using ui::headless::Session;
using Log = std::vector<std::string>;

namespace {

// Checks timer order and clock readings against a Session whose time moves only when a test calls
// Advance. Make builds a timer whose handler appends its name and the current tick count to the
// shared log, so one comparison covers both the order and the moment of every tick. Tests that
// need other behaviour replace OnTimer after Make returns.
struct TimerFixture : ::testing::Test {
  Session s;
  Log log;
  TTimer* Make(const std::string& name, uint32_t interval) {
    auto* t = new TTimer(Application);
    t->SetInterval(interval);
    t->OnTimer = [this, name](TObject*) { log.push_back(name + "@" + std::to_string(s.Ticks())); };
    return t;
  }
};

TEST_F(TimerFixture, TicksComeInDueOrderWithTiesInCreationOrder) {
  Make("slow", 300);
  Make("fast", 100);
  Make("also300", 300);
  s.Advance(350);
  // At 300 all three are due. The order follows creation, so slow precedes fast even though fast
  // was rearmed only at 200.
  EXPECT_EQ(log, (Log{"fast@100", "fast@200", "slow@300", "fast@300", "also300@300"}));
  EXPECT_EQ(s.Ticks(), 350u);
  s.Advance(50);
  EXPECT_EQ(log.back(), "fast@400");
}

TEST_F(TimerFixture, NewTimerIsEnabledWithOneSecondAndDisabledOneIsSilent) {
  auto* t = Make("t", 1000);
  auto* off = Make("off", 100);
  off->SetEnabled(false);
  EXPECT_TRUE(t->Enabled());
  // One millisecond short of the interval, so the following single step pins the tick to exactly
  // 1000.
  s.Advance(999);
  EXPECT_TRUE(log.empty());
  s.Advance(1);
  EXPECT_EQ(log, (Log{"t@1000"}));
}

TEST_F(TimerFixture, ChangingTheIntervalRestartsTheWait) {
  auto* t = Make("t", 400);
  s.Advance(300);
  t->SetInterval(60);      // next tick one new interval after the change
  s.Advance(130);
  t->SetInterval(60);      // the same value changes nothing
  // Time stands at 430 with the next tick due at 480. Had the repeated SetInterval restarted the
  // wait, that tick would land at 490.
  s.Advance(60);
  EXPECT_EQ(log, (Log{"t@360", "t@420", "t@480"}));
}

TEST_F(TimerFixture, HandlerMayStopRestartOrCreateTimers) {
  TTimer* child = nullptr;
  auto* once = Make("once", 100);
  once->OnTimer = [&](TObject*) {
    log.push_back("once@" + std::to_string(s.Ticks()));
    once->SetEnabled(false);
    // Created at 100, so its first tick comes at 150, still within the same Advance call.
    child = Make("child", 50);
  };
  auto* speeder = Make("speeder", 400);
  speeder->OnTimer = [&](TObject*) {
    log.push_back("speeder@" + std::to_string(s.Ticks()));
    // The next tick comes at 460, not at 800 as the old interval would give.
    speeder->SetInterval(60);  // a restart inside its own tick wins over the reschedule
  };
  s.Advance(470);
  EXPECT_EQ(log, (Log{"once@100", "child@150", "child@200", "child@250", "child@300",
                      "child@350", "speeder@400", "child@400", "child@450", "speeder@460"}));
  ASSERT_NE(child, nullptr);
}

TEST_F(TimerFixture, TimerDestroyedInsideItsOwnTickStopsCleanly) {
  auto* t = Make("t", 100);
  t->OnTimer = [&](TObject*) {
    log.push_back("t");
    // The delete comes last in the handler, so nothing after it touches the timer. The other timer
    // must still tick on its own 150 ms beat.
    delete t;
  };
  Make("other", 150);
  s.Advance(400);
  EXPECT_EQ(log, (Log{"t", "other@150", "other@300"}));
}

TEST_F(TimerFixture, NowFollowsVirtualTimeAndWallClockJumps) {
  const TDateTime start = EncodeDateTime(2026, 1, 5, 9, 0, 0, 0);
  EXPECT_DOUBLE_EQ(Now(), start);
  s.Advance(1500);
  EXPECT_DOUBLE_EQ(Now(), start + SecondsToDays(1.5));
  EXPECT_EQ(GetTickCount64(), 1500u);
  s.JumpWallClock(600);  // a sleep: the wall clock moves, ticks do not
  EXPECT_DOUBLE_EQ(Now(), start + SecondsToDays(601.5));
  EXPECT_EQ(GetTickCount64(), 1500u);
  s.JumpWallClock(-3600);
  EXPECT_DOUBLE_EQ(Now(), start + SecondsToDays(601.5 - 3600));
  s.SetNow(EncodeDateTime(2026, 3, 1, 12, 0, 0, 0));
  // SetNow moves only the starting point: the wall clock runs on from the new date by the 250 ms
  // advanced.
  s.Advance(250);
  EXPECT_DOUBLE_EQ(Now(), EncodeDateTime(2026, 3, 1, 12, 0, 0, 250));
}

TEST(EncodeDateTime, CountsDaysFromTheEndOf1899) {
  EXPECT_DOUBLE_EQ(EncodeDateTime(1899, 12, 30, 0, 0, 0, 0), 0.0);
  EXPECT_DOUBLE_EQ(EncodeDateTime(1900, 1, 1, 0, 0, 0, 0), 2.0);
  // 1900-01-01 is day 2, the century to 2000-01-01 adds 36524 days, and January with a 29-day
  // February adds 60, giving 36586.
  EXPECT_DOUBLE_EQ(EncodeDateTime(2000, 3, 1, 0, 0, 0, 0), 36586.0);  // after a leap day of a century year
  EXPECT_DOUBLE_EQ(EncodeDateTime(2026, 1, 5, 18, 0, 0, 0), 46027.75);
}

}  // namespace
