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

double SecondsToNextEvent(const TTickNeeds& n) {
  // SecondsLeft rounds halves to even: a countdown at Left shows a whole second less once
  // it is below that second less a half.
  auto until = [&](double left) { return std::max(n.Left - left, 0.0); };
  // A rule waiting on a context reading looks again at the next second of the countdown
  // (or a second on, when the countdown is at 0), so what it shows still comes on the second.
  const double poll = n.ShownLeft > 0 ? std::min(until(n.ShownLeft - 0.5), kPollSeconds) : kPollSeconds;
  switch (n.State) {
    case tsPaused: {
      // The countdown stands still: only a timed pause's end can come due, or the hours'.
      double t = n.PauseLeft >= 0 ? n.PauseLeft : kNever;
      if (n.HoursIn >= 0) t = std::min(t, n.HoursIn);
      return t;
    }
    case tsOnBreak:
      // Until its guard is in place and one of its windows has the focus, every beat.
      return n.BreakSettled ? until(0.5) : 0;
    default: {
      // Off hours nothing comes due but their end.
      if (n.OffHours) return n.HoursIn >= 0 ? n.HoursIn : kNever;
      // The break starts, unless it is due already and waits on the context sources.
      const bool waiting = n.ShownLeft == 0 && (n.Polling || n.EveryBeat);
      double t = waiting ? kNever : until(0.5);
      if (n.HeadsUp > 0) t = std::min(t, until(n.HeadsUp + 0.5));
      if (n.Watched && n.ShownLeft > 0) t = std::min(t, until(n.ShownLeft - 0.5));
      if (n.Polling) t = std::min(t, poll);
      if (n.AwayIn >= 0) t = std::min(t, n.AwayIn);
      if (n.EyeIn >= 0) t = std::min(t, n.EyeIn);
      if (n.HoursIn >= 0) t = std::min(t, n.HoursIn);
      if (n.EveryBeat) t = 0;
      return t;
    }
  }
}

double SecondsToNextTick(const TTickNeeds& n) {
  const double event = SecondsToNextEvent(n);
  if (n.State == tsOnBreak) return n.BreakSettled ? std::min(event, kBreakLookSeconds) : 0;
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

TTickNeeds NeedsOf(const TCycle& c, const TCycleSettings& settings, const TCycleClock& clock,
                   const TTickView& view) {
  const TSettings& v = settings.Values;
  TTickNeeds n;
  n.State = c.State;
  n.Left = ui::DaysToSeconds((c.State == tsOnBreak ? c.BreakEnd : c.WorkEnd) - clock.Utc);
  n.ShownLeft = CycleSecondsLeft(c, clock.Utc);
  n.HeadsUp = c.WarnShown ? 0 : v.WarnSeconds;
  n.Watched = view.Watched;
  n.BreakSettled = c.State == tsOnBreak && view.GuardInstalled && view.BreakWindowActive;
  if (c.State == tsPaused && c.TimedPause.Active)
    n.PauseLeft = std::max(
        0.0, ui::DaysToSeconds(c.TimedPause.Until - (c.TimedPause.WallClock ? clock.Local : clock.Utc)));
  // The hours' next boundary on the wall clock, at the present local offset (a
  // daylight-saving change in between is caught by the next look at the clock).
  if (c.Phase.Known && v.WorkHours && c.Phase.Until < 1e300)
    n.HoursIn = std::max(ui::DaysToSeconds(c.Phase.Until - clock.Local), 0.0);
  n.OffHours = c.OffHours();
  if (c.State != tsWorking) return n;
  if (c.EyeEnd != 0)
    n.EyeIn = std::max(ui::DaysToSeconds(c.EyeEnd - clock.Utc), 0.0);
  else if (c.EyeDue != 0)
    n.EyeIn = std::max(ui::DaysToSeconds(c.EyeDue - clock.Utc), 0.0);
  if (n.OffHours) return n;
  // The context readings matter only while a rule can come out differently with them: a
  // held break waits for its hold to end, and a heads-up due while a hold condition lasts
  // waits the same way.
  if (c.Held.Reason != hrNone) n.EveryBeat = true;
  if (v.HoldWhenBusy && n.HeadsUp > 0 && n.ShownLeft <= n.HeadsUp) n.Polling = true;
  if (v.CountTimeAway) {
    // Without input the time away grows with the clock: the tick that would see it pass
    // the freeze can be known in advance, and input only puts it off. The return of someone
    // away is looked for at every beat (it restarts the countdown, or starts a waiting
    // break, at once), and the presence a full-screen program or a call stands for, once
    // input has stopped that long, every second.
    // (The time away never exceeds the input idle time, which reaches the mark first.)
    const double away = double(c.LastAwayMs) / 1000.0, idle = double(c.LastIdleMs) / 1000.0;
    const double since = double(clock.Ticks - c.ContextTick) / 1000.0;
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
