// Every monitor covered during a break: monitors added, removed, resized, re-scaled or
// given another primary mid-break, followed within one tick, with the focus and the
// keyboard guard still where they belong.
#include "AppFixture.h"

namespace {

ui::TMonitor Mon(int left, int width, bool primary, int ppi = 96) {
  ui::TMonitor m;
  m.BoundsRect = ui::Bounds(left, 0, width, 1024);
  m.WorkareaRect = ui::Bounds(left, 0, width, 984);
  m.Primary = primary;
  m.PixelsPerInch = ppi;
  return m;
}

struct Change {
  const char* name;
  std::vector<ui::TMonitor> before, after;
  std::vector<int> kept;  // for each monitor after: the window index before, -1 for a new one
};
void PrintTo(const Change& c, std::ostream* os) { *os << c.name; }

class MonitorsMidBreak : public AppTest, public ::testing::WithParamInterface<Change> {};

TEST_P(MonitorsMidBreak, TheWindowsFollowWithinOneTick) {
  const Change& c = GetParam();
  WriteCfg("[Timer]\r\nAllowSkip=1\r\n");
  session.SetMonitors(c.before);
  Start();
  form->BreakNowClick(nullptr);
  Seconds(30);
  const std::vector<TBreakForm*> before = form->BreakForms();
  ASSERT_EQ(before.size(), c.before.size());

  form->AllowSkipToggle->SetChecked(false);  // changed mid-break: this break keeps its rule
  form->SettingChanged(form->AllowSkipToggle);
  ASSERT_FALSE(form->Settings().AllowSkip);
  session.SetMonitors(c.after);
  Seconds(0.25);
  const std::vector<TBreakForm*>& now = form->BreakForms();
  ASSERT_EQ(now.size(), c.after.size());
  // Only the settings window and one break window per monitor are left.
  EXPECT_EQ(session.Windows().size(), 1 + c.after.size());
  TBreakForm* focus = nullptr;
  for (size_t i = 0; i < now.size(); ++i) {
    const auto info = session.Info(*now[i]);
    EXPECT_EQ(info.Bounds, c.after[i].BoundsRect) << i;
    EXPECT_TRUE(info.Visible) << i;
    EXPECT_TRUE(info.Topmost) << i;
    EXPECT_EQ(now[i]->IsPrimary, c.after[i].Primary) << i;
    EXPECT_TRUE(now[i]->AllowSkip) << i;
    EXPECT_NEAR(now[i]->RemainingSeconds(), 270 - 0.25, 0.01) << i;
    if (c.kept[i] >= 0) { EXPECT_EQ(now[i], before[size_t(c.kept[i])]) << i; }
    if (!focus || c.after[i].Primary) focus = now[i];
  }
  // The primary monitor's window (else the first) has the focus; the guard stays, once.
  EXPECT_EQ(session.ActiveWindow(), focus);
  EXPECT_TRUE(session.KeyFilterInstalled());
  EXPECT_EQ(session.KeyFilterInstallCount(), 1);
  EXPECT_EQ(form->State(), tsOnBreak);
  // Esc twice on the focus window, new or not, skips the break.
  session.KeyDown(*focus, ui::kKeyEscape);
  session.KeyDown(*focus, ui::kKeyEscape);
  EXPECT_EQ(form->State(), tsWorking);
  EXPECT_EQ(session.Windows().size(), 1u);
}

const ui::TMonitor A = Mon(0, 1920, true), B = Mon(1920, 1280, false), C = Mon(3200, 1024, false);

INSTANTIATE_TEST_SUITE_P(
    Break, MonitorsMidBreak,
    ::testing::Values(
        Change{"Added", {A, B}, {A, B, C}, {0, 1, -1}},
        Change{"Removed", {A, B, C}, {A, C}, {0, 2}},
        Change{"ThePrimaryRemoved", {A, B}, {Mon(1920, 1280, true)}, {1}},
        Change{"ThePrimaryMoved", {A, B}, {Mon(0, 1920, false), Mon(1920, 1280, true)}, {0, 1}},
        Change{"Resized", {A, B}, {Mon(0, 2560, true), Mon(2560, 1280, false)}, {0, 1}},
        Change{"ReScaled", {A, B}, {Mon(0, 1920, true, 144), B}, {0, 1}},
        Change{"WokenUp", {A}, {A, B}, {0, -1}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AppTest, AnUnchangedScreenLeavesTheWindowsAlone) {
  Start();
  form->BreakNowClick(nullptr);
  TBreakForm* w = form->BreakForms()[0];
  session.Paint(*w);  // after its first paint a window repaints only its ring
  session.ClearInvalidations(*w);
  Seconds(1);
  EXPECT_EQ(form->BreakForms()[0], w);
  EXPECT_EQ(session.Info(*w).FullInvalidations, 0);  // no re-fit, no fresh countdown
}

}  // namespace
