// The rhythm rules: long breaks, eye breaks and working hours.
#include "app/uRhythm.h"

#include <cmath>
#include <cstdio>
#include <limits>

bool LongBreakNext(int32_t Every, int32_t BreaksSinceLong) {
  return Every >= 2 && BreaksSinceLong >= Every - 1;
}

int32_t BreaksSinceLongAfter(int32_t Every, int32_t BreaksSinceLong, bool LongFulfilled) {
  if (BreaksSinceLong < 0) BreaksSinceLong = 0;
  if (LongBreakNext(Every, BreaksSinceLong)) return LongFulfilled ? 0 : BreaksSinceLong;
  // Off, the count still runs, so switching long breaks on counts from the last break; it
  // never needs to go beyond the largest setting.
  return BreaksSinceLong < 1000 ? BreaksSinceLong + 1 : BreaksSinceLong;
}

TEyeAction EyeBreakAction(const TEyeCheck& C) {
  if (!C.Due) return eaWait;
  if (!C.Running || C.BreakDue || C.SecondsToBreak <= C.Clearance || C.Held || C.Away ||
      C.OffHours)
    return eaDrop;
  return eaShow;
}

// --- working hours ---

namespace {
constexpr double kMinutesPerDay = 1440.0;
constexpr ui::TDateTime kNever = std::numeric_limits<double>::max();
// A clock set back more than this (a daylight-saving change moves it one hour, in a few
// zones half an hour) decides the phase again.
constexpr double kFallBackDays = 61.0 / kMinutesPerDay;

bool DayChosen(const TWorkHours& H, ui::TDateTime Midnight) {
  return (H.Days >> (IsoWeekday(Midnight) - 1)) & 1;
}
ui::TDateTime ShiftStartOn(const TWorkHours& H, ui::TDateTime Midnight) {
  return Midnight + H.From / kMinutesPerDay;
}
ui::TDateTime ShiftEndOn(const TWorkHours& H, ui::TDateTime Midnight) {
  return Midnight + (H.To > H.From ? H.To : H.To + kMinutesPerDay) / kMinutesPerDay;
}
}  // namespace

int IsoWeekday(ui::TDateTime Local) {
  const int64_t day = int64_t(std::floor(Local));
  // Day 0 was a Saturday (ISO 6).
  return int(((day + 5) % 7 + 7) % 7) + 1;
}

bool WithinWorkHours(const TWorkHours& H, ui::TDateTime Local) {
  if (!H.On) return true;
  const ui::TDateTime today = std::floor(Local);
  for (ui::TDateTime d : {today - 1, today})  // a shift may have begun yesterday
    if (DayChosen(H, d) && ShiftStartOn(H, d) <= Local && Local < ShiftEndOn(H, d)) return true;
  return false;
}

std::optional<ui::TDateTime> NextShiftStart(const TWorkHours& H, ui::TDateTime Local) {
  const ui::TDateTime today = std::floor(Local);
  for (int i = 0; i <= 7; ++i) {
    const ui::TDateTime d = today + i;
    if (DayChosen(H, d) && ShiftStartOn(H, d) > Local) return ShiftStartOn(H, d);
  }
  return std::nullopt;
}

TWorkPhase WorkPhaseAt(const TWorkHours& H, const TWorkPhase& Prev, ui::TDateTime Local) {
  if (!H.On) return {true, true, 0, kNever};
  if (Prev.Known && Local < Prev.Until && Local >= Prev.Since - kFallBackDays) return Prev;
  TWorkPhase p;
  p.Known = true;
  const ui::TDateTime today = std::floor(Local);
  for (ui::TDateTime d : {today - 1, today})
    if (DayChosen(H, d) && ShiftStartOn(H, d) <= Local && Local < ShiftEndOn(H, d)) {
      p.In = true;
      p.Since = ShiftStartOn(H, d);
      p.Until = ShiftEndOn(H, d);
      return p;
    }
  p.In = false;
  p.Until = NextShiftStart(H, Local).value_or(kNever);
  // The end of the last shift, for the fall-back rule; a week back at most.
  p.Since = Local;
  for (int i = 1; i <= 8; ++i) {
    const ui::TDateTime d = today - i;
    if (DayChosen(H, d) && ShiftEndOn(H, d) <= Local) {
      p.Since = ShiftEndOn(H, d);
      break;
    }
  }
  if (DayChosen(H, today) && ShiftEndOn(H, today) <= Local) p.Since = ShiftEndOn(H, today);
  return p;
}

// --- text forms ---

std::optional<uint8_t> ParseWorkDays(std::string_view Text) {
  if (Text.empty()) return std::nullopt;
  uint8_t days = 0;
  for (char c : Text) {
    if (c < '1' || c > '7') return std::nullopt;
    const uint8_t bit = uint8_t(1u << (c - '1'));
    if (days & bit) return std::nullopt;
    days |= bit;
  }
  return days;
}

std::string WorkDaysText(uint8_t Days) {
  std::string s;
  for (int i = 0; i < 7; ++i)
    if ((Days >> i) & 1) s.push_back(char('1' + i));
  return s;
}

std::optional<int32_t> ParseTimeOfDay(std::string_view Text) {
  const size_t colon = Text.find(':');
  if (colon == std::string_view::npos || colon == 0 || colon > 2 || Text.size() != colon + 3)
    return std::nullopt;
  auto digits = [](std::string_view S) -> std::optional<int32_t> {
    int32_t v = 0;
    for (char c : S) {
      if (c < '0' || c > '9') return std::nullopt;
      v = v * 10 + (c - '0');
    }
    return v;
  };
  const auto h = digits(Text.substr(0, colon)), m = digits(Text.substr(colon + 1));
  if (!h || !m || *h > 23 || *m > 59) return std::nullopt;
  return *h * 60 + *m;
}

std::string TimeOfDayText(int32_t Minutes) {
  Minutes = ((Minutes % 1440) + 1440) % 1440;
  char buf[8];
  std::snprintf(buf, sizeof buf, "%02d:%02d", int(Minutes / 60), int(Minutes % 60));
  return buf;
}

std::string WeekdayShortName(int IsoWeekday) {
  if (IsoWeekday < 1 || IsoWeekday > 7) IsoWeekday = 1;
  return Tr(TStr(sDayMon + IsoWeekday - 1));
}
