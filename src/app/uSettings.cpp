// The rows of the settings record and the reading and writing derived from them.
#include "app/uSettings.h"

#include "app/uRhythm.h"

#include <array>
#include <cstdlib>
#include <optional>
#include <type_traits>

namespace {

// Each row ties one settings field to its section, key, default and limits, and defaults, reading
// and writing all walk these rows, so a setting is described in one place. Values travel as
// int32_t: reading goes from the file's text through ReadValue to SetSettingValue, and writing
// from SettingValue through ValueText back to text. A field's own type matters only where a row's
// member pointer is resolved. The rows are constant, so references to them stay valid while the
// program runs.
const std::array<TSettingRow, 19> kRows = {
    IntegerRow("Timer", "WorkMinutes", &TSettings::WorkMinutes, 40, 1, 480, 5),
    IntegerRow("Timer", "BreakMinutes", &TSettings::BreakMinutes, 5, 1, 120, 1),
    IntegerRow("Timer", "WarnSeconds", &TSettings::WarnSeconds, 60, 0, 600, 15),
    BooleanRow("Timer", "AllowSkip", &TSettings::AllowSkip, false),
    BooleanRow("Timer", "Sound", &TSettings::Sound, true),
    BooleanRow("Window", "MinimizeToTray", &TSettings::MinimizeToTray, true),
    BooleanRow("Window", "TrayTipShown", &TSettings::TrayTipShown, false),
    LanguageRow("Window", "Language", &TSettings::Language, lgEnglish),
    BooleanRow("Breaks", "HoldWhenBusy", &TSettings::HoldWhenBusy, false, swUnlessDefault),
    BooleanRow("Breaks", "CountTimeAway", &TSettings::CountTimeAway, false, swUnlessDefault),
    OffOrRangeRow("Rhythm", "LongBreakEvery", &TSettings::LongBreakEvery, 0, 2, 12, 1),
    IntegerRow("Rhythm", "LongBreakMinutes", &TSettings::LongBreakMinutes, 15, 5, 60, 5,
               swUnlessDefault),
    OffOrRangeRow("Rhythm", "EyeBreakMinutes", &TSettings::EyeBreakMinutes, 0, 10, 60, 5),
    IntegerRow("Rhythm", "EyeBreakSeconds", &TSettings::EyeBreakSeconds, 20, 10, 60, 5,
               swUnlessDefault),
    BooleanRow("Rhythm", "WorkHours", &TSettings::WorkHours, false, swUnlessDefault),
    FormRow("Rhythm", "WorkDays", &TSettings::WorkDays, 0x1F, 1, 0x7F, 1, sfWeekdays),
    FormRow("Rhythm", "WorkFrom", &TSettings::WorkFrom, 9 * 60, 0, 1439, 15, sfTimeOfDay),
    FormRow("Rhythm", "WorkTo", &TSettings::WorkTo, 18 * 60, 0, 1439, 15, sfTimeOfDay),
    BooleanRow("History", "Keep", &TSettings::KeepHistory, false, swUnlessDefault),
};

template <typename T>
const TSettingRow& RowOf(T TSettings::*Field) {
  for (const TSettingRow& row : kRows) {
    // The row holds one of several member pointer types; get_if gives null for a row of another
    // type, so only pointers of the same type are compared.
    const auto* f = std::get_if<T TSettings::*>(&row.Field);
    if (f && *f == Field) return row;
  }
  // Every field has a row (a test walks them all); reaching here is a programming error.
  std::abort();
}

// The counterpart of ReadValue: the text written here must be readable there. Weekdays 0x1F, for
// example, become "12345".
std::string ValueText(const TSettingRow& Row, int32_t Value) {
  switch (Row.Kind()) {
    case skInteger:
      switch (Row.Form) {
        case sfWeekdays: return WorkDaysText(uint8_t(Value));
        case sfTimeOfDay: return TimeOfDayText(Value);
        case sfNumber: break;
      }
      return std::to_string(Value);
    case skBoolean: return Value != 0 ? "1" : "0";
    // An index outside the table falls back to the first code instead of reading past the array.
    case skLanguage: return LanguageCodes[Value >= 0 && Value < kLanguageCount ? Value : 0];
  }
  return {};
}

// Missing text gives the row's default, and so does an unreadable day list or time, such as
// "12:60". Those two forms skip ClampToRow because their parsers accept only valid days and times;
// a time off the stepper's quarter hours, such as 09:07, stays 547.
int32_t ReadValue(const TSettingRow& Row, const std::optional<std::string>& Text) {
  switch (Row.Kind()) {
    case skInteger:
      switch (Row.Form) {
        case sfWeekdays: {
          const auto days = Text ? ParseWorkDays(*Text) : std::nullopt;
          return days ? int32_t(*days) : Row.Default;
        }
        case sfTimeOfDay: {
          const auto t = Text ? ParseTimeOfDay(*Text) : std::nullopt;
          return t ? *t : Row.Default;
        }
        // Leaves the inner switch only; plain numbers go on to the clamp below.
        case sfNumber: break;
      }
      // A number out of range moves to the nearest limit rather than to the default: with a Max of
      // 480, 900 becomes 480.
      return ClampToRow(Row, ReadIntegerSetting(Text, Row.Default));
    case skBoolean: return ReadBoolSetting(Text, Row.Default != 0) ? 1 : 0;
    case skLanguage: return Text ? LanguageFromCode(*Text) : Row.Default;
  }
  return Row.Default;
}

}  // namespace

// A field without a row would get no value here.
TSettings::TSettings() {
  for (const TSettingRow& row : kRows) SetSettingValue(row, *this, row.Default);
}

std::span<const TSettingRow> SettingRows() { return kRows; }

const TSettingRow& SettingRowOf(int32_t TSettings::*Field) { return RowOf(Field); }
const TSettingRow& SettingRowOf(bool TSettings::*Field) { return RowOf(Field); }
const TSettingRow& SettingRowOf(TLang TSettings::*Field) { return RowOf(Field); }

int32_t SettingValue(const TSettingRow& Row, const TSettings& Settings) {
  return std::visit(
      [&](auto Field) -> int32_t {
        using T = std::remove_cvref_t<decltype(Settings.*Field)>;
        if constexpr (std::is_same_v<T, bool>)
          return Settings.*Field ? 1 : 0;
        else
          return int32_t(Settings.*Field);
      },
      Row.Field);
}

// Stores the value without checking its range, so a number from outside goes through ClampToRow
// first.
void SetSettingValue(const TSettingRow& Row, TSettings& Settings, int32_t Value) {
  std::visit(
      [&](auto Field) {
        using T = std::remove_cvref_t<decltype(Settings.*Field)>;
        if constexpr (std::is_same_v<T, bool>)
          Settings.*Field = Value != 0;
        else
          Settings.*Field = T(Value);
      },
      Row.Field);
}

int32_t ClampToRow(const TSettingRow& Row, int32_t Value) {
  if (Value < Row.Min) Value = Row.Min;
  if (Value > Row.Max) Value = Row.Max;  // checked after Min, as the stepper does
  // Zero means off and stays; values between off and the least "on" value move up. With Min 0 and
  // OnMin 2, 1 becomes 2 and -3 becomes 0.
  if (Value > 0 && Value < Row.OnMin) Value = Row.OnMin;
  return Value;
}

// Starts from the defaults, so fields whose rows are not in Rows keep them.
TSettings ReadSettings(const TSettingsFile& Ini, std::span<const TSettingRow> Rows) {
  TSettings settings;
  for (const TSettingRow& row : Rows)
    SetSettingValue(row, settings, ReadValue(row, Ini.ReadString(row.Section, row.Key)));
  return settings;
}

void WriteSettings(TSettingsFile& Ini, const TSettings& Settings,
                   std::span<const TSettingRow> Rows) {
  for (const TSettingRow& row : Rows) {
    const int32_t value = SettingValue(row, Settings);
    // A key the file already holds is always brought up to date, so a value set back to its
    // default does not leave the old one behind to be read at the next start.
    if (row.Write == swUnlessDefault && value == row.Default &&
        !Ini.ReadString(row.Section, row.Key))
      continue;
    Ini.WriteString(row.Section, row.Key, ValueText(row, value));
  }
}
