// The settings record: every stored setting as a plain value, and the one table of rows that
// says where each lives in the settings file, its default, its range and its kind. Reading,
// writing and the steppers' ranges are all derived from the rows; no other code names a
// key, a default or a range. Pure: no file access, no exceptions.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "app/uSettingsFile.h"
#include "lang/uLang.h"

struct TSettings {
  TSettings();  // every field at its row's default

  // [Timer]
  int32_t WorkMinutes;   // focus time, minutes (real seconds in demo mode)
  int32_t BreakMinutes;  // minutes (seconds in demo mode)
  int32_t WarnSeconds;   // heads-up time, always real seconds
  bool AllowSkip;
  bool Sound;
  // [Window]
  bool MinimizeToTray;
  bool TrayTipShown;  // the one-time tray tip has been shown to this user
  TLang Language;
  // [Breaks]: how breaks fit the working day; written once they are on
  bool HoldWhenBusy;   // hold a due break during calls, presentations, full-screen programs
  bool CountTimeAway;  // time away from the keyboard and mouse counts as a break
  // [Rhythm]: long breaks, eye breaks and working hours; written once they are on
  int32_t LongBreakEvery;    // every Nth break is a long one; 0: off
  int32_t LongBreakMinutes;  // minutes (seconds in demo mode)
  int32_t EyeBreakMinutes;   // an eye break every K minutes (seconds in demo mode); 0: off
  int32_t EyeBreakSeconds;   // always real seconds
  bool WorkHours;            // breaks only during working hours
  int32_t WorkDays;          // bit set, bit 0 Monday .. bit 6 Sunday
  int32_t WorkFrom, WorkTo;  // minutes after local midnight; never scaled
  // [History]: written once it is on
  bool KeepHistory;  // the day's events go to the journal beside this file

  friend bool operator==(const TSettings&, const TSettings&) = default;
};

enum TSettingKind { skInteger, skBoolean, skLanguage };

// How an integer is written: a decimal number, weekday digits ("12345" for Monday to
// Friday) or a time of day ("09:00"). A text that does not read in its form gives the default.
enum TSettingForm { sfNumber, sfWeekdays, sfTimeOfDay };

// When a row's key is written. swAlways: on every save (every key of the first file version,
// so the default file stays what it has always been). swUnlessDefault: once its value
// differs from the default, or the file already holds the key; so options added later leave
// a default file and a file without them exactly as they were.
enum TSettingWrite { swAlways, swUnlessDefault };

struct TSettingRow {
  // The record's field, of the type of the row's kind (in TSettingKind order).
  using TField = std::variant<int32_t TSettings::*, bool TSettings::*, TLang TSettings::*>;

  std::string_view Section, Key;  // matched without regard to letter case
  TField Field;
  int32_t Default = 0;             // integer; boolean 0 or 1; language its TLang
  int32_t Min = 0, Max = 0, Step = 1;  // integers: the range a value is clamped to, the step
  TSettingWrite Write = swAlways;
  TSettingForm Form = sfNumber;
  // Integers that are off at 0: a value above 0 and below OnMin reads as OnMin (so 1 is
  // not a setting of its own between off and the least value that is on).
  int32_t OnMin = 0;

  TSettingKind Kind() const { return TSettingKind(Field.index()); }
};

constexpr TSettingRow IntegerRow(std::string_view Section, std::string_view Key,
                                 int32_t TSettings::*Field, int32_t Def, int32_t Min,
                                 int32_t Max, int32_t Step, TSettingWrite Write = swAlways) {
  return {Section, Key, Field, Def, Min, Max, Step, Write};
}
// An integer that 0 switches off, on from OnMin to max.
constexpr TSettingRow OffOrRangeRow(std::string_view Section, std::string_view Key,
                                    int32_t TSettings::*Field, int32_t Def, int32_t OnMin,
                                    int32_t Max, int32_t Step) {
  return {Section, Key, Field, Def, 0, Max, Step, swUnlessDefault, sfNumber, OnMin};
}
constexpr TSettingRow FormRow(std::string_view Section, std::string_view Key,
                              int32_t TSettings::*Field, int32_t Def, int32_t Min, int32_t Max,
                              int32_t Step, TSettingForm Form) {
  return {Section, Key, Field, Def, Min, Max, Step, swUnlessDefault, Form};
}
constexpr TSettingRow BooleanRow(std::string_view Section, std::string_view Key,
                                 bool TSettings::*Field, bool Def, TSettingWrite Write = swAlways) {
  return {Section, Key, Field, Def ? 1 : 0, 0, 1, 1, Write};
}
constexpr TSettingRow LanguageRow(std::string_view Section, std::string_view Key,
                                  TLang TSettings::*Field, TLang Def,
                                  TSettingWrite Write = swAlways) {
  return {Section, Key, Field, int32_t(Def), 0, kLanguageCount - 1, 1, Write};
}

// The program's rows, in the order a new file lists them.
std::span<const TSettingRow> SettingRows();
// The row of a field; every field has exactly one.
const TSettingRow& SettingRowOf(int32_t TSettings::*Field);
const TSettingRow& SettingRowOf(bool TSettings::*Field);
const TSettingRow& SettingRowOf(TLang TSettings::*Field);

// The field's value as an integer (booleans 0 or 1, a language its TLang), and back.
int32_t SettingValue(const TSettingRow& Row, const TSettings& Settings);
void SetSettingValue(const TSettingRow& Row, TSettings& Settings, int32_t Value);
// An integer brought into the row's range: below Min gives Min, then above Max gives Max,
// then one between 0 and OnMin gives OnMin. A value inside the range that is not on a step
// stays as it is.
int32_t ClampToRow(const TSettingRow& Row, int32_t Value);

// The record a settings document holds: each key read by its row's kind; a missing key or a
// value that cannot be read gives the row's default. Fields without a row keep the default.
TSettings ReadSettings(const TSettingsFile& Ini, std::span<const TSettingRow> Rows = SettingRows());
// Puts every row's value into the document (see TSettingWrite), in row order; everything
// else the document holds stays as it is.
void WriteSettings(TSettingsFile& Ini, const TSettings& Settings,
                   std::span<const TSettingRow> Rows = SettingRows());
