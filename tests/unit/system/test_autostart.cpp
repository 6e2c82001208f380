// Start with the system over the headless registry: the value's data, idempotent enabling,
// and every refusal (open, write, delete) making the result false.
#include <gtest/gtest.h>

#include "system/uAutostart.h"
#include "ui/headless/Headless.h"

namespace {

const char* const kRun = "Software\\Microsoft\\Windows\\CurrentVersion\\Run";

TEST(Autostart, EnableWritesTheQuotedPathOnceAndDisableRemovesIt) {
  ui::headless::Session s;
  s.SetExecutablePath("C:\\My Apps\\Lullwick.exe");
  EXPECT_FALSE(IsAutostartEnabled());
  EXPECT_TRUE(SetAutostart(true));
  EXPECT_TRUE(SetAutostart(true));
  EXPECT_TRUE(IsAutostartEnabled());
  const auto keys = s.RegistryKeys();
  size_t values = 0;
  for (const auto& [key, names] : keys) values += names.size();
  EXPECT_EQ(values, 1u);
  EXPECT_EQ(s.RegistryValue(kRun, "Lullwick"), "\"C:\\My Apps\\Lullwick.exe\" --minimized");
  EXPECT_TRUE(SetAutostart(false));
  EXPECT_FALSE(IsAutostartEnabled());
  EXPECT_EQ(s.RegistryValue(kRun, "Lullwick"), std::nullopt);
  EXPECT_TRUE(SetAutostart(false));  // nothing to remove is success
}

TEST(Autostart, AnyValueOfThatNameCountsAsEnabled) {
  ui::headless::Session s;
  s.SetRegistryValue(kRun, "lullwick", "something else");
  EXPECT_TRUE(IsAutostartEnabled());
}

TEST(Autostart, RefusalsMakeTheResultFalse) {
  struct Case { const char* name; int fail; bool enable; bool existing; bool result; };
  for (const Case& c : std::vector<Case>{{"write", 0, true, false, false},
                                         {"delete", 1, false, true, false},
                                         {"delete, absent", 1, false, false, true},
                                         {"open on", 2, true, false, false},
                                         {"open off", 2, false, true, false}}) {
    SCOPED_TRACE(c.name);
    ui::headless::Session s;
    if (c.existing) s.SetRegistryValue(kRun, "Lullwick", "x");
    if (c.fail == 0) s.SetRegistryWritesFail(true);
    if (c.fail == 1) s.SetRegistryDeletesFail(true);
    if (c.fail == 2) s.SetRegistryOpenFails(true);
    EXPECT_EQ(SetAutostart(c.enable), c.result);
    if (c.fail == 2) { EXPECT_FALSE(IsAutostartEnabled()); }
    if (c.fail == 1 && c.existing) { EXPECT_EQ(s.RegistryValue(kRun, "Lullwick"), "x"); }
  }
}

TEST(Autostart, Command) {
  EXPECT_EQ(AutostartCommand("C:\\a b\\L.exe"), "\"C:\\a b\\L.exe\" --minimized");
  EXPECT_STREQ(AutostartKeyPath, kRun);
  EXPECT_STREQ(AutostartValueName, "Lullwick");
}

}  // namespace
