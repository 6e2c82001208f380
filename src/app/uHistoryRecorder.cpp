// Rows from the cycle's decisions.
#include "app/uHistoryRecorder.h"

#include <algorithm>

#include "ui/Numeric.h"

namespace {

// Translates the cycle's decisions into journal rows and remembers, between decisions, when a
// break, hold, pause, absence or eye break began, so that the row closing it can carry its length.
// Hear queues rows as decisions arrive, and the status change that ends a transition settles and
// flushes the queue. SetKeeping opens or closes the journal with a row of its own, and Stop writes
// the last rows of a run. For most of the remembered moments -1 means that nothing is running.
std::string_view WorkStartDetail(TWorkStart How) {
  switch (How) {
    case wsAfterBreak: return "break";
    case wsAfterGap: return "sleep";
    case wsBackFromAway: return "away";
    case wsFocusChanged: return "focus time changed";
    case wsHoursBegan: return "working hours";
    default: return "start";
  }
}

std::string HoldDetail(const THold& Hold) {
  std::string d;
  switch (Hold.Reason) {
    case hrFullScreen: d = "full screen"; break;
    case hrPresenting: d = "presentation"; break;
    case hrCall: d = "call"; break;
    default: d = "held"; break;
  }
  if (!Hold.Detail.empty()) d += ": " + Hold.Detail;
  return d;
}

THistoryBreak HistoryBreakOf(TBreakKind Kind) { return Kind == bkLong ? hbLongBreak : hbBreak; }

// Whole seconds between two exact moments.
int64_t Between(double From, double To) { return int64_t(ui::RoundHalfEven(To - From)); }

}  // namespace

int64_t HistorySecondsOf(ui::TDateTime Utc) { return UnixSecondsOf(Utc); }

void THistoryRecorder::Start(bool Keep, const std::string& Path, THistoryNow Now) {
  SetKeeping(Keep, Path, Now);
}

void THistoryRecorder::SetKeeping(bool Keep, const std::string& Path, THistoryNow Now) {
  // Without a change of state nothing happens, so a different path given while recording is
  // already on is ignored.
  if (Keep == Keeping()) return;
  if (!Keep) {
    Flush();
    Add(Now, heStopped, hbNone, 0, "history off");
    // Must come before the journal is released: with no journal, Flush drops the queued rows
    // unwritten.
    Flush();
    Journal_.reset();
    return;
  }
  Journal_ = std::make_unique<THistoryJournal>(Path);
  Journal_->Load();
  Stopped_ = false;
  Add(Now, heStarted, hbNone, 0, {});
  Flush();
}

void THistoryRecorder::Add(THistoryNow At, THistoryEvent Event, THistoryBreak Kind,
                           int64_t Seconds, std::string Detail) {
  THistoryRow row{At.Utc, At.Offset, Event, Kind, std::max<int64_t>(Seconds, 0), std::move(Detail)};
  // Early_ is both the count of these rows and the place for the next, so they stay in order of
  // arrival ahead of the rest.
  if (Event == heAway || Event == heSlept)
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

void THistoryRecorder::Hear(const TDecision& D, const TCycle& Cycle, THistoryNow Now) {
  if (!Journal_) {
    // Kept current while recording is off, so that a sleep heard soon after switching on does not
    // start from an old tick.
    LastTick_ = HistorySecondsOf(Cycle.LastTick);
    return;
  }
  const int64_t t = Now.Utc;
  switch (D.Kind) {
    case dkWorkStarted: {
      if (OffHours_) {
        OffHours_ = false;
        Add(Now, heOffHoursEnded, hbNone, 0, {});
      }
      // LastTick_ still holds the value from the previous status change: with 1000 there and t at
      // 4600, the row starts at 1000 and lasts 3600.
      if (D.Started == wsAfterGap) Add({LastTick_, Now.Offset}, heSlept, hbNone, t - LastTick_, {});
      const int64_t length = HistorySecondsOf(Cycle.WorkEnd) - t;
      // The length is the time left to the planned end, from which THistoryDays sets its cap; if
      // the transition did not leave the cycle working, it is 0.
      Add(Now, heWorkStarted, hbNone, Cycle.State == tsWorking ? length : 0,
          std::string(WorkStartDetail(D.Started)));
      break;
    }
    case dkHeadsUp: Add(Now, heHeadsUp, BreakKind_, D.Seconds, {}); break;
    case dkBreakStarted:
      // A break starting closes a hold or pause without a row of its own, and the next hold is
      // then recorded as new.
      HeldSince_ = PausedSince_ = -1;
      BreakKind_ = HistoryBreakOf(D.Break);
      BreakSince_ = Now.Exact;
      OnBreak_ = true;
      Add(Now, heBreakStarted, BreakKind_, D.Seconds, {});
      break;
    case dkBreakEnded:
      if (D.Ended == beGap) Add({LastTick_, Now.Offset}, heSlept, hbNone, t - LastTick_, {});
      OnBreak_ = false;
      Add(Now, heBreakEnded, BreakKind_, Between(BreakSince_, Now.Exact),
          std::string(D.Ended == beSkipped ? kEndSkipped : D.Ended == beGap ? kEndSleep : kEndCompleted));
      break;
    case dkPostponed: Add(Now, hePostponed, BreakKind_, D.Seconds, {}); break;
    case dkHeld:
      if (HeldSince_ >= 0) break;  // the reason changed: the same hold goes on
      HeldSince_ = Now.Exact;
      Add(Now, heHeld, BreakKind_, 0, HoldDetail(D.Hold));
      break;
    case dkReleased:
      Add(Now, heReleased, BreakKind_, HeldSince_ >= 0 ? Between(HeldSince_, Now.Exact) : 0, {});
      HeldSince_ = -1;
      break;
    case dkPaused: {
      PausedSince_ = Now.Exact;
      HeldSince_ = -1;
      std::string until;
      int64_t length = 0;
      if (Cycle.TimedPause.Active) {
        // A wall-clock end is a local date-time: at today's offset it names a moment.
        const int64_t end = HistorySecondsOf(Cycle.TimedPause.Until) -
                            (Cycle.TimedPause.WallClock ? Now.Offset : 0);
        // A wall-clock end of 18:00 at offset 3600 is 17:00 UTC; paused at 16:30 UTC, the length
        // is 1800. An untimed pause keeps 0 and an empty detail.
        length = end - t;
        until = "until " + FormatHistoryTime(end, Now.Offset);
      }
      Add(Now, hePaused, hbNone, length, until);
      break;
    }
    case dkResumed:
      Add(Now, heResumed, hbNone, PausedSince_ >= 0 ? Between(PausedSince_, Now.Exact) : 0, {});
      PausedSince_ = -1;
      break;
    case dkAway:
      // The absence is dated back to the last input: t 5000 with 300500 ms idle gives 4700.
      AwaySince_ = t - int64_t(Cycle.LastIdleMs / 1000);
      break;
    case dkBack: {
      // A return whose departure was not heard has no start to measure from and gets no row.
      if (AwaySince_ < 0) break;
      // Counted as a break when this same transition starts a work period for the return;
      // the work row comes later in the step, so the row is settled at its end.
      Add({AwaySince_, Now.Offset}, heAway, hbNone, t - AwaySince_, std::string(kAwayNotCounted));
      AwaySince_ = -1;
      break;
    }
    case dkEyeStarted:
      EyeSince_ = Now.Exact;
      EyeSeconds_ = D.Seconds;
      Add(Now, heBreakStarted, hbEyeBreak, D.Seconds, {});
      break;
    case dkEyeEnded: {
      if (EyeSince_ < 0) break;
      // Its time ran out, or it was ended sooner (by the user, or a break or off hours).
      const int64_t lasted = Between(EyeSince_, Now.Exact);
      // One second of slack absorbs rounding: of 20 planned seconds, 19 count as completed and 18
      // as skipped.
      Add(Now, heBreakEnded, hbEyeBreak, lasted,
          std::string(lasted + 1 >= EyeSeconds_ ? kEndCompleted : kEndSkipped));
      EyeSince_ = -1;
      break;
    }
    case dkOffHours:
      // Repeated decisions give one row until the next work start clears the flag.
      if (OffHours_) break;
      OffHours_ = true;
      HeldSince_ = -1;
      Add(Now, heOffHoursBegan, hbNone, 0, {});
      break;
    case dkStatusChanged:
      // A return that restarted the work period counted as a break.
      for (size_t i = 0; i < Early_; ++i)
        if (Pending_[i].Event == heAway)
          for (const THistoryRow& r : Pending_)
            if (r.Event == heWorkStarted && r.Detail == "away") Pending_[i].Detail = kAwayCounted;
      // The away rows must be settled before this, as Flush hands them to the journal and empties
      // the queue. LastTick_ moves on only afterwards, so a gap in this transition was measured
      // from the earlier tick.
      Flush();
      LastTick_ = HistorySecondsOf(Cycle.LastTick);
      break;
    default: break;
  }
}

void THistoryRecorder::Stop(const TCycle& Cycle, THistoryNow Now) {
  if (!Journal_ || Stopped_) return;
  Flush();
  // Both must hold: this recorder heard the break start, and the cycle is still in it.
  if (OnBreak_ && Cycle.State == tsOnBreak)
    Add(Now, heBreakEnded, BreakKind_, Between(BreakSince_, Now.Exact), std::string(kEndQuit));
  Add(Now, heStopped, hbNone, 0, {});
  Flush();
  Stopped_ = true;
}

std::optional<std::string> THistoryRecorder::TakeFailure() {
  return Journal_ ? Journal_->TakeFailure() : std::nullopt;
}
