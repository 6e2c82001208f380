// The command-line switch rule as one table.
#include <gtest/gtest.h>

#include "app/uConsole.h"
#include "app/uSwitches.h"

TEST(Switches, Rule) {
  struct Case { std::vector<std::string> args; bool demo; };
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
  EXPECT_TRUE(HasSwitch({"--minimized"}, "minimized"));
  EXPECT_FALSE(HasSwitch({"--minimized"}, "demo"));
}

// The console's texts: the usage only when asked for, both in the locale's language with the
// command's name in place.
TEST(Console, UsageAndNoDisplayInTheLocalesLanguage) {
  struct Case { std::vector<std::string> args; const char* locale; const char* starts; };
  const std::vector<Case> cases = {
      {{"--help"}, "en_US.UTF-8", "Usage: lullwick [--minimized] [--demo]\n"},
      {{"-h"}, "C", "Usage: lullwick "},
      {{"--minimized", "--help"}, "sq_AL.UTF-8", "Përdorimi: lullwick "},
      {{"--help"}, "ar_EG", "الاستخدام: lullwick "},
      {{"--help"}, "sq", "Përdorimi: lullwick "},
      {{"help"}, "C", ""},
      {{"--demo"}, "C", ""},
      {{}, "C", ""},
  };
  for (const Case& c : cases) {
    const std::string text = UsageText(c.args, c.locale, "lullwick");
    EXPECT_EQ(text.substr(0, std::string(c.starts).size()), c.starts) << c.locale;
    EXPECT_EQ(text.empty(), std::string(c.starts).empty()) << c.locale;
  }
  EXPECT_EQ(CurrentLanguage, lgEnglish) << "the program's own language is left alone";
  const std::string none = NoDisplayText("sq_AL.UTF-8", "lullwick");
  EXPECT_EQ(none.rfind("ekrani nuk mund të hapet", 0), 0u) << none;
  EXPECT_NE(none.find("\"lullwick --help\""), std::string::npos) << none;
  EXPECT_NE(NoDisplayText("C", "lw").find("start it from your desktop's applications menu"),
            std::string::npos);
}
