// The rhythm rules: long breaks, eye breaks and working hours.
#include "app/uRhythm.h"

#include <cmath>
#include <cstdio>
#include <limits>

bool LongBreakNext(int32_t every, int32_t breaksSinceLong) {
  return every >= 2 && breaksSinceLong >= every - 1;
}

int32_t BreaksSinceLongAfter(int32_t every, int32_t breaksSinceLong, bool longFulfilled) {
  if (breaksSinceLong < 0) breaksSinceLong = 0;
  if (LongBreakNext(every, breaksSinceLong)) return longFulfilled ? 0 : breaksSinceLong;
  // Off, the count still runs, so switching long breaks on counts from the last break; it
  // never needs to go beyond the largest setting.
  return breaksSinceLong < 1000 ? breaksSinceLong + 1 : breaksSinceLong;
}

TEyeAction EyeBreakAction(const TEyeCheck& c) {
  if (!c.Due) return eaWait;
  if (!c.Running || c.BreakDue || c.SecondsToBreak <= c.Clearance || c.Held || c.Away ||
      c.OffHours)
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

bool DayChosen(const TWorkHours& h, ui::TDateTime midnight) {
  return (h.Days >> (IsoWeekday(midnight) - 1)) & 1;
}
ui::TDateTime ShiftStartOn(const TWorkHours& h, ui::TDateTime midnight) {
  return midnight + h.From / kMinutesPerDay;
}
ui::TDateTime ShiftEndOn(const TWorkHours& h, ui::TDateTime midnight) {
  return midnight + (h.To > h.From ? h.To : h.To + kMinutesPerDay) / kMinutesPerDay;
}
}  // namespace

int IsoWeekday(ui::TDateTime local) {
  const int64_t day = int64_t(std::floor(local));
  // Day 0 was a Saturday (ISO 6).
  return int(((day + 5) % 7 + 7) % 7) + 1;
}

bool WithinWorkHours(const TWorkHours& h, ui::TDateTime local) {
  if (!h.On) return true;
  const ui::TDateTime today = std::floor(local);
  for (ui::TDateTime d : {today - 1, today})  // a shift may have begun yesterday
    if (DayChosen(h, d) && ShiftStartOn(h, d) <= local && local < ShiftEndOn(h, d)) return true;
  return false;
}

std::optional<ui::TDateTime> NextShiftStart(const TWorkHours& h, ui::TDateTime local) {
  const ui::TDateTime today = std::floor(local);
  for (int i = 0; i <= 7; ++i) {
    const ui::TDateTime d = today + i;
    if (DayChosen(h, d) && ShiftStartOn(h, d) > local) return ShiftStartOn(h, d);
  }
  return std::nullopt;
}

TWorkPhase WorkPhaseAt(const TWorkHours& h, const TWorkPhase& prev, ui::TDateTime local) {
  if (!h.On) return {true, true, 0, kNever};
  if (prev.Known && local < prev.Until && local >= prev.Since - kFallBackDays) return prev;
  TWorkPhase p;
  p.Known = true;
  const ui::TDateTime today = std::floor(local);
  for (ui::TDateTime d : {today - 1, today})
    if (DayChosen(h, d) && ShiftStartOn(h, d) <= local && local < ShiftEndOn(h, d)) {
      p.In = true;
      p.Since = ShiftStartOn(h, d);
      p.Until = ShiftEndOn(h, d);
      return p;
    }
  p.In = false;
  p.Until = NextShiftStart(h, local).value_or(kNever);
  // The end of the last shift, for the fall-back rule; a week back at most.
  p.Since = local;
  for (int i = 1; i <= 8; ++i) {
    const ui::TDateTime d = today - i;
    if (DayChosen(h, d) && ShiftEndOn(h, d) <= local) {
      p.Since = ShiftEndOn(h, d);
      break;
    }
  }
  if (DayChosen(h, today) && ShiftEndOn(h, today) <= local) p.Since = ShiftEndOn(h, today);
  return p;
}

// --- text forms ---

std::optional<uint8_t> ParseWorkDays(std::string_view text) {
  if (text.empty()) return std::nullopt;
  uint8_t days = 0;
  for (char c : text) {
    if (c < '1' || c > '7') return std::nullopt;
    const uint8_t bit = uint8_t(1u << (c - '1'));
    if (days & bit) return std::nullopt;
    days |= bit;
  }
  return days;
}

std::string WorkDaysText(uint8_t days) {
  std::string s;
  for (int i = 0; i < 7; ++i)
    if ((days >> i) & 1) s.push_back(char('1' + i));
  return s;
}

std::optional<int32_t> ParseTimeOfDay(std::string_view text) {
  const size_t colon = text.find(':');
  if (colon == std::string_view::npos || colon == 0 || colon > 2 || text.size() != colon + 3)
    return std::nullopt;
  auto digits = [](std::string_view s) -> std::optional<int32_t> {
    int32_t v = 0;
    for (char c : s) {
      if (c < '0' || c > '9') return std::nullopt;
      v = v * 10 + (c - '0');
    }
    return v;
  };
  const auto h = digits(text.substr(0, colon)), m = digits(text.substr(colon + 1));
  if (!h || !m || *h > 23 || *m > 59) return std::nullopt;
  return *h * 60 + *m;
}

std::string TimeOfDayText(int32_t minutes) {
  minutes = ((minutes % 1440) + 1440) % 1440;
  char buf[8];
  std::snprintf(buf, sizeof buf, "%02d:%02d", int(minutes / 60), int(minutes % 60));
  return buf;
}

std::string WeekdayShortName(int isoWeekday) {
  if (isoWeekday < 1 || isoWeekday > 7) isoWeekday = 1;
  return Tr(TStr(sDayMon + isoWeekday - 1));
}
