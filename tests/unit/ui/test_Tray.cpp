// The tray icon (hint updates, balloons, clicks) and its popup menu.
#include <gtest/gtest.h>

#include "ui/ExtCtrls.h"
#include "ui/Forms.h"
#include "ui/Menus.h"
#include "ui/headless/Headless.h"

using namespace ui;
using ui::headless::Session;

namespace {

// Exercises a tray icon through a Session that records what the icon sends out and plays the
// user's clicks and menu choices. The tests compare those records with the icon's properties, and
// a log filled by the handlers shows which inputs got through.
TEST(Tray, HintReachesTheShellOnlyWhenItChanges) {
  Session s;
  auto* tray = new TTrayIcon(Application);
  EXPECT_EQ(s.Tray(), tray);
  tray->SetHint("");  // the same as the initial empty hint
  tray->SetHint("Lullwick: next break in 39:59");
  tray->SetHint("Lullwick: next break in 39:59");
  tray->SetHint("Lullwick: paused");
  // Four calls give two updates: the initial empty hint and the repeated text are not passed on.
  EXPECT_EQ(s.TrayHintUpdates(), 2);
  EXPECT_EQ(tray->Hint(), "Lullwick: paused");
  delete tray;
  EXPECT_EQ(s.Tray(), nullptr);
}

TEST(Tray, BalloonShowsTheCurrentTitleTextAndTime) {
  Session s;
  auto* tray = new TTrayIcon(Application);
  tray->BalloonTitle = "Break coming up";
  tray->BalloonHint = "Your screen will be covered in 60 seconds.";
  tray->BalloonTimeout = 5000;
  tray->ShowBalloonHint();
  // Changed after the first balloon was shown; the first record must keep its old title, so each
  // call takes the values of its own moment.
  tray->BalloonTitle = "Lullwick";
  tray->ShowBalloonHint();
  ASSERT_EQ(s.Balloons().size(), 2u);
  EXPECT_EQ(s.Balloons()[0].Title, "Break coming up");
  EXPECT_EQ(s.Balloons()[0].Text, "Your screen will be covered in 60 seconds.");
  EXPECT_EQ(s.Balloons()[0].Timeout, 5000u);
  EXPECT_EQ(s.Balloons()[1].Title, "Lullwick");
}

TEST(Tray, ClicksAndMenuChoicesReachTheirHandlersOnlyWhenAvailable) {
  Session s;
  auto* tray = new TTrayIcon(Application);
  auto* menu = new TPopupMenu(Application);
  std::vector<std::string> log;
  const auto item = [&](const std::string& caption) {
    auto* i = new TMenuItem(menu);
    i->Caption = caption;
    // The caption is captured by value because the handler runs long after the argument it refers
    // to is gone.
    i->OnClick = [&log, caption](TObject*) { log.push_back(caption); };
    menu->Add(i);
    return i;
  };
  item("Show");
  TMenuItem* pause = item("Pause");
  item("-");
  item("Quit");
  tray->PopUpMenu = menu;
  tray->OnClick = [&](TObject*) { log.push_back("icon"); };

  s.ClickTray();
  s.ChooseTrayMenuItem(0);  // the icon is not visible yet
  EXPECT_TRUE(log.empty());

  tray->SetVisible(true);
  pause->Enabled = false;
  s.ClickTray();
  // Indexes count every entry, the separator included: Show 0, Pause 1, the separator 2, Quit 3.
  s.ChooseTrayMenuItem(1);   // disabled
  s.ChooseTrayMenuItem(2);   // separator
  s.ChooseTrayMenuItem(9);   // no such item
  s.ChooseTrayMenuItem(3);
  EXPECT_EQ(log, (std::vector<std::string>{"icon", "Quit"}));

  const auto entries = s.TrayMenu();
  ASSERT_EQ(entries.size(), 4u);
  EXPECT_EQ(entries[1].Caption, "Pause");
  EXPECT_FALSE(entries[1].Enabled);
  // Only the caption "-" marks this entry as a separator; the test sets no other flag.
  EXPECT_TRUE(entries[2].Separator);

  delete pause;  // an item that goes leaves the menu
  EXPECT_EQ(s.TrayMenu().size(), 3u);
}

}  // namespace
