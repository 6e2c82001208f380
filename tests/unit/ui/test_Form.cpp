// Top-level windows: lazy native window, forwarded properties, showing, activation,
// closing, minimizing and the application's part in them.
#include <gtest/gtest.h>

#include "ui/Forms.h"
#include "ui/headless/Headless.h"

using namespace ui;
using ui::headless::Session;

namespace {

TEST(Form, NativeWindowIsMadeOnFirstShowFromTheStoredProperties) {
  Session s;
  auto* form = new TForm(Application);
  form->SetCaption("Settings");
  form->SetClientSize(420, 300);
  form->SetPosition(poScreenCenter);
  // The setters so far have only stored their values; none of them may create the native window.
  EXPECT_FALSE(form->HandleAllocated());
  // Must neither create the window nor be remembered for later: the count of full invalidations is
  // still 0 after Show.
  form->Invalidate();  // nothing to repaint yet
  form->Show();
  ASSERT_TRUE(form->HandleAllocated());
  const auto info = s.Info(*form);
  EXPECT_EQ(info.Caption, "Settings");
  EXPECT_EQ(info.Client, (TSize{420, 300}));
  EXPECT_TRUE(info.Centered);
  // Left is (1920 - 420) / 2 = 750 and top is (1040 - 300) / 2 = 370.
  EXPECT_EQ(info.Bounds, Bounds(750, 370, 420, 300));  // centred in 1920 x 1040
  EXPECT_TRUE(info.InTaskBar);
  EXPECT_TRUE(info.Active);
  EXPECT_EQ(info.FullInvalidations, 0);
  // With the window in existence, the same setter now has to reach it at once.
  form->SetCaption("Other");
  EXPECT_EQ(s.Info(*form).Caption, "Other");
}

TEST(Form, CentringUsesThePrimaryMonitorsWorkArea) {
  Session s;
  // The primary monitor is second in the list and its work area starts away from the origin, so
  // using the first entry or forgetting the offset would give a different place.
  s.SetMonitors({TMonitor{{0, 0, 1280, 1024}, {0, 0, 1280, 984}, false, 96},
                 TMonitor{{1280, 0, 3200, 1080}, {1280, 40, 3200, 1080}, true, 96}});
  auto* form = new TForm(Application);
  form->SetBounds(0, 0, 401, 201);
  form->SetPosition(poScreenCenter);
  form->Show();
  // The work area is 1920 x 1040, so the margins are (1920 - 401) / 2 = 759.5 and (1040 - 201) / 2
  // = 419.5, both rounded down, and then its corner (1280, 40) is added.
  EXPECT_EQ(s.Info(*form).Bounds, Bounds(1280 + 759, 40 + 419, 401, 201));
}

TEST(Form, BorderlessTopmostWindowStaysOutOfTheTaskBar) {
  Session s;
  auto* form = new TForm(Application);
  form->SetBorderStyle(bsNone);
  form->SetFormStyle(fsSystemStayOnTop);
  form->SetShowInTaskBar(stNever);
  form->SetBoundsRect({1920, 0, 3200, 1024});
  form->Show();
  const auto info = s.Info(*form);
  EXPECT_TRUE(info.Topmost);
  EXPECT_FALSE(info.InTaskBar);
  EXPECT_EQ(info.Bounds, (TRect{1920, 0, 3200, 1024}));
  // Without a border the client area is as wide as the window: 3200 - 1920 = 1280.
  EXPECT_EQ(form->ClientWidth(), 1280);
}

TEST(Form, ActivationFollowsShowHideAndTheTest) {
  Session s;
  auto* a = new TForm(Application);
  auto* b = new TForm(Application);
  a->Show();
  b->Show();
  EXPECT_TRUE(b->Active());
  EXPECT_FALSE(a->Active());
  a->ShowOnTop();
  EXPECT_EQ(s.ActiveWindow(), a);
  s.Activate(nullptr);  // another program
  EXPECT_FALSE(a->Active());
  s.Activate(b);
  EXPECT_TRUE(b->Active());
  // Hiding the active window does not pass activation to a, although a is still visible.
  b->Hide();
  EXPECT_EQ(s.ActiveWindow(), nullptr);
  s.Activate(b);  // a hidden window cannot be activated
  EXPECT_EQ(s.ActiveWindow(), nullptr);
  // a is made active first, so that deleting it shows the session forgetting the window instead of
  // keeping a dangling pointer.
  s.Activate(a);
  delete a;
  EXPECT_EQ(s.ActiveWindow(), nullptr);
}

TEST(Form, ShowOnTopRestoresAMinimizedWindow) {
  Session s;
  auto* form = new TForm(Application);
  form->Show();
  form->SetWindowState(wsMinimized);
  EXPECT_TRUE(s.Info(*form).Minimized);
  EXPECT_FALSE(form->Active());
  // One call has to do three things here: undo the minimizing, set the stored state back to normal
  // and activate the window.
  form->ShowOnTop();
  EXPECT_FALSE(s.Info(*form).Minimized);
  EXPECT_EQ(form->WindowState(), wsNormal);
  EXPECT_TRUE(form->Active());
}

TEST(Form, StateSetWhileHiddenAppliesAtShow) {
  Session s;
  auto* form = new TForm(Application);
  form->SetWindowState(wsMinimized);
  EXPECT_FALSE(s.Info(*form).Visible);
  // Show must apply the stored state and not reset it to normal; a minimized window still counts
  // as visible.
  form->Show();
  EXPECT_TRUE(s.Info(*form).Visible);
  EXPECT_TRUE(s.Info(*form).Minimized);
}

TEST(Form, CloseAsksCloseQueryThenEndsTheApplicationOrHides) {
  Session s;
  auto* main = new TForm(Application);
  // Passing it to CreateForm makes this the main form, whose closing ends the program. The other
  // form is never passed, so closing it only hides it.
  Application->CreateForm(main);
  auto* other = new TForm(Application);
  bool allow = false;
  int asked = 0;
  main->OnCloseQuery = [&](TObject*, bool& can) {
    ++asked;
    // The flag arrives as true, so a handler that leaves it alone permits the close.
    EXPECT_TRUE(can);
    can = allow;
  };
  main->Show();
  other->Show();
  s.RequestClose(*main);
  EXPECT_EQ(asked, 1);
  EXPECT_TRUE(s.Info(*main).Visible);
  EXPECT_FALSE(s.Terminated());

  s.RequestClose(*other);  // not the main form: hidden, the program runs on
  EXPECT_FALSE(s.Info(*other).Visible);
  EXPECT_FALSE(s.Terminated());

  allow = true;
  // Close called from code asks the same query as the user's request, and the main form is hidden
  // as well as the program ended.
  main->Close();
  EXPECT_TRUE(s.Terminated());
  EXPECT_FALSE(s.Info(*main).Visible);
}

TEST(Form, UnconsumedAltF4BecomesACloseRequest) {
  Session s;
  auto* form = new TForm(Application);
  form->Show();
  bool eat = true;
  form->OnKeyDown = [&](TObject*, TKey& key, TShiftState) {
    // Clearing the key is how a handler consumes it; KeyDown then returns true and no close
    // request follows.
    if (eat) key = kKeyNone;
  };
  EXPECT_TRUE(s.KeyDown(*form, kKeyF4, ssAlt));
  EXPECT_TRUE(s.Info(*form).Visible);
  eat = false;
  // False means that no handler consumed the key, even though the key did close the window.
  EXPECT_FALSE(s.KeyDown(*form, kKeyF4, ssAlt));
  EXPECT_FALSE(s.Info(*form).Visible);
}

TEST(Form, MinimizingTheMainFormRaisesTheApplicationsEvent) {
  Session s;
  auto* main = new TForm(Application);
  Application->CreateForm(main);
  auto* other = new TForm(Application);
  int raised = 0;
  Application->OnMinimize = [&](TObject* sender) {
    // The event belongs to the application, so the sender is Application and not the form that was
    // minimized.
    EXPECT_EQ(sender, Application);
    ++raised;
  };
  main->Show();
  other->Show();
  s.UserMinimize(*other);
  EXPECT_EQ(raised, 0);
  s.UserMinimize(*main);
  EXPECT_EQ(raised, 1);
  EXPECT_EQ(main->WindowState(), wsMinimized);

  Application->Restore();
  EXPECT_EQ(main->WindowState(), wsNormal);
  EXPECT_FALSE(s.Info(*main).Minimized);
  // Minimizing from code raises the event just as the user's action does, which brings the count
  // to 2.
  Application->Minimize();
  EXPECT_EQ(raised, 2);
  EXPECT_TRUE(s.Info(*main).Minimized);
}

TEST(Form, ApplicationTitleAndIconReachTheBackend) {
  Session s;
  Application->SetTitle("Lullwick");
  EXPECT_EQ(s.ApplicationTitle(), "Lullwick");
  TRgba16Image icon;
  icon.SetSize(16, 16);
  Application->SetIcon(icon);
  EXPECT_TRUE(s.HasApplicationIcon());
  auto* form = new TForm(Application);
  // Set before Show, so the icon has to be stored and handed over when the native window is made.
  form->SetIcon(icon);
  form->Show();
  EXPECT_TRUE(s.Info(*form).HasIcon);
}

TEST(Form, AlignedPaintBoxFollowsTheClientWidth) {
  Session s;
  auto* form = new TForm(Application);
  form->SetClientSize(300, 200);
  auto* box = new TPaintBox(form);
  box->SetParent(form);
  box->SetBounds(20, 30, 10, 80);
  box->SetAlign(alTop);
  // Top alignment keeps only the height of 80; left, top and width come from the form, even before
  // it is shown.
  EXPECT_EQ(box->BoundsRect(), Bounds(0, 0, 300, 80));
  form->Show();
  form->SetClientSize(500, 250);
  EXPECT_EQ(box->BoundsRect(), Bounds(0, 0, 500, 80));
  // The height stays the caller's to change while the box is aligned.
  box->SetBounds(0, 0, 500, 120);
  EXPECT_EQ(box->BoundsRect(), Bounds(0, 0, 500, 120));
  box->SetBounds(40, 40, 40, 40);  // held at the top edge, full width
  EXPECT_EQ(box->BoundsRect(), Bounds(0, 0, 500, 40));
}

}  // namespace
