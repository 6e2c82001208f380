// The tick plan: from the cycle and what is on screen, when the ticker has to tick next and
// how late that tick may come.
#include "app/uTickPlan.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {
constexpr double kNever = std::numeric_limits<double>::infinity();
constexpr double kBeatSeconds = kTickMs / 1000.0;
}  // namespace

double SecondsToNextEvent(const TTickNeeds& N) {
  // SecondsLeft rounds halves to even: a countdown at Left shows a whole second less once
  // it is below that second less a half.
  auto until = [&](double Left) { return std::max(N.Left - Left, 0.0); };
  // A rule waiting on a context reading looks again at the next second of the countdown
  // (or a second on, when the countdown is at 0), so what it shows still comes on the second.
  const double poll = N.ShownLeft > 0 ? std::min(until(N.ShownLeft - 0.5), kPollSeconds) : kPollSeconds;
  switch (N.State) {
    case tsPaused: {
      // The countdown stands still: only a timed pause's end can come due, or the hours'.
      double t = N.PauseLeft >= 0 ? N.PauseLeft : kNever;
      if (N.HoursIn >= 0) t = std::min(t, N.HoursIn);
      return t;
    }
    case tsOnBreak:
      // Until its guard is in place and one of its windows has the focus, every beat.
      return N.BreakSettled ? until(0.5) : 0;
    default: {
      // Off hours nothing comes due but their end.
      if (N.OffHours) return N.HoursIn >= 0 ? N.HoursIn : kNever;
      // The break starts, unless it is due already and waits on the context sources.
      const bool waiting = N.ShownLeft == 0 && (N.Polling || N.EveryBeat);
      double t = waiting ? kNever : until(0.5);
      if (N.HeadsUp > 0) t = std::min(t, until(N.HeadsUp + 0.5));
      if (N.Watched && N.ShownLeft > 0) t = std::min(t, until(N.ShownLeft - 0.5));
      if (N.Polling) t = std::min(t, poll);
      if (N.AwayIn >= 0) t = std::min(t, N.AwayIn);
      if (N.EyeIn >= 0) t = std::min(t, N.EyeIn);
      if (N.HoursIn >= 0) t = std::min(t, N.HoursIn);
      if (N.EveryBeat) t = 0;
      return t;
    }
  }
}

double SecondsToNextTick(const TTickNeeds& N) {
  const double event = SecondsToNextEvent(N);
  if (N.State == tsOnBreak) return N.BreakSettled ? std::min(event, kBreakLookSeconds) : 0;
  return std::min(event, kIdleLookSeconds);
}

uint32_t TickIntervalMs(double Seconds, uint64_t Now, uint64_t Base) {
  // Two milliseconds early rather than a beat late: whatever comes due is checked at the
  // first beat at or after it.
  const double target = double(Now) + std::max(Seconds * 1000 - 2, 1.0);
  const double beats = std::max(std::ceil((target - double(Base)) / kTickMs), 0.0);
  return uint32_t(std::max(double(Base) + beats * kTickMs - double(Now), 1.0));
}

namespace {

TTickNeeds NeedsOf(const TCycle& C, const TCycleSettings& Settings, const TCycleClock& Clock,
                   const TTickView& View) {
  const TSettings& v = Settings.Values;
  TTickNeeds n;
  n.State = C.State;
  n.Left = ui::DaysToSeconds((C.State == tsOnBreak ? C.BreakEnd : C.WorkEnd) - Clock.Utc);
  n.ShownLeft = CycleSecondsLeft(C, Clock.Utc);
  n.HeadsUp = C.WarnShown ? 0 : v.WarnSeconds;
  n.Watched = View.Watched;
  n.BreakSettled = C.State == tsOnBreak && View.GuardInstalled && View.BreakWindowActive;
  if (C.State == tsPaused && C.TimedPause.Active)
    n.PauseLeft = std::max(
        0.0, ui::DaysToSeconds(C.TimedPause.Until - (C.TimedPause.WallClock ? Clock.Local : Clock.Utc)));
  // The hours' next boundary on the wall clock, at the present local offset (a
  // daylight-saving change in between is caught by the next look at the clock).
  if (C.Phase.Known && v.WorkHours && C.Phase.Until < 1e300)
    n.HoursIn = std::max(ui::DaysToSeconds(C.Phase.Until - Clock.Local), 0.0);
  n.OffHours = C.OffHours();
  if (C.State != tsWorking) return n;
  if (C.EyeEnd != 0)
    n.EyeIn = std::max(ui::DaysToSeconds(C.EyeEnd - Clock.Utc), 0.0);
  else if (C.EyeDue != 0)
    n.EyeIn = std::max(ui::DaysToSeconds(C.EyeDue - Clock.Utc), 0.0);
  if (n.OffHours) return n;
  // The context readings matter only while a rule can come out differently with them: a
  // held break waits for its hold to end, and a heads-up due while a hold condition lasts
  // waits the same way.
  if (C.Held.Reason != hrNone) n.EveryBeat = true;
  if (v.HoldWhenBusy && n.HeadsUp > 0 && n.ShownLeft <= n.HeadsUp) n.Polling = true;
  if (v.CountTimeAway) {
    // Without input the time away grows with the clock: the tick that would see it pass
    // the freeze can be known in advance, and input only puts it off. The return of someone
    // away is looked for at every beat (it restarts the countdown, or starts a waiting
    // break, at once), and the presence a full-screen program or a call stands for, once
    // input has stopped that long, every second.
    // (The time away never exceeds the input idle time, which reaches the mark first.)
    const double away = double(C.LastAwayMs) / 1000.0, idle = double(C.LastIdleMs) / 1000.0;
    const double since = double(Clock.Ticks - C.ContextTick) / 1000.0;
    if (IsAway(away))
      n.EveryBeat = true;
    else if (v.HoldWhenBusy && idle >= kAwayFreezeSeconds)
      n.Polling = true;
    else
      n.AwayIn = std::max(kAwayFreezeSeconds - (v.HoldWhenBusy ? idle : away) - since, 0.0);
  }
  return n;
}

}  // namespace

TTickPlan PlanTick(const TCycle& Cycle, const TCycleSettings& Settings, const TCycleClock& Clock,
                   const TTickView& View) {
  TTickPlan p;
  p.Needs = NeedsOf(Cycle, Settings, Clock, View);
  p.Seconds = SecondsToNextTick(p.Needs);
  p.IntervalMs = TickIntervalMs(p.Seconds, Clock.Ticks, View.TickBase);
  // A look at the clock between events may come a second late and share its wake-up; a
  // settled break's look each second half a second late, with its windows' frames. Only
  // when the next event still lies beyond that tolerance and the beat the look is put on:
  // a late look then comes before the event, and plans the tick for the event's own beat.
  uint32_t tolerance = 0;
  if (p.Seconds >= kIdleLookSeconds)
    tolerance = 1000;
  else if (p.Needs.State == tsOnBreak && p.Needs.BreakSettled && p.Seconds >= kBreakLookSeconds)
    tolerance = 500;
  const double event = SecondsToNextEvent(p.Needs);
  if (event - p.Seconds < tolerance / 1000.0 + kBeatSeconds) tolerance = 0;
  p.ToleranceMs = tolerance;
  return p;
}
