// The rules that fit breaks into a working day: a due break held while the user is in a
// call, presenting or in a full-screen program; time away from the computer counted as a
// break; postponing; timed pauses; the sleep and clock-jump rule; and break windows that
// follow the monitors. Plain functions of the scheduler's state and of what the context
// sources said at a tick, so each rule is tested without a window.
//
// Times. Deadlines are UTC date-times (days), so that a daylight-saving change, which moves
// only the local time, changes nothing: "the clock moved" means the UTC clock moved, which
// happens when the system's time is set, and across a sleep. Those moves keep their old
// meaning: a gap between two ticks that is long enough counts as a break already taken,
// and a clock set back leaves the deadlines where they are. The one local deadline is
// "until tomorrow", a time of the wall clock (the next 06:00) and compared with it.
// Lengths are seconds unless named otherwise.
#pragma once
#include <cstdint>
#include <vector>

#include "lang/uLang.h"
#include "ui/DateTime.h"
#include "ui/Display.h"
#include "ui/ContextTypes.h"

// Why a due break is held.
enum THoldReason { hrNone, hrFullScreen, hrPresenting, hrCall };

// What the context sources said at one tick.
struct TContextReading {
  bool ForegroundFullScreen = false;  // another program's window covers its monitor
  ui::TNotificationState Notification = ui::nsAccepting;
  bool CaptureInUse = false;  // a microphone or camera is in use
};

// The reason to hold, the most telling first: a call (microphone or camera), then
// presentation mode, then a full-screen program (the foreground window, or the shell's
// "busy" and full-screen Direct3D states).
THoldReason HoldReasonOf(const TContextReading& reading);

// The status card's line and the tray icon's hint for a held break.
TStr HoldCardText(THoldReason reason);
TStr HoldTrayText(THoldReason reason);

// Between the end of a hold and the break: the heads-up time, at most 30 s; 15 s when the
// heads-up is off.
int32_t HoldGraceSeconds(int32_t warnSeconds);

// What the tick does with a break that is due (the work countdown at 0).
enum TDueAction {
  daWait,        // the user is away: the break waits for their return
  daHold,        // a hold condition: held (or held still), for the reading's reason
  daGrace,       // a hold just ended: heads-up now, the break after the grace
  daStartBreak,  // nothing in the way
};
// away: the user has been away long enough to freeze the countdown (IsAway); reason: the
// hold condition now (hrNone when there is none or holding is off); held: the break was
// held at the previous tick.
TDueAction DueBreakAction(bool away, THoldReason reason, bool held);

// Whether the heads-up is due at this tick: once per work period, when it is on and the
// seconds left have come within it, but not while the user is away (nobody would see it).
// The scheduler also lets it wait while a hold condition is there.
bool HeadsUpDue(bool warnShown, int32_t warnSeconds, int32_t left, bool away);

// --- time away ---
// The countdown stops once the user has been away this long.
constexpr double kAwayFreezeSeconds = 120;
bool IsAway(double awaySeconds);
// An absence at least max(2 minutes, the break length) long is a break already taken.
bool AwayCountsAsBreak(double awaySeconds, int32_t breakSeconds);
// How long the user has been away, in milliseconds: the session's input idle time, but
// no longer than since the last sign of presence other than input (the program's start, a
// hold condition seen: someone in a call or watching a full-screen program is there).
uint64_t AwayMilliseconds(uint64_t inputIdleMs, uint64_t tick, uint64_t lastPresenceTick);
// The user came back (the time away fell) from an absence that counts as a break.
bool CameBackFromBreak(uint64_t previousAwayMs, uint64_t awayMs, int32_t breakSeconds);

// --- the sleep and clock-jump rule ---
// A gap between two ticks (UTC seconds) longer than 120 s and at least the break length is
// time away from the computer: it counts as a break already taken.
bool GapCountsAsBreak(double gapSeconds, int32_t breakSeconds);

// --- postponing ---
constexpr int32_t kPostponeSeconds = 300;  // real seconds, also in demo mode
constexpr int32_t kPostponesPerPeriod = 2;
bool CanPostpone(bool working, int32_t postponesUsed);
// Five minutes after the deadline, or after now when the deadline has passed (a held or
// waiting break): the break then comes five minutes from now, not at once.
ui::TDateTime PostponedDeadline(ui::TDateTime deadline, ui::TDateTime now);

// --- timed pauses ---
struct TTimedPause {
  bool Active = false;
  bool WallClock = false;   // Until is a local date-time (else UTC)
  ui::TDateTime Until = 0;  // when the pause ends by itself
};
constexpr double kPauseHourSeconds = 3600;
constexpr int kMorningHour = 6;
// The next local kMorningHour:00 strictly after localNow (today's when it is still to
// come, else tomorrow's).
ui::TDateTime NextLocalMorning(ui::TDateTime localNow);
TTimedPause PauseForSeconds(ui::TDateTime utcNow, double seconds);
TTimedPause PauseUntilMorning(ui::TDateTime localNow);
bool TimedPauseDue(const TTimedPause& pause, ui::TDateTime localNow, ui::TDateTime utcNow);
// When the pause ends, as a local date-time (a UTC end at the present local offset).
ui::TDateTime TimedPauseEndLocal(const TTimedPause& pause, ui::TDateTime localNow,
                                 ui::TDateTime utcNow);

// --- every monitor covered ---
// Monitors as the break windows see them: the same bounds, primary flag and density.
bool SameMonitors(const std::vector<ui::TMonitor>& a, const std::vector<ui::TMonitor>& b);
// How the break windows follow a change of the monitors. Source[i] is the window (index
// into covered) that goes on covering now[i], -1 for a new window; Close lists the windows
// no monitor needs any more. A window stays on a monitor with the same bounds; the others
// are re-fitted, in order, to the monitors left over.
struct TBreakWindowPlan {
  std::vector<int> Source;
  std::vector<int> Close;
};
TBreakWindowPlan PlanBreakWindows(const std::vector<ui::TMonitor>& covered,
                                  const std::vector<ui::TMonitor>& now);
