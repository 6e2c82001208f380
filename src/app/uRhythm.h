// The rhythm of a day: every Nth break a long one, short eye breaks on their own clock, and
// working hours outside which breaks rest. Plain functions of the scheduler's state, the
// settings and the clock readings, so each rule is tested by tables in virtual time.
//
// Times. Working hours are wall-clock times of the local zone: they are compared with the
// local date-time (days since 1899-12-30), so a 09:00 start is 09:00 on both sides of a
// daylight-saving change. Lengths are seconds unless named otherwise.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "lang/uLang.h"
#include "ui/DateTime.h"

// --- long breaks ---
// Whether the coming break is a long one: long breaks are on (every >= 2) and every - 1
// breaks have been taken since the last long one.
bool LongBreakNext(int32_t Every, int32_t BreaksSinceLong);
// The count after a break that ended, or what stands for one. A break taken or skipped,
// a Restart and a sleep count as the break that was next: a long one starts the count
// again, a regular one adds to it. Time away counts as the long break only when it lasted
// the long break's length (LongFulfilled false): a shorter absence counts as a regular break
// and the long one stays next.
int32_t BreaksSinceLongAfter(int32_t Every, int32_t BreaksSinceLong, bool LongFulfilled = true);

// --- eye breaks ---
// What a tick does about the eye break.
enum TEyeAction {
  eaWait,  // not due yet
  eaShow,  // due, and nothing in the way: the eye break starts
  eaDrop,  // due, but something is in the way: it is dropped and the next one counted from now
};
struct TEyeCheck {
  bool Due = false;        // the eye break's deadline has come
  bool Running = false;    // the work countdown runs (working: not paused, not on a break)
  bool BreakDue = false;   // the regular break is due at this tick: it wins
  double SecondsToBreak = 0;  // until the regular break's deadline
  double Clearance = 120;  // an eye break this close to the regular break is dropped
  bool Held = false;       // a due break is being held (a call, a presentation)
  bool Away = false;       // the user is away from the computer
  bool OffHours = false;   // outside the working hours
};
TEyeAction EyeBreakAction(const TEyeCheck& Check);
// The clearance before a regular break: two minutes of the scheduler's minutes (two
// seconds in demo mode, so that a demo cycle shows eye breaks too).
constexpr double EyeClearanceSeconds(int32_t SecondsPerMinute) { return 2.0 * SecondsPerMinute; }

// --- working hours ---
// The days and the time of day when breaks are due. Days is a bit set, bit 0 Monday to bit
// 6 Sunday. From and To are minutes after midnight; To at or before From makes a shift that
// ends on the next day (a night shift, 22:00 to 06:00), and To equal to From a whole day.
// A shift belongs to the day it starts on.
struct TWorkHours {
  bool On = false;
  uint8_t Days = 0x1F;  // Monday to Friday
  int32_t From = 9 * 60, To = 18 * 60;
  friend bool operator==(const TWorkHours&, const TWorkHours&) = default;
};
// ISO weekday of a local date-time: 1 Monday .. 7 Sunday. (Day 0, 1899-12-30, was a Saturday.)
int IsoWeekday(ui::TDateTime Local);
bool WithinWorkHours(const TWorkHours& Hours, ui::TDateTime Local);
// The start of the first shift strictly after local; nothing when no day is chosen.
std::optional<ui::TDateTime> NextShiftStart(const TWorkHours& Hours, ui::TDateTime Local);

// Whether now is within the hours, as the scheduler keeps it from tick to tick: a phase
// (in or out of the hours) with the local moments it began and ends. It is kept until its
// end comes, so the hour a fall-back change repeats does not start or end a shift twice;
// a clock set back further than such a change, or new hours, decides again from scratch.
struct TWorkPhase {
  bool Known = false;  // false: decide from the clock alone
  bool In = true;
  ui::TDateTime Since = 0, Until = 0;  // local; Until may be far away (no day chosen)
  friend bool operator==(const TWorkPhase&, const TWorkPhase&) = default;
};
TWorkPhase WorkPhaseAt(const TWorkHours& Hours, const TWorkPhase& Previous, ui::TDateTime Local);

// --- the settings' text forms ---
// "12345" <-> the bit set; any character other than the digits 1 to 7, a repeated digit or
// an empty text cannot be read. Written in weekday order.
std::optional<uint8_t> ParseWorkDays(std::string_view Text);
std::string WorkDaysText(uint8_t Days);
// "HH:MM" on the 24-hour clock <-> minutes after midnight; "9:00" reads too, "24:00" and
// "12:60" do not.
std::optional<int32_t> ParseTimeOfDay(std::string_view Text);
std::string TimeOfDayText(int32_t Minutes);

// The short name of an ISO weekday in the current language ("Mon").
std::string WeekdayShortName(int IsoWeekday);
