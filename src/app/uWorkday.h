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
#include <string>
#include <vector>

#include "lang/uLang.h"
#include "ui/DateTime.h"
#include "ui/Display.h"
#include "ui/ContextTypes.h"

// Why a due break is held. hrCall: a microphone or camera is in use, which one not known;
// hrKeptAwake: a program keeps the session from going idle (a video playing).
enum THoldReason {
  hrNone, hrFullScreen, hrPresenting, hrCall, hrMicrophone, hrCamera, hrDoNotDisturb, hrKeptAwake
};

// What the context sources said at one tick.
struct TContextReading {
  bool ForegroundFullScreen = false;  // another program's window covers its monitor
  ui::TNotificationState Notification = ui::nsAccepting;
  bool CaptureInUse = false;  // a microphone or camera is in use (which one not known)
  ui::TActivity Microphone;    // the audio stack: another program records
  ui::TActivity Camera;        // a camera held open by another program
  ui::TActivity DoNotDisturb;  // the desktop's do-not-disturb
  ui::TActivity IdleInhibit;   // an idle inhibitor of the session manager
  // The capability store's uses in progress that still count (TrustedStoreUses).
  std::vector<ui::TCaptureRecord> Store;
};

// A hold's reason and, where the system named it, the program behind it.
struct THold {
  THoldReason Reason = hrNone;
  std::string Detail;  // the program, "" when not known
  friend bool operator==(const THold&, const THold&) = default;
};

// The reason to hold, the most telling first: the microphone as the audio stack sees it,
// a camera held open, the capability store's uses (microphone, then camera, then a use of
// either), presentation mode, the desktop's do-not-disturb or the shell's quiet time, an
// idle inhibitor, then a full-screen program (the foreground window, or the shell's "busy"
// and full-screen Direct3D states). A source that failed counts as nothing going on.
THold HoldOf(const TContextReading& Reading);
THoldReason HoldReasonOf(const TContextReading& Reading);  // HoldOf(reading).Reason

// The status card's line and the tray icon's hint for a held break (for the reasons that
// name no program; HoldLine gives the line naming it).
TStr HoldCardText(THoldReason Reason);
TStr HoldTrayText(THoldReason Reason);
// The line that tells a held break, in the current language, naming the program where
// the hold knows it: "Break held: Firefox is using the microphone". The card and the hint
// show it alike for the reasons that can name one; the others keep their own texts.
std::string HoldCardLine(const THold& Hold);
std::string HoldTrayLine(const THold& Hold);

// A program name fit for the status card's line in every language: trimmed, at most
// kProgramNameChars characters (code points; a longer one is cut, with an ellipsis and a
// left-to-right mark that keeps the ellipsis at the name's end in right-to-left lines).
constexpr size_t kProgramNameChars = 16;
std::string ShortProgramName(const std::string& Name);
// The program a capability store names: a packaged app's family name without its
// publisher ("Microsoft.WindowsCamera_8wekyb3d8bbwe" gives "WindowsCamera"), an
// executable's file name without ".exe" ("C:#Program Files#Zoom#bin#Zoom.exe" gives "Zoom").
std::string StoreProgramName(const std::string& StoreName);

// --- the capability store as a second witness ---
// Windows has been seen to leave a use's stop unwritten, so the store would say "in use"
// for ever. A microphone use the audio stack shows no capture session behind for this long
// no longer holds the break; a camera use has no other witness and always counts.
constexpr uint64_t kStaleStoreMs = 10 * 60 * 1000;
// Since when each microphone use of the store has had no capture session behind it.
struct TStoreTrust {
  struct TEntry {
    ui::TCaptureRecord Use;
    uint64_t UnbackedSinceMs = 0;  // tick count
    bool operator==(const TEntry&) const = default;
  };
  std::vector<TEntry> Unbacked;
  bool operator==(const TStoreTrust&) const = default;
};
// The trust after a reading at nowMs (tick count): a microphone use is backed while the
// audio stack shows a capture session, or cannot be read (then nothing says otherwise);
// a use no longer in progress is forgotten.
TStoreTrust UpdateStoreTrust(const TStoreTrust& Trust, const std::vector<ui::TCaptureRecord>& Uses,
                             const ui::TActivity& Microphone, uint64_t NowMs);
// The uses that still hold a break: all but the microphone uses unbacked for kStaleStoreMs.
std::vector<ui::TCaptureRecord> TrustedStoreUses(const TStoreTrust& Trust,
                                                 const std::vector<ui::TCaptureRecord>& Uses,
                                                 uint64_t NowMs);

// --- a long hold ---
// A hold that has lasted this long is told once, in a balloon naming its reason and the
// tray option that switches holding off.
constexpr uint64_t kLongHoldMs = 2 * 60 * 60 * 1000;
bool LongHoldDue(uint64_t HeldSinceMs, uint64_t NowMs, bool Told);
std::string LongHoldText(const THold& Hold);  // the balloon's text (title: sLongHoldTitle)

// Between the end of a hold and the break: the heads-up time, at most 30 s; 15 s when the
// heads-up is off.
int32_t HoldGraceSeconds(int32_t WarnSeconds);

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
TDueAction DueBreakAction(bool Away, THoldReason Reason, bool Held);

// Whether the heads-up is due at this tick: once per work period, when it is on and the
// seconds left have come within it, but not while the user is away (nobody would see it).
// The scheduler also lets it wait while a hold condition is there.
bool HeadsUpDue(bool WarnShown, int32_t WarnSeconds, int32_t Left, bool Away);

// --- time away ---
// The countdown stops once the user has been away this long.
constexpr double kAwayFreezeSeconds = 120;
bool IsAway(double AwaySeconds);
// An absence at least max(2 minutes, the break length) long is a break already taken.
bool AwayCountsAsBreak(double AwaySeconds, int32_t BreakSeconds);
// How long the user has been away, in milliseconds: the session's input idle time, but
// no longer than since the last sign of presence other than input (the program's start, a
// hold condition seen: someone in a call or watching a full-screen program is there).
uint64_t AwayMilliseconds(uint64_t InputIdleMs, uint64_t Tick, uint64_t LastPresenceTick);
// The user came back (the time away fell) from an absence that counts as a break.
bool CameBackFromBreak(uint64_t PreviousAwayMs, uint64_t AwayMs, int32_t BreakSeconds);

// --- the sleep and clock-jump rule ---
// A gap between two ticks (UTC seconds) longer than 120 s and at least the break length is
// time away from the computer: it counts as a break already taken.
bool GapCountsAsBreak(double GapSeconds, int32_t BreakSeconds);

// --- postponing ---
constexpr int32_t kPostponeSeconds = 300;  // real seconds, also in demo mode
constexpr int32_t kPostponesPerPeriod = 2;
bool CanPostpone(bool Working, int32_t PostponesUsed);
// Five minutes after the deadline, or after now when the deadline has passed (a held or
// waiting break): the break then comes five minutes from now, not at once.
ui::TDateTime PostponedDeadline(ui::TDateTime Deadline, ui::TDateTime Now);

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
ui::TDateTime NextLocalMorning(ui::TDateTime LocalNow);
TTimedPause PauseForSeconds(ui::TDateTime UtcNow, double Seconds);
TTimedPause PauseUntilMorning(ui::TDateTime LocalNow);
bool TimedPauseDue(const TTimedPause& Pause, ui::TDateTime LocalNow, ui::TDateTime UtcNow);
// When the pause ends, as a local date-time (a UTC end at the present local offset).
ui::TDateTime TimedPauseEndLocal(const TTimedPause& Pause, ui::TDateTime LocalNow,
                                 ui::TDateTime UtcNow);

// --- every monitor covered ---
// Monitors as the break windows see them: the same bounds, primary flag and density.
bool SameMonitors(const std::vector<ui::TMonitor>& A, const std::vector<ui::TMonitor>& B);
// How the break windows follow a change of the monitors. Source[i] is the window (index
// into covered) that goes on covering now[i], -1 for a new window; Close lists the windows
// no monitor needs any more. A window stays on a monitor with the same bounds; the others
// are re-fitted, in order, to the monitors left over.
struct TBreakWindowPlan {
  std::vector<int> Source;
  std::vector<int> Close;
};
TBreakWindowPlan PlanBreakWindows(const std::vector<ui::TMonitor>& Covered,
                                  const std::vector<ui::TMonitor>& Now);
