// The working day's rules: holding, time away, the sleep rule, postponing, timed pauses and
// the break windows' monitors.
#include "app/uWorkday.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace {

bool Seen(const ui::TActivity& a) { return a.Active && !a.Failed; }

THold StoreHold(const std::vector<ui::TCaptureRecord>& uses, const char* device, THoldReason reason) {
  for (const ui::TCaptureRecord& use : uses)
    if (use.Device == device) return {reason, ShortProgramName(StoreProgramName(use.Program))};
  return {};
}

bool IsMicrophoneUse(const ui::TCaptureRecord& use) { return use.Device == "microphone"; }

}  // namespace

THold HoldOf(const TContextReading& r) {
  if (Seen(r.Microphone)) return {hrMicrophone, ShortProgramName(r.Microphone.Program)};
  if (Seen(r.Camera)) return {hrCamera, ShortProgramName(r.Camera.Program)};
  if (THold h = StoreHold(r.Store, "microphone", hrMicrophone); h.Reason != hrNone) return h;
  if (THold h = StoreHold(r.Store, "webcam", hrCamera); h.Reason != hrNone) return h;
  if (r.CaptureInUse) return {hrCall, {}};
  if (r.Notification == ui::nsPresentation) return {hrPresenting, {}};
  if (Seen(r.DoNotDisturb)) return {hrDoNotDisturb, ShortProgramName(r.DoNotDisturb.Program)};
  if (r.Notification == ui::nsQuietTime) return {hrDoNotDisturb, {}};
  if (Seen(r.IdleInhibit)) return {hrKeptAwake, ShortProgramName(r.IdleInhibit.Program)};
  if (r.ForegroundFullScreen || r.Notification == ui::nsBusy ||
      r.Notification == ui::nsFullScreenD3D)
    return {hrFullScreen, {}};
  return {};
}

THoldReason HoldReasonOf(const TContextReading& reading) { return HoldOf(reading).Reason; }

TStr HoldCardText(THoldReason reason) {
  switch (reason) {
    case hrCall: return sHeldCall;
    case hrPresenting: return sHeldPresenting;
    case hrMicrophone: return sHeldMicrophone;
    case hrCamera: return sHeldCamera;
    case hrDoNotDisturb: return sHeldDoNotDisturb;
    case hrKeptAwake: return sHeldKeptAwake;
    default: return sHeldFullScreen;
  }
}

TStr HoldTrayText(THoldReason reason) {
  switch (reason) {
    case hrCall: return sTrayHeldCall;
    case hrPresenting: return sTrayHeldPresenting;
    case hrFullScreen: case hrNone: return sTrayHeldFullScreen;
    default: return HoldCardText(reason);  // the newer reasons read alike on card and hint
  }
}

std::string HoldCardLine(const THold& hold) {
  if (!hold.Detail.empty()) {
    switch (hold.Reason) {
      case hrMicrophone: return FormatText(Tr(sHeldMicrophoneBy), {hold.Detail});
      case hrCamera: return FormatText(Tr(sHeldCameraBy), {hold.Detail});
      case hrKeptAwake: return FormatText(Tr(sHeldKeptAwakeBy), {hold.Detail});
      default: break;
    }
  }
  return Tr(HoldCardText(hold.Reason));
}

std::string HoldTrayLine(const THold& hold) {
  switch (hold.Reason) {
    case hrNone: case hrFullScreen: case hrPresenting: case hrCall: return Tr(HoldTrayText(hold.Reason));
    default: return HoldCardLine(hold);
  }
}

std::string ShortProgramName(const std::string& name) {
  size_t b = 0, e = name.size();
  while (b < e && std::isspace(static_cast<unsigned char>(name[b]))) ++b;
  while (e > b && std::isspace(static_cast<unsigned char>(name[e - 1]))) --e;
  std::string s = name.substr(b, e - b);
  // Cut on a code point's first byte only, so UTF-8 stays whole.
  size_t chars = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    if ((static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) continue;
    if (++chars > kProgramNameChars) {
      size_t cut = i;
      // Back to the start of the last kept code point: room for the ellipsis.
      do --cut; while (cut > 0 && (static_cast<unsigned char>(s[cut]) & 0xC0) == 0x80);
      s.resize(cut);
      while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.pop_back();
      // The left-to-right mark keeps the ellipsis after a Latin name inside right-to-left text.
      return s + "\u2026\u200e";
    }
  }
  return s;
}

std::string StoreProgramName(const std::string& storeName) {
  std::string s = storeName;
  const size_t slash = s.find_last_of("#\\/");
  if (slash != std::string::npos) {
    s = s.substr(slash + 1);
    if (s.size() > 4) {
      std::string ext = s.substr(s.size() - 4);
      for (char& c : ext) c = char(std::tolower(static_cast<unsigned char>(c)));
      if (ext == ".exe") s.resize(s.size() - 4);
    }
    return s;
  }
  // A packaged app: "<publisher>.<name>_<publisher id>".
  if (const size_t id = s.find('_'); id != std::string::npos) s.resize(id);
  if (const size_t dot = s.find_last_of('.'); dot != std::string::npos && dot + 1 < s.size())
    s = s.substr(dot + 1);
  return s;
}

TStoreTrust UpdateStoreTrust(const TStoreTrust& trust, const std::vector<ui::TCaptureRecord>& uses,
                             const ui::TActivity& microphone, uint64_t nowMs) {
  TStoreTrust next;
  const bool backed = microphone.Active || microphone.Failed;
  if (backed) return next;
  for (const ui::TCaptureRecord& use : uses) {
    if (!IsMicrophoneUse(use)) continue;
    uint64_t since = nowMs;
    for (const TStoreTrust::TEntry& e : trust.Unbacked)
      if (e.Use == use) since = e.UnbackedSinceMs;
    next.Unbacked.push_back({use, since});
  }
  return next;
}

std::vector<ui::TCaptureRecord> TrustedStoreUses(const TStoreTrust& trust,
                                                 const std::vector<ui::TCaptureRecord>& uses,
                                                 uint64_t nowMs) {
  std::vector<ui::TCaptureRecord> kept;
  for (const ui::TCaptureRecord& use : uses) {
    bool stale = false;
    for (const TStoreTrust::TEntry& e : trust.Unbacked)
      if (e.Use == use && nowMs - e.UnbackedSinceMs >= kStaleStoreMs) stale = true;
    if (!stale) kept.push_back(use);
  }
  return kept;
}

bool LongHoldDue(uint64_t heldSinceMs, uint64_t nowMs, bool told) {
  return !told && nowMs >= heldSinceMs && nowMs - heldSinceMs >= kLongHoldMs;
}

std::string LongHoldText(const THold& hold) {
  return FormatText(Tr(sLongHoldText), {HoldCardLine(hold), Tr(sMenuHold)});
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
