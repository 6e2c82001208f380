// The keyboard guard: which key events it swallows (as a rule and through the installed
// filter), and its off / on / refused states with the retry of a refused filter.
#include <gtest/gtest.h>

#include "system/uKeyboardGuard.h"
#include "ui/headless/Headless.h"

namespace {

class KeyboardGuardTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetGuard(); }
  void TearDown() override { ResetGuard(); }
  static void ResetGuard() {
    HookHandle = 0;
    GuardActive = false;
  }
  ui::headless::Session session;
};

struct TKeyCase {
  const char* Name;
  ui::TKey Key;
  bool Alt, Ctrl;
  bool Swallowed;
};

const TKeyCase kKeyCases[] = {
    {"left Windows key", ui::kKeyLeftWin, false, false, true},
    {"left Windows key with Ctrl", ui::kKeyLeftWin, false, true, true},
    {"right Windows key", ui::kKeyRightWin, false, false, true},
    {"right Windows key with Alt", ui::kKeyRightWin, true, false, true},
    {"menu key", ui::kKeyApps, false, false, true},
    {"Tab", ui::kKeyTab, false, false, false},
    {"Ctrl+Tab", ui::kKeyTab, false, true, false},
    {"Alt+Tab", ui::kKeyTab, true, false, true},
    {"Esc", ui::kKeyEscape, false, false, false},
    {"Alt+Esc", ui::kKeyEscape, true, false, true},
    {"Ctrl+Esc", ui::kKeyEscape, false, true, true},
    {"Space", ui::kKeySpace, false, false, false},
    {"Ctrl+Space", ui::kKeySpace, false, true, false},
    {"Alt+Space", ui::kKeySpace, true, false, true},
    {"F4", ui::kKeyF4, false, false, false},
    {"Ctrl+F4", ui::kKeyF4, false, true, false},
    {"Alt+F4", ui::kKeyF4, true, false, true},
    {"Ctrl+Alt+Del", ui::kKeyDelete, true, true, false},
    {"Alt alone", ui::kKeyAlt, true, false, false},
    {"Ctrl+Alt+A", ui::TKey('A'), true, true, false},
};

TEST_F(KeyboardGuardTest, SwallowsExactlyTheSwitchingAndClosingKeys) {
  InstallKeyboardGuard();
  ASSERT_TRUE(session.KeyFilterInstalled());
  // The filter never learns whether an event is a press or a release: both are decided alike.
  for (const TKeyCase& c : kKeyCases) {
    EXPECT_EQ(GuardSwallows(c.Key, c.Alt, c.Ctrl), c.Swallowed) << c.Name;
    EXPECT_EQ(session.FilterKey(c.Key, c.Alt, c.Ctrl), c.Swallowed) << c.Name;
  }
}

TEST_F(KeyboardGuardTest, InstallsOnceAndRemovesCompletely) {
  RemoveKeyboardGuard();  // nothing installed: nothing to do
  EXPECT_EQ(session.KeyFilterRemoveCount(), 0);

  InstallKeyboardGuard();
  InstallKeyboardGuard();  // re-asserted on every tick of a break
  EXPECT_TRUE(GuardActive);
  EXPECT_NE(HookHandle, 0u);
  EXPECT_EQ(session.KeyFilterInstallCount(), 1);

  RemoveKeyboardGuard();
  EXPECT_FALSE(GuardActive);
  EXPECT_EQ(HookHandle, 0u);
  EXPECT_FALSE(session.KeyFilterInstalled());
  EXPECT_EQ(session.KeyFilterRemoveCount(), 1);

  RemoveKeyboardGuard();
  EXPECT_EQ(session.KeyFilterRemoveCount(), 1);
  EXPECT_FALSE(session.FilterKey(ui::kKeyLeftWin));  // no filter: keys pass
}

TEST_F(KeyboardGuardTest, RefusedFilterIsRetriedByTheNextInstall) {
  session.SetKeyFilterRefused(true);
  InstallKeyboardGuard();
  EXPECT_TRUE(GuardActive);
  EXPECT_EQ(HookHandle, 0u);
  EXPECT_EQ(session.KeyFilterRefusedCount(), 1);
  EXPECT_FALSE(session.FilterKey(ui::kKeyLeftWin));  // the break runs unfiltered meanwhile

  InstallKeyboardGuard();
  EXPECT_EQ(session.KeyFilterRefusedCount(), 2);

  session.SetKeyFilterRefused(false);
  InstallKeyboardGuard();
  EXPECT_NE(HookHandle, 0u);
  EXPECT_TRUE(session.FilterKey(ui::kKeyLeftWin));
}

TEST_F(KeyboardGuardTest, RemovingARefusedGuardTurnsItOff) {
  session.SetKeyFilterRefused(true);
  InstallKeyboardGuard();
  RemoveKeyboardGuard();
  EXPECT_FALSE(GuardActive);
  EXPECT_EQ(session.KeyFilterRemoveCount(), 0);
  session.SetKeyFilterRefused(false);
  InstallKeyboardGuard();  // a fresh start after the refusal
  EXPECT_TRUE(session.KeyFilterInstalled());
}

}  // namespace
