// The toolkit's context sources, clock additions and single-instance claim: the portable
// rules a backend builds on (a window covering its monitor, a capability record in use,
// the time of day), the headless fakes the program's tests steer, and the plain answers of
// a backend that has none of them.
#include <gtest/gtest.h>

#include "ui/Backend.h"
#include "ui/Forms.h"
#include "ui/Menus.h"
#include "ui/Services.h"
#include "ui/headless/Headless.h"
#include "ui/headless/HeadlessServices.h"
#include "ui/headless/HeadlessWindows.h"

using namespace ui;
using ui::headless::Session;

namespace {

TEST(Context, AWindowCoversItsMonitorOnlyWhole) {
  const TRect monitor = Bounds(1920, 0, 1280, 1024);
  struct Case { TRect window; bool covers; };
  const Case cases[] = {
      {monitor, true},
      {Bounds(1912, -8, 1296, 1040), true},  // a frame reaching past every edge
      {Bounds(0, 0, 3200, 1080), true},      // spanning both monitors
      {Bounds(1920, 0, 1280, 984), false},   // the work area only
      {Bounds(1921, 0, 1280, 1024), false},
      {Bounds(0, 0, 1920, 1080), false},     // the other monitor
  };
  for (const Case& c : cases)
    EXPECT_EQ(CoversMonitor(c.window, monitor), c.covers) << c.window.Left << "," << c.window.Top;
  EXPECT_FALSE(CoversMonitor(Bounds(0, 0, 100, 100), TRect{}));  // no monitor at all
}

TEST(Context, ACaptureUseIsInProgressUntilItStops) {
  struct Case { uint64_t start, stop; bool inUse; };
  const Case cases[] = {{0, 0, false}, {100, 0, true}, {100, 200, false},
                        {300, 200, true}, {100, 100, false}, {0, 200, false}};
  for (const Case& c : cases)
    EXPECT_EQ(CaptureUseInProgress(c.start, c.stop), c.inUse) << c.start << " " << c.stop;
}

TEST(Context, TheTimeOfDayOnTheTwentyFourHourClock) {
  struct Case { TDateTime t; const char* text; };
  const Case cases[] = {
      {EncodeDateTime(2026, 1, 5, 6, 0, 0, 0), "06:00"},
      {EncodeDateTime(2026, 1, 5, 23, 59, 59, 0), "23:59"},
      {EncodeDateTime(2026, 1, 5, 13, 59, 59, 999) + 0.0006 / 86400, "14:00"},  // rounded to the ms
      {EncodeDateTime(2026, 1, 5, 13, 0, 0, 0) + SecondsToDays(3600), "14:00"},  // a sum's error
      {EncodeDateTime(2026, 1, 6, 0, 0, 0, 0), "00:00"},
      {EncodeDateTime(1899, 12, 29, 18, 30, 0, 0), "18:30"},  // before day 0
  };
  for (const Case& c : cases) EXPECT_EQ(FormatTimeOfDay24(c.t), c.text) << c.text;
}

TEST(Context, HeadlessIdleTimeStartsAgainWithEveryInput) {
  Session s;
  auto* form = new TForm(Application);
  form->Show();
  s.Advance(5000);
  EXPECT_EQ(InputIdleMilliseconds(), 5000u);
  s.MouseMove(*form, {1, 1});
  EXPECT_EQ(InputIdleMilliseconds(), 0u);
  s.Advance(700);
  s.KeyDown(*form, kKeyEscape);
  s.Advance(300);
  EXPECT_EQ(InputIdleMilliseconds(), 300u);
  s.FilterKey(kKeyLeftWin);  // a key anywhere on the desktop
  EXPECT_EQ(InputIdleMilliseconds(), 0u);
  s.Advance(1000);
  s.UserInput();
  EXPECT_EQ(InputIdleMilliseconds(), 0u);
  s.JumpWallClock(3600);  // the wall clock alone: no idle time passes
  EXPECT_EQ(InputIdleMilliseconds(), 0u);
}

TEST(Context, HeadlessForegroundNotificationsAndCaptureStore) {
  Session s;
  auto* form = new TForm(Application);
  form->Show();
  EXPECT_FALSE(ForegroundCoversMonitor());
  s.SetForegroundWindow(Bounds(0, 0, 1920, 1080));
  EXPECT_EQ(s.ActiveWindow(), nullptr);  // the other program took the activation
  EXPECT_TRUE(ForegroundCoversMonitor());
  s.Activate(form);
  EXPECT_FALSE(ForegroundCoversMonitor());
  s.Activate(nullptr);
  EXPECT_TRUE(ForegroundCoversMonitor());
  s.SetMonitors({TMonitor{Bounds(0, 0, 2560, 1440), Bounds(0, 0, 2560, 1400), true, 96}});
  EXPECT_FALSE(ForegroundCoversMonitor());  // the monitor grew: no longer covered
  s.ClearForeground();
  EXPECT_FALSE(ForegroundCoversMonitor());

  EXPECT_EQ(UserNotificationState(), nsAccepting);
  s.SetNotificationState(nsPresentation);
  EXPECT_EQ(UserNotificationState(), nsPresentation);

  EXPECT_FALSE(CaptureDeviceInUse());
  s.SetCaptureUse("microphone", "C:#a.exe", 10, 0);
  s.SetCaptureUse("webcam", "C:#a.exe", 10, 20);
  EXPECT_TRUE(CaptureDeviceInUse());
  s.SetCaptureUse("microphone", "C:#a.exe", 10, 30);
  EXPECT_FALSE(CaptureDeviceInUse());
  s.SetCaptureUse("webcam", "C:#b.exe", 40, 0);
  EXPECT_TRUE(CaptureDeviceInUse());
  s.ClearCaptureUse("webcam", "C:#b.exe");
  EXPECT_FALSE(CaptureDeviceInUse());
}

TEST(Context, HeadlessUtcAndADaylightSavingChange) {
  Session s;
  EXPECT_NEAR(s.Now() - UtcNow(), 1.0 / 24, 1e-9);  // UTC+1 at first
  EXPECT_EQ(FormatTimeOfDay(Now()), "09:00");
  const TDateTime utc = UtcNow(), local = Now();
  s.SetUtcOffset(2 * 3600);
  EXPECT_NEAR(UtcNow(), utc, 1e-9);
  EXPECT_NEAR(Now(), local + 1.0 / 24, 1e-9);
  s.JumpWallClock(600);  // a real change of the clock moves both
  EXPECT_NEAR(UtcNow(), utc + 600 / 86400.0, 1e-9);
  EXPECT_NEAR(Now(), local + 1.0 / 24 + 600 / 86400.0, 1e-9);
  EXPECT_EQ(GetTickCount64(), 0u);
}

TEST(Context, HeadlessSingleInstance) {
  Session s;
  EXPECT_TRUE(ClaimSingleInstance("Lullwick"));
  EXPECT_TRUE(ClaimSingleInstance("Lullwick"));  // held already
  EXPECT_EQ(s.InstanceClaims(), std::vector<std::string>{"Lullwick"});
  EXPECT_FALSE(SignalFirstInstance("Lullwick"));  // nobody else to reach
  s.SetOtherInstanceRunning(true);
  EXPECT_FALSE(ClaimSingleInstance("Other"));
  EXPECT_TRUE(SignalFirstInstance("Other"));
  EXPECT_EQ(s.InstanceSignals(), (std::vector<std::string>{"Lullwick", "Other"}));
  int requests = 0;
  Application->OnInstanceRequest = [&](TObject*) { ++requests; };
  s.RequestFromLaterInstance();
  EXPECT_EQ(requests, 1);
  Application->OnInstanceRequest = [](TObject*) { throw std::runtime_error("boom"); };
  s.RequestFromLaterInstance();  // guarded: reported, the program goes on
  EXPECT_EQ(s.Errors(), std::vector<std::string>{"boom"});
}

TEST(Context, CheckedMenuItemsAndInformationMessages) {
  Session s;
  auto* menu = new TPopupMenu(Application);
  auto* item = new TMenuItem(menu);
  item->Caption = "Option";
  menu->Add(item);
  auto* tray = new TTrayIcon(Application);
  tray->PopUpMenu = menu;
  EXPECT_FALSE(s.TrayMenu()[0].Checked);
  item->Checked = true;
  EXPECT_TRUE(s.TrayMenu()[0].Checked);
  Application->ShowMessage("Already running", true);
  EXPECT_EQ(s.Messages(), std::vector<std::string>{"Already running"});
  EXPECT_EQ(s.MessagesRightToLeft(), std::vector<bool>{true});
  EXPECT_TRUE(s.Errors().empty());
}

// A clock with only the two required readings: the additions answer from them.
class TBareClock : public IClock {
 public:
  TDateTime Now() override { return EncodeDateTime(2026, 7, 1, 18, 5, 0, 0); }
  uint64_t TickCount() override { return 42; }
};

TEST(Context, WithoutTheOptionalPartsEverythingAnswersPlainly) {
  TBackend b;
  auto clock = std::make_unique<headless::THeadlessClock>();
  b.WindowSystem = std::make_unique<headless::THeadlessWindowSystem>(*clock);
  b.Clock = std::make_unique<TBareClock>();
  b.Files = std::make_unique<headless::THeadlessFiles>();
  b.Environment = std::make_unique<headless::THeadlessEnvironment>("");
  b.Shell = std::make_unique<headless::THeadlessShell>();
  SetBackend(std::move(b));
  EXPECT_EQ(UtcNow(), Now());  // deadlines then follow the local clock
  EXPECT_EQ(FormatTimeOfDay(Now()), "18:05");
  EXPECT_EQ(InputIdleMilliseconds(), 0u);
  EXPECT_FALSE(ForegroundCoversMonitor());
  EXPECT_EQ(UserNotificationState(), nsAccepting);
  EXPECT_FALSE(CaptureDeviceInUse());
  EXPECT_TRUE(ClaimSingleInstance("Lullwick"));  // every copy is the only one
  EXPECT_FALSE(SignalFirstInstance("Lullwick"));
  SetBackend({});
}

}  // namespace
