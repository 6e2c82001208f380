// The work / pause / break cycle as a value: TCycle is a plain record of its state, and each
// transition is a function of that record, the settings, the clock readings and the context
// that returns the new record and the decisions taken (TCycleStep). Nothing here touches a
// window, the tray or a timer: TMainForm applies the decisions (opens and closes the break
// windows, shows the heads-up, refreshes the status) and hands each one to its listeners.
//
// How to extend it:
// - A new kind of break: a value of TBreakKind, passed to CycleStartBreak; the state keeps
//   the running break's kind (TCycle::BreakKind) and dkBreakStarted carries it.
// - A new observer (a history journal, ...): TMainForm::AddCycleListener. The decisions are
//   the cycle's event stream, in the order they were taken, each with the record after
//   the whole transition: work started (and how), heads-up, break started (kind) and
//   ended (how), postponed, held (reason and detail) and released, paused and resumed, away
//   and back, and status changed, which ends every transition.
// - A new hold source: TCycleContext::Hold returns the reason and a detail text (which
//   program holds the break); the card and the tray hint show it.
//
// Times: deadlines are UTC date-times (days), see uWorkday.h; lengths are seconds; tick
// counts are milliseconds.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "app/uRhythm.h"
#include "app/uSettings.h"
#include "app/uWorkday.h"
#include "ui/DateTime.h"

enum TTimerState : int32_t { tsWorking = 0, tsPaused = 1, tsOnBreak = 2 };

// The kind of a break: the regular one, or every Nth the long one. Eye breaks are no break
// of the cycle: they come and go inside a work period (dkEyeStarted, dkEyeEnded).
enum TBreakKind : int32_t { bkRegular = 0, bkLong = 1 };

// Why a work period started.
enum TWorkStart : int32_t {
  wsFresh,         // the program's start, Restart
  wsAfterBreak,    // a break ended
  wsAfterGap,      // the clock moved on (a sleep, the clock set forward): a break already taken
  wsBackFromAway,  // the user came back from an absence as long as a break
  wsFocusChanged,  // the focus time was changed while working
  wsHoursBegan,    // the working hours began (or were changed to take in now)
};

// How a break ended.
enum TBreakEnd : int32_t {
  beTimeUp,   // its time ran out
  beSkipped,  // Esc twice, when skipping is allowed
  beGap,      // a sleep or a clock set forward as long as the break: taken already
};

// A held break: THold (uWorkday.h), why and which program holds it where that is known.

struct TCycle {
  TTimerState State = tsWorking;
  ui::TDateTime WorkEnd = 0;   // working: when the break is due (UTC)
  int32_t PausedLeft = 0;      // paused: the seconds the countdown holds
  ui::TDateTime BreakEnd = 0;  // on a break: its end (UTC)
  int32_t BreakTotal = 0;      // the running break's length
  TBreakKind BreakKind = bkRegular;
  bool BreakAllowSkip = false;  // fixed when the break starts, for every window it opens
  bool WarnShown = false;       // this work period's heads-up has been shown
  THold Held;                   // working: why the due break is held; Reason hrNone when not
  int32_t PostponesUsed = 0;    // in the current work period
  TTimedPause TimedPause;       // paused: when the pause ends by itself
  // The previous tick: the sleep and clock-jump rule measures from it.
  ui::TDateTime LastTick = 0;   // UTC
  uint64_t LastTickCount = 0;   // the awake tick count then
  uint64_t WorkingSince = 0;    // the awake tick count when the countdown last started running
  // Presence, while time away counts (tick counts): the last sign of presence other than
  // input, the time away and the input idle time the previous reading saw, and its moment.
  uint64_t PresenceTick = 0;
  uint64_t LastAwayMs = 0;
  uint64_t LastIdleMs = 0;
  uint64_t ContextTick = 0;
  bool Away = false;  // working: the countdown stands still because the user is away
  // The rhythm of the day.
  int32_t BreaksSinceLong = 0;  // breaks taken since the last long one (see uRhythm.h)
  ui::TDateTime EyeDue = 0;     // working, eye breaks on: when the next one is due (UTC); 0: none
  ui::TDateTime EyeEnd = 0;     // an eye break is on screen until then (UTC); 0: none
  TWorkPhase Phase;             // within the working hours or not, as last decided
  bool OffHours() const { return Phase.Known && !Phase.In; }
};

struct TCycleSettings {
  TSettings Values;
  int32_t SecondsPerMinute = 60;  // 1 in demo mode
  int32_t WorkSeconds() const { return Values.WorkMinutes * SecondsPerMinute; }
  int32_t BreakSeconds() const { return Values.BreakMinutes * SecondsPerMinute; }
  int32_t LongBreakSeconds() const { return Values.LongBreakMinutes * SecondsPerMinute; }
  // The eye breaks' interval follows demo mode; their length is always real seconds.
  int32_t EyeEverySeconds() const { return Values.EyeBreakMinutes * SecondsPerMinute; }
  int32_t EyeSeconds() const { return Values.EyeBreakSeconds; }
  // Working hours are never scaled: they are times of the wall clock.
  TWorkHours Hours() const {
    return {Values.WorkHours, uint8_t(Values.WorkDays), Values.WorkFrom, Values.WorkTo};
  }
};

// The clocks, read once for a transition.
struct TCycleClock {
  ui::TDateTime Utc = 0;    // date-time, UTC
  ui::TDateTime Local = 0;  // date-time, local
  uint64_t Awake = 0;       // the millisecond tick count of time awake (a sleep left out)
  uint64_t Ticks = 0;       // the millisecond tick count
};

// The context sources, read only when a rule needs them (each at most once a transition).
struct TCycleContext {
  std::function<THold()> Hold;               // the hold condition now, holding on or off
  std::function<uint64_t()> InputIdleMs;     // the session's time since the last input
};

struct TCycleInput {
  TCycleSettings Settings;
  TCycleClock Clock;
  TCycleContext Context;
};

enum TDecisionKind : int32_t {
  dkWorkStarted,    // Started: why
  dkHeadsUp,        // Seconds: the seconds left the notice names
  dkBreakStarted,   // Kind, Seconds: the break's length
  dkBreakEnded,     // Ended: how
  dkRefocus,        // a break goes on: its windows follow the monitors, keep the front and the guard
  dkHeld,           // Hold: why (also when the reason changes)
  dkReleased,       // a held break's reason ended: the grace, Seconds long, begins
  dkPostponed,      // Seconds: the postpone's length
  dkPaused,         // Seconds: the countdown held; a timed pause's end is in the record
  dkResumed,        // by the user, or a timed pause's end
  dkAway,           // the countdown stopped: the user is away
  dkBack,           // the user is back
  dkEyeStarted,     // Seconds: an eye break's length (the work countdown runs on)
  dkEyeEnded,       // the eye break's time ran out, or the user ended it
  dkOffHours,       // the working hours ended: the countdown rests until they begin
  dkStatusChanged,  // what the card and the tray show may have changed: last of every step
};

struct TDecision {
  TDecisionKind Kind = dkStatusChanged;
  TBreakKind Break = bkRegular;
  TWorkStart Started = wsFresh;
  TBreakEnd Ended = beTimeUp;
  int32_t Seconds = 0;
  THold Hold;
};

struct TCycleStep {
  TCycle Cycle;
  std::vector<TDecision> Decisions;
};

// Whether the coming break is the long one.
bool CycleNextBreakIsLong(const TCycle& Cycle, const TCycleSettings& Settings);

// Seconds from Utc until the deadline of the running countdown (rounded halves to even,
// never negative), or the paused remainder.
int32_t CycleSecondsLeft(const TCycle& Cycle, ui::TDateTime Utc);
bool CycleCanPostpone(const TCycle& Cycle);

// The cycle as the program starts it: the clocks taken as the previous tick, presence from
// now (someone started the program, or logged on, just now), and a first work period.
TCycleStep CycleBegin(const TCycleInput& In);

// The commands; each does what it does in the current state (nothing where it does
// nothing), and every one ends with dkStatusChanged.
TCycleStep CycleStartWork(const TCycle& Cycle, const TCycleInput& In, TWorkStart How = wsFresh);
TCycleStep CycleStartBreak(const TCycle& Cycle, const TCycleInput& In, TBreakKind Kind = bkRegular);
TCycleStep CycleEndBreak(const TCycle& Cycle, const TCycleInput& In, TBreakEnd How);
TCycleStep CycleTogglePause(const TCycle& Cycle, const TCycleInput& In);
TCycleStep CyclePauseUntil(const TCycle& Cycle, const TCycleInput& In, const TTimedPause& Pause);
TCycleStep CyclePostpone(const TCycle& Cycle, const TCycleInput& In);
// The focus time changed (the settings in In are the new ones).
TCycleStep CycleFocusTimeChanged(const TCycle& Cycle, const TCycleInput& In);
// The eye break on screen ends now (Esc or a click on it); nothing without one.
TCycleStep CycleEndEyeBreak(const TCycle& Cycle, const TCycleInput& In);
// The rhythm settings changed (In holds the new ones, Before the old): the eye breaks'
// clock starts again, and the working hours are decided afresh; hours that now take in
// the present begin a full work period.
TCycleStep CycleRhythmChanged(const TCycle& Cycle, const TCycleInput& In, const TSettings& Before);
// Time away counts from now on (the option was switched).
TCycleStep CycleCountPresenceFromNow(const TCycle& Cycle, const TCycleInput& In);

// The 250 ms tick: the working hours, the sleep and clock-jump rule, a timed pause's end,
// time away, the heads-up, holds and the break's start, the eye breaks; during a break,
// its end. Outside the working hours the countdown rests: no heads-up, break or eye break.
TCycleStep CycleTick(const TCycle& Cycle, const TCycleInput& In);
