// The cycle's transitions: each runs on a copy of the record and writes down what it
// decided, in order, for TMainForm to apply.
#include "app/uCycle.h"

#include <algorithm>
#include <optional>

#include "ui/Numeric.h"

namespace {

// Seconds from now until a deadline (UTC), rounded halves to even, never negative.
int32_t SecondsUntil(ui::TDateTime Deadline, ui::TDateTime Utc) {
  const int64_t s = ui::RoundHalfEven(ui::DaysToSeconds(Deadline - Utc));
  return s < 0 ? 0 : int32_t(s);
}

// One transition: the record as it becomes, and the decisions in the order taken.
class TRun {
 public:
  TRun(const TCycle& Cycle, const TCycleInput& In) : S_(Cycle), In_(In) {}

  TCycleStep Done() {
    Emit(dkStatusChanged);
    return Result();
  }
  TCycleStep Result() { return {std::move(S_), std::move(D_)}; }

  TCycle& S() { return S_; }
  const TCycleSettings& Settings() const { return In_.Settings; }
  const TCycleClock& Clock() const { return In_.Clock; }
  int32_t SecondsLeft() const { return CycleSecondsLeft(S_, In_.Clock.Utc); }
  TDecision& Emit(TDecisionKind Kind) {
    D_.emplace_back();
    D_.back().Kind = Kind;
    return D_.back();
  }

  // The hold condition (none while holding is off) and the input idle time, each read at
  // most once.
  const THold& HoldNow() {
    if (!Hold_) Hold_ = Settings().Values.HoldWhenBusy && In_.Context.Hold ? In_.Context.Hold() : THold{};
    return *Hold_;
  }
  uint64_t InputIdleMs() {
    if (!Idle_) Idle_ = In_.Context.InputIdleMs ? In_.Context.InputIdleMs() : 0;
    return *Idle_;
  }

  void ClearHold() {
    if (S_.Held.Reason == hrNone) return;
    S_.Held = {};
    Emit(dkReleased);
  }
  void SetAway(bool Away) {
    if (S_.Away == Away) return;
    S_.Away = Away;
    Emit(Away ? dkAway : dkBack);
  }

  bool LongNext() const { return LongBreakNext(Settings().Values.LongBreakEvery, S_.BreaksSinceLong); }
  // Something that stands for a break taken (Restart, a sleep, time away) moves the count.
  void CountAsBreak(bool LongFulfilled = true) {
    S_.BreaksSinceLong = BreaksSinceLongAfter(Settings().Values.LongBreakEvery, S_.BreaksSinceLong,
                                              LongFulfilled);
  }

  // --- eye breaks ---
  bool EyeOn() const { return Settings().EyeEverySeconds() > 0; }
  void ScheduleEye() {
    S_.EyeDue = EyeOn() ? Clock().Utc + ui::SecondsToDays(Settings().EyeEverySeconds()) : 0;
  }
  void EndEye() {
    if (S_.EyeEnd == 0) return;
    S_.EyeEnd = 0;
    Emit(dkEyeEnded);
  }
  // Working, with left seconds to the break (0: it is due) and the user away or not.
  void EyeTick(int32_t Left, bool Away);

  // --- working hours ---
  void EnterOffHours() {
    EndEye();
    ClearHold();
    SetAway(false);
    Emit(dkOffHours);
  }
  void HoursBegan() {
    // A new day's rhythm: the long break comes after its N breaks again.
    S_.BreaksSinceLong = 0;
    if (S_.State == tsWorking) {
      StartWork(wsHoursBegan);
    } else if (S_.State == tsPaused) {
      S_.PausedLeft = Settings().WorkSeconds();
      S_.WarnShown = false;
      S_.PostponesUsed = 0;
    }
  }
  // Decides the phase now; true when the hours began with it.
  bool FollowHours(const TWorkPhase& From) {
    const bool wasOff = From.Known && !From.In;
    S_.Phase = WorkPhaseAt(Settings().Hours(), From, Clock().Local);
    if (!wasOff && S_.OffHours()) EnterOffHours();
    if (wasOff && !S_.OffHours()) {
      HoursBegan();
      return true;
    }
    return false;
  }

  void StartWork(TWorkStart How) {
    EndEye();
    S_.State = tsWorking;
    S_.WorkingSince = Clock().Awake;
    S_.WorkEnd = Clock().Utc + ui::SecondsToDays(Settings().WorkSeconds());
    S_.WarnShown = false;
    S_.PostponesUsed = 0;
    S_.TimedPause = {};
    ScheduleEye();
    ClearHold();
    Emit(dkWorkStarted).Started = How;
  }

  bool StartBreak(TBreakKind Kind) {
    if (S_.State == tsOnBreak) return false;
    // The break that comes is the long one when its turn has come, however it was asked for.
    if (Kind == bkRegular && LongNext()) Kind = bkLong;
    EndEye();
    ClearHold();
    SetAway(false);
    S_.State = tsOnBreak;
    S_.TimedPause = {};
    S_.BreakKind = Kind;
    S_.BreakTotal = Kind == bkLong ? Settings().LongBreakSeconds() : Settings().BreakSeconds();
    S_.BreakEnd = Clock().Utc + ui::SecondsToDays(S_.BreakTotal);
    S_.BreakAllowSkip = Settings().Values.AllowSkip;
    TDecision& d = Emit(dkBreakStarted);
    d.Break = Kind;
    d.Seconds = S_.BreakTotal;
    return true;
  }

  void EndBreak(TBreakEnd How) {
    TDecision& d = Emit(dkBreakEnded);
    d.Break = S_.BreakKind;
    d.Ended = How;
    // Taken, skipped or slept through: a long break starts the count again.
    if (S_.BreakKind == bkLong)
      S_.BreaksSinceLong = 0;
    else if (S_.BreaksSinceLong < 1000)
      ++S_.BreaksSinceLong;
    StartWork(wsAfterBreak);
  }

  void Pause() {
    EndEye();
    S_.EyeDue = 0;
    S_.PausedLeft = SecondsLeft();
    S_.State = tsPaused;
    ClearHold();
    SetAway(false);
  }

  void Resume() {
    S_.WorkEnd = Clock().Utc + ui::SecondsToDays(S_.PausedLeft);
    S_.State = tsWorking;
    S_.WorkingSince = Clock().Awake;
    S_.TimedPause = {};
    ScheduleEye();
    Emit(dkResumed);
  }

  void HeadsUp(int32_t Seconds) {
    S_.WarnShown = true;
    Emit(dkHeadsUp).Seconds = Seconds;
  }

  // Gap: the clock's move as the 250 ms beat saw it (see CycleTick); Elapsed: awake seconds
  // since the last tick.
  void WorkTick(double Gap, double Elapsed);
  // Jump: how far the clock moved beyond the awake time since the last tick.
  void BreakTick(double Gap, double Jump);

 private:
  TCycle S_;
  std::vector<TDecision> D_;
  const TCycleInput& In_;
  std::optional<THold> Hold_;
  std::optional<uint64_t> Idle_;
};

void TRun::WorkTick(double Gap, double Elapsed) {
  // Time away: the countdown stands still while the user is gone; coming back from an
  // absence as long as a break starts a full period, as after a sleep.
  bool away = false;
  if (Settings().Values.CountTimeAway) {
    const uint64_t ticks = Clock().Ticks;
    const uint64_t idle = InputIdleMs();
    // Someone in a call or in front of a full-screen program is there, input or not.
    if (double(idle) / 1000.0 >= kAwayFreezeSeconds && HoldNow().Reason != hrNone) S_.PresenceTick = ticks;
    const uint64_t awayMs = AwayMilliseconds(idle, ticks, S_.PresenceTick);
    const bool cameBack = CameBackFromBreak(S_.LastAwayMs, awayMs, Settings().BreakSeconds());
    // Away as long as the long break, when it was next, counts as the long one.
    if (cameBack)
      CountAsBreak(double(S_.LastAwayMs) / 1000.0 >= double(Settings().LongBreakSeconds()));
    S_.LastAwayMs = awayMs;
    S_.LastIdleMs = idle;
    S_.ContextTick = ticks;
    if (cameBack) StartWork(wsBackFromAway);
    const double awaySeconds = double(awayMs) / 1000.0;
    away = IsAway(awaySeconds);
    if (away) {
      // The countdown given back for the time away since the last tick, as the 250 ms beat
      // would have given it back beat by beat: the beats of the absence (the one that saw
      // it begin included) and, for the beat that saw the clock jump, the jump. A long gap
      // was the sleep rule's, a negative one a clock set back, which leaves the deadline
      // where it is.
      const double beat = 0.25;
      const double working = double(Clock().Awake - S_.WorkingSince) / 1000.0;
      double back = std::min({Elapsed, working, awaySeconds - kAwayFreezeSeconds + beat});
      if (Gap > 0 && Gap <= 120) back += Gap - beat;
      if (back > 0) S_.WorkEnd += ui::SecondsToDays(back);
    }
  }
  SetAway(away);

  const int32_t left = SecondsLeft();
  const int32_t headsUp = Settings().Values.WarnSeconds;
  // The hold conditions are read only when a rule needs them: in the heads-up's window and
  // once the break is due. While one is there the notice waits: the screen would not be
  // covered then, and the end of the hold brings a notice of its own.
  if (HeadsUpDue(S_.WarnShown, headsUp, left, away) && HoldNow().Reason == hrNone) HeadsUp(left);
  EyeTick(left, away);
  if (left != 0) return;
  const THold hold = away ? THold{} : HoldNow();
  switch (DueBreakAction(away, hold.Reason, S_.Held.Reason != hrNone)) {
    case daWait: break;
    case daHold:
      if (!(S_.Held == hold)) {
        S_.Held = hold;
        Emit(dkHeld).Hold = hold;
      }
      break;
    case daGrace: {
      const int32_t grace = HoldGraceSeconds(headsUp);
      S_.Held = {};
      Emit(dkReleased).Seconds = grace;
      S_.WorkEnd = Clock().Utc + ui::SecondsToDays(grace);
      HeadsUp(grace);
      break;
    }
    case daStartBreak: StartBreak(bkRegular); break;
  }
}

void TRun::EyeTick(int32_t Left, bool Away) {
  const ui::TDateTime now = Clock().Utc;
  if (S_.EyeEnd != 0) {
    // On screen: it ends at its time, or with the regular break, which wins.
    if (now >= S_.EyeEnd || Left == 0) EndEye();
    return;
  }
  if (!EyeOn()) {
    S_.EyeDue = 0;
    return;
  }
  if (S_.EyeDue == 0) ScheduleEye();
  TEyeCheck check;
  check.Due = now >= S_.EyeDue;
  if (!check.Due) return;
  check.Running = S_.State == tsWorking;
  check.BreakDue = Left == 0;
  check.SecondsToBreak = ui::DaysToSeconds(S_.WorkEnd - now);
  check.Clearance = EyeClearanceSeconds(Settings().SecondsPerMinute);
  check.Away = Away;
  check.OffHours = S_.OffHours();
  // A call, a presentation or a full-screen program: no look away is asked for then either.
  check.Held = S_.Held.Reason != hrNone || HoldNow().Reason != hrNone;
  const TEyeAction action = EyeBreakAction(check);
  ScheduleEye();  // shown or dropped, the next one is an interval from now
  if (action != eaShow) return;
  S_.EyeEnd = now + ui::SecondsToDays(Settings().EyeSeconds());
  Emit(dkEyeStarted).Seconds = Settings().EyeSeconds();
}

void TRun::BreakTick(double Gap, double Jump) {
  // A clock set back during a break moves the end back by the same jump, measured against
  // the awake tick count: the break keeps what it had left instead of holding the screens
  // for the jump or starting over. Whatever moved the clock, a break never has more left
  // than its own length.
  const ui::TDateTime utc = Clock().Utc;
  if (Gap < 0) S_.BreakEnd += ui::SecondsToDays(Jump);
  if (ui::DaysToSeconds(S_.BreakEnd - utc) > double(S_.BreakTotal))
    S_.BreakEnd = utc + ui::SecondsToDays(S_.BreakTotal);
  Emit(dkRefocus).Break = S_.BreakKind;
  if (SecondsLeft() == 0) EndBreak(beTimeUp);
}

}  // namespace

int32_t CycleSecondsLeft(const TCycle& Cycle, ui::TDateTime Utc) {
  switch (Cycle.State) {
    case tsPaused: return Cycle.PausedLeft;
    case tsWorking: return SecondsUntil(Cycle.WorkEnd, Utc);
    default: return SecondsUntil(Cycle.BreakEnd, Utc);
  }
}

bool CycleCanPostpone(const TCycle& Cycle) {
  return CanPostpone(Cycle.State == tsWorking, Cycle.PostponesUsed);
}

TCycleStep CycleBegin(const TCycleInput& In) {
  TRun r(TCycle{}, In);
  r.S().LastTick = In.Clock.Utc;
  r.S().LastTickCount = In.Clock.Awake;
  r.S().PresenceTick = In.Clock.Ticks;
  r.StartWork(wsFresh);
  r.FollowHours({});
  return r.Done();
}

TCycleStep CycleStartWork(const TCycle& Cycle, const TCycleInput& In, TWorkStart How) {
  TRun r(Cycle, In);
  if (How == wsFresh && Cycle.State != tsOnBreak) r.CountAsBreak();  // Restart
  r.StartWork(How);
  return r.Done();
}

TCycleStep CycleStartBreak(const TCycle& Cycle, const TCycleInput& In, TBreakKind Kind) {
  TRun r(Cycle, In);
  if (!r.StartBreak(Kind)) return r.Result();
  return r.Done();
}

TCycleStep CycleEndBreak(const TCycle& Cycle, const TCycleInput& In, TBreakEnd How) {
  TRun r(Cycle, In);
  if (Cycle.State != tsOnBreak) return r.Result();
  r.EndBreak(How);
  return r.Done();
}

TCycleStep CycleTogglePause(const TCycle& Cycle, const TCycleInput& In) {
  TRun r(Cycle, In);
  if (Cycle.State == tsWorking) {
    r.Pause();
    r.S().TimedPause = {};
    r.Emit(dkPaused).Seconds = r.S().PausedLeft;
  } else if (Cycle.State == tsPaused) {
    r.Resume();
  }
  return r.Done();
}

TCycleStep CyclePauseUntil(const TCycle& Cycle, const TCycleInput& In, const TTimedPause& Pause) {
  TRun r(Cycle, In);
  if (Cycle.State == tsOnBreak) return r.Result();
  if (Cycle.State == tsWorking) r.Pause();
  r.S().TimedPause = Pause;
  r.Emit(dkPaused).Seconds = r.S().PausedLeft;
  return r.Done();
}

TCycleStep CyclePostpone(const TCycle& Cycle, const TCycleInput& In) {
  TRun r(Cycle, In);
  if (!CycleCanPostpone(Cycle)) return r.Result();
  TCycle& s = r.S();
  s.WorkEnd = PostponedDeadline(s.WorkEnd, In.Clock.Utc);
  ++s.PostponesUsed;
  s.WarnShown = false;  // the heads-up comes again before the new deadline
  r.Emit(dkPostponed).Seconds = kPostponeSeconds;
  r.ClearHold();
  return r.Done();
}

TCycleStep CycleFocusTimeChanged(const TCycle& Cycle, const TCycleInput& In) {
  TRun r(Cycle, In);
  if (Cycle.State == tsWorking) {
    r.StartWork(wsFocusChanged);
    return r.Done();
  }
  if (Cycle.State == tsPaused) {
    // The pause now holds a whole new period, and a new period gets its own heads-up (and
    // its own postpones); a timed pause goes on until its end.
    TCycle& s = r.S();
    s.PausedLeft = In.Settings.WorkSeconds();
    s.WarnShown = false;
    s.PostponesUsed = 0;
  }
  return r.Result();
}

TCycleStep CycleEndEyeBreak(const TCycle& Cycle, const TCycleInput& In) {
  TRun r(Cycle, In);
  if (Cycle.EyeEnd == 0) return r.Result();
  r.EndEye();
  return r.Done();
}

TCycleStep CycleRhythmChanged(const TCycle& Cycle, const TCycleInput& In, const TSettings& Before) {
  TRun r(Cycle, In);
  const TSettings& now = In.Settings.Values;
  if (now.EyeBreakMinutes != Before.EyeBreakMinutes) {
    r.EndEye();
    r.S().EyeDue = 0;
    if (Cycle.State == tsWorking) r.ScheduleEye();
  }
  const bool hoursChanged = now.WorkHours != Before.WorkHours || now.WorkDays != Before.WorkDays ||
                            now.WorkFrom != Before.WorkFrom || now.WorkTo != Before.WorkTo;
  if (hoursChanged) r.FollowHours(TWorkPhase{Cycle.Phase.Known, Cycle.Phase.In, 0, 0});
  return r.Done();
}

bool CycleNextBreakIsLong(const TCycle& Cycle, const TCycleSettings& Settings) {
  return LongBreakNext(Settings.Values.LongBreakEvery, Cycle.BreaksSinceLong);
}

TCycleStep CycleCountPresenceFromNow(const TCycle& Cycle, const TCycleInput& In) {
  TRun r(Cycle, In);
  TCycle& s = r.S();
  s.PresenceTick = s.ContextTick = In.Clock.Ticks;
  s.LastAwayMs = s.LastIdleMs = 0;
  r.SetAway(false);
  return r.Result();
}

TCycleStep CycleTick(const TCycle& Cycle, const TCycleInput& In) {
  TRun r(Cycle, In);
  TCycle& s = r.S();
  // Deadlines and the gap are UTC: a daylight-saving change is no gap at all, while a sleep
  // or a change of the system's clock is one.
  const ui::TDateTime now = In.Clock.Utc;
  const uint64_t awake = In.Clock.Awake;
  const double elapsed = double(awake - s.LastTickCount) / 1000.0;  // awake time since the last tick
  // The ticker skips the beats that would change nothing, so the gap is taken as the 250 ms
  // beat saw it: how far the clock moved beyond the time the computer was awake, plus one
  // beat.
  const double jump = ui::DaysToSeconds(now - s.LastTick) - elapsed;
  const double gap = jump + 0.25;
  s.LastTick = now;
  s.LastTickCount = awake;
  // The working hours on the wall clock: outside them the countdown rests, and their start
  // begins a full work period (which also stands for a sleep that spanned it).
  const bool hoursBegan = r.FollowHours(s.Phase);
  // A long gap is time away from the computer (sleep, or the clock moved on): it counts as
  // a break already taken.
  if (GapCountsAsBreak(gap, In.Settings.BreakSeconds())) {
    if (s.State == tsWorking && !hoursBegan) {
      r.CountAsBreak();  // a sleep counts as the long break when that was next
      r.StartWork(wsAfterGap);
    } else if (s.State == tsOnBreak) {
      r.EndBreak(beGap);
      return r.Done();
    }
  }
  if (s.State == tsPaused && TimedPauseDue(s.TimedPause, In.Clock.Local, now)) r.Resume();
  if (s.State == tsWorking && s.OffHours()) {
    // The countdown rests: a full period stands ready, with its heads-up still to come.
    s.WorkEnd = now + ui::SecondsToDays(In.Settings.WorkSeconds());
    s.WarnShown = false;
    s.EyeDue = 0;
  } else if (s.State == tsWorking)
    r.WorkTick(gap, elapsed);
  else if (s.State == tsOnBreak)
    r.BreakTick(gap, jump);
  return r.Done();
}
