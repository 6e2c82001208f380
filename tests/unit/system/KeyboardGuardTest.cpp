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

constexpr ui::TKey kLWin = ui::kKeyLeftWin, kRWin = ui::kKeyRightWin, kApps = ui::kKeyApps,
                   kTab = ui::kKeyTab, kEsc = ui::kKeyEscape, kSpace = ui::kKeySpace,
                   kF4 = ui::kKeyF4, kDelete = ui::kKeyDelete, kAltKey = ui::kKeyAlt,
                   kA = ui::TKey('A');

const TKeyCase kKeyCases[] = {
    {"left Windows key", kLWin, false, false, true},
    {"left Windows key with Ctrl", kLWin, false, true, true},
    {"right Windows key", kRWin, false, false, true},
    {"right Windows key with Alt", kRWin, true, false, true},
    {"menu key", kApps, false, false, true},
    {"Tab", kTab, false, false, false},
    {"Ctrl+Tab", kTab, false, true, false},
    {"Alt+Tab", kTab, true, false, true},
    {"Esc", kEsc, false, false, false},
    {"Alt+Esc", kEsc, true, false, true},
    {"Ctrl+Esc", kEsc, false, true, true},
    {"Space", kSpace, false, false, false},
    {"Ctrl+Space", kSpace, false, true, false},
    {"Alt+Space", kSpace, true, false, true},
    {"F4", kF4, false, false, false},
    {"Ctrl+F4", kF4, false, true, false},
    {"Alt+F4", kF4, true, false, true},
    {"Ctrl+Alt+Del", kDelete, true, true, false},
    {"Alt alone", kAltKey, true, false, false},
    {"Ctrl+Alt+A", kA, true, true, false},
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
  EXPECT_FALSE(session.FilterKey(kLWin));  // no filter: keys pass
}

TEST_F(KeyboardGuardTest, RefusedFilterIsRetriedByTheNextInstall) {
  session.SetKeyFilterRefused(true);
  InstallKeyboardGuard();
  EXPECT_TRUE(GuardActive);
  EXPECT_EQ(HookHandle, 0u);
  EXPECT_EQ(session.KeyFilterRefusedCount(), 1);
  EXPECT_FALSE(session.FilterKey(kLWin));  // the break runs unfiltered meanwhile

  InstallKeyboardGuard();
  EXPECT_EQ(session.KeyFilterRefusedCount(), 2);

  session.SetKeyFilterRefused(false);
  InstallKeyboardGuard();
  EXPECT_NE(HookHandle, 0u);
  EXPECT_TRUE(session.FilterKey(kLWin));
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
