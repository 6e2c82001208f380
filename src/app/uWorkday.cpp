// The working day's rules: holding, time away, the sleep rule, postponing, timed pauses and
// the break windows' monitors.
#include "app/uWorkday.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace {

// A failed source is passed over even when its Active flag is set.
bool Seen(const ui::TActivity& A) { return A.Active && !A.Failed; }

// The first record for Device, in the order given, names the program; with none the default hold
// (hrNone) tells the caller to go on to the next source.
THold StoreHold(const std::vector<ui::TCaptureRecord>& Uses, const char* Device, THoldReason Reason) {
  for (const ui::TCaptureRecord& use : Uses)
    if (use.Device == Device) return {Reason, ShortProgramName(StoreProgramName(use.Program))};
  return {};
}

bool IsMicrophoneUse(const ui::TCaptureRecord& Use) { return Use.Device == "microphone"; }

}  // namespace

// The order of the tests is the priority, since the first match returns: an active microphone in
// front of a full-screen window gives hrMicrophone. R.Store is taken as it comes, so stale uses
// have to be filtered out before this call.
THold HoldOf(const TContextReading& R) {
  if (Seen(R.Microphone)) return {hrMicrophone, ShortProgramName(R.Microphone.Program)};
  if (Seen(R.Camera)) return {hrCamera, ShortProgramName(R.Camera.Program)};
  if (THold h = StoreHold(R.Store, "microphone", hrMicrophone); h.Reason != hrNone) return h;
  if (THold h = StoreHold(R.Store, "webcam", hrCamera); h.Reason != hrNone) return h;
  // Tested after the sources that can tell the device, because this flag would hide their more
  // exact reason and has no program to name.
  if (R.CaptureInUse) return {hrCall, {}};
  if (R.Notification == ui::nsPresentation) return {hrPresenting, {}};
  if (Seen(R.DoNotDisturb)) return {hrDoNotDisturb, ShortProgramName(R.DoNotDisturb.Program)};
  if (R.Notification == ui::nsQuietTime) return {hrDoNotDisturb, {}};
  if (Seen(R.IdleInhibit)) return {hrKeptAwake, ShortProgramName(R.IdleInhibit.Program)};
  if (R.ForegroundFullScreen || R.Notification == ui::nsBusy ||
      R.Notification == ui::nsFullScreenD3D)
    return {hrFullScreen, {}};
  return {};
}

THoldReason HoldReasonOf(const TContextReading& Reading) { return HoldOf(Reading).Reason; }

TStr HoldCardText(THoldReason Reason) {
  switch (Reason) {
    case hrCall: return sHeldCall;
    case hrPresenting: return sHeldPresenting;
    case hrMicrophone: return sHeldMicrophone;
    case hrCamera: return sHeldCamera;
    case hrDoNotDisturb: return sHeldDoNotDisturb;
    case hrKeptAwake: return sHeldKeptAwake;
    // hrNone lands here too and would read as a full-screen hold, so check for a hold before
    // asking for its text.
    default: return sHeldFullScreen;
  }
}

TStr HoldTrayText(THoldReason Reason) {
  switch (Reason) {
    case hrCall: return sTrayHeldCall;
    case hrPresenting: return sTrayHeldPresenting;
    case hrFullScreen: case hrNone: return sTrayHeldFullScreen;
    default: return HoldCardText(Reason);  // the newer reasons read alike on card and hint
  }
}

std::string HoldCardLine(const THold& Hold) {
  if (!Hold.Detail.empty()) {
    switch (Hold.Reason) {
      case hrMicrophone: return FormatText(Tr(sHeldMicrophoneBy), {Hold.Detail});
      case hrCamera: return FormatText(Tr(sHeldCameraBy), {Hold.Detail});
      case hrKeptAwake: return FormatText(Tr(sHeldKeptAwakeBy), {Hold.Detail});
      // A do-not-disturb hold may carry a program name, but its line has no place for one, so it
      // falls through to the plain text.
      default: break;
    }
  }
  return Tr(HoldCardText(Hold.Reason));
}

std::string HoldTrayLine(const THold& Hold) {
  switch (Hold.Reason) {
    case hrNone: case hrFullScreen: case hrPresenting: case hrCall: return Tr(HoldTrayText(Hold.Reason));
    default: return HoldCardLine(Hold);
  }
}

std::string ShortProgramName(const std::string& Name) {
  size_t b = 0, e = Name.size();
  while (b < e && std::isspace(static_cast<unsigned char>(Name[b]))) ++b;
  while (e > b && std::isspace(static_cast<unsigned char>(Name[e - 1]))) --e;
  std::string s = Name.substr(b, e - b);
  // Cut on a code point's first byte only, so UTF-8 stays whole.
  size_t chars = 0;
  // Counts code points by skipping UTF-8 continuation bytes (10xxxxxx). Sixteen characters pass
  // whole; with 20 ASCII letters the 17th (i = 16) triggers the cut, which steps back to 15, so 15
  // letters and the ellipsis make 16.
  for (size_t i = 0; i < s.size(); ++i) {
    if ((static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) continue;
    if (++chars > kProgramNameChars) {
      size_t cut = i;
      // Back to the start of the last kept code point: room for the ellipsis.
      do --cut; while (cut > 0 && (static_cast<unsigned char>(s[cut]) & 0xC0) == 0x80);
      s.resize(cut);
      while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.pop_back();
      // The left-to-right mark keeps the ellipsis after a Latin Name inside right-to-left text.
      return s + "\u2026\u200e";
    }
  }
  return s;
}

std::string StoreProgramName(const std::string& StoreName) {
  std::string s = StoreName;
  const size_t slash = s.find_last_of("#\\/");
  if (slash != std::string::npos) {
    s = s.substr(slash + 1);
    // A file called just ".exe" keeps its name rather than becoming empty.
    if (s.size() > 4) {
      std::string ext = s.substr(s.size() - 4);
      // Lower-cases a copy, so "Zoom.EXE" loses its extension while the name keeps its own
      // capitals.
      for (char& c : ext) c = char(std::tolower(static_cast<unsigned char>(c)));
      if (ext == ".exe") s.resize(s.size() - 4);
    }
    // Returns before the package rules below, which would cut a file name such as "my_tool.exe" at
    // its underscore.
    return s;
  }
  // A packaged app: "<publisher>.<name>_<publisher id>".
  if (const size_t id = s.find('_'); id != std::string::npos) s.resize(id);
  // A dot at the very end is left alone, as cutting after it would leave nothing.
  if (const size_t dot = s.find_last_of('.'); dot != std::string::npos && dot + 1 < s.size())
    s = s.substr(dot + 1);
  return s;
}

// Builds the list afresh from the uses in progress, which is how ended uses drop out. The result
// has to be passed back in at the next reading, or no use would ever age.
TStoreTrust UpdateStoreTrust(const TStoreTrust& Trust, const std::vector<ui::TCaptureRecord>& Uses,
                             const ui::TActivity& Microphone, uint64_t NowMs) {
  TStoreTrust next;
  const bool backed = Microphone.Active || Microphone.Failed;
  // One capture session backs all the microphone uses, as they are not matched by program. The
  // empty result also restarts their ageing from zero once the session ends.
  if (backed) return next;
  for (const ui::TCaptureRecord& use : Uses) {
    if (!IsMicrophoneUse(use)) continue;
    // A use not yet listed starts ageing now; one already listed keeps its first time, so 1000
    // stays 1000 at a reading at 5000.
    uint64_t since = NowMs;
    for (const TStoreTrust::TEntry& e : Trust.Unbacked)
      if (e.Use == use) since = e.UnbackedSinceMs;
    next.Unbacked.push_back({use, since});
  }
  return next;
}

// NowMs must not lie before the times in Trust: the difference is unsigned and would wrap to a
// huge age. A use unbacked for 599999 ms is kept, at 600000 ms it is dropped.
std::vector<ui::TCaptureRecord> TrustedStoreUses(const TStoreTrust& Trust,
                                                 const std::vector<ui::TCaptureRecord>& Uses,
                                                 uint64_t NowMs) {
  std::vector<ui::TCaptureRecord> kept;
  for (const ui::TCaptureRecord& use : Uses) {
    bool stale = false;
    for (const TStoreTrust::TEntry& e : Trust.Unbacked)
      if (e.Use == use && NowMs - e.UnbackedSinceMs >= kStaleStoreMs) stale = true;
    if (!stale) kept.push_back(use);
  }
  return kept;
}

// The order check comes before the subtraction, which would wrap if the hold began after NowMs.
bool LongHoldDue(uint64_t HeldSinceMs, uint64_t NowMs, bool Told) {
  return !Told && NowMs >= HeldSinceMs && NowMs - HeldSinceMs >= kLongHoldMs;
}

std::string LongHoldText(const THold& Hold) {
  return FormatText(Tr(sLongHoldText), {HoldCardLine(Hold), Tr(sMenuHold)});
}

int32_t HoldGraceSeconds(int32_t WarnSeconds) {
  if (WarnSeconds <= 0) return 15;
  // 20 gives 20, 60 gives 30.
  return std::min(WarnSeconds, int32_t(30));
}

// Being away wins over a hold, and a hold over the grace. Held matters only once the reason is
// gone, which is what turns the end of a hold into daGrace instead of an immediate break.
TDueAction DueBreakAction(bool Away, THoldReason Reason, bool Held) {
  if (Away) return daWait;
  if (Reason != hrNone) return daHold;
  return Held ? daGrace : daStartBreak;
}

bool HeadsUpDue(bool WarnShown, int32_t WarnSeconds, int32_t Left, bool Away) {
  // Compares with >= rather than equality, so a tick that skips the exact second still warns. At
  // Left = 0 the break itself is due.
  return !WarnShown && WarnSeconds > 0 && Left > 0 && WarnSeconds >= Left && !Away;
}

bool IsAway(double AwaySeconds) { return AwaySeconds >= kAwayFreezeSeconds; }

bool AwayCountsAsBreak(double AwaySeconds, int32_t BreakSeconds) {
  // A 20 s break needs 120 s away, a 300 s break needs 300 s.
  return AwaySeconds >= std::max(kAwayFreezeSeconds, double(BreakSeconds));
}

uint64_t AwayMilliseconds(uint64_t InputIdleMs, uint64_t Tick, uint64_t LastPresenceTick) {
  // A presence stamped at or after Tick gives 0 instead of wrapping. With 600000 ms idle and
  // presence seen 60000 ms ago, the result is 60000.
  const uint64_t sincePresence = Tick > LastPresenceTick ? Tick - LastPresenceTick : 0;
  return std::min(InputIdleMs, sincePresence);
}

bool CameBackFromBreak(uint64_t PreviousAwayMs, uint64_t AwayMs, int32_t BreakSeconds) {
  // Judges the previous length, since the new one has already dropped: 400000 ms falling to 5000
  // ms counts for a 300 s break. The caller keeps the last tick's value for this.
  return AwayMs < PreviousAwayMs && AwayCountsAsBreak(double(PreviousAwayMs) / 1000.0, BreakSeconds);
}

bool GapCountsAsBreak(double GapSeconds, int32_t BreakSeconds) {
  // A negative gap, from a clock set back, fails the first test.
  return GapSeconds > 120 && GapSeconds >= double(BreakSeconds);
}

bool CanPostpone(bool Working, int32_t PostponesUsed) {
  return Working && PostponesUsed < kPostponesPerPeriod;
}

ui::TDateTime PostponedDeadline(ui::TDateTime Deadline, ui::TDateTime Now) {
  // A deadline three minutes ahead moves to eight minutes from now.
  return std::max(Deadline, Now) + ui::SecondsToDays(kPostponeSeconds);
}

ui::TDateTime NextLocalMorning(ui::TDateTime LocalNow) {
  // The whole part of a date-time is its midnight, and 6/24 adds a quarter day: 45000.2 gives
  // 45000.25, while 45000.25 itself gives 45001.25.
  const ui::TDateTime morning = std::floor(LocalNow) + kMorningHour / 24.0;
  return morning > LocalNow ? morning : morning + 1;
}

TTimedPause PauseForSeconds(ui::TDateTime UtcNow, double Seconds) {
  return {true, false, UtcNow + ui::SecondsToDays(Seconds)};
}

TTimedPause PauseUntilMorning(ui::TDateTime LocalNow) {
  return {true, true, NextLocalMorning(LocalNow)};
}

// Until is compared with the clock it was set in; mixing the two would shift the end by the local
// offset.
bool TimedPauseDue(const TTimedPause& Pause, ui::TDateTime LocalNow, ui::TDateTime UtcNow) {
  return Pause.Active && (Pause.WallClock ? LocalNow : UtcNow) >= Pause.Until;
}

ui::TDateTime TimedPauseEndLocal(const TTimedPause& Pause, ui::TDateTime LocalNow,
                                 ui::TDateTime UtcNow) {
  // LocalNow and UtcNow must be the same moment, as their difference is the offset: two hours
  // ahead, an end at 10:00 UTC shows as 12:00.
  return Pause.WallClock ? Pause.Until : Pause.Until + (LocalNow - UtcNow);
}

bool SameMonitors(const std::vector<ui::TMonitor>& A, const std::vector<ui::TMonitor>& B) {
  // The four-iterator form also compares lengths, so an added or removed monitor counts as a
  // change. The same monitors in another order do too.
  return std::equal(A.begin(), A.end(), B.begin(), B.end(),
                    [](const ui::TMonitor& X, const ui::TMonitor& Y) {
                      return X.BoundsRect == Y.BoundsRect && X.Primary == Y.Primary &&
                             X.PixelsPerInch == Y.PixelsPerInch;
                    });
}

// Exact matches are settled for all monitors before any window is re-fitted, so a re-fit cannot
// take a window that a later monitor matches. With A and B covered and now B and C, Source becomes
// {1, 0} and Close stays empty; with B alone, Source is {1} and Close is {0}.
TBreakWindowPlan PlanBreakWindows(const std::vector<ui::TMonitor>& Covered,
                                  const std::vector<ui::TMonitor>& Now) {
  TBreakWindowPlan plan;
  plan.Source.assign(Now.size(), -1);
  std::vector<bool> taken(Covered.size(), false);
  for (size_t i = 0; i < Now.size(); ++i)
    for (size_t j = 0; j < Covered.size(); ++j)
      if (!taken[j] && Covered[j].BoundsRect == Now[i].BoundsRect) {
        plan.Source[i] = int(j);
        // Each window serves one monitor, even when two monitors report equal bounds.
        taken[j] = true;
        break;
      }
  size_t next = 0;
  for (size_t i = 0; i < Now.size(); ++i) {
    if (plan.Source[i] >= 0) continue;
    while (next < Covered.size() && taken[next]) ++next;
    // No windows are left over, so the remaining monitors keep -1.
    if (next == Covered.size()) break;
    plan.Source[i] = int(next);
    taken[next] = true;
  }
  for (size_t j = 0; j < Covered.size(); ++j)
    if (!taken[j]) plan.Close.push_back(int(j));
  return plan;
}
