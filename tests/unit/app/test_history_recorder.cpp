// The rows the journal makes of the cycle's decisions, transition by transition, in
// virtual time: each event with its fields, and the ones that need more than one decision
// (a hold that changes its reason, time away that counts as a break, a sleep).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "app/uHistoryRecorder.h"
#include "ui/Services.h"
#include "ui/headless/Headless.h"

namespace {

constexpr int64_t kT0 = 1767600000;  // 2026-01-05 08:00 UTC, 09:00 local

// TDateTime counts in days, so a second is 1/86400 and the time of day is the fraction: kT0
// becomes 46027.333, a third of a day for 08:00. The result is UTC, not local time.
ui::TDateTime Days(int64_t unix) { return double(unix) / 86400.0 + 25569.0; }
// The last field is the same instant in seconds as a double, so the two times given to the
// recorder cannot drift apart here.
THistoryNow At(int64_t s) { return {kT0 + s, 3600, double(kT0 + s)}; }

// One transition of the cycle. The decisions of a step are heard in order, and all of them with
// the same Cycle, the one that holds after the last.
struct TStepAt {
  int64_t Second;                 // after kT0
  std::vector<TDecision> Decisions;  // dkStatusChanged is added at the end
  TCycle Cycle;                   // after the transition
};

TDecision D(TDecisionKind k) {
  TDecision d;
  d.Kind = k;
  return d;
}
TDecision Work(TWorkStart how) {
  TDecision d = D(dkWorkStarted);
  d.Started = how;
  return d;
}
TDecision Ended(TBreakEnd how) {
  TDecision d = D(dkBreakEnded);
  d.Ended = how;
  return d;
}
TDecision Held(THoldReason r, std::string detail = {}) {
  TDecision d = D(dkHeld);
  d.Hold = {r, std::move(detail)};
  return d;
}
// Takes the decision by value and hands it back, so it can wrap another helper, as LongBreak does.
TDecision WithSeconds(TDecision d, int32_t s) {
  d.Seconds = s;
  return d;
}
TDecision LongBreak(int32_t s) {
  TDecision d = WithSeconds(D(dkBreakStarted), s);
  d.Break = bkLong;
  return d;
}
// A work period's length is not in the decision; it comes out as WorkEnd less the time of the
// step. At 2700 with WorkEnd 5100 the row says 2400.
TCycle Working(int64_t workEnd, int64_t lastTick, uint64_t idleMs = 0) {
  TCycle c;
  c.State = tsWorking;
  c.WorkEnd = Days(kT0 + workEnd);
  c.LastTick = Days(kT0 + lastTick);
  c.LastIdleMs = idleMs;
  return c;
}

// A row cut down to what the table compares. It only points at its texts, so whoever fills one
// must keep the strings alive.
struct TRowText {
  int64_t Second;
  const char* Event;
  int64_t Seconds;
  const char* Detail;
};

}  // namespace

TEST(HistoryRecorder, DecisionsBecomeRows) {
  TCycle paused;
  paused.State = tsPaused;
  // The pause begins at 200 and runs 3600 seconds: 3800 seconds after 09:00 local is 10:03:20, the
  // "until" in the row.
  paused.TimedPause = {true, false, Days(kT0 + 200 + 3600)};
  paused.LastTick = Days(kT0 + 200);
  TCycle onBreak;
  onBreak.State = tsOnBreak;
  // Later than the steps that start a break, as if ticks had gone on until 3000. In the sleep case
  // the gap found at 4000 therefore gives a "slept" row from 3000 lasting 1000, while the break
  // itself is 4000 - 1100 = 2900 long.
  onBreak.LastTick = Days(kT0 + 3000);
  // Several rows are worked out from earlier steps. Away at 500 with 125 idle seconds is dated
  // back to 375, and lasts 1125 seconds until the return at 1500. A sleep is dated from the
  // previous step's LastTick, because the new cycle has already moved on: 10 to 1000 gives 990. A
  // hold lasts from its first reason, 400 - 100 = 300, whatever Seconds the release carries. An
  // eye break's end does not say how it came about: 20 of 20 seconds is completed, 3 of 20
  // skipped.
  struct Case {
    const char* name;
    std::vector<TStepAt> steps;
    std::vector<TRowText> rows;  // after the "started" row
  } cases[] = {
      {"a work period, its heads-up, a break and its end",
       {{0, {Work(wsFresh)}, Working(2400, 0)},
        {2340, {WithSeconds(D(dkHeadsUp), 60)}, Working(2400, 2340)},
        {2400, {WithSeconds(D(dkBreakStarted), 300)}, onBreak},
        {2700, {Ended(beTimeUp), Work(wsAfterBreak)}, Working(5100, 2700)}},
       {{0, "work started", 2400, "start"}, {2340, "heads-up", 60, ""}, {2400, "break started", 300, ""},
        {2700, "break ended", 300, "completed"}, {2700, "work started", 2400, "break"}}},
      {"a hold whose reason changes is one hold, released with its length",
       {{100, {Held(hrFullScreen)}, Working(100, 100)},
        {160, {Held(hrCall, "Meeting")}, Working(100, 160)},
        {400, {WithSeconds(D(dkReleased), 30)}, Working(430, 400)}},
       {{100, "held", 0, "full screen"}, {400, "released", 300, ""}}},
      {"a timed pause says until when, the resume how long it held",
       {{200, {D(dkPaused)}, paused}, {1400, {D(dkResumed)}, Working(2000, 1400)}},
       {{200, "paused", 3600, "until 2026-01-05T10:03:20+01:00"}, {1400, "resumed", 1200, ""}}},
      {"time away from the last input; counted when the return starts a work period",
       {{500, {D(dkAway)}, Working(2400, 500, 125000)},
        {1500, {D(dkBack), Work(wsBackFromAway)}, Working(3900, 1500)},
        {2000, {D(dkAway)}, Working(3900, 2000, 120000)},
        {2100, {D(dkBack)}, Working(3900, 2100)}},
       {{375, "away", 1125, "counted"}, {1500, "work started", 2400, "away"},
        {1880, "away", 220, "not counted"}}},
      {"a sleep: from the last tick before it, during work and during a break",
       {{10, {D(dkPostponed)}, Working(2700, 10)},
        {1000, {Work(wsAfterGap)}, Working(3400, 1000)},
        {1100, {WithSeconds(D(dkBreakStarted), 300)}, onBreak},
        {4000, {Ended(beGap), Work(wsAfterBreak)}, Working(6400, 4000)}},
       {{10, "postponed", 0, ""}, {10, "slept", 990, ""}, {1000, "work started", 2400, "sleep"},
        {1100, "break started", 300, ""}, {3000, "slept", 1000, ""},
        {4000, "break ended", 2900, "sleep"}, {4000, "work started", 2400, "break"}}},
      {"a long break, eye breaks that run out or are ended sooner, off hours and their end",
       {{0, {LongBreak(900)}, onBreak},
        {900, {Ended(beTimeUp), Work(wsAfterBreak)}, Working(3300, 900)},
        {1500, {WithSeconds(D(dkEyeStarted), 20)}, Working(3300, 1500)},
        {1520, {D(dkEyeEnded)}, Working(3300, 1520)},
        {2100, {WithSeconds(D(dkEyeStarted), 20)}, Working(3300, 2100)},
        {2103, {D(dkEyeEnded)}, Working(3300, 2103)},
        {2500, {D(dkOffHours)}, Working(3300, 2500)},
        {9000, {Work(wsHoursBegan)}, Working(11400, 9000)}},
       {{0, "break started", 900, "long break"}, {900, "break ended", 900, "completed long break"},
        {900, "work started", 2400, "break"}, {1500, "break started", 20, "eye break"},
        {1520, "break ended", 20, "completed eye break"}, {2100, "break started", 20, "eye break"},
        {2103, "break ended", 3, "skipped eye break"}, {2500, "off hours began", 0, ""},
        {9000, "off hours ended", 0, ""}, {9000, "work started", 2400, "working hours"}}},
  };
  for (const Case& c : cases) {
    ui::headless::Session session;
    const std::string path = ui::GetEnvironmentVariable("LOCALAPPDATA") + "/history.csv";
    // A fresh recorder for each case, so that an open hold, break or absence cannot leak into the
    // next one.
    THistoryRecorder rec;
    rec.Start(true, path, At(0));
    for (const TStepAt& s : c.steps) {
      for (const TDecision& d : s.Decisions) rec.Hear(d, s.Cycle, At(s.Second));
      // Closes the step. At 2100 it is all that follows dkBack, and with no new work period in the
      // step the absence comes out as "not counted"; at 1500 the work start comes between and it
      // is "counted".
      rec.Hear(D(dkStatusChanged), s.Cycle, At(s.Second));
    }
    // The recorder is still running and Stop has not been called, so the rows must already be in
    // the file.
    std::ifstream in(path, std::ios::binary);
    const auto rows = ParseHistory(std::string(std::istreambuf_iterator<char>(in), {}));
    std::vector<TRowText> got;
    std::vector<std::string> keep;  // the texts the TRowText point into
    // Two strings are added per row. Without room for all of them the vector would move its
    // strings as it grows, and pointers into short strings, kept inside the string object, would
    // dangle.
    keep.reserve(2 * rows.size());
    // Row 0 is the "started" row, checked on its own below and left out of the tables.
    for (size_t i = 1; i < rows.size(); ++i) {
      keep.emplace_back(HistoryEventName(rows[i].Event));
      const char* e = keep.back().c_str();
      // A kind other than the plain break is named after the detail, to be seen in the table.
      std::string detail = rows[i].Detail;
      if (rows[i].Kind == hbLongBreak || rows[i].Kind == hbEyeBreak)
        detail += std::string(detail.empty() ? "" : " ") + std::string(HistoryBreakName(rows[i].Kind));
      keep.push_back(detail);
      got.push_back({rows[i].Utc - kT0, e, rows[i].Seconds, keep.back().c_str()});
    }
    // Guards rows[0] on the next line; the loop above is harmless on an empty list.
    ASSERT_FALSE(rows.empty()) << c.name;
    EXPECT_EQ(rows[0].Event, heStarted) << c.name;
    // Must stop the test on a mismatch, as the loop indexes the expected rows by the count of
    // those found.
    ASSERT_EQ(got.size(), c.rows.size()) << c.name;
    for (size_t i = 0; i < got.size(); ++i) {
      EXPECT_EQ(got[i].Second, c.rows[i].Second) << c.name << " #" << i;
      EXPECT_STREQ(got[i].Event, c.rows[i].Event) << c.name << " #" << i;
      EXPECT_EQ(got[i].Seconds, c.rows[i].Seconds) << c.name << " #" << i;
      EXPECT_STREQ(got[i].Detail, c.rows[i].Detail) << c.name << " #" << i;
    }
  }
}

TEST(HistoryRecorder, TheEndOfTheProgramEndsARunningBreakAndNothingIsWrittenWhileOff) {
  ui::headless::Session session;
  const std::string path = ui::GetEnvironmentVariable("LOCALAPPDATA") + "/history.csv";
  THistoryRecorder rec;
  // Starting with keeping off must not even create the file, and the work period heard while off
  // leaves no row later.
  rec.Start(false, path, At(0));
  rec.Hear(Work(wsFresh), Working(2400, 0), At(0));
  rec.Hear(D(dkStatusChanged), Working(2400, 0), At(0));
  EXPECT_FALSE(std::filesystem::exists(path));

  // Switching on in mid-run writes a "started" row of its own, so the file begins like one kept
  // from the start.
  rec.SetKeeping(true, path, At(5));
  TCycle onBreak;
  onBreak.State = tsOnBreak;
  rec.Hear(WithSeconds(D(dkBreakStarted), 300), onBreak, At(10));
  rec.Hear(D(dkStatusChanged), onBreak, At(10));
  // Stop closes the running break before it writes "stopped": begun at 10 and ended at 70, it
  // lasted 60 seconds.
  rec.Stop(onBreak, At(70));
  rec.Stop(onBreak, At(80));  // once
  std::ifstream in(path, std::ios::binary);
  const auto rows = ParseHistory(std::string(std::istreambuf_iterator<char>(in), {}));
  // Started, break started, break ended, stopped: the second Stop added nothing.
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(rows[0].Event, heStarted);
  EXPECT_EQ(rows[2].Event, heBreakEnded);
  EXPECT_EQ(rows[2].Detail, "quit");
  EXPECT_EQ(rows[2].Seconds, 60);
  EXPECT_EQ(rows[3].Event, heStopped);
}
