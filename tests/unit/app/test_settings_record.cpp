// The settings record and its rows, without any window: the default file byte for byte, a
// user's file that keeps everything but the values, the reading rules by kind, and a key
// that is written only once it differs from its default.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "app/uSettings.h"

namespace {

constexpr const char* kDefaultFile =
    "[Timer]\r\nWorkMinutes=40\r\nBreakMinutes=5\r\nWarnSeconds=60\r\nAllowSkip=0\r\nSound=1\r\n"
    "\r\n[Window]\r\nMinimizeToTray=1\r\nTrayTipShown=0\r\nLanguage=en\r\n";

std::string Written(const TSettings& s, const std::string& before = "",
                    std::span<const TSettingRow> rows = SettingRows()) {
  TSettingsFile ini(before);
  WriteSettings(ini, s, rows);
  return ini.Text();
}

TEST(SettingsRecord, TheDefaultFileByteForByte) {
  EXPECT_EQ(Written(TSettings()), kDefaultFile);
  // And it reads back as the defaults.
  EXPECT_EQ(ReadSettings(TSettingsFile(kDefaultFile)), TSettings());
  EXPECT_EQ(ReadSettings(TSettingsFile()), TSettings());
}

TEST(SettingsRecord, EveryFieldHasOneRowAndTheRowsTheirRanges) {
  std::set<std::string> keys;
  for (const TSettingRow& row : SettingRows()) {
    EXPECT_TRUE(keys.insert(std::string(row.Section) + "/" + std::string(row.Key)).second) << row.Key;
    // The first version's keys are always written; every later option only once it is on.
    const bool first = row.Section == "Timer" || row.Section == "Window";
    EXPECT_EQ(row.Write, first ? swAlways : swUnlessDefault) << row.Key;
    EXPECT_GE(row.Default, row.Min) << row.Key;
    EXPECT_LE(row.Default, row.Max) << row.Key;
  }
  EXPECT_EQ(keys.size(), 19u);
  struct Range { int32_t TSettings::*field; int32_t min, max, step; };
  for (const Range& r : {Range{&TSettings::WorkMinutes, 1, 480, 5},
                         Range{&TSettings::BreakMinutes, 1, 120, 1},
                         Range{&TSettings::WarnSeconds, 0, 600, 15}}) {
    const TSettingRow& row = SettingRowOf(r.field);
    EXPECT_EQ(row.Kind(), skInteger);
    EXPECT_EQ(row.Min, r.min) << row.Key;
    EXPECT_EQ(row.Max, r.max) << row.Key;
    EXPECT_EQ(row.Step, r.step) << row.Key;
  }
  EXPECT_EQ(SettingRowOf(&TSettings::TrayTipShown).Kind(), skBoolean);
  EXPECT_EQ(SettingRowOf(&TSettings::TrayTipShown).Section, "Window");
}

TEST(SettingsRecord, AUsersFileKeepsEverythingButTheValues) {
  const std::string file =
      "; written by hand\r\n[Extra]\r\nNote=keep me\r\n\r\n[timer]\r\nworkminutes = 25\r\n"
      "# a comment\r\nCustom=7\r\nSOUND=0\r\n\r\n[Window]\r\nLanguage=sq\r\nX=1\r\n";
  const TSettings read = ReadSettings(TSettingsFile(file));
  EXPECT_EQ(read.WorkMinutes, 25);
  EXPECT_FALSE(read.Sound);
  EXPECT_EQ(read.Language, lgAlbanian);
  TSettings changed = read;
  changed.WorkMinutes = 30;
  changed.Sound = true;
  changed.Language = lgArabic;
  EXPECT_EQ(Written(changed, file),
            "; written by hand\r\n[Extra]\r\nNote=keep me\r\n\r\n[timer]\r\nworkminutes=30\r\n"
            "# a comment\r\nCustom=7\r\nSOUND=1\r\nBreakMinutes=5\r\nWarnSeconds=60\r\n"
            "AllowSkip=0\r\n\r\n[Window]\r\nLanguage=ar\r\nX=1\r\nMinimizeToTray=1\r\n"
            "TrayTipShown=0\r\n");
  // Written again unchanged, the file stays as it is.
  const std::string once = Written(changed, file);
  EXPECT_EQ(Written(changed, once), once);
}

TEST(SettingsRecord, ReadingByKind) {
  struct Case { const char* file; TSettings want; };
  auto with = [](auto field, auto value) {
    TSettings s;
    s.*field = value;
    return s;
  };
  const std::vector<Case> cases = {
      {"[Timer]\nWorkMinutes=0", with(&TSettings::WorkMinutes, 1)},
      {"[Timer]\nWorkMinutes=1000", with(&TSettings::WorkMinutes, 480)},
      {"[Timer]\nWorkMinutes=42", with(&TSettings::WorkMinutes, 42)},  // off the step: stays
      {"[Timer]\nWorkMinutes=abc", TSettings()},
      {"[Timer]\nWarnSeconds=-5", with(&TSettings::WarnSeconds, 0)},
      {"[Timer]\nSound=true", with(&TSettings::Sound, false)},
      {"[Timer]\nSound=", TSettings()},
      {"[Timer]\nAllowSkip=1abc", with(&TSettings::AllowSkip, true)},
      {"[Window]\nLanguage=ar", with(&TSettings::Language, lgArabic)},
      {"[Window]\nLanguage=AR", TSettings()},
      {"[Window]\nLanguage=", TSettings()},
  };
  for (const Case& c : cases) EXPECT_EQ(ReadSettings(TSettingsFile(c.file)), c.want) << c.file;
}

// The working-day options: off in a new installation and absent from its file; once on, in
// a [Breaks] section after the others, and read back from there.
TEST(SettingsRecord, TheBreaksOptionsLiveInASectionOfTheirOwn) {
  TSettings s;
  EXPECT_FALSE(s.HoldWhenBusy);
  EXPECT_FALSE(s.CountTimeAway);
  s.HoldWhenBusy = true;
  const std::string hold = Written(s, kDefaultFile);
  EXPECT_EQ(hold, std::string(kDefaultFile) + "\r\n[Breaks]\r\nHoldWhenBusy=1\r\n");
  s.CountTimeAway = true;
  EXPECT_EQ(Written(s, hold),
            std::string(kDefaultFile) + "\r\n[Breaks]\r\nHoldWhenBusy=1\r\nCountTimeAway=1\r\n");
  const TSettings back = ReadSettings(TSettingsFile(Written(s, hold)));
  EXPECT_EQ(back, s);
  // Switched off again, the keys the file holds say so.
  EXPECT_FALSE(ReadSettings(TSettingsFile(Written(TSettings(), hold))).HoldWhenBusy);
  // Read by the boolean rule, in any letter case.
  EXPECT_TRUE(ReadSettings(TSettingsFile("[breaks]\ncounttimeaway=1x\n")).CountTimeAway);
  EXPECT_FALSE(ReadSettings(TSettingsFile("[Breaks]\nCountTimeAway=yes\n")).CountTimeAway);
}

// The day's rhythm: off in a new installation and absent from its file; each key read on
// its own, so garbage in one gives the default for that key alone.
TEST(SettingsRecord, TheRhythmOptions) {
  const TSettings d;
  EXPECT_EQ(d.LongBreakEvery, 0);
  EXPECT_EQ(d.EyeBreakMinutes, 0);
  EXPECT_FALSE(d.WorkHours);
  // The values an option takes when first switched on.
  EXPECT_EQ(d.LongBreakMinutes, 15);
  EXPECT_EQ(d.EyeBreakSeconds, 20);
  EXPECT_EQ(d.WorkDays, 0x1F);
  EXPECT_EQ(d.WorkFrom, 9 * 60);
  EXPECT_EQ(d.WorkTo, 18 * 60);

  TSettings s;
  s.LongBreakEvery = 3;
  s.WorkHours = true;
  s.WorkDays = 0x41;  // Monday and Sunday
  s.WorkFrom = 22 * 60;
  s.WorkTo = 6 * 60 + 30;
  const std::string file = Written(s, kDefaultFile);
  EXPECT_EQ(file, std::string(kDefaultFile) +
                      "\r\n[Rhythm]\r\nLongBreakEvery=3\r\nWorkHours=1\r\nWorkDays=17\r\n"
                      "WorkFrom=22:00\r\nWorkTo=06:30\r\n");
  EXPECT_EQ(ReadSettings(TSettingsFile(file)), s);

  struct Case { const char* line; int32_t TSettings::*field; int32_t want; };
  const Case cases[] = {
      {"LongBreakEvery=1", &TSettings::LongBreakEvery, 2},  // between off and the least on
      {"LongBreakEvery=40", &TSettings::LongBreakEvery, 12},
      {"LongBreakEvery=-3", &TSettings::LongBreakEvery, 0},
      {"LongBreakEvery=x", &TSettings::LongBreakEvery, 0},
      {"LongBreakMinutes=2", &TSettings::LongBreakMinutes, 5},
      {"LongBreakMinutes=90", &TSettings::LongBreakMinutes, 60},
      {"EyeBreakMinutes=5", &TSettings::EyeBreakMinutes, 10},
      {"EyeBreakMinutes=0", &TSettings::EyeBreakMinutes, 0},
      {"EyeBreakSeconds=3", &TSettings::EyeBreakSeconds, 10},
      {"WorkDays=67", &TSettings::WorkDays, 0x60},
      {"WorkDays=7654321", &TSettings::WorkDays, 0x7F},  // any order
      {"WorkDays=1123", &TSettings::WorkDays, 0x1F},     // a repeated day: garbage
      {"WorkDays=8", &TSettings::WorkDays, 0x1F},
      {"WorkDays=", &TSettings::WorkDays, 0x1F},
      {"WorkFrom=7:45", &TSettings::WorkFrom, 7 * 60 + 45},
      {"WorkFrom=08:10", &TSettings::WorkFrom, 8 * 60 + 10},  // off the step: stays
      {"WorkFrom=24:00", &TSettings::WorkFrom, 9 * 60},
      {"WorkTo=12:60", &TSettings::WorkTo, 18 * 60},
      {"WorkTo=1800", &TSettings::WorkTo, 18 * 60},
  };
  for (const Case& c : cases) {
    // Beside a good value of another key, which garbage here must not disturb.
    const TSettings read =
        ReadSettings(TSettingsFile(std::string("[Rhythm]\nWorkHours=1\n") + c.line));
    EXPECT_EQ(read.*c.field, c.want) << c.line;
    EXPECT_TRUE(read.WorkHours) << c.line;
  }
  EXPECT_TRUE(ReadSettings(TSettingsFile("[rhythm]\nworkhours=1\n")).WorkHours);
}

// A later option in a section of its own, written only once it is not at its default. (It
// borrows an existing field; the rows say where a value is kept, not what it means.)
TEST(SettingsRecord, ARowWrittenOnlyWhenNotAtItsDefault) {
  std::vector<TSettingRow> rows(SettingRows().begin(), SettingRows().end());
  rows.push_back(BooleanRow("Later", "Option", &TSettings::AllowSkip, false, swUnlessDefault));

  // A default file stays the default file, and a file without the key reads unchanged.
  EXPECT_EQ(Written(TSettings(), "", rows), kDefaultFile);
  EXPECT_EQ(Written(TSettings(), kDefaultFile, rows), kDefaultFile);
  EXPECT_EQ(ReadSettings(TSettingsFile(kDefaultFile), rows), TSettings());

  TSettings on;
  on.AllowSkip = true;
  const std::string withOption = Written(on, kDefaultFile, rows);
  std::string want = kDefaultFile;
  want.replace(want.find("AllowSkip=0"), 11, "AllowSkip=1");
  EXPECT_EQ(withOption, want + "\r\n[Later]\r\nOption=1\r\n");
  EXPECT_TRUE(ReadSettings(TSettingsFile("[Later]\r\nOption=1\r\n"), rows).AllowSkip);
  // Back at the default, the key the file holds is updated rather than left behind.
  EXPECT_NE(Written(TSettings(), withOption, rows).find("[Later]\r\nOption=0\r\n"),
            std::string::npos);
}

}  // namespace
