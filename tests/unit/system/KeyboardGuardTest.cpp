// The keyboard guard: which key events it swallows (as a rule and through the installed
// hook), and its off / on / refused states with the retry of a refused hook.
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
  uint32_t Vk;
  bool Alt, Ctrl;
  bool Swallowed;
};

constexpr uint32_t kLWin = 0x5B, kRWin = 0x5C, kApps = 0x5D, kTab = 0x09, kEsc = 0x1B,
                   kSpace = 0x20, kF4 = 0x73, kDelete = 0x2E, kAltKey = 0x12, kA = 0x41;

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
  ASSERT_TRUE(session.HookInstalled());
  // Key down, key up, system key down, system key up: the kind of event plays no part.
  const uintptr_t messages[] = {0x100, 0x101, 0x104, 0x105};
  for (const TKeyCase& c : kKeyCases) {
    EXPECT_EQ(GuardSwallows(c.Vk, c.Alt, c.Ctrl), c.Swallowed) << c.Name;
    session.SetCtrlDown(c.Ctrl);
    for (uintptr_t m : messages)
      EXPECT_EQ(session.HookKey(c.Vk, c.Alt ? ui::kLLKHF_ALTDOWN : 0u, m), c.Swallowed)
          << c.Name << ", message 0x" << std::hex << m;
  }
}

TEST_F(KeyboardGuardTest, InstallsOnceAndRemovesCompletely) {
  RemoveKeyboardGuard();  // nothing installed: nothing to do
  EXPECT_EQ(session.HookRemoveCount(), 0);

  InstallKeyboardGuard();
  InstallKeyboardGuard();  // re-asserted on every tick of a break
  EXPECT_TRUE(GuardActive);
  EXPECT_NE(HookHandle, 0u);
  EXPECT_EQ(session.HookInstallCount(), 1);

  RemoveKeyboardGuard();
  EXPECT_FALSE(GuardActive);
  EXPECT_EQ(HookHandle, 0u);
  EXPECT_FALSE(session.HookInstalled());
  EXPECT_EQ(session.HookRemoveCount(), 1);

  RemoveKeyboardGuard();
  EXPECT_EQ(session.HookRemoveCount(), 1);
  EXPECT_FALSE(session.HookKey(kLWin));  // no hook: keys pass
}

TEST_F(KeyboardGuardTest, RefusedHookIsRetriedByTheNextInstall) {
  session.SetHookRefused(true);
  InstallKeyboardGuard();
  EXPECT_TRUE(GuardActive);
  EXPECT_EQ(HookHandle, 0u);
  EXPECT_EQ(session.HookRefusedCount(), 1);
  EXPECT_FALSE(session.HookKey(kLWin));  // the break runs unfiltered meanwhile

  InstallKeyboardGuard();
  EXPECT_EQ(session.HookRefusedCount(), 2);

  session.SetHookRefused(false);
  InstallKeyboardGuard();
  EXPECT_NE(HookHandle, 0u);
  EXPECT_TRUE(session.HookKey(kLWin));
}

TEST_F(KeyboardGuardTest, RemovingARefusedGuardTurnsItOff) {
  session.SetHookRefused(true);
  InstallKeyboardGuard();
  RemoveKeyboardGuard();
  EXPECT_FALSE(GuardActive);
  EXPECT_EQ(session.HookRemoveCount(), 0);
  session.SetHookRefused(false);
  InstallKeyboardGuard();  // a fresh start after the refusal
  EXPECT_TRUE(session.HookInstalled());
}

TEST_F(KeyboardGuardTest, PassesEventsThatAreNotActions) {
  InstallKeyboardGuard();
  ui::TKeyboardHookEvent event{kLWin, 0, 0, 0, 0};
  // A code other than HC_ACTION goes to the next hook whatever the key.
  EXPECT_NE(KeyboardGuardProc(3, 0x100, reinterpret_cast<intptr_t>(&event)), 1);
  EXPECT_EQ(KeyboardGuardProc(ui::kHC_ACTION, 0x100, reinterpret_cast<intptr_t>(&event)), 1);
}

}  // namespace
