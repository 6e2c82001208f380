// Daily totals from the journal's rows: counts by the day a row fell on, and the time at
// the screen split over the local days it covers.
#include "app/uHistoryDays.h"

#include <algorithm>

#include "app/uHistory.h"

// Keeps a vector of day totals sorted by day and folds journal rows into it one at a time. A row
// first closes the stretch left open by the row before it, then counts its own event on its own
// day, and last decides whether a new stretch runs, from when, and how far the plan reaches. Since
// the result hangs on that carried state, rows must come in file order, and a rebuild must start
// with Clear. The lookup used for writing inserts a missing day, while the public read returns
// zeros and inserts nothing.
TDayTotals& THistoryDays::At(THistoryDay Day) {
  if (!Days_.empty() && Days_.back().Day == Day) return Days_.back();
  auto it = std::lower_bound(Days_.begin(), Days_.end(), Day,
                             [](const TDayTotals& D, THistoryDay V) { return D.Day < V; });
  if (it != Days_.end() && it->Day == Day) return *it;
  TDayTotals fresh;
  fresh.Day = Day;
  return *Days_.insert(it, fresh);
}

TDayTotals THistoryDays::Day(THistoryDay Day) const {
  auto it = std::lower_bound(Days_.begin(), Days_.end(), Day,
                             [](const TDayTotals& D, THistoryDay V) { return D.Day < V; });
  if (it != Days_.end() && it->Day == Day) return *it;
  TDayTotals none;
  none.Day = Day;
  return none;
}

void THistoryDays::Clear() {
  Days_.clear();
  Present_ = false;
  Since_ = PlanEnd_ = 0;
  SinceOffset_ = 0;
}

void THistoryDays::AddScreen(int64_t From, int64_t To, int32_t Offset) {
  int64_t a = From + Offset;
  const int64_t b = To + Offset;
  // A stretch from 23:50 to 00:10 takes two turns: 600 seconds with Last 86400 on the first day,
  // then 600 with First 0 on the next.
  while (a < b) {
    const THistoryDay day = HistoryDayOf(a);
    const int64_t midnight = int64_t(day) * 86400;
    const int64_t end = std::min(b, midnight + 86400);
    TDayTotals& d = At(day);
    d.ScreenSeconds += end - a;
    const int32_t first = int32_t(a - midnight), last = int32_t(end - midnight);
    if (d.First < 0 || first < d.First) d.First = first;
    if (last > d.Last) d.Last = last;
    a = end;
  }
}

void THistoryDays::Add(const THistoryRow& Row) {
  const int64_t t = Row.Utc;
  // The stretch since the last row: up to this row's time (for time away and sleep, their
  // start), and after a run that ended unrecorded, no further than its planned end.
  if (Present_) {
    int64_t end = t;
    if (Row.Event == heStarted) end = std::min(end, std::max(PlanEnd_, Since_));
    if (end > Since_) AddScreen(Since_, end, SinceOffset_);
  }
  // Fetched only after AddScreen, whose insertions can move the vector's elements and would leave
  // this reference dangling.
  TDayTotals& d = At(HistoryDayOf(t + Row.Offset));
  const bool eye = Row.Kind == hbEyeBreak;
  bool present = Present_;
  int64_t resume = t;  // where the next stretch begins
  switch (Row.Event) {
    case heStarted:
    case heStopped:
    case heBreakStarted:
    case hePaused:
    case heOffHoursBegan:
      present = false;
      break;
    case heWorkStarted:
      present = true;
      PlanEnd_ = t + Row.Seconds;
      break;
    case heResumed:
    case heOffHoursEnded:
      present = true;
      PlanEnd_ = std::max(PlanEnd_, t);
      break;
    case heHeadsUp:
      present = true;
      PlanEnd_ = std::max(PlanEnd_, t + Row.Seconds);
      break;
    case hePostponed:
      present = true;
      ++d.Postponed;
      // Extends from the later of the plan and now: planned to end at 1000 and postponed at 1010
      // by 300, the plan ends at 1310.
      PlanEnd_ = std::max(PlanEnd_, t) + Row.Seconds;
      break;
    case heHeld:
      present = true;
      ++d.Held;
      PlanEnd_ = std::max(PlanEnd_, t);
      break;
    case heReleased:
      present = true;
      PlanEnd_ = std::max(PlanEnd_, t);
      break;
    case heBreakEnded:
      present = true;
      if (Row.Detail == kEndSkipped)
        ++(eye ? d.EyeSkipped : d.Skipped);
      else if (Row.Detail == kEndQuit)
        ++d.Ended;
      else
        ++(eye ? d.EyeTaken : d.Taken);
      break;
    case heAway:
      if (Row.Detail == kAwayCounted) ++d.Taken;
      [[fallthrough]];
    case heSlept:
      present = true;
      // The row's time is the start of the absence, so presence resumes only after its length.
      resume = t + Row.Seconds;
      PlanEnd_ = std::max(PlanEnd_, resume);
      break;
    default: break;
  }
  Present_ = present;
  Since_ = resume;
  SinceOffset_ = Row.Offset;
}
