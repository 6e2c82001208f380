// The command-line switch rule as one table.
#include <gtest/gtest.h>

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
