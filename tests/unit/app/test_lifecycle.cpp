// Start-up and the window's life: the start switches, hiding into the tray with its
// one-time tip, closing and minimizing with and without the tray option, Show and Quit.
#include "AppFixture.h"
#include "app/uAppIcon.h"
#include "system/uKeyboardGuard.h"

namespace {

// Gives these tests a suite name of their own while keeping everything AppTest provides.
class Lifecycle : public AppTest {};

TEST_F(Lifecycle, StartsShownWithTheTrayIconReady) {
  Start();
  EXPECT_TRUE(Info().Visible);
  EXPECT_FALSE(Info().Minimized);
  EXPECT_TRUE(Info().Centered);
  EXPECT_TRUE(Info().HasIcon);
  EXPECT_EQ(Info().Caption, "Lullwick");
  ASSERT_NE(session.Tray(), nullptr);
  EXPECT_TRUE(session.Tray()->Visible());
  EXPECT_TRUE(session.Tray()->HasIcon());
  // The drawn icon, the same for the tray and the window.
  const ui::TRgba16Image icon = ComputeAppIcon();
  EXPECT_EQ(session.Tray()->IconImage().Data, icon.Data);
  ASSERT_NE(form->Icon(), nullptr);
  EXPECT_EQ(form->Icon()->Data, icon.Data);
  // No settings file was written, so this is the default work time of 40 minutes, not yet counted
  // down.
  EXPECT_EQ(session.Tray()->Hint(), "Lullwick: next break in 40:00");
  EXPECT_EQ(form->Ticker->Interval(), 250u);
  EXPECT_TRUE(form->Ticker->Enabled());
  EXPECT_EQ(form->SecondsPerMinute(), 60);
  EXPECT_FALSE(CfgExists());  // loading never writes
}

TEST_F(Lifecycle, MinimizedStartWithTheTrayOptionIsHiddenWithoutTheTip) {
  // The tray option is on by default, so no settings file is needed to start hidden. The tip is
  // kept for the first time the user hides the window.
  Start({"--minimized"});
  EXPECT_FALSE(Info().Visible);
  EXPECT_TRUE(session.Tray()->Visible());
  EXPECT_TRUE(session.Balloons().empty());
  EXPECT_FALSE(CfgExists());
}

TEST_F(Lifecycle, WithoutANotificationAreaTheWindowStaysOnTheTaskBar) {
  session.SetTrayHostPresent(false);
  Start();
  // With no tray icon to bring the window back, a close request minimizes it instead, even though
  // the tray option is on.
  session.RequestClose(*form);
  EXPECT_TRUE(Info().Visible);
  EXPECT_TRUE(Info().Minimized);
  ASSERT_EQ(session.Balloons().size(), 1u);
  EXPECT_EQ(session.Balloons()[0].Text, Tr(sNoTray));
  // The message about the absent tray does not use up the tip, so that one can still appear in a
  // later run that has a tray.
  EXPECT_FALSE(form->Settings().TrayTipShown);
  form->ShowMainWindow();
  session.UserMinimize(*form);
  EXPECT_TRUE(Info().Minimized);
  EXPECT_EQ(session.Balloons().size(), 1u);  // once per run
  EXPECT_FALSE(CfgExists());
}

TEST_F(Lifecycle, MinimizedStartWithoutANotificationAreaIsOnTheTaskBar) {
  session.SetTrayHostPresent(false);
  Start({"--minimized"});
  EXPECT_TRUE(Info().Minimized);
  // Still true, so the application shows the form, minimized, instead of leaving it hidden with
  // nothing to reopen it.
  EXPECT_TRUE(ui::Application->ShowMainForm);
}

TEST_F(Lifecycle, MinimizedStartWithoutTheTrayOptionIsOnTheTaskBar) {
  WriteCfg("[Window]\r\nMinimizeToTray=0\r\n");
  // One dash here and two in the tests above: both spellings of the switch are accepted.
  Start({"-minimized"});
  EXPECT_TRUE(Info().Minimized);
  EXPECT_TRUE(Info().InTaskBar);
}

struct HideCase {
  const char* name;
  bool trayOption;
  bool close;  // close request, else the minimize button
};
void PrintTo(const HideCase& c, std::ostream* os) { *os << c.name; }
class Hiding : public Lifecycle, public ::testing::WithParamInterface<HideCase> {};

TEST_P(Hiding, CloseAndMinimizeNeverEndTheProgram) {
  const HideCase& c = GetParam();
  WriteCfg(std::string("[Window]\r\nMinimizeToTray=") + (c.trayOption ? "1" : "0") + "\r\n");
  Start();
  if (c.close)
    session.RequestClose(*form);
  else
    session.UserMinimize(*form);
  EXPECT_FALSE(session.Terminated());
  if (c.trayOption) {
    EXPECT_FALSE(Info().Visible);
    ASSERT_EQ(session.Balloons().size(), 1u);
    EXPECT_EQ(session.Balloons()[0].Title, "Lullwick");
    EXPECT_EQ(session.Balloons()[0].Text, "Lullwick is still running in the tray.");
    EXPECT_EQ(session.Balloons()[0].Timeout, 5000u);
    // The flag is written together with the tip, not at Quit, so the tip stays away in later runs
    // however this one ends.
    EXPECT_NE(ReadCfg().find("TrayTipShown=1"), std::string::npos);
  } else {
    EXPECT_TRUE(Info().Minimized);
    EXPECT_TRUE(session.Balloons().empty());
  }
  // Back from the tray or the task bar, in front.
  session.ClickTray();
  // The tray icon answers with the tray option off as well; the option decides where the window
  // goes, not whether the icon exists.
  EXPECT_TRUE(Info().Visible);
  EXPECT_FALSE(Info().Minimized);
  EXPECT_EQ(session.ActiveWindow(), form);
  // A second hide shows no tip.
  if (c.close)
    session.RequestClose(*form);
  else
    session.UserMinimize(*form);
  // At most one covers both settings: one tip from the first hide with the option on, none with it
  // off.
  EXPECT_LE(session.Balloons().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Lifecycle, Hiding,
                         ::testing::Values(HideCase{"CloseTray", true, true},
                                           HideCase{"CloseNoTray", false, true},
                                           HideCase{"MinimizeTray", true, false},
                                           HideCase{"MinimizeNoTray", false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Lifecycle, TheTipIsShownOncePerUser) {
  WriteCfg("[Window]\r\nTrayTipShown=1\r\n");
  Start();
  session.RequestClose(*form);
  EXPECT_FALSE(Info().Visible);
  EXPECT_TRUE(session.Balloons().empty());
}

TEST_F(Lifecycle, ShowAndQuitAreRefusedDuringABreak) {
  // Starting hidden makes a Show that got through visible in the checks below.
  Start({"--minimized"});
  form->BreakNowClick(nullptr);
  session.ClickTray();
  Choose(form->ShowItem);
  EXPECT_FALSE(Info().Visible);
  Choose(form->QuitItem);
  form->QuitClick(nullptr);
  EXPECT_FALSE(session.Terminated());
  EXPECT_FALSE(form->Quitting());
  EXPECT_FALSE(CfgExists());
  // Ending the break lifts the refusal: the same menu item now shows the window.
  form->BreakSkipped(nullptr);
  Choose(form->ShowItem);
  EXPECT_TRUE(Info().Visible);
}

TEST_F(Lifecycle, QuitSavesEvenWithoutChangesAndEnds) {
  Start();
  Choose(form->QuitItem);
  EXPECT_TRUE(session.Terminated());
  EXPECT_TRUE(CfgExists());
  EXPECT_NE(ReadCfg().find("WorkMinutes=40"), std::string::npos);
}

TEST_F(Lifecycle, AQuitWhoseSaveFailsLeavesEverythingAsItWasAndASecondQuitEnds) {
  Start();
  session.SetFileWritesFail(true);
  Choose(form->QuitItem);
  ASSERT_EQ(session.Errors().size(), 1u);
  // rfind with position 0 can match only at the start, so this tests a prefix and leaves room for
  // further text after the message.
  EXPECT_EQ(session.Errors()[0].rfind(FormatText(Tr(sSaveFailed), {form->SettingsFilePath()}), 0), 0u);
  EXPECT_FALSE(session.Terminated());
  EXPECT_FALSE(form->Quitting());
  EXPECT_TRUE(Info().Visible);
  // Not left half quitting: the close button and the minimize button still hide the window.
  session.RequestClose(*form);
  EXPECT_FALSE(session.Terminated());
  EXPECT_FALSE(Info().Visible);
  EXPECT_EQ(session.Balloons().size(), 1u);  // the tip, though its save failed too
  session.ClickTray();
  session.UserMinimize(*form);
  EXPECT_FALSE(Info().Visible);
  session.ClickTray();
  // Counted here because the failed save of the tip can add to the errors; the second Quit must
  // leave this number as it is.
  const size_t errors = session.Errors().size();
  ClickOn(form->QuitButton);  // the second Quit: ends without trying again
  EXPECT_TRUE(session.Terminated());
  EXPECT_EQ(session.Errors().size(), errors);
  EXPECT_FALSE(CfgExists());
}

TEST_F(Lifecycle, TheTrayTipShowsEvenWhenItsSaveFails) {
  Start();
  session.SetFileWritesFail(true);
  session.RequestClose(*form);
  ASSERT_EQ(session.Balloons().size(), 1u);
  EXPECT_EQ(session.Balloons()[0].Text, Tr(sStillRunning));
  EXPECT_EQ(session.Errors().size(), 1u);
  EXPECT_TRUE(form->Settings().TrayTipShown);
  session.ClickTray();
  // The flag was set in memory although its save failed, so this hide neither shows the tip nor
  // tries the save again, and the error count stays at one.
  session.RequestClose(*form);  // once a run all the same
  EXPECT_EQ(session.Balloons().size(), 1u);
  EXPECT_EQ(session.Errors().size(), 1u);
}

TEST_F(Lifecycle, QuitButtonEnds) {
  Start();
  const ui::TRect r = form->QuitButton->BoundsRect();
  // The click goes through the window at the button's centre, (210, 614), so the button's position
  // and its link to the handler are tested too.
  session.Click(*form, {r.Left + r.Width() / 2, r.Top + r.Height() / 2});
  EXPECT_TRUE(session.Terminated());
}

TEST_F(Lifecycle, AHiddenWindowRepaintsNothingAndTheShellHearsOnlyChanges) {
  Start();
  session.RequestClose(*form);
  ASSERT_FALSE(Info().Visible);
  // Pausing holds the countdown still. While it ran, the tray hint would change with the time and
  // the count below would rise for a good reason.
  form->PauseClick(nullptr);  // the hint stays put while paused
  session.ClearInvalidations(*form);
  // Taken after hiding and pausing, whose own updates must not count. The five seconds that follow
  // span twenty of the 250 ms ticks.
  const int hints = session.TrayHintUpdates();
  Seconds(5);
  EXPECT_EQ(Info().FullInvalidations, 0);
  EXPECT_TRUE(Info().RectInvalidations.empty());
  EXPECT_EQ(session.TrayHintUpdates(), hints);
  // Shown again, the card follows the clock: it is repainted when its second changes.
  form->PauseClick(nullptr);
  session.ClickTray();
  session.ClearInvalidations(*form);
  Seconds(1);
  const auto& rects = Info().RectInvalidations;
  // Other rectangles may be repainted as well; the card's exact bounds must be among them.
  EXPECT_NE(std::find(rects.begin(), rects.end(), form->StatusCard->BoundsRect()), rects.end());
}

// Builds its own session instead of using the fixture, because the checks have to run after the
// session has ended. GoogleTest does not allow TEST and TEST_F in one suite, hence the separate
// suite name.
TEST(LifecycleEnd, DestroyedDuringABreakLeavesNoGuardBehind) {
  {
    ui::headless::Session session;
    // The application owns the form, so there is no delete here; a second owner would destroy it
    // twice.
    auto* form = new TMainForm(ui::Application);
    ui::Application->CreateForm(form);
    form->BreakNowClick(nullptr);
    // Without a guard that is really on, the checks after the block would pass without proving
    // anything.
    ASSERT_TRUE(GuardActive);
    ASSERT_EQ(form->BreakForms().size(), 1u);
  }  // the application destroys the main form and, with it, the break window
  EXPECT_FALSE(GuardActive);
  EXPECT_EQ(HookHandle, 0u);
  EXPECT_EQ(MainForm, nullptr);
}

}  // namespace
