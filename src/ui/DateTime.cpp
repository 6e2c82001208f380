// Calendar dates to the day count of TDateTime (days since 1899-12-30).
#include "ui/DateTime.h"

#include <cmath>
#include <cstdint>
#include <cstdio>

namespace ui {
namespace {

// Days since 1970-01-01 of a proleptic Gregorian date (Howard Hinnant's civil algorithm).
int64_t DaysFromCivil(int64_t Y, int64_t M, int64_t D) {
  Y -= M <= 2;
  const int64_t era = (Y >= 0 ? Y : Y - 399) / 400;
  const int64_t yoe = Y - era * 400;
  const int64_t doy = (153 * (M + (M > 2 ? -3 : 9)) + 2) / 5 + D - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

}  // namespace

TDateTime EncodeDateTime(int Year, int Month, int Day, int Hour, int Minute, int Second,
                         int Millisecond) {
  const int64_t days = DaysFromCivil(Year, Month, Day) - DaysFromCivil(1899, 12, 30);
  const int64_t ms = ((int64_t(Hour) * 60 + Minute) * 60 + Second) * 1000 + Millisecond;
  return double(days) + double(ms) / (kSecondsPerDay * 1000.0);
}

TTimeOfDay TimeOfDayOf(TDateTime T) {
  constexpr int64_t kMsPerDay = 86400000;
  const int64_t ms = int64_t(std::llround(T * double(kMsPerDay)));
  int64_t inDay = ms % kMsPerDay;
  if (inDay < 0) inDay += kMsPerDay;  // before 1899-12-30: the time still counts forward
  const int64_t minutes = inDay / 60000;
  return {int(minutes / 60), int(minutes % 60)};
}

std::string FormatTimeOfDay24(TDateTime T) {
  const TTimeOfDay d = TimeOfDayOf(T);
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d:%02d", d.Hour, d.Minute);
  return buf;
}

}  // namespace ui
