// What the journal hears of the cycle: each decision the scheduler takes becomes a row
// (work started, heads-up, a break's start and end, long and eye breaks alike, postponed,
// held and released, paused and resumed, time away, a sleep, off hours and their end), and
// the program's start and end rows of their own. The
// rows of one transition are written together when it ends (its status change), time
// away and sleep first, as they began before the rest. Pure beside the journal it writes.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/uCycle.h"
#include "app/uHistory.h"

// The moment a row is written at: UTC seconds and the local offset then.
struct THistoryNow {
  int64_t Utc = 0;
  int32_t Offset = 0;
  double Exact = 0;  // the same moment in UTC seconds, unrounded: lengths are measured on it
};

class THistoryRecorder {
 public:
  // Recording on (a journal at path, read now) or off (nothing is read or written).
  void Start(bool Keep, const std::string& Path, THistoryNow Now);
  void SetKeeping(bool Keep, const std::string& Path, THistoryNow Now);
  bool Keeping() const { return Journal_ != nullptr; }
  THistoryJournal* Journal() { return Journal_.get(); }
  const THistoryJournal* Journal() const { return Journal_.get(); }

  // A decision of the cycle, with the record after its whole transition.
  void Hear(const TDecision& Decision, const TCycle& Cycle, THistoryNow Now);
  // The program ends (a break still on is ended by it).
  void Stop(const TCycle& Cycle, THistoryNow Now);

  // The reason of the run's first failure to write, once.
  std::optional<std::string> TakeFailure();

 private:
  void Add(THistoryNow At, THistoryEvent Event, THistoryBreak Kind, int64_t Seconds,
           std::string Detail);
  void Flush();

  std::unique_ptr<THistoryJournal> Journal_;  // owned; null while not keeping
  std::vector<THistoryRow> Pending_;          // this transition's rows
  size_t Early_ = 0;                          // of them, time away and sleep (first)
  int64_t LastTick_ = 0;       // UTC seconds of the cycle's last tick at the previous transition
  double BreakSince_ = 0;      // when the running break started (exact seconds)
  THistoryBreak BreakKind_ = hbBreak;
  double HeldSince_ = -1;      // while a break is held (exact seconds)
  double PausedSince_ = -1;    // while paused (exact seconds)
  int64_t AwaySince_ = -1;     // while away: the last input
  double EyeSince_ = -1;      // while an eye break is on (exact seconds)
  int64_t EyeSeconds_ = 0;     // its planned length
  bool OffHours_ = false;
  bool OnBreak_ = false;
  bool Stopped_ = false;
};

// A cycle's date-time (UTC days) as the journal's seconds.
int64_t HistorySecondsOf(ui::TDateTime Utc);
