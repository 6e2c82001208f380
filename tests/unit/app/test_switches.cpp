// The command-line switch rule as one table.
#include <gtest/gtest.h>

#include "app/uConsole.h"
#include "app/uSwitches.h"

TEST(Switches, Rule) {
  struct Case { std::vector<std::string> args; bool demo; };
  // One dash needs the exact name, while two dashes also accept "=" with or without a value after
  // it. Case matters, and the switch may stand anywhere among the arguments. A value is not
  // interpreted: "--demo=1" merely counts as present.
  const std::vector<Case> cases = {
      {{"-demo"}, true},        {{"--demo"}, true},     {{"--demo=1"}, true},
      {{"--demo="}, true},      {{"demo"}, false},      {{"/demo"}, false},
      {{"-Demo"}, false},       {{"-DEMO"}, false},     {{"-demo=1"}, false},
      {{"---demo"}, false},     {{"-"}, false},         {{"--"}, false},
      {{}, false},              {{"x", "--minimized", "-demo"}, true},
  };
  for (const Case& c : cases) {
    std::string shown;
    for (const auto& a : c.args) shown += a + " ";
    EXPECT_EQ(HasSwitch(c.args, "demo"), c.demo) << shown;
  }
  // The name is passed without its dashes.
  EXPECT_TRUE(HasSwitch({"--minimized"}, "minimized"));
  EXPECT_FALSE(HasSwitch({"--minimized"}, "demo"));
}

// The console's texts: the usage only when asked for, both in the console's language with the
// command's name in place.
TEST(Console, UsageAndNoDisplayInTheConsolesLanguage) {
  struct Case { std::vector<std::string> args; TLang language; const char* starts; };
  const std::vector<Case> cases = {
      {{"--help"}, lgEnglish, "Usage: lullwick [--minimized] [--demo]\n"},
      {{"-h"}, lgEnglish, "Usage: lullwick "},
      {{"--minimized", "--help"}, lgAlbanian, "Përdorimi: lullwick "},
      {{"--help"}, lgArabic, "الاستخدام: lullwick "},
      {{"help"}, lgEnglish, ""},
      {{"--demo"}, lgEnglish, ""},
      {{}, lgEnglish, ""},
  };
  for (const Case& c : cases) {
    const std::string text = UsageText(c.args, c.language, "lullwick");
    // Compares only as many bytes as the expected opening has. With an empty opening this holds
    // for any text, so the next check is the one that proves no usage is returned unless asked
    // for.
    EXPECT_EQ(text.substr(0, std::string(c.starts).size()), c.starts) << c.language;
    EXPECT_EQ(text.empty(), std::string(c.starts).empty()) << c.language;
  }
  // CurrentLanguage is shared by the whole program, so building a text in Albanian or Arabic must
  // leave it as it was.
  EXPECT_EQ(CurrentLanguage, lgEnglish) << "the program's own language is left alone";
  const std::string none = NoDisplayText(lgAlbanian, "lullwick");
  // Searching backwards from position 0 can match only at the start, so this is a prefix test.
  EXPECT_EQ(none.rfind("ekrani nuk mund të hapet", 0), 0u) << none;
  EXPECT_NE(none.find("\"lullwick --help\""), std::string::npos) << none;
  EXPECT_NE(NoDisplayText(lgEnglish, "lw").find("start it from your desktop's applications menu"),
            std::string::npos);
}

// The language stored in the settings file wins, read as the windows read it; without one, the
// locale's.
TEST(Console, LanguageFromTheSettingsFileElseTheLocale) {
  struct Case { const char* locale; const char* settings; TLang want; };
  // The locale counts only when the settings hold no Language key, as with the empty text or the
  // [Timer] one, and its region and encoding do not matter: "sq" equals "sq_AL.UTF-8". A stored
  // but unknown code still beats the locale, so "fr" under sq_AL gives English, not Albanian.
  const Case cases[] = {
      {"en_US.UTF-8", "", lgEnglish},
      {"sq_AL.UTF-8", "", lgAlbanian},
      {"sq", "", lgAlbanian},
      {"ar_EG", "", lgArabic},
      {"ar", "[Timer]\r\nWorkMinutes=40\r\n", lgArabic},
      {"C", "[Window]\r\nLanguage=ar\r\n", lgArabic},
      {"ar_EG.UTF-8", "[window]\nlanguage = sq\n", lgAlbanian},
      {"ar_EG.UTF-8", "[Window]\r\nLanguage=en\r\n", lgEnglish},
      {"sq_AL", "[Window]\r\nLanguage=fr\r\n", lgEnglish},  // the windows' default too
      {"C", "\xEF\xBB\xBF[Window]\r\nLanguage=sq\r\n", lgAlbanian},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ConsoleLanguage(c.locale, c.settings), c.want) << c.locale << " / " << c.settings;
}
