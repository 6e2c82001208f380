// Rows from the cycle's decisions.
#include "app/uHistoryRecorder.h"

#include <algorithm>

#include "ui/Numeric.h"

namespace {

std::string_view WorkStartDetail(TWorkStart how) {
  switch (how) {
    case wsAfterBreak: return "break";
    case wsAfterGap: return "sleep";
    case wsBackFromAway: return "away";
    case wsFocusChanged: return "focus time changed";
    case wsHoursBegan: return "working hours";
    default: return "start";
  }
}

std::string HoldDetail(const THold& hold) {
  std::string d;
  switch (hold.Reason) {
    case hrFullScreen: d = "full screen"; break;
    case hrPresenting: d = "presentation"; break;
    case hrCall: d = "call"; break;
    default: d = "held"; break;
  }
  if (!hold.Detail.empty()) d += ": " + hold.Detail;
  return d;
}

THistoryBreak HistoryBreakOf(TBreakKind kind) { return kind == bkLong ? hbLongBreak : hbBreak; }

// Whole seconds between two exact moments.
int64_t Between(double from, double to) { return int64_t(ui::RoundHalfEven(to - from)); }

}  // namespace

int64_t HistorySecondsOf(ui::TDateTime utc) { return UnixSecondsOf(utc); }

void THistoryRecorder::Start(bool keep, const std::string& path, THistoryNow now) {
  SetKeeping(keep, path, now);
}

void THistoryRecorder::SetKeeping(bool keep, const std::string& path, THistoryNow now) {
  if (keep == Keeping()) return;
  if (!keep) {
    Flush();
    Add(now, heStopped, hbNone, 0, "history off");
    Flush();
    Journal_.reset();
    return;
  }
  Journal_ = std::make_unique<THistoryJournal>(path);
  Journal_->Load();
  Stopped_ = false;
  Add(now, heStarted, hbNone, 0, {});
  Flush();
}

void THistoryRecorder::Add(THistoryNow at, THistoryEvent event, THistoryBreak kind,
                           int64_t seconds, std::string detail) {
  THistoryRow row{at.Utc, at.Offset, event, kind, std::max<int64_t>(seconds, 0), std::move(detail)};
  if (event == heAway || event == heSlept)
    Pending_.insert(Pending_.begin() + std::ptrdiff_t(Early_++), std::move(row));
  else
    Pending_.push_back(std::move(row));
}

void THistoryRecorder::Flush() {
  if (Journal_)
    for (const THistoryRow& r : Pending_) Journal_->Append(r);
  Pending_.clear();
  Early_ = 0;
}

void THistoryRecorder::Hear(const TDecision& d, const TCycle& cycle, THistoryNow now) {
  if (!Journal_) {
    LastTick_ = HistorySecondsOf(cycle.LastTick);
    return;
  }
  const int64_t t = now.Utc;
  switch (d.Kind) {
    case dkWorkStarted: {
      if (OffHours_) {
        OffHours_ = false;
        Add(now, heOffHoursEnded, hbNone, 0, {});
      }
      if (d.Started == wsAfterGap) Add({LastTick_, now.Offset}, heSlept, hbNone, t - LastTick_, {});
      const int64_t length = HistorySecondsOf(cycle.WorkEnd) - t;
      Add(now, heWorkStarted, hbNone, cycle.State == tsWorking ? length : 0,
          std::string(WorkStartDetail(d.Started)));
      break;
    }
    case dkHeadsUp: Add(now, heHeadsUp, BreakKind_, d.Seconds, {}); break;
    case dkBreakStarted:
      HeldSince_ = PausedSince_ = -1;
      BreakKind_ = HistoryBreakOf(d.Break);
      BreakSince_ = now.Exact;
      OnBreak_ = true;
      Add(now, heBreakStarted, BreakKind_, d.Seconds, {});
      break;
    case dkBreakEnded:
      if (d.Ended == beGap) Add({LastTick_, now.Offset}, heSlept, hbNone, t - LastTick_, {});
      OnBreak_ = false;
      Add(now, heBreakEnded, BreakKind_, Between(BreakSince_, now.Exact),
          std::string(d.Ended == beSkipped ? kEndSkipped : d.Ended == beGap ? kEndSleep : kEndCompleted));
      break;
    case dkPostponed: Add(now, hePostponed, BreakKind_, d.Seconds, {}); break;
    case dkHeld:
      if (HeldSince_ >= 0) break;  // the reason changed: the same hold goes on
      HeldSince_ = now.Exact;
      Add(now, heHeld, BreakKind_, 0, HoldDetail(d.Hold));
      break;
    case dkReleased:
      Add(now, heReleased, BreakKind_, HeldSince_ >= 0 ? Between(HeldSince_, now.Exact) : 0, {});
      HeldSince_ = -1;
      break;
    case dkPaused: {
      PausedSince_ = now.Exact;
      HeldSince_ = -1;
      std::string until;
      int64_t length = 0;
      if (cycle.TimedPause.Active) {
        // A wall-clock end is a local date-time: at today's offset it names a moment.
        const int64_t end = HistorySecondsOf(cycle.TimedPause.Until) -
                            (cycle.TimedPause.WallClock ? now.Offset : 0);
        length = end - t;
        until = "until " + FormatHistoryTime(end, now.Offset);
      }
      Add(now, hePaused, hbNone, length, until);
      break;
    }
    case dkResumed:
      Add(now, heResumed, hbNone, PausedSince_ >= 0 ? Between(PausedSince_, now.Exact) : 0, {});
      PausedSince_ = -1;
      break;
    case dkAway:
      AwaySince_ = t - int64_t(cycle.LastIdleMs / 1000);
      break;
    case dkBack: {
      if (AwaySince_ < 0) break;
      // Counted as a break when this same transition starts a work period for the return;
      // the work row comes later in the step, so the row is settled at its end.
      Add({AwaySince_, now.Offset}, heAway, hbNone, t - AwaySince_, std::string(kAwayNotCounted));
      AwaySince_ = -1;
      break;
    }
    case dkEyeStarted:
      EyeSince_ = now.Exact;
      EyeSeconds_ = d.Seconds;
      Add(now, heBreakStarted, hbEyeBreak, d.Seconds, {});
      break;
    case dkEyeEnded: {
      if (EyeSince_ < 0) break;
      // Its time ran out, or it was ended sooner (by the user, or a break or off hours).
      const int64_t lasted = Between(EyeSince_, now.Exact);
      Add(now, heBreakEnded, hbEyeBreak, lasted,
          std::string(lasted + 1 >= EyeSeconds_ ? kEndCompleted : kEndSkipped));
      EyeSince_ = -1;
      break;
    }
    case dkOffHours:
      if (OffHours_) break;
      OffHours_ = true;
      HeldSince_ = -1;
      Add(now, heOffHoursBegan, hbNone, 0, {});
      break;
    case dkStatusChanged:
      // A return that restarted the work period counted as a break.
      for (size_t i = 0; i < Early_; ++i)
        if (Pending_[i].Event == heAway)
          for (const THistoryRow& r : Pending_)
            if (r.Event == heWorkStarted && r.Detail == "away") Pending_[i].Detail = kAwayCounted;
      Flush();
      LastTick_ = HistorySecondsOf(cycle.LastTick);
      break;
    default: break;
  }
}

void THistoryRecorder::Stop(const TCycle& cycle, THistoryNow now) {
  if (!Journal_ || Stopped_) return;
  Flush();
  if (OnBreak_ && cycle.State == tsOnBreak)
    Add(now, heBreakEnded, BreakKind_, Between(BreakSince_, now.Exact), std::string(kEndQuit));
  Add(now, heStopped, hbNone, 0, {});
  Flush();
  Stopped_ = true;
}

std::optional<std::string> THistoryRecorder::TakeFailure() {
  return Journal_ ? Journal_->TakeFailure() : std::nullopt;
}
