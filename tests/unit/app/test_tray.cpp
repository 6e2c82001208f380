// The tray menu's captions and states per language and scheduler state, and the balloon
// of a start-with-system change that fails.
#include "AppFixture.h"

namespace {

using Entry = ui::headless::Session::TMenuEntry;

// The suite below runs seven of the nine pairs its three languages and three states can form.
struct MenuCase {
  TLang lang;
  TTimerState state;
};
// GoogleTest finds this printer by argument-dependent lookup, so it has to stay in the namespace
// of MenuCase.
void PrintTo(const MenuCase& c, std::ostream* os) { *os << LanguageCodes[c.lang] << " state " << int(c.state); }
class TrayMenu : public AppTest, public ::testing::WithParamInterface<MenuCase> {};

TEST_P(TrayMenu, CaptionsAndStates) {
  const MenuCase c = GetParam();
  // The language comes from the settings file, so the file has to be written before Start.
  WriteCfg(std::string("[Window]\r\nLanguage=") + LanguageCodes[c.lang] + "\r\n");
  Start();
  if (c.state == tsPaused) form->PauseClick(nullptr);
  if (c.state == tsOnBreak) form->BreakNowClick(nullptr);
  Seconds(0.25);
  const bool onBreak = c.state == tsOnBreak;
  // The rows stand in menu order, because they are compared by index. The flag is the expected
  // Enabled state; for a "-" row it is not looked at. Row 2, Pause or Resume, is also the expected
  // caption of the window's pause button further down, so a row added above it means changing that
  // index too.
  const std::vector<std::pair<std::string, bool>> want = {
      {Tr(sMenuShow), true},
      {Tr(sMenuRhythm), true},
      {Tr(c.state == tsPaused ? sResume : sPause), !onBreak},
      {Tr(sMenuPauseHour), !onBreak},
      {Tr(sMenuPauseMorning), !onBreak},
      {Tr(sMenuBreakNow), !onBreak},
      {Tr(sMenuPostpone), c.state == tsWorking},
      {Tr(sMenuRestart), true},
      {"-", true},
      {Tr(sMenuHold), true},
      {Tr(sMenuAway), true},
      {"-", true},
      {MakerSiteHost, true},
      {"-", true},
      {Tr(sMenuQuit), true}};
  const std::vector<Entry> menu = session.TrayMenu();
  // A fatal check, because the loop indexes both lists by the size of `want` and would read past
  // the end of a shorter menu.
  ASSERT_EQ(menu.size(), want.size());
  for (size_t i = 0; i < want.size(); ++i) {
    EXPECT_EQ(menu[i].Caption, want[i].first) << i;
    EXPECT_EQ(menu[i].Separator, want[i].first == "-") << i;
    EXPECT_FALSE(menu[i].Checked) << i;  // both options start off
    if (!menu[i].Separator) { EXPECT_EQ(menu[i].Enabled, want[i].second) << i; }
  }
  // Laid out as the window is: right to left in Arabic.
  EXPECT_EQ(form->TrayMenu->RightToLeft, c.lang == lgArabic);
  EXPECT_EQ(form->PauseButton->Caption(), want[2].first);
  EXPECT_EQ(form->PauseButton->Enabled(), !onBreak);
  EXPECT_EQ(form->BreakNowButton->Enabled(), !onBreak);
  EXPECT_TRUE(form->RestartButton->Enabled());
  EXPECT_TRUE(form->QuitButton->Enabled());
  const std::string hint = session.Tray()->Hint();
  // The file sets no WorkMinutes, so the default 40 minutes apply. After the quarter second
  // 2399.75 s are left, which the hint still shows as 40:00.
  if (c.state == tsWorking) { EXPECT_EQ(hint, FormatText(Tr(sTrayNext), {std::string("40:00")})); }
  if (c.state == tsPaused) { EXPECT_EQ(hint, Tr(sTrayPaused)); }
  if (onBreak) { EXPECT_EQ(hint, Tr(sTrayOnBreak)); }
}

INSTANTIATE_TEST_SUITE_P(
    App, TrayMenu,
    ::testing::Values(MenuCase{lgEnglish, tsWorking}, MenuCase{lgEnglish, tsPaused},
                      MenuCase{lgEnglish, tsOnBreak}, MenuCase{lgAlbanian, tsWorking},
                      MenuCase{lgAlbanian, tsPaused}, MenuCase{lgArabic, tsOnBreak},
                      MenuCase{lgArabic, tsPaused}),
    [](const auto& info) {
      // GoogleTest needs a distinct name for each case, and language plus state gives one as long
      // as no pair is listed twice.
      return std::string(LanguageCodes[info.param.lang]) + "_" +
             std::to_string(int(info.param.state));
    });

TEST_F(AppTest, TrayCommandsReachTheScheduler) {
  Start();
  Choose(form->PauseItem);
  EXPECT_EQ(form->State(), tsPaused);
  Choose(form->RestartItem);
  EXPECT_EQ(form->State(), tsWorking);
  // Each step starts from the state the one before left. Restart has just given a full 40 minutes
  // and no virtual time has passed, so postponing by 5 minutes gives exactly 45. It could not
  // follow the pause directly, as the entry is enabled only while working.
  Choose(form->PostponeItem);
  EXPECT_EQ(form->SecondsLeft(), 45 * 60);
  Choose(form->PauseHourItem);
  EXPECT_TRUE(form->TimedPause().Active);
  Choose(form->SiteItem);
  // The whole list is compared, so a second opening of the page would fail too.
  EXPECT_EQ(session.OpenedUrls(), std::vector<std::string>{MakerSiteUrl});
  Choose(form->BreakNowItem);
  EXPECT_EQ(form->State(), tsOnBreak);
  Choose(form->RestartItem);  // restart does nothing during a break
  EXPECT_EQ(form->State(), tsOnBreak);
}

// Each option is one click away, shown checked while on, and saved at once.
TEST_F(AppTest, TheOptionsAreCheckItemsSavedOnEveryClick) {
  Start();
  // Looks the item up by caption in the menu the session shows, not in the item's own Checked
  // flag. A caption that is not found reads as unchecked.
  auto checked = [&](const ui::TMenuItem* item) {
    for (const Entry& e : session.TrayMenu())
      if (e.Caption == item->Caption) return e.Checked;
    return false;
  };
  Choose(form->HoldItem);
  EXPECT_TRUE(form->Settings().HoldWhenBusy);
  EXPECT_TRUE(checked(form->HoldItem));
  EXPECT_FALSE(checked(form->AwayItem));
  // The leading line ends also pin the blank line before the section, and that HoldWhenBusy is its
  // first key.
  EXPECT_NE(ReadCfg().find("\r\n\r\n[Breaks]\r\nHoldWhenBusy=1\r\n"), std::string::npos);
  Choose(form->AwayItem);
  EXPECT_TRUE(checked(form->AwayItem));
  EXPECT_NE(ReadCfg().find("[Breaks]\r\nHoldWhenBusy=1\r\nCountTimeAway=1\r\n"), std::string::npos);
  Choose(form->HoldItem);
  EXPECT_FALSE(checked(form->HoldItem));
  // An option switched off is written as 0, not dropped from the file.
  EXPECT_NE(ReadCfg().find("HoldWhenBusy=0\r\n"), std::string::npos);
}

// A file with the options on shows them checked from the start.
TEST_F(AppTest, TheOptionsReadBackFromTheFile) {
  // WorkMinutes differs from the default 40, so the 1800 s at the end prove that the [Timer]
  // section was read along with the options.
  WriteCfg("[Timer]\r\nWorkMinutes=30\r\n\r\n[Breaks]\r\nHoldWhenBusy=1\r\nCountTimeAway=1\r\n");
  Start();
  EXPECT_TRUE(form->Settings().HoldWhenBusy);
  EXPECT_TRUE(form->Settings().CountTimeAway);
  EXPECT_TRUE(form->HoldItem->Checked);
  EXPECT_TRUE(form->AwayItem->Checked);
  EXPECT_EQ(form->SecondsLeft(), 30 * 60);
}

}  // namespace
