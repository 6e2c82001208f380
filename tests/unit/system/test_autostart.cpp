// Start with the system over the headless registry: the value's data, idempotent enabling,
// and every refusal (open, write, delete) making the result false.
#include <gtest/gtest.h>

#include "system/uAutostart.h"
#include "ui/Services.h"
#include "ui/headless/Headless.h"

namespace {

// Written out here rather than taken from AutostartKeyPath, so that a change of that constant
// shows up as a failure.
const char* const kRun = "Software\\Microsoft\\Windows\\CurrentVersion\\Run";

TEST(Autostart, EnableWritesTheQuotedPathOnceAndDisableRemovesIt) {
  ui::headless::Session s;
  s.SetExecutablePath("C:\\My Apps\\Lullwick.exe");
  EXPECT_FALSE(IsAutostartEnabled());
  EXPECT_TRUE(SetAutostart(true));
  // Enabling twice must leave one value. The count below runs over every key, so a copy under
  // another key or name would show too.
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

// The lookup ignores case and does not judge the data, so a value planted as "lullwick" with
// unrelated text counts.
TEST(Autostart, AnyValueOfThatNameCountsAsEnabled) {
  ui::headless::Session s;
  s.SetRegistryValue(kRun, "lullwick", "something else");
  EXPECT_TRUE(IsAutostartEnabled());
}

TEST(Autostart, RefusalsMakeTheResultFalse) {
  // The fail number picks the one refusal switched on: 0 write, 1 delete, 2 open. With no value
  // present there is nothing to delete, so disabling succeeds even while deletes fail.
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

namespace {

// A Linux desktop: the option is an XDG autostart entry below the config folder.
struct XdgAutostart : ::testing::Test {
  ui::headless::Session s;
  std::string config;
  std::string entry;
  void SetUp() override {
    config = ui::GetEnvironmentVariable("LOCALAPPDATA") + "/config";
    s.SetUserConfigFolder(config);
    s.SetExecutablePath("/opt/my apps/lullwick");
    // Spelled out by hand, so the tests find the file only if SetAutostart builds this same path
    // from the config folder.
    entry = config + "/autostart/lullwick.desktop";
  }
};

TEST_F(XdgAutostart, EnableWritesTheEntryAndDisableRemovesIt) {
  EXPECT_FALSE(IsAutostartEnabled());
  EXPECT_TRUE(SetAutostart(true));  // the autostart folder is made on the way
  EXPECT_TRUE(IsAutostartEnabled());
  EXPECT_EQ(ui::ReadFileBytes(entry), AutostartEntryText("/opt/my apps/lullwick"));
  EXPECT_EQ(s.RegistryValue(kRun, "Lullwick"), std::nullopt);
  EXPECT_TRUE(SetAutostart(false));
  EXPECT_FALSE(IsAutostartEnabled());
  EXPECT_EQ(ui::ReadFileBytes(entry), std::nullopt);
  EXPECT_TRUE(SetAutostart(false));  // nothing to remove is success
}

TEST_F(XdgAutostart, RefusalsMakeTheResultFalse) {
  // An entry has to exist first, since removing an absent one succeeds.
  EXPECT_TRUE(SetAutostart(true));
  s.SetFileDeletesFail(true);
  EXPECT_FALSE(SetAutostart(false));
  EXPECT_TRUE(IsAutostartEnabled());
  // The entry is still there after the failed delete, yet enabling must report false: an existing
  // entry is not accepted in place of a successful write.
  s.SetFileWritesFail(true);
  EXPECT_FALSE(SetAutostart(true));
}

// Only the exact key Hidden with the value true, inside [Desktop Entry], disables the entry.
// Blanks around the equals sign and CR LF line ends make no difference.
TEST(AutostartEntry, EnabledUnlessHiddenInItsOwnGroup) {
  struct Case { const char* text; bool enabled; };
  for (const Case& c : std::vector<Case>{
           {"[Desktop Entry]\nExec=x\n", true},
           {"[Desktop Entry]\nHidden=true\n", false},
           {"[Desktop Entry]\r\nHidden = true\r\n", false},
           {"[Desktop Entry]\nHidden=false\n", true},
           {"[Desktop Entry]\nhidden=true\n", true},  // keys are case-sensitive
           {"[Desktop Action x]\nHidden=true\n", true},
           {"# Hidden=true\n[Desktop Entry]\n", true},
           {"", true}}) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(AutostartEntryEnabled(std::string(c.text)), c.enabled);
  }
  // No value stands for no file, which is disabled, whereas the empty text above is an entry that
  // exists and counts as enabled.
  EXPECT_FALSE(AutostartEntryEnabled(std::nullopt));
}

// Two layers of escaping apply. Inside the quotes a double quote, backtick, dollar sign or
// backslash gets a backslash before it; then each backslash is doubled for the string rules of the
// entry file, so a single backslash ends up as four. A percent sign is doubled because it would
// otherwise start a field code.
TEST(AutostartEntry, ExecQuotesThePath) {
  struct Case { const char* path; const char* arg; };
  for (const Case& c : std::vector<Case>{
           {"/usr/bin/lullwick", "\"/usr/bin/lullwick\""},
           {"/a b/l", "\"/a b/l\""},
           {"/x\"y", "\"/x\\\\\"y\""},
           {"/$HOME/`l`", "\"/\\\\$HOME/\\\\`l\\\\`\""},
           {"/50%/l", "\"/50%%/l\""},
           {"/back\\slash", "\"/back\\\\\\\\slash\""}}) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(DesktopExecArgument(c.path), c.arg);
  }
  EXPECT_EQ(AutostartEntryPath("/home/u/.config/"), "/home/u/.config/autostart/lullwick.desktop");
  const std::string text = AutostartEntryText("/usr/bin/lullwick");
  // The newlines on both sides make this match a whole line, so a longer key ending in Exec or
  // extra arguments would not pass.
  EXPECT_NE(text.find("\nExec=\"/usr/bin/lullwick\" --minimized\n"), std::string::npos);
  EXPECT_EQ(text.rfind("[Desktop Entry]\n", 0), 0u);
}

}  // namespace
