// Daily totals from the journal's rows, in virtual time: the counts of each day, and the time
// at the screen across midnight, daylight-saving changes, sleep, a clock set back and a run
// that ended without a word.
#include <gtest/gtest.h>

#include <map>
#include <random>

#include "app/uHistory.h"

namespace {

// 2026-03-28, a Saturday, 00:00 local at +01:00, in UTC seconds; the day number.
constexpr int64_t kDay0 = 1774652400;
// The local day number: (kDay0 + 3600) / 86400 = 20540 exactly, since kDay0 is 23:00 UTC of the
// day before.
constexpr THistoryDay kD0 = 20540;

// A row at hh:mm:ss on day d of the test (local, at the given offset).
THistoryRow At(int d, int hh, int mm, THistoryEvent e, THistoryBreak k = hbNone, int64_t s = 0,
               const char* detail = "", int32_t offset = 3600) {
  THistoryRow r;
  // kDay0 + 3600 is local midnight read as if it were UTC; taking off the row's own offset gives
  // the true instant. So 01:30 at 3600 and 03:10 at 7200 on day 1 are 6000 - 3600 = 2400 seconds
  // apart.
  r.Utc = kDay0 + 3600 - offset + d * 86400 + hh * 3600 + mm * 60;
  r.Offset = offset;
  r.Event = e;
  r.Kind = k;
  r.Seconds = s;
  r.Detail = detail;
  return r;
}

// Minutes to seconds, not a minimum.
constexpr int Min(int m) { return m * 60; }

// What one day should total. Day counts from kD0. Last can be 86400, for screen time that runs up
// to midnight, while the next day's part then has First at 0.
struct TExpect {
  int Day;
  int Taken, Skipped, Postponed, Held;
  int Screen;        // seconds
  int First, Last;   // seconds after midnight, -1 none
};

}  // namespace

TEST(HistoryDays, FirstDayIsASaturday) {
  EXPECT_EQ(HistoryDayOf(kDay0 + 3600), kD0);
  EXPECT_EQ(IsoWeekdayOf(kD0), 6);
  // Day 0 fixes the weekday cycle; the day before it checks that the remainder of a negative
  // number does not come out negative.
  EXPECT_EQ(IsoWeekdayOf(0), 4);     // 1970-01-01, a Thursday
  EXPECT_EQ(IsoWeekdayOf(-1), 3);
  // One second before 1970 belongs to day -1: the division must round down, where plain integer
  // division in C++ would give 0.
  EXPECT_EQ(HistoryDayOf(-1), -1);
}

TEST(HistoryDays, TotalsByDay) {
  // Screen time is the sum of the stretches between rows that open and close one. In the first
  // case these are 09:00 to 09:40, 09:45 to 10:30 and 10:31 to 10:50, giving 40 + 45 + 19 minutes.
  // The second of them outlasts its planned 40 because the break was postponed; only a stretch cut
  // off by a new start is held to its plan, as in the killed run, where five hours count as 40
  // minutes.
  struct Case {
    const char* name;
    std::vector<THistoryRow> rows;
    std::vector<TExpect> days;
  } cases[] = {
      {"a morning: one break taken, one skipped, one postponed",
       {At(0, 9, 0, heStarted), At(0, 9, 0, heWorkStarted, hbNone, Min(40), "start"),
        At(0, 9, 39, heHeadsUp, hbBreak, 60), At(0, 9, 40, heBreakStarted, hbBreak, Min(5)),
        At(0, 9, 45, heBreakEnded, hbBreak, Min(5), "completed"),
        At(0, 9, 45, heWorkStarted, hbNone, Min(40), "break"),
        At(0, 10, 24, hePostponed, hbBreak, Min(5)), At(0, 10, 30, heBreakStarted, hbBreak, Min(5)),
        At(0, 10, 31, heBreakEnded, hbBreak, 60, "skipped"),
        At(0, 10, 31, heWorkStarted, hbNone, Min(40), "break"), At(0, 10, 50, heStopped)},
       {{0, 1, 1, 1, 0, Min(40 + 45 + 19), Min(9 * 60), Min(10 * 60 + 50)}}},
      {"a pause, time away and off hours are not screen time; a hold is",
       {At(0, 9, 0, heWorkStarted, hbNone, Min(40)), At(0, 9, 10, hePaused, hbNone, 3600, "until 10:10"),
        At(0, 9, 30, heResumed, hbNone, Min(20)), At(0, 9, 40, heAway, hbNone, Min(30), "counted"),
        At(0, 10, 10, heWorkStarted, hbNone, Min(40), "away"), At(0, 10, 50, heHeld, hbBreak, 0, "call"),
        At(0, 11, 20, heReleased, hbBreak, Min(30)), At(0, 11, 21, heBreakStarted, hbBreak, Min(5)),
        At(0, 11, 26, heBreakEnded, hbBreak, Min(5), "completed"),
        At(0, 11, 26, heWorkStarted, hbNone, Min(40)), At(0, 11, 30, heOffHoursBegan),
        At(0, 13, 0, heOffHoursEnded), At(0, 13, 5, heStopped)},
       {{0, 2, 0, 0, 1, Min(10 + 10 + 71 + 4 + 5), Min(9 * 60), Min(13 * 60 + 5)}}},
      {"across midnight: each day gets its part; the break counts on the day it ended",
       {At(0, 23, 30, heWorkStarted, hbNone, Min(40)), At(1, 0, 10, heBreakStarted, hbBreak, Min(5)),
        At(1, 0, 15, heBreakEnded, hbBreak, Min(5), "completed"), At(1, 0, 15, heWorkStarted, hbNone, Min(40)),
        At(1, 0, 20, heStopped)},
       {{0, 0, 0, 0, 0, Min(30), Min(23 * 60 + 30), 86400}, {1, 1, 0, 0, 0, Min(15), 0, Min(20)}}},
      {"a sleep through midnight is neither day's screen time",
       {At(0, 23, 0, heWorkStarted, hbNone, Min(40)), At(0, 23, 20, heSlept, hbNone, 8 * 3600),
        At(1, 7, 20, heWorkStarted, hbNone, Min(40), "sleep"), At(1, 8, 0, heBreakStarted, hbBreak, Min(5))},
       {{0, 0, 0, 0, 0, Min(20), Min(23 * 60), Min(23 * 60 + 20)}, {1, 0, 0, 0, 0, Min(40), Min(7 * 60 + 20), Min(8 * 60)}}},
      {"a break ended by sleep counts as taken, and one ended by Quit not at all",
       {At(0, 9, 0, heBreakStarted, hbBreak, Min(5)), At(0, 9, 2, heSlept, hbNone, 3600),
        At(0, 10, 2, heBreakEnded, hbBreak, Min(62), "sleep"), At(0, 10, 2, heWorkStarted, hbNone, Min(40)),
        At(0, 10, 42, heBreakStarted, hbBreak, Min(5)), At(0, 10, 43, heBreakEnded, hbBreak, 60, "quit"),
        At(0, 10, 43, heStopped)},
       {{0, 1, 0, 0, 0, Min(40), Min(10 * 60 + 2), Min(10 * 60 + 42)}}},
      {"daylight saving starts: 40 minutes stay 40 minutes though the clock moves on 100",
       // 2026-03-29: at 02:00 (+01:00) the clock goes to 03:00 (+02:00).
       {At(1, 1, 30, heWorkStarted, hbNone, Min(40)), At(1, 3, 10, heBreakStarted, hbBreak, Min(5), "", 7200),
        At(1, 3, 15, heBreakEnded, hbBreak, Min(5), "completed", 7200)},
       {{1, 1, 0, 0, 0, Min(40), Min(90), Min(130)}}},
      {"the clock set back an hour gives no negative time",
       {At(0, 10, 0, heWorkStarted, hbNone, Min(40)), At(0, 9, 20, heHeadsUp, hbBreak, 60),
        At(0, 9, 21, heBreakStarted, hbBreak, Min(5))},
       {{0, 0, 0, 0, 0, 60, Min(9 * 60 + 20), Min(9 * 60 + 21)}}},
      {"a run killed mid-period counts to the period's planned end at the most",
       {At(0, 9, 0, heWorkStarted, hbNone, Min(40)), At(0, 14, 0, heStarted),
        At(0, 14, 0, heWorkStarted, hbNone, Min(40)), At(0, 14, 10, hePaused),
        At(0, 20, 0, heStarted)},
       {{0, 0, 0, 0, 0, Min(50), Min(9 * 60), Min(14 * 60 + 10)}}},
      {"eye breaks are counted apart",
       {At(0, 9, 0, heBreakEnded, hbEyeBreak, 20, "completed"), At(0, 9, 20, heBreakEnded, hbEyeBreak, 3, "skipped")},
       {{0, 0, 0, 0, 0, Min(20), Min(9 * 60), Min(9 * 60 + 20)}}},
  };
  for (const Case& c : cases) {
    THistoryDays days;
    for (const auto& r : c.rows) days.Add(r);
    // The count is checked too, so a day that should have no entry cannot slip in unseen. A
    // mismatch ends the whole test, and the cases after it do not run.
    ASSERT_EQ(days.All().size(), c.days.size()) << c.name;
    for (const TExpect& e : c.days) {
      const TDayTotals d = days.Day(kD0 + e.Day);
      SCOPED_TRACE(std::string(c.name) + ", day " + std::to_string(e.Day));
      EXPECT_EQ(d.Taken, e.Taken);
      EXPECT_EQ(d.Skipped, e.Skipped);
      EXPECT_EQ(d.Postponed, e.Postponed);
      EXPECT_EQ(d.Held, e.Held);
      EXPECT_EQ(d.ScreenSeconds, e.Screen);
      EXPECT_EQ(d.First, e.First);
      EXPECT_EQ(d.Last, e.Last);
    }
  }
  // The table has no columns for eye breaks and only shows that they leave Taken and Skipped at 0,
  // so the same two rows are fed again to see where they are counted.
  THistoryDays eye;
  eye.Add(At(0, 9, 0, heBreakEnded, hbEyeBreak, 20, "completed"));
  eye.Add(At(0, 9, 20, heBreakEnded, hbEyeBreak, 3, "skipped"));
  EXPECT_EQ(eye.Day(kD0).EyeTaken, 1);
  EXPECT_EQ(eye.Day(kD0).EyeSkipped, 1);
  // Asking for a day without rows gives default totals that still carry the day asked for.
  EXPECT_EQ(eye.Day(kD0 + 5), TDayTotals{.Day = kD0 + 5});
}

// A year of working days, made up with a fixed seed, written as a file and read back: the
// file gives the totals the rows gave as they happened, and the screen time the plan had.
TEST(HistoryDays, AYearOfJournalReadsBackToTheSameTotals) {
  // The standard fixes the output of mt19937 for a given seed, so the same year comes out on each
  // platform. The order of the rng() calls below is part of that: adding one shifts all the later
  // values.
  std::mt19937 rng(2026);
  std::vector<THistoryRow> rows;
  std::map<int, int64_t> planned;  // day -> screen seconds
  std::map<int, int> taken, skipped;
  for (int d = 0; d < 365; ++d) {
    // Weekends are passed over, and with them both clock changes, which fall on the Sundays 1 and
    // 211. No run therefore has two offsets.
    if (IsoWeekdayOf(kD0 + d) >= 6) continue;
    const int32_t offset = d >= 1 && d < 211 ? 7200 : 3600;  // summer time from day 1 on
    // A run starts between 08:00 and 09:00 local and has at most 10 periods of 2700 seconds, or
    // 7.5 hours, so it ends before midnight and its planned time belongs to one day.
    int64_t t = kDay0 + 3600 - offset + d * 86400 + 8 * 3600 + int64_t(rng() % 3600);
    // `t` is captured by reference, so a row gets the time as it stands at the call.
    auto add = [&](THistoryEvent e, THistoryBreak k, int64_t s, const char* detail) {
      rows.push_back({t, offset, e, k, s, detail});
    };
    add(heStarted, hbNone, 0, "");
    const int periods = 6 + int(rng() % 5);
    for (int p = 0; p < periods; ++p) {
      add(heWorkStarted, hbNone, 2400, p ? "break" : "start");
      t += 2340;
      add(heHeadsUp, hbBreak, 60, "");
      t += 60;
      // 2340 seconds to the heads-up and 60 after it make the 2400; the heads-up must not cut the
      // period short or count it twice.
      planned[d] += 2400;
      add(heBreakStarted, hbBreak, 300, "");
      const bool skip = rng() % 6 == 0;
      // A skipped break lasts 20 seconds instead of 300, which moves the following rows but not
      // the planned screen time.
      t += skip ? 20 : 300;
      add(heBreakEnded, hbBreak, skip ? 20 : 300, skip ? "skipped" : "completed");
      // Only the chosen map is touched, and a day's first use starts from zero.
      ++(skip ? skipped[d] : taken[d]);
    }
    add(heStopped, hbNone, 0, "");
  }
  // The file is put together as the journal would hold it, header first, so reading it back also
  // shows that the header is not taken for a row.
  std::string file(HistoryHeader());
  THistoryDays live;
  for (const auto& r : rows) {
    file += FormatHistoryRow(r);
    live.Add(r);
  }
  THistoryDays read;
  ForEachHistoryRow(file, [&](const THistoryRow& r) { read.Add(r); });
  // This alone would pass if both sides were wrong in the same way; the comparison with the plan
  // below is independent of THistoryDays.
  EXPECT_EQ(read.All(), live.All());
  ASSERT_EQ(read.All().size(), planned.size());
  for (const TDayTotals& d : read.All()) {
    const int i = d.Day - kD0;
    EXPECT_EQ(d.ScreenSeconds, planned[i]) << i;
    // A day with no entry in the map reads as 0, which is the expected count for it.
    EXPECT_EQ(d.Taken, taken[i]) << i;
    EXPECT_EQ(d.Skipped, skipped[i]) << i;
  }
}
