// Calendar dates to the day count of TDateTime (days since 1899-12-30).
#include "ui/DateTime.h"

#include <cmath>
#include <cstdint>
#include <cstdio>

namespace ui {
namespace {

// Days since 1970-01-01 of a proleptic Gregorian date (Howard Hinnant's civil algorithm).
int64_t DaysFromCivil(int64_t y, int64_t m, int64_t d) {
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t yoe = y - era * 400;
  const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

}  // namespace

TDateTime EncodeDateTime(int year, int month, int day, int hour, int minute, int second,
                         int millisecond) {
  const int64_t days = DaysFromCivil(year, month, day) - DaysFromCivil(1899, 12, 30);
  const int64_t ms = ((int64_t(hour) * 60 + minute) * 60 + second) * 1000 + millisecond;
  return double(days) + double(ms) / (kSecondsPerDay * 1000.0);
}

TTimeOfDay TimeOfDayOf(TDateTime t) {
  constexpr int64_t kMsPerDay = 86400000;
  const int64_t ms = int64_t(std::llround(t * double(kMsPerDay)));
  int64_t inDay = ms % kMsPerDay;
  if (inDay < 0) inDay += kMsPerDay;  // before 1899-12-30: the time still counts forward
  const int64_t minutes = inDay / 60000;
  return {int(minutes / 60), int(minutes % 60)};
}

std::string FormatTimeOfDay24(TDateTime t) {
  const TTimeOfDay d = TimeOfDayOf(t);
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d:%02d", d.Hour, d.Minute);
  return buf;
}

}  // namespace ui
