// Daily totals from the journal's rows: counts by the day a row fell on, and the time at
// the screen split over the local days it covers.
#include "app/uHistoryDays.h"

#include <algorithm>

#include "app/uHistory.h"

TDayTotals& THistoryDays::At(THistoryDay day) {
  if (!days_.empty() && days_.back().Day == day) return days_.back();
  auto it = std::lower_bound(days_.begin(), days_.end(), day,
                             [](const TDayTotals& d, THistoryDay v) { return d.Day < v; });
  if (it != days_.end() && it->Day == day) return *it;
  TDayTotals fresh;
  fresh.Day = day;
  return *days_.insert(it, fresh);
}

TDayTotals THistoryDays::Day(THistoryDay day) const {
  auto it = std::lower_bound(days_.begin(), days_.end(), day,
                             [](const TDayTotals& d, THistoryDay v) { return d.Day < v; });
  if (it != days_.end() && it->Day == day) return *it;
  TDayTotals none;
  none.Day = day;
  return none;
}

void THistoryDays::Clear() {
  days_.clear();
  present_ = false;
  since_ = planEnd_ = 0;
  sinceOffset_ = 0;
}

void THistoryDays::AddScreen(int64_t from, int64_t to, int32_t offset) {
  int64_t a = from + offset;
  const int64_t b = to + offset;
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

void THistoryDays::Add(const THistoryRow& row) {
  const int64_t t = row.Utc;
  // The stretch since the last row: up to this row's time (for time away and sleep, their
  // start), and after a run that ended unrecorded, no further than its planned end.
  if (present_) {
    int64_t end = t;
    if (row.Event == heStarted) end = std::min(end, std::max(planEnd_, since_));
    if (end > since_) AddScreen(since_, end, sinceOffset_);
  }
  TDayTotals& d = At(HistoryDayOf(t + row.Offset));
  const bool eye = row.Kind == hbEyeBreak;
  bool present = present_;
  int64_t resume = t;  // where the next stretch begins
  switch (row.Event) {
    case heStarted:
    case heStopped:
    case heBreakStarted:
    case hePaused:
    case heOffHoursBegan:
      present = false;
      break;
    case heWorkStarted:
      present = true;
      planEnd_ = t + row.Seconds;
      break;
    case heResumed:
    case heOffHoursEnded:
      present = true;
      planEnd_ = std::max(planEnd_, t);
      break;
    case heHeadsUp:
      present = true;
      planEnd_ = std::max(planEnd_, t + row.Seconds);
      break;
    case hePostponed:
      present = true;
      ++d.Postponed;
      planEnd_ = std::max(planEnd_, t) + row.Seconds;
      break;
    case heHeld:
      present = true;
      ++d.Held;
      planEnd_ = std::max(planEnd_, t);
      break;
    case heReleased:
      present = true;
      planEnd_ = std::max(planEnd_, t);
      break;
    case heBreakEnded:
      present = true;
      if (row.Detail == kEndSkipped)
        ++(eye ? d.EyeSkipped : d.Skipped);
      else if (row.Detail == kEndQuit)
        ++d.Ended;
      else
        ++(eye ? d.EyeTaken : d.Taken);
      break;
    case heAway:
      if (row.Detail == kAwayCounted) ++d.Taken;
      [[fallthrough]];
    case heSlept:
      present = true;
      resume = t + row.Seconds;
      planEnd_ = std::max(planEnd_, resume);
      break;
    default: break;
  }
  present_ = present;
  since_ = resume;
  sinceOffset_ = row.Offset;
}
