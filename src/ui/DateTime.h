// Date-times are double-precision days since 1899-12-30 00:00 in local wall-clock time;
// one second is 1/86400 day. These helpers convert between that count and its parts.
#pragma once

namespace ui {

using TDateTime = double;
constexpr double kSecondsPerDay = 86400.0;

constexpr TDateTime SecondsToDays(double seconds) { return seconds / kSecondsPerDay; }
constexpr double DaysToSeconds(TDateTime days) { return days * kSecondsPerDay; }

// The date-time of a local calendar date and time of day (proleptic Gregorian calendar).
TDateTime EncodeDateTime(int year, int month, int day, int hour, int minute, int second,
                         int millisecond);

}  // namespace ui
