// Date-times are double-precision days since 1899-12-30 00:00 in local wall-clock time;
// one second is 1/86400 day. These helpers convert between that count and its parts.
#pragma once
#include <string>

namespace ui {

using TDateTime = double;
constexpr double kSecondsPerDay = 86400.0;

constexpr TDateTime SecondsToDays(double Seconds) { return Seconds / kSecondsPerDay; }
constexpr double DaysToSeconds(TDateTime Days) { return Days * kSecondsPerDay; }

// The date-time of a local calendar date and time of day (proleptic Gregorian calendar).
TDateTime EncodeDateTime(int Year, int Month, int Day, int Hour, int Minute, int Second,
                         int Millisecond);

// The hour (0..23) and minute of a date-time's time of day, rounded to the nearest
// millisecond first (so 13:59:59.9996 is 14:00).
struct TTimeOfDay {
  int Hour = 0, Minute = 0;
};
TTimeOfDay TimeOfDayOf(TDateTime T);
// "HH:MM" on the 24-hour clock ("06:00", "23:59").
std::string FormatTimeOfDay24(TDateTime T);

}  // namespace ui
