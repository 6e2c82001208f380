// When the ticker ticks next: the one function that plans it (PlanTick) and its two pure
// steps, the seconds to the next tick that can change something and the beat that tick
// falls on. The ticker beats every 250 ms; the plan skips the beats that would change
// nothing, so the cycle's rules come out as they would with every beat taken.
#pragma once
#include <cstdint>

#include "app/uCycle.h"

// What the scheduler has to look at the clock for, at one moment.
struct TTickNeeds {
  TTimerState State = tsWorking;
  double Left = 0;            // seconds until WorkEnd (working) or BreakEnd (on a break), unrounded
  int32_t ShownLeft = 0;      // SecondsLeft: Left as the card and the tray hint show it
  int32_t HeadsUp = 0;        // the heads-up time while its notice is still due this period, else 0
  bool Watched = false;       // the countdown is on screen, or its tray hint is being read
  bool BreakSettled = false;  // on a break, its keyboard guard in place and one of its windows active
  double PauseLeft = -1;      // paused: seconds until a timed pause ends by itself; < 0: none
  // Working: a rule waits on the context sources, read on each second of the countdown (a
  // heads-up held back, presence shown by a full-screen program or a call once input stopped)
  // or at every beat (a held break, for its hold's end; the user away, for their return).
  bool Polling = false;
  bool EveryBeat = false;
  double AwayIn = -1;         // working: seconds until the user would count as away; < 0: not counted
  double EyeIn = -1;          // working: seconds until an eye break starts or ends; < 0: none
  bool OffHours = false;      // outside the working hours: the countdown rests
  double HoursIn = -1;        // seconds until the working hours begin or end; < 0: never
};
// The ticker's 250 ms beat: every tick the scheduler takes falls on it.
constexpr uint32_t kTickMs = 250;
// Between the moments that change something, a look at the clock this often (seconds):
// while working or paused, and during a break, so that a clock set or a sleep the system
// did not announce is seen.
constexpr double kIdleLookSeconds = 15;
constexpr double kBreakLookSeconds = 1;
// A rule waiting on the context sources reads them this often (seconds).
constexpr double kPollSeconds = 1;

// Seconds from that moment to the next moment that changes something (an event): the
// heads-up, the break's start or end, a timed pause's end, the next second of a countdown
// someone watches, the moment the user would count as away, the next reading of the context
// sources while a rule waits on them (on the countdown's next second), the next beat while
// the user is away or a break is unsettled. Infinite when nothing can come due. Pure.
double SecondsToNextEvent(const TTickNeeds& Needs);
// Seconds to the next tick: the next event, or the next look at the clock when that comes
// first; 0 means the next beat. Pure.
double SecondsToNextTick(const TTickNeeds& Needs);
// Milliseconds from Now to the first beat of the ticker (beats at Base, Base + 250 ... on
// the millisecond tick count) that lies Seconds or more ahead, and after Now. Pure.
uint32_t TickIntervalMs(double Seconds, uint64_t Now, uint64_t Base);

// What the plan needs to know of the screen besides the cycle.
struct TTickView {
  bool Watched = false;       // the card is on screen, or the tray hint is being read
  bool GuardInstalled = false;
  bool BreakWindowActive = false;  // one of the break windows has the focus
  uint64_t TickBase = 0;      // the millisecond tick count of the ticker's first beat
};

struct TTickPlan {
  TTickNeeds Needs;
  double Seconds = 0;        // to the next tick
  uint32_t IntervalMs = 0;   // from now to that tick's beat
  // How late the tick may come (it may share a wake-up with others): only a look at the
  // clock with no event due before it could come late, so every event comes on its beat.
  uint32_t ToleranceMs = 0;
};

// The next tick, from the cycle after a change or a tick. Pure.
TTickPlan PlanTick(const TCycle& Cycle, const TCycleSettings& Settings, const TCycleClock& Clock,
                   const TTickView& View);
