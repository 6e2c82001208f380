// Daily totals of the history: per local calendar day the breaks taken, skipped, postponed
// and held, and the time at the screen with its first and last moment. Built row by row in
// file order, the same way when the journal is read at start and while rows are appended.
// Pure.
#pragma once
#include <cstdint>
#include <vector>

struct THistoryRow;

// A local calendar day: days since 1970-01-01 (a Thursday).
using THistoryDay = int32_t;
constexpr THistoryDay HistoryDayOf(int64_t LocalSeconds) {
  return THistoryDay(LocalSeconds >= 0 ? LocalSeconds / 86400 : (LocalSeconds - 86399) / 86400);
}
// 1 (Monday) to 7 (Sunday).
constexpr int IsoWeekdayOf(THistoryDay Day) {
  const int r = int(((int64_t(Day) + 3) % 7 + 7) % 7);  // 1970-01-01 was a Thursday (3 from Monday)
  return r + 1;
}

// The calendar date of a day (proleptic Gregorian).
void CivilDateOf(THistoryDay Day, int& Year, int& Month, int& DayOfMonth);

struct TDayTotals {
  THistoryDay Day = 0;
  int32_t Taken = 0;      // breaks (and long breaks) completed, ended by sleep, or time away
                          // that counted as one
  int32_t Skipped = 0;    // skipped with Esc
  int32_t Ended = 0;      // ended by quitting the program
  int32_t Postponed = 0;
  int32_t Held = 0;       // times a due break was held
  int32_t EyeTaken = 0, EyeSkipped = 0;
  int64_t ScreenSeconds = 0;  // at the screen: working, or a break held (presence)
  int32_t First = -1, Last = -1;  // seconds after local midnight of the first and last
                                  // moment at the screen; -1 when there was none
  int32_t Breaks() const { return Taken + Skipped + Ended; }
  friend bool operator==(const TDayTotals&, const TDayTotals&) = default;
};

// Time at the screen, from the rows: it runs from a row after which the user works (a work
// period started or resumed, a heads-up, a postponement, a hold and its release, a break's
// end, the end of off hours, a return from time away or sleep) to the next row, and stands
// still after a break started, a pause, the start of off hours, the program's end, and over
// time away and sleep (their rows carry their own length). A clock set back gives no
// negative time. When a run ended without a row (a crash, a kill) the next start closes it
// at the end the running work period was planned for, at the latest. Each stretch goes to
// the local days it covers, at the local offset of the row that began it.
class THistoryDays {
 public:
  void Add(const THistoryRow& Row);
  void Clear();

  // The day's totals; zeros (with First and Last -1) for a day without a record.
  TDayTotals Day(THistoryDay Day) const;
  // Every day with a record, oldest first.
  const std::vector<TDayTotals>& All() const { return Days_; }
  bool Empty() const { return Days_.empty(); }

 private:
  TDayTotals& At(THistoryDay Day);
  // Counts the stretch [from, to) (UTC seconds) at the screen, at the local offset given.
  void AddScreen(int64_t From, int64_t To, int32_t Offset);

  std::vector<TDayTotals> Days_;  // sorted by day; rows come mostly in order, so the last
                                  // day is found at once
  bool Present_ = false;   // after the last row the user is at the screen
  int64_t Since_ = 0;      // UTC seconds the current stretch began
  int32_t SinceOffset_ = 0;
  int64_t PlanEnd_ = 0;    // UTC seconds the running work period was planned to end
};
