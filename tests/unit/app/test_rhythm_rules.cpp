// The rhythm rules as plain functions: the long-break count through what ends a break or
// stands for one, what a due eye break does, and working hours on the local wall clock
// across midnight, weekends, daylight-saving changes and sleeps.
#include <gtest/gtest.h>

#include <vector>

#include "app/uRhythm.h"

namespace {

using ui::EncodeDateTime;

// Monday 21 December 2026 and the days around it.
ui::TDateTime At(int day, int hour, int minute) { return EncodeDateTime(2026, 12, day, hour, minute, 0, 0); }
constexpr int kMon = 21, kFri = 25, kSat = 26, kSun = 27, kNextMon = 28;

TEST(RhythmRules, TheLongBreakCount) {
  // Every third break long: two regular ones, then the long one.
  struct Step { const char* what; bool longFulfilled; int32_t before; bool longNext; int32_t after; };
  const Step steps[] = {
      {"taken", true, 0, false, 1},
      {"skipped", true, 1, false, 2},  // a skipped break counts as taken
      {"long taken", true, 2, true, 0},
      {"restart", true, 1, false, 2},
      {"long skipped", true, 2, true, 0},
      {"restart when the long one is next", true, 2, true, 0},
      {"sleep when the long one is next", true, 2, true, 0},
      {"away shorter than the long break", false, 2, true, 2},  // the long one stays next
      {"away as long as the long break", true, 2, true, 0},
      {"away, a regular break next", false, 0, false, 1},
  };
  for (const Step& s : steps) {
    EXPECT_EQ(LongBreakNext(3, s.before), s.longNext) << s.what;
    EXPECT_EQ(BreaksSinceLongAfter(3, s.before, s.longFulfilled), s.after) << s.what;
  }
  // Off: no break is long, and the count runs on.
  EXPECT_FALSE(LongBreakNext(0, 50));
  EXPECT_EQ(BreaksSinceLongAfter(0, 5), 6);
  // Switched to a smaller N past the count: the next break is the long one.
  EXPECT_TRUE(LongBreakNext(2, 5));
  EXPECT_EQ(BreaksSinceLongAfter(2, 5), 0);
  // A walk of every fourth break: which of twelve breaks in a row are long.
  int32_t count = 0;
  std::vector<int> longOnes;
  for (int i = 1; i <= 12; ++i) {
    if (LongBreakNext(4, count)) longOnes.push_back(i);
    count = BreaksSinceLongAfter(4, count);
  }
  EXPECT_EQ(longOnes, (std::vector<int>{4, 8, 12}));
}

TEST(RhythmRules, WhatADueEyeBreakDoes) {
  TEyeCheck clear;
  clear.Due = true;
  clear.Running = true;
  clear.SecondsToBreak = 600;
  struct Case { const char* what; TEyeCheck check; TEyeAction want; };
  auto with = [&](auto field, auto value) {
    TEyeCheck c = clear;
    c.*field = value;
    return c;
  };
  const Case cases[] = {
      {"clear", clear, eaShow},
      {"not due", with(&TEyeCheck::Due, false), eaWait},
      {"paused or on a break", with(&TEyeCheck::Running, false), eaDrop},
      {"the regular break due too", with(&TEyeCheck::BreakDue, true), eaDrop},
      {"two minutes before the break", with(&TEyeCheck::SecondsToBreak, 120.0), eaDrop},
      {"just over two minutes before", with(&TEyeCheck::SecondsToBreak, 120.5), eaShow},
      {"a held break", with(&TEyeCheck::Held, true), eaDrop},
      {"the user away", with(&TEyeCheck::Away, true), eaDrop},
      {"off hours", with(&TEyeCheck::OffHours, true), eaDrop},
      {"demo clearance", [&] { TEyeCheck c = with(&TEyeCheck::SecondsToBreak, 3.0);
                               c.Clearance = EyeClearanceSeconds(1); return c; }(), eaShow},
  };
  for (const Case& c : cases) EXPECT_EQ(EyeBreakAction(c.check), c.want) << c.what;
}

TEST(RhythmRules, WorkingHoursOnTheWallClock) {
  const TWorkHours office{true, 0x1F, 9 * 60, 18 * 60};
  const TWorkHours night{true, 0x1F, 22 * 60, 6 * 60};       // a night shift, Monday to Friday
  const TWorkHours weekend{true, 0x60, 0, 0};                 // all day Saturday and Sunday
  struct Case { const char* what; TWorkHours hours; ui::TDateTime at; bool in; };
  const Case cases[] = {
      {"before the start", office, At(kMon, 8, 59), false},
      {"at the start", office, At(kMon, 9, 0), true},
      {"before the end", office, At(kMon, 17, 59), true},
      {"at the end", office, At(kMon, 18, 0), false},
      {"Saturday", office, At(kSat, 10, 0), false},
      {"Sunday", office, At(kSun, 10, 0), false},
      {"a night shift's evening", night, At(kMon, 23, 0), true},
      {"its morning, the next day", night, At(kMon + 1, 3, 0), true},
      {"Monday morning: Sunday had no shift", night, At(kMon, 3, 0), false},
      {"Saturday morning: Friday's shift", night, At(kSat, 5, 59), true},
      {"Saturday evening", night, At(kSat, 23, 0), false},
      {"a whole day", weekend, At(kSun, 0, 0), true},
      {"a whole day's end", weekend, At(kNextMon, 0, 0), false},
      {"off: always", TWorkHours{}, At(kSun, 3, 0), true},
  };
  for (const Case& c : cases) EXPECT_EQ(WithinWorkHours(c.hours, c.at), c.in) << c.what;

  EXPECT_EQ(IsoWeekday(At(kMon, 12, 0)), 1);
  EXPECT_EQ(IsoWeekday(At(kSun, 23, 59)), 7);
  EXPECT_EQ(IsoWeekday(EncodeDateTime(1899, 12, 29, 12, 0, 0, 0)), 5);  // before day 0
  EXPECT_EQ(NextShiftStart(office, At(kFri, 18, 30)), At(kNextMon, 9, 0));  // over the weekend
  EXPECT_EQ(NextShiftStart(office, At(kMon, 8, 0)), At(kMon, 9, 0));
  EXPECT_EQ(NextShiftStart(office, At(kMon, 9, 0)), At(kMon + 1, 9, 0));  // strictly after
  EXPECT_EQ(NextShiftStart(night, At(kSat, 3, 0)), At(kNextMon, 22, 0));
  EXPECT_EQ(NextShiftStart(TWorkHours{true, 0, 540, 600}, At(kMon, 8, 0)), std::nullopt);
}

// The phase the scheduler keeps from tick to tick, over a run of local clock readings.
TEST(RhythmRules, TheWorkPhaseThroughDaylightSavingSleepAndClockChanges) {
  struct Reading { ui::TDateTime local; bool in; };
  struct Case { const char* what; TWorkHours hours; std::vector<Reading> run; };
  const TWorkHours office{true, 0x1F, 9 * 60, 18 * 60};
  const TWorkHours lateShift{true, 0x7F, 18 * 60, 1 * 60 + 30};  // ends at 01:30
  const TWorkHours earlyShift{true, 0x7F, 2 * 60 + 30, 12 * 60};  // starts at 02:30
  const Case cases[] = {
      // A fall-back change at 02:00 repeats 01:00..02:00: the shift ends once, at the first 01:30.
      {"fall back over the end", lateShift,
       {{At(kSun, 1, 29), true}, {At(kSun, 1, 31), false}, {At(kSun, 1, 59), false},
        {At(kSun, 1, 0), false}, {At(kSun, 1, 31), false}, {At(kSun, 18, 0), true}}},
      // Spring forward at 02:00 skips 02:00..03:00: a start at 02:30 comes at 03:00.
      {"spring forward over the start", earlyShift,
       {{At(kSun, 1, 59), false}, {At(kSun, 3, 0), true}}},
      // A 09:00 start on the Monday after either change: the wall clock decides.
      {"09:00 after a change", office,
       {{At(kMon, 8, 59), false}, {At(kMon, 9, 0), true}, {At(kMon, 17, 59), true},
        {At(kMon, 18, 0), false}}},
      // A sleep from 08:00 to 10:00 spans the start: awake, the hours have begun.
      {"a sleep over the start", office, {{At(kMon, 8, 0), false}, {At(kMon, 10, 0), true}}},
      {"a sleep over the end", office, {{At(kMon, 17, 0), true}, {At(kMon, 19, 0), false}}},
      {"a weekend asleep", office, {{At(kFri, 17, 0), true}, {At(kNextMon, 9, 30), true}}},
      // The clock set back a day (further than any daylight-saving change) decides afresh.
      {"clock set back a day", office, {{At(kMon, 10, 0), true}, {At(kSun, 10, 0), false}}},
      {"clock set back before the start", office,
       {{At(kMon, 9, 10), true}, {At(kMon, 7, 30), false}}},
  };
  for (const Case& c : cases) {
    TWorkPhase phase;
    for (const Reading& r : c.run) {
      phase = WorkPhaseAt(c.hours, phase, r.local);
      EXPECT_EQ(phase.In, r.in) << c.what << " at " << ui::FormatTimeOfDay24(r.local);
    }
  }
  // Off hours know when they end: the card says when breaks resume.
  const TWorkPhase friday = WorkPhaseAt(office, {}, At(kFri, 18, 30));
  EXPECT_FALSE(friday.In);
  EXPECT_EQ(friday.Until, At(kNextMon, 9, 0));
  EXPECT_TRUE(WorkPhaseAt(TWorkHours{}, friday, At(kFri, 18, 31)).In);  // switched off
}

TEST(RhythmRules, WeekdayNamesInTheCurrentLanguage) {
  CurrentLanguage = lgEnglish;
  EXPECT_EQ(WeekdayShortName(1), "Mon");
  EXPECT_EQ(WeekdayShortName(7), "Sun");
  CurrentLanguage = lgAlbanian;
  EXPECT_EQ(WeekdayShortName(1), "Hën");
  CurrentLanguage = lgEnglish;
}

}  // namespace
