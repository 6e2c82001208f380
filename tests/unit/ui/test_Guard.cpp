// The error guard: an exception escaping any handler the toolkit calls is reported once
// and the program goes on.
#include <gtest/gtest.h>

#include <stdexcept>

#include "ui/ExtCtrls.h"
#include "ui/Forms.h"
#include "ui/Menus.h"
#include "ui/headless/Headless.h"

using namespace ui;
using ui::headless::Session;

namespace {

TEST(ErrorGuard, ThrowingHandlersReachTheReportAndTheProgramGoesOn) {
  Session s;
  auto* form = new TForm(Application);
  Application->CreateForm(form);
  form->SetClientSize(100, 100);
  auto* box = new TPaintBox(form);
  box->SetParent(form);
  box->SetBounds(0, 0, 50, 50);
  auto* timer = new TTimer(form);
  timer->SetInterval(100);
  auto* tray = new TTrayIcon(form);
  tray->SetVisible(true);
  auto* menu = new TPopupMenu(form);
  auto* item = new TMenuItem(menu);
  menu->Add(item);
  tray->PopUpMenu = menu;
  form->Show();

  int ticks = 0;
  const auto fail = [](TObject*) { throw std::runtime_error("disk full"); };
  timer->OnTimer = [&](TObject*) {
    ++ticks;
    throw 42;  // not a std::exception
  };
  box->OnClick = fail;
  box->OnPaint = fail;
  form->OnPaint = fail;
  form->OnKeyDown = [](TObject*, TKey&, TShiftState) { throw std::logic_error("key"); };
  form->OnCloseQuery = [](TObject*, bool&) { throw std::runtime_error("close"); };
  tray->OnClick = fail;
  item->OnClick = fail;
  Application->OnMinimize = fail;

  // 200 ms at an interval of 100 gives two ticks, so the timer must keep running after its handler
  // has thrown.
  s.Advance(200);
  // The point lies inside the 50 x 50 box, so the click goes to the box's handler.
  s.Click(*form, {10, 10});
  const auto paint = s.Paint(*form);
  EXPECT_FALSE(s.KeyDown(*form, TKey('A')));
  s.RequestClose(*form);
  s.ClickTray();
  s.ChooseTrayMenuItem(0);
  s.UserMinimize(*form);

  EXPECT_EQ(ticks, 2);
  // In order: two ticks, the click, the two paint handlers (form and box), the key, the close
  // query, the tray click, the menu item and the minimizing. The ticks read "Unknown error"
  // because a thrown int carries no message.
  EXPECT_EQ(s.Errors(), (std::vector<std::string>{"Unknown error", "Unknown error", "disk full",
                                                  "disk full", "disk full", "key", "close",
                                                  "disk full", "disk full", "disk full"}));
  EXPECT_FALSE(s.Terminated());  // a failed close query does not close
  // (70, 70) is inside the form but outside the box, so it shows the form's own background.
  EXPECT_EQ(paint.PixelAt(70, 70), form->Color());  // the paint went on around the failure
}

TEST(ErrorGuard, RunGuardedOutsideAnyEventReportsToo) {
  Session s;
  bool after = false;
  // The exception must end inside RunGuarded; otherwise the next call would not run and after
  // would stay false.
  RunGuarded([] { throw std::out_of_range("index"); });
  RunGuarded([&] { after = true; });
  EXPECT_TRUE(after);
  EXPECT_EQ(s.Errors(), (std::vector<std::string>{"index"}));
}

}  // namespace
