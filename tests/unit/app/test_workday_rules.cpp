// The working day's rules as plain functions: hold reasons and grace, what a due break
// does, the time-away thresholds, postponing, the next morning and timed pauses, how break
// windows follow the monitors, and what a second start does.
#include <gtest/gtest.h>

#include "app/uInstance.h"
#include "app/uWorkday.h"

namespace {

using ui::EncodeDateTime;

// When several signs are present, a call wins over a presentation, and a presentation over a
// full-screen window: the last row has all three and gives hrCall.
TEST(WorkdayRules, HoldReasonsTheMostTellingFirst) {
  struct Case { bool full; ui::TNotificationState n; bool capture; THoldReason want; };
  const Case cases[] = {
      {false, ui::nsAccepting, false, hrNone},
      {false, ui::nsOther, false, hrNone},  // a locked screen: nothing to hold for
      {true, ui::nsAccepting, false, hrFullScreen},
      {false, ui::nsBusy, false, hrFullScreen},
      {false, ui::nsFullScreenD3D, false, hrFullScreen},
      {false, ui::nsPresentation, false, hrPresenting},
      {true, ui::nsPresentation, false, hrPresenting},
      {false, ui::nsAccepting, true, hrCall},
      {true, ui::nsPresentation, true, hrCall},
  };
  for (const Case& c : cases) {
    // A new reading for each row, so nothing carries over from the row before.
    TContextReading r;
    r.ForegroundFullScreen = c.full;
    r.Notification = c.n;
    r.CaptureInUse = c.capture;
    EXPECT_EQ(HoldReasonOf(r), c.want)
        << c.full << " " << int(c.n) << " " << c.capture;
  }
}

// A heads-up of zero gives 15 s; otherwise the grace is the smaller of the heads-up and 30 s, so
// 29 stays 29 and 31 becomes 30.
TEST(WorkdayRules, GraceIsTheHeadsUpAtMostThirtySecondsAndFifteenWithoutOne) {
  const std::pair<int32_t, int32_t> cases[] = {{0, 15}, {15, 15}, {29, 29}, {30, 30},
                                               {31, 30}, {60, 30}, {600, 30}};
  for (auto [warn, grace] : cases) EXPECT_EQ(HoldGraceSeconds(warn), grace) << warn;
}

TEST(WorkdayRules, WhatADueBreakDoes) {
  // `held` matters once no reason is left and the user is there: false starts the break at once,
  // true gives the grace first. Being away comes before that, so the same ended hold then yields
  // daWait.
  struct Case { bool away; THoldReason reason; bool held; TDueAction want; };
  const Case cases[] = {
      {false, hrNone, false, daStartBreak},
      {false, hrCall, false, daHold},
      {false, hrFullScreen, true, daHold},  // still held
      {false, hrNone, true, daGrace},       // the hold has just ended
      {true, hrNone, false, daWait},
      {true, hrNone, true, daWait},  // the hold ended with nobody there: it waits on
  };
  for (const Case& c : cases)
    EXPECT_EQ(DueBreakAction(c.away, c.reason, c.held), c.want) << c.away << c.reason << c.held;
}

TEST(WorkdayRules, TheHeadsUpWaitsWhileTheUserIsAway) {
  // The second argument is the heads-up's length and the third the time left, both in seconds. It
  // is due from the moment they are equal, not at 61 of 60.
  EXPECT_TRUE(HeadsUpDue(false, 60, 60, false));
  EXPECT_FALSE(HeadsUpDue(false, 60, 60, true));
  // With 30 of 60 s left the time condition is met, so it is the first flag that refuses.
  EXPECT_FALSE(HeadsUpDue(true, 60, 30, false));
  // A length of zero means no heads-up, even with nothing left to run.
  EXPECT_FALSE(HeadsUpDue(false, 0, 0, false));
  EXPECT_FALSE(HeadsUpDue(false, 60, 61, false));
}

TEST(WorkdayRules, TimeAwayThresholdsJustUnderAtAndOver) {
  // Two limits apply. The countdown freezes from 120 s whatever the break's length, while the
  // absence counts as a break from the longer of 120 s and the break. So 120 s is enough for a 60
  // s break, but 7199 s is not for one of 7200.
  struct Case { double away; int32_t breakSeconds; bool frozen, isBreak; };
  const Case cases[] = {
      {119.999, 60, false, false}, {120, 60, true, true},   {121, 60, true, true},
      {119.999, 300, false, false}, {120, 300, true, false}, {299.999, 300, true, false},
      {300, 300, true, true},      {301, 300, true, true},   {7199, 7200, true, false},
      {7200, 7200, true, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsAway(c.away), c.frozen) << c.away << " / " << c.breakSeconds;
    EXPECT_EQ(AwayCountsAsBreak(c.away, c.breakSeconds), c.isBreak) << c.away << " / " << c.breakSeconds;
  }
}

TEST(WorkdayRules, AwayTimeIsIdleTimeSinceTheLastSignOfPresence) {
  // The arguments are milliseconds: the idle time, the present and the last sign of presence. The
  // result is the smaller of the idle time and the time since that sign, here 1000000 - 900000 =
  // 100000 in the second line.
  EXPECT_EQ(AwayMilliseconds(500000, 1000000, 0), 500000u);  // idle since the input
  EXPECT_EQ(AwayMilliseconds(500000, 1000000, 900000), 100000u);  // a call 100 s ago
  EXPECT_EQ(AwayMilliseconds(0, 1000000, 0), 0u);
  // The sign of presence lies after the present here; an unsigned 100 - 200 would wrap round to a
  // huge absence.
  EXPECT_EQ(AwayMilliseconds(5000, 100, 200), 0u);  // never negative
  // Coming back: the time away falls, after an absence as long as a break.
  EXPECT_TRUE(CameBackFromBreak(300000, 250, 300));
  // The first two arguments are the time away before and now, in milliseconds, but the break is in
  // seconds: 299750 ms falls just short of 300 s.
  EXPECT_FALSE(CameBackFromBreak(299750, 250, 300));
  EXPECT_FALSE(CameBackFromBreak(300000, 300250, 300));  // still away
  // The two-minute floor holds here as well: a 60 s break needs 120 s away.
  EXPECT_TRUE(CameBackFromBreak(120000, 0, 60));
}

TEST(WorkdayRules, TheSleepRuleKeepsItsThresholds) {
  // A gap must be longer than 120 s and at least as long as the break. Exactly 120 s is not enough
  // here, unlike in AwayCountsAsBreak.
  EXPECT_FALSE(GapCountsAsBreak(120, 60));
  EXPECT_TRUE(GapCountsAsBreak(120.5, 60));
  EXPECT_FALSE(GapCountsAsBreak(299, 300));
  EXPECT_TRUE(GapCountsAsBreak(300, 300));
  // A negative gap, as when the clock is set back, is no break.
  EXPECT_FALSE(GapCountsAsBreak(-3600, 60));
}

TEST(WorkdayRules, PostponeAtMostTwiceAndNeverIntoThePast) {
  EXPECT_TRUE(CanPostpone(true, 0));
  EXPECT_TRUE(CanPostpone(true, 1));
  EXPECT_FALSE(CanPostpone(true, 2));
  EXPECT_FALSE(CanPostpone(false, 0));
  const ui::TDateTime now = EncodeDateTime(2026, 3, 2, 10, 0, 0, 0);
  // Five minutes are added to the later of the deadline and the present. With 40 s to go that
  // makes 340 s. A deadline 600 s overdue gives 300 s from now, where adding to the deadline
  // itself would land 300 s in the past.
  EXPECT_DOUBLE_EQ(PostponedDeadline(now + ui::SecondsToDays(40), now), now + ui::SecondsToDays(340));
  EXPECT_DOUBLE_EQ(PostponedDeadline(now - ui::SecondsToDays(600), now), now + ui::SecondsToDays(300));
}

// The result lies strictly after the given time: one millisecond before 06:00 gives the same day,
// 06:00 itself the next.
TEST(WorkdayRules, TheNextMorningAcrossMidnightAndTheYear) {
  struct Case { ui::TDateTime now, want; };
  const Case cases[] = {
      {EncodeDateTime(2026, 1, 5, 9, 0, 0, 0), EncodeDateTime(2026, 1, 6, 6, 0, 0, 0)},
      {EncodeDateTime(2026, 1, 5, 23, 30, 0, 0), EncodeDateTime(2026, 1, 6, 6, 0, 0, 0)},
      {EncodeDateTime(2026, 1, 6, 0, 10, 0, 0), EncodeDateTime(2026, 1, 6, 6, 0, 0, 0)},
      {EncodeDateTime(2026, 1, 6, 5, 59, 59, 999), EncodeDateTime(2026, 1, 6, 6, 0, 0, 0)},
      {EncodeDateTime(2026, 1, 6, 6, 0, 0, 0), EncodeDateTime(2026, 1, 7, 6, 0, 0, 0)},
      {EncodeDateTime(2026, 12, 31, 22, 0, 0, 0), EncodeDateTime(2027, 1, 1, 6, 0, 0, 0)},
      {EncodeDateTime(2028, 2, 28, 7, 0, 0, 0), EncodeDateTime(2028, 2, 29, 6, 0, 0, 0)},
  };
  // Times are counted in days, so the tolerance of 1e-9 is under a tenth of a millisecond.
  for (const Case& c : cases)
    EXPECT_NEAR(NextLocalMorning(c.now), c.want, 1e-9) << ui::FormatTimeOfDay24(c.now);
}

TEST(WorkdayRules, ATimedPauseEndsByItsOwnClock) {
  const ui::TDateTime utc = EncodeDateTime(2026, 3, 28, 22, 0, 0, 0);
  const ui::TDateTime local = utc + 1.0 / 24;  // UTC+1
  // An hour is an hour of UTC: the local offset changing meanwhile moves only its display.
  const TTimedPause hour = PauseForSeconds(utc, 3600);
  // The local clock is two hours on, past the hour's end, but only 3599 s of UTC have gone by. The
  // next line is the reverse: the local clock has not moved, yet the pause is due.
  EXPECT_FALSE(TimedPauseDue(hour, local + 2.0 / 24, utc + ui::SecondsToDays(3599)));
  EXPECT_TRUE(TimedPauseDue(hour, local, utc + ui::SecondsToDays(3600)));
  EXPECT_NEAR(TimedPauseEndLocal(hour, local, utc), local + 1.0 / 24, 1e-9);
  // The offset is taken from the local and UTC times passed in, so both must be read at the same
  // moment. At UTC+2 the end shows as 01:00 instead of 00:00.
  EXPECT_NEAR(TimedPauseEndLocal(hour, local + 1.0 / 24, utc), local + 2.0 / 24, 1e-9);  // UTC+2
  // Tomorrow morning is a time of the wall clock, whatever UTC says.
  const TTimedPause morning = PauseUntilMorning(local);
  EXPECT_NEAR(TimedPauseEndLocal(morning, local, utc), EncodeDateTime(2026, 3, 29, 6, 0, 0, 0), 1e-9);
  // UTC is a whole day on here, and one second is still missing on the wall clock.
  EXPECT_FALSE(TimedPauseDue(morning, EncodeDateTime(2026, 3, 29, 5, 59, 59, 0), utc + 1));
  EXPECT_TRUE(TimedPauseDue(morning, EncodeDateTime(2026, 3, 29, 6, 0, 0, 0), utc));
  // A default-constructed pause is not active, so it does not fall due however late it gets.
  EXPECT_FALSE(TimedPauseDue(TTimedPause{}, local + 10, utc + 10));
}

// Top, height and work area follow one pattern, so the monitors in these tests differ only in left
// edge, width, primary flag and density.
ui::TMonitor Mon(int left, int width, bool primary, int ppi = 96) {
  ui::TMonitor m;
  m.BoundsRect = ui::Bounds(left, 0, width, 1000);
  m.WorkareaRect = m.BoundsRect;
  m.Primary = primary;
  m.PixelsPerInch = ppi;
  return m;
}

TEST(WorkdayRules, BreakWindowsFollowTheMonitors) {
  // Side by side without a gap: 0 to 1920, 1920 to 3200 and 3200 to 4000.
  const ui::TMonitor a = Mon(0, 1920, true), b = Mon(1920, 1280, false), c = Mon(3200, 800, false);
  struct Case {
    const char* name;
    std::vector<ui::TMonitor> covered, now;
    // `source` has one entry for each present monitor: the index of the covered window it takes
    // over, or -1 for a new one. `close` lists the covered windows left without a monitor. Going
    // from a, b, c to a, c gives {0, 2} and {1}. A resized monitor keeps its window, so it is not
    // closed and opened again.
    std::vector<int> source, close;
  };
  const Case cases[] = {
      {"unchanged", {a, b}, {a, b}, {0, 1}, {}},
      {"added", {a, b}, {a, b, c}, {0, 1, -1}, {}},
      {"added in front", {a, b}, {c, a, b}, {-1, 0, 1}, {}},
      {"removed", {a, b, c}, {a, c}, {0, 2}, {1}},
      {"all but one removed", {a, b, c}, {b}, {1}, {0, 2}},
      {"resized", {a, b}, {Mon(0, 2560, true), b}, {0, 1}, {}},
      {"re-arranged", {a, b}, {b, a}, {1, 0}, {}},
      {"one resized, one gone", {a, b}, {Mon(0, 1280, true)}, {0}, {1}},
      {"none left", {a}, {}, {}, {0}},
  };
  for (const Case& k : cases) {
    const TBreakWindowPlan plan = PlanBreakWindows(k.covered, k.now);
    EXPECT_EQ(plan.Source, k.source) << k.name;
    EXPECT_EQ(plan.Close, k.close) << k.name;
  }
  EXPECT_TRUE(SameMonitors({a, b}, {a, b}));
  EXPECT_FALSE(SameMonitors({a, b}, {a}));
  EXPECT_FALSE(SameMonitors({a}, {Mon(0, 1920, true, 144)}));  // a density change
  // The rectangles are the same and only the primary flag has moved, which already counts as a
  // change.
  EXPECT_FALSE(SameMonitors({a, b}, {Mon(0, 1920, false), Mon(1920, 1280, true)}));
}

TEST(WorkdayRules, WhatASecondStartDoes) {
  // `only` is decided first and leads to saRun in both of its rows. Otherwise `demo` outranks
  // `minimized`, which matters only for a plain second start: that one ends quietly instead of
  // showing the first.
  struct Case { bool only, demo, minimized; TStartAction want; };
  const Case cases[] = {
      {true, false, false, saRun},         {true, true, true, saRun},
      {false, false, false, saShowFirst},  {false, false, true, saEnd},
      {false, true, false, saExplainDemo}, {false, true, true, saExplainDemo},
  };
  for (const Case& c : cases)
    EXPECT_EQ(StartActionFor(c.only, c.demo, c.minimized), c.want) << c.only << c.demo << c.minimized;
}

}  // namespace
