// The rows of the settings record and the reading and writing derived from them.
#include "app/uSettings.h"

#include "app/uRhythm.h"

#include <array>
#include <cstdlib>
#include <optional>
#include <type_traits>

namespace {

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
const TSettingRow& RowOf(T TSettings::*field) {
  for (const TSettingRow& row : kRows) {
    const auto* f = std::get_if<T TSettings::*>(&row.Field);
    if (f && *f == field) return row;
  }
  // Every field has a row (a test walks them all); reaching here is a programming error.
  std::abort();
}

std::string ValueText(const TSettingRow& row, int32_t value) {
  switch (row.Kind()) {
    case skInteger:
      switch (row.Form) {
        case sfWeekdays: return WorkDaysText(uint8_t(value));
        case sfTimeOfDay: return TimeOfDayText(value);
        case sfNumber: break;
      }
      return std::to_string(value);
    case skBoolean: return value != 0 ? "1" : "0";
    case skLanguage: return LanguageCodes[value >= 0 && value < kLanguageCount ? value : 0];
  }
  return {};
}

int32_t ReadValue(const TSettingRow& row, const std::optional<std::string>& text) {
  switch (row.Kind()) {
    case skInteger:
      switch (row.Form) {
        case sfWeekdays: {
          const auto days = text ? ParseWorkDays(*text) : std::nullopt;
          return days ? int32_t(*days) : row.Default;
        }
        case sfTimeOfDay: {
          const auto t = text ? ParseTimeOfDay(*text) : std::nullopt;
          return t ? *t : row.Default;
        }
        case sfNumber: break;
      }
      return ClampToRow(row, ReadIntegerSetting(text, row.Default));
    case skBoolean: return ReadBoolSetting(text, row.Default != 0) ? 1 : 0;
    case skLanguage: return text ? LanguageFromCode(*text) : row.Default;
  }
  return row.Default;
}

}  // namespace

TSettings::TSettings() {
  for (const TSettingRow& row : kRows) SetSettingValue(row, *this, row.Default);
}

std::span<const TSettingRow> SettingRows() { return kRows; }

const TSettingRow& SettingRowOf(int32_t TSettings::*field) { return RowOf(field); }
const TSettingRow& SettingRowOf(bool TSettings::*field) { return RowOf(field); }
const TSettingRow& SettingRowOf(TLang TSettings::*field) { return RowOf(field); }

int32_t SettingValue(const TSettingRow& row, const TSettings& settings) {
  return std::visit(
      [&](auto field) -> int32_t {
        using T = std::remove_cvref_t<decltype(settings.*field)>;
        if constexpr (std::is_same_v<T, bool>)
          return settings.*field ? 1 : 0;
        else
          return int32_t(settings.*field);
      },
      row.Field);
}

void SetSettingValue(const TSettingRow& row, TSettings& settings, int32_t value) {
  std::visit(
      [&](auto field) {
        using T = std::remove_cvref_t<decltype(settings.*field)>;
        if constexpr (std::is_same_v<T, bool>)
          settings.*field = value != 0;
        else
          settings.*field = T(value);
      },
      row.Field);
}

int32_t ClampToRow(const TSettingRow& row, int32_t value) {
  if (value < row.Min) value = row.Min;
  if (value > row.Max) value = row.Max;  // checked after Min, as the stepper does
  if (value > 0 && value < row.OnMin) value = row.OnMin;
  return value;
}

TSettings ReadSettings(const TSettingsFile& ini, std::span<const TSettingRow> rows) {
  TSettings settings;
  for (const TSettingRow& row : rows)
    SetSettingValue(row, settings, ReadValue(row, ini.ReadString(row.Section, row.Key)));
  return settings;
}

void WriteSettings(TSettingsFile& ini, const TSettings& settings,
                   std::span<const TSettingRow> rows) {
  for (const TSettingRow& row : rows) {
    const int32_t value = SettingValue(row, settings);
    // A key the file already holds is always brought up to date, so a value set back to its
    // default does not leave the old one behind to be read at the next start.
    if (row.Write == swUnlessDefault && value == row.Default &&
        !ini.ReadString(row.Section, row.Key))
      continue;
    ini.WriteString(row.Section, row.Key, ValueText(row, value));
  }
}
