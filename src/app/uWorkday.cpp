// The working day's rules: holding, time away, the sleep rule, postponing, timed pauses and
// the break windows' monitors.
#include "app/uWorkday.h"

#include <algorithm>
#include <cmath>

THoldReason HoldReasonOf(const TContextReading& reading) {
  if (reading.CaptureInUse) return hrCall;
  if (reading.Notification == ui::nsPresentation) return hrPresenting;
  if (reading.ForegroundFullScreen || reading.Notification == ui::nsBusy ||
      reading.Notification == ui::nsFullScreenD3D)
    return hrFullScreen;
  return hrNone;
}

TStr HoldCardText(THoldReason reason) {
  switch (reason) {
    case hrCall: return sHeldCall;
    case hrPresenting: return sHeldPresenting;
    default: return sHeldFullScreen;
  }
}

TStr HoldTrayText(THoldReason reason) {
  switch (reason) {
    case hrCall: return sTrayHeldCall;
    case hrPresenting: return sTrayHeldPresenting;
    default: return sTrayHeldFullScreen;
  }
}

int32_t HoldGraceSeconds(int32_t warnSeconds) {
  if (warnSeconds <= 0) return 15;
  return std::min(warnSeconds, int32_t(30));
}

TDueAction DueBreakAction(bool away, THoldReason reason, bool held) {
  if (away) return daWait;
  if (reason != hrNone) return daHold;
  return held ? daGrace : daStartBreak;
}

bool HeadsUpDue(bool warnShown, int32_t warnSeconds, int32_t left, bool away) {
  return !warnShown && warnSeconds > 0 && left > 0 && warnSeconds >= left && !away;
}

bool IsAway(double awaySeconds) { return awaySeconds >= kAwayFreezeSeconds; }

bool AwayCountsAsBreak(double awaySeconds, int32_t breakSeconds) {
  return awaySeconds >= std::max(kAwayFreezeSeconds, double(breakSeconds));
}

uint64_t AwayMilliseconds(uint64_t inputIdleMs, uint64_t tick, uint64_t lastPresenceTick) {
  const uint64_t sincePresence = tick > lastPresenceTick ? tick - lastPresenceTick : 0;
  return std::min(inputIdleMs, sincePresence);
}

bool CameBackFromBreak(uint64_t previousAwayMs, uint64_t awayMs, int32_t breakSeconds) {
  return awayMs < previousAwayMs && AwayCountsAsBreak(double(previousAwayMs) / 1000.0, breakSeconds);
}

bool GapCountsAsBreak(double gapSeconds, int32_t breakSeconds) {
  return gapSeconds > 120 && gapSeconds >= double(breakSeconds);
}

bool CanPostpone(bool working, int32_t postponesUsed) {
  return working && postponesUsed < kPostponesPerPeriod;
}

ui::TDateTime PostponedDeadline(ui::TDateTime deadline, ui::TDateTime now) {
  return std::max(deadline, now) + ui::SecondsToDays(kPostponeSeconds);
}

ui::TDateTime NextLocalMorning(ui::TDateTime localNow) {
  const ui::TDateTime morning = std::floor(localNow) + kMorningHour / 24.0;
  return morning > localNow ? morning : morning + 1;
}

TTimedPause PauseForSeconds(ui::TDateTime utcNow, double seconds) {
  return {true, false, utcNow + ui::SecondsToDays(seconds)};
}

TTimedPause PauseUntilMorning(ui::TDateTime localNow) {
  return {true, true, NextLocalMorning(localNow)};
}

bool TimedPauseDue(const TTimedPause& pause, ui::TDateTime localNow, ui::TDateTime utcNow) {
  return pause.Active && (pause.WallClock ? localNow : utcNow) >= pause.Until;
}

ui::TDateTime TimedPauseEndLocal(const TTimedPause& pause, ui::TDateTime localNow,
                                 ui::TDateTime utcNow) {
  return pause.WallClock ? pause.Until : pause.Until + (localNow - utcNow);
}

bool SameMonitors(const std::vector<ui::TMonitor>& a, const std::vector<ui::TMonitor>& b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                    [](const ui::TMonitor& x, const ui::TMonitor& y) {
                      return x.BoundsRect == y.BoundsRect && x.Primary == y.Primary &&
                             x.PixelsPerInch == y.PixelsPerInch;
                    });
}

TBreakWindowPlan PlanBreakWindows(const std::vector<ui::TMonitor>& covered,
                                  const std::vector<ui::TMonitor>& now) {
  TBreakWindowPlan plan;
  plan.Source.assign(now.size(), -1);
  std::vector<bool> taken(covered.size(), false);
  for (size_t i = 0; i < now.size(); ++i)
    for (size_t j = 0; j < covered.size(); ++j)
      if (!taken[j] && covered[j].BoundsRect == now[i].BoundsRect) {
        plan.Source[i] = int(j);
        taken[j] = true;
        break;
      }
  size_t next = 0;
  for (size_t i = 0; i < now.size(); ++i) {
    if (plan.Source[i] >= 0) continue;
    while (next < covered.size() && taken[next]) ++next;
    if (next == covered.size()) break;
    plan.Source[i] = int(next);
    taken[next] = true;
  }
  for (size_t j = 0; j < covered.size(); ++j)
    if (!taken[j]) plan.Close.push_back(int(j));
  return plan;
}
