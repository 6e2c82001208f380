// The work / pause / break cycle in virtual time: every command in every state, the tick's
// deadlines, the heads-up notice, sleep and clock jumps, monitors and demo timing.
#include <functional>

#include "AppFixture.h"
#include "system/uKeyboardGuard.h"

namespace {


ui::TMonitor Monitor(int left, bool primary) {
  ui::TMonitor m;
  m.BoundsRect = ui::Bounds(left, 0, 1280, 1024);
  m.WorkareaRect = ui::Bounds(left, 0, 1280, 984);
  m.Primary = primary;
  return m;
}

class Scheduler : public AppTest {
 protected:
  // Puts the freshly started window into a state, 10 s into its work period.
  void Enter(TTimerState s) {
    Seconds(10);
    if (s == tsPaused) form->PauseClick(nullptr);
    if (s == tsOnBreak) form->BreakNowClick(nullptr);
    ASSERT_EQ(form->State(), s);
  }
};

// --- the state table: one cell per command and state ---

struct Command {
  const char* name;
  std::function<void(TMainForm&)> act;
  TTimerState after[3];  // started in tsWorking, tsPaused, tsOnBreak
};
const std::vector<Command>& Commands() {
  static const std::vector<Command> rows = {
      {"Pause", [](TMainForm& f) { f.PauseClick(nullptr); }, {tsPaused, tsWorking, tsOnBreak}},
      {"PauseItem", [](TMainForm& f) { f.PauseItem->HandleClick(); }, {tsPaused, tsWorking, tsOnBreak}},
      {"BreakNow", [](TMainForm& f) { f.BreakNowClick(nullptr); }, {tsOnBreak, tsOnBreak, tsOnBreak}},
      {"BreakNowItem", [](TMainForm& f) { f.BreakNowItem->HandleClick(); }, {tsOnBreak, tsOnBreak, tsOnBreak}},
      {"Restart", [](TMainForm& f) { f.RestartClick(nullptr); }, {tsWorking, tsWorking, tsOnBreak}},
      {"Show", [](TMainForm& f) { f.ShowClick(nullptr); }, {tsWorking, tsPaused, tsOnBreak}},
      {"Quit", [](TMainForm& f) { f.QuitClick(nullptr); }, {tsWorking, tsPaused, tsOnBreak}},
      {"Skip", [](TMainForm& f) { f.BreakSkipped(nullptr); }, {tsWorking, tsPaused, tsWorking}},
      {"FocusTime", [](TMainForm& f) { f.FocusStepper->SetValue(45); }, {tsWorking, tsPaused, tsOnBreak}},
  };
  return rows;
}

class StateTable : public Scheduler,
                   public ::testing::WithParamInterface<std::tuple<size_t, TTimerState>> {};

TEST_P(StateTable, Cell) {
  const auto [row, start] = GetParam();
  const Command& c = Commands()[row];
  Start();
  Enter(start);
  const double workEnd = form->WorkEnd(), breakEnd = form->BreakEnd();
  const int32_t pausedLeft = form->PausedLeft();
  c.act(*form);
  EXPECT_EQ(form->State(), c.after[start]);
  const std::string name = c.name;

  if (start == tsOnBreak && form->State() == tsOnBreak) {
    EXPECT_EQ(form->BreakEnd(), breakEnd);  // the running break is untouched
    EXPECT_EQ(form->BreakForms().size(), 1u);
    EXPECT_FALSE(session.Terminated());
  }
  if (name == "Restart" && start != tsOnBreak) { EXPECT_EQ(form->SecondsLeft(), 40 * 60); }
  if (name == "FocusTime") {
    if (start == tsWorking) { EXPECT_EQ(form->SecondsLeft(), 45 * 60); }  // a new full period
    if (start == tsPaused) { EXPECT_EQ(form->PausedLeft(), 45 * 60); }       // the full new length
    if (start == tsOnBreak) { EXPECT_EQ(form->PausedLeft(), pausedLeft); }
  }
  if ((name == "Pause" || name == "PauseItem") && start == tsWorking) {
    EXPECT_EQ(form->PausedLeft(), 40 * 60 - 10);
  }
  if ((name == "Pause" || name == "PauseItem") && start == tsPaused) {
    EXPECT_EQ(form->SecondsLeft(), 40 * 60 - 10);  // resumes where it froze
  }
  if (name == "Skip" && start != tsOnBreak) { EXPECT_EQ(form->WorkEnd(), workEnd); }
  if (name == "Quit") { EXPECT_EQ(session.Terminated(), start != tsOnBreak); }
  if (form->State() == tsOnBreak) { EXPECT_FALSE(form->PauseButton->Enabled()); }
}

INSTANTIATE_TEST_SUITE_P(
    Scheduler, StateTable,
    ::testing::Combine(::testing::Range(size_t(0), Commands().size()),
                       ::testing::Values(tsWorking, tsPaused, tsOnBreak)),
    [](const auto& info) {
      return std::string(Commands()[std::get<0>(info.param)].name) + "_from_" +
             std::to_string(int(std::get<1>(info.param)));
    });

// --- the cycle under the tick ---

TEST_F(Scheduler, AFullCycleOnTheTick) {
  WriteCfg("[Timer]\r\nWorkMinutes=1\r\nBreakMinutes=1\r\nWarnSeconds=0\r\n");
  Start();
  Seconds(59.25);
  EXPECT_EQ(form->State(), tsWorking);
  EXPECT_EQ(form->SecondsLeft(), 1);
  Seconds(0.5);  // under half a second left: the break starts
  ASSERT_EQ(form->State(), tsOnBreak);
  EXPECT_EQ(form->BreakTotal(), 60);
  EXPECT_EQ(session.Beeps(), 1);
  ASSERT_EQ(form->BreakForms().size(), 1u);
  EXPECT_TRUE(session.KeyFilterInstalled());
  EXPECT_TRUE(session.Info(*form->BreakForms()[0]).Visible);
  EXPECT_GE(TipSeed, 0);
  EXPECT_LE(TipSeed, 999);
  EXPECT_EQ(session.Tray()->Hint(), "Lullwick: on a break");

  Seconds(60);
  EXPECT_EQ(form->State(), tsWorking);
  EXPECT_EQ(form->SecondsLeft(), 60);
  EXPECT_TRUE(form->BreakForms().empty());
  EXPECT_FALSE(session.KeyFilterInstalled());
  EXPECT_EQ(session.Beeps(), 2);
  // The break windows were released: only the settings window is left.
  EXPECT_EQ(session.Windows().size(), 1u);
  EXPECT_EQ(session.Tray()->Hint(), "Lullwick: next break in 01:00");
}

TEST_F(Scheduler, SoundOffPlaysNothing) {
  WriteCfg("[Timer]\r\nSound=0\r\n");
  Start();
  form->BreakNowClick(nullptr);
  form->BreakSkipped(nullptr);
  EXPECT_EQ(session.Beeps(), 0);
}

TEST_F(Scheduler, SkipWithEscTwiceAndASecondReportDoesNothing) {
  WriteCfg("[Timer]\r\nAllowSkip=1\r\n");
  Start();
  form->BreakNowClick(nullptr);
  ASSERT_EQ(form->BreakForms().size(), 1u);
  TBreakForm* w = form->BreakForms()[0];
  EXPECT_TRUE(w->AllowSkip);
  session.KeyDown(*w, ui::kKeyEscape);
  EXPECT_EQ(form->State(), tsOnBreak);
  session.KeyDown(*w, ui::kKeyEscape);
  EXPECT_EQ(form->State(), tsWorking);
  const double workEnd = form->WorkEnd();
  Seconds(1);
  form->BreakSkipped(nullptr);  // late or repeated report
  EXPECT_EQ(form->WorkEnd(), workEnd);
  EXPECT_EQ(form->State(), tsWorking);
}

TEST_F(Scheduler, ChangesDuringABreakWaitForTheNextOne) {
  Start();
  form->BreakNowClick(nullptr);
  form->BreakStepper->SetValue(9);
  form->FocusStepper->SetValue(20);
  EXPECT_EQ(form->BreakTotal(), 5 * 60);
  EXPECT_EQ(form->SecondsLeft(), 5 * 60);
  EXPECT_NE(ReadCfg().find("BreakMinutes=9"), std::string::npos);  // saved at once
  form->BreakSkipped(nullptr);
  EXPECT_EQ(form->SecondsLeft(), 20 * 60);
  form->BreakNowClick(nullptr);
  EXPECT_EQ(form->BreakTotal(), 9 * 60);
}

TEST_F(Scheduler, BreakNowWhilePausedDropsTheRemainder) {
  Start();
  Enter(tsPaused);
  form->BreakNowClick(nullptr);
  form->BreakSkipped(nullptr);
  EXPECT_EQ(form->State(), tsWorking);
  EXPECT_EQ(form->SecondsLeft(), 40 * 60);
}

// --- heads-up notice ---

TEST_F(Scheduler, HeadsUpShownOnceWithTheSecondsActuallyLeft) {
  WriteCfg("[Timer]\r\nWorkMinutes=1\r\nWarnSeconds=60\r\n");
  Start();
  Seconds(0.25);
  ASSERT_EQ(session.Balloons().size(), 1u);
  EXPECT_EQ(session.Balloons()[0].Title, "Break coming up");
  // The notice's own text, nothing added, though postponing is possible.
  EXPECT_TRUE(form->CanPostpone());
  EXPECT_EQ(session.Balloons()[0].Text,
            "Your screen will be covered in 60 seconds. Save your work and wrap up.");
  EXPECT_EQ(session.Balloons()[0].Timeout, 8000u);
  Seconds(30);
  EXPECT_EQ(session.Balloons().size(), 1u);
  // A pause after the notice: resuming does not show it again.
  form->PauseClick(nullptr);
  form->PauseClick(nullptr);
  Seconds(1);
  EXPECT_EQ(session.Balloons().size(), 1u);
  // The next period gets its own notice.
  Seconds(30);
  ASSERT_EQ(form->State(), tsOnBreak);
  form->BreakSkipped(nullptr);
  Seconds(0.25);
  EXPECT_EQ(session.Balloons().size(), 2u);
}

TEST_F(Scheduler, HeadsUpAtTheDefaultTimeAndNeverWhenZero) {
  Start();
  Seconds(40 * 60 - 61);
  EXPECT_TRUE(session.Balloons().empty());
  Seconds(1.5);
  ASSERT_EQ(session.Balloons().size(), 1u);
  EXPECT_NE(session.Balloons()[0].Text.find(" 60 "), std::string::npos);

  form->HeadsUpStepper->SetValue(0);
  form->RestartClick(nullptr);
  Seconds(40 * 60);
  EXPECT_EQ(session.Balloons().size(), 1u);
}

TEST_F(Scheduler, PausedBeforeTheNoticeAndResumedInsideItsWindow) {
  Start();
  Seconds(40 * 60 - 100);
  form->PauseClick(nullptr);
  EXPECT_EQ(form->PausedLeft(), 100);
  form->HeadsUpStepper->SetValue(120);
  Seconds(5);
  EXPECT_TRUE(session.Balloons().empty());  // nothing while paused
  form->PauseClick(nullptr);
  Seconds(0.25);
  ASSERT_EQ(session.Balloons().size(), 1u);
  EXPECT_NE(session.Balloons()[0].Text.find(" 100 "), std::string::npos);
}

TEST_F(Scheduler, FocusChangeWhileWorkingAllowsANewNotice) {
  WriteCfg("[Timer]\r\nWorkMinutes=1\r\n");
  Start();
  Seconds(0.25);
  ASSERT_EQ(session.Balloons().size(), 1u);
  form->FocusStepper->SetValue(2);
  EXPECT_FALSE(form->WarnShown());
  Seconds(60.25);
  EXPECT_EQ(session.Balloons().size(), 2u);
}

TEST_F(Scheduler, FocusChangeWhilePausedAfterTheNoticeReArmsIt) {
  WriteCfg("[Timer]\r\nWorkMinutes=1\r\n");
  Start();
  Seconds(0.25);
  ASSERT_EQ(session.Balloons().size(), 1u);
  form->PauseClick(nullptr);
  form->FocusStepper->SetValue(2);  // a new, whole period waits in the pause
  EXPECT_EQ(form->PausedLeft(), 120);
  EXPECT_FALSE(form->WarnShown());
  form->PauseClick(nullptr);
  Seconds(59);
  EXPECT_EQ(session.Balloons().size(), 1u);
  Seconds(2);
  ASSERT_EQ(session.Balloons().size(), 2u);
  EXPECT_NE(session.Balloons()[1].Text.find(" 60 "), std::string::npos);
}

// --- sleep and clock jumps ---

struct Jump {
  const char* name;
  TTimerState start;
  int breakMinutes;
  double seconds;
  TTimerState after;
  int leftAfter;  // SecondsLeft after the next tick; -1: not checked
  bool breakWindows;
};
void PrintTo(const Jump& c, std::ostream* os) { *os << c.name; }

class Jumps : public Scheduler, public ::testing::WithParamInterface<Jump> {};

TEST_P(Jumps, TickAfterTheGap) {
  const Jump& j = GetParam();
  WriteCfg("[Timer]\r\nWorkMinutes=20\r\nWarnSeconds=0\r\nBreakMinutes=" +
           std::to_string(j.breakMinutes) + "\r\n");
  Start();
  Enter(j.start);
  const int beeps = session.Beeps();
  session.JumpWallClock(j.seconds);
  Seconds(0.25);
  EXPECT_EQ(form->State(), j.after);
  if (j.leftAfter >= 0) { EXPECT_EQ(form->SecondsLeft(), j.leftAfter); }
  EXPECT_EQ(!form->BreakForms().empty(), j.breakWindows);
  if (j.start == tsOnBreak && j.after == tsWorking) { EXPECT_EQ(session.Beeps(), beeps + 1); }
}

INSTANTIATE_TEST_SUITE_P(
    Scheduler, Jumps,
    ::testing::Values(
        // Asleep 10 minutes with 5-minute breaks: a new full period, no break.
        Jump{"SleepWhileWorking", tsWorking, 5, 600, tsWorking, 20 * 60, false},
        // Asleep 10 minutes during a break: it ends at once.
        Jump{"SleepDuringBreak", tsOnBreak, 5, 600, tsWorking, 20 * 60, false},
        // 3 minutes with 10-minute breaks is shorter than a break: nothing special.
        Jump{"ShortSleep", tsWorking, 10, 180, tsWorking, 20 * 60 - 10 - 180, false},
        // Under the 120 s floor, even with 1-minute breaks: nothing special.
        Jump{"UnderTheFloor", tsWorking, 1, 119.5, tsWorking, 20 * 60 - 130, false},
        // Over the floor but shorter than the break: nothing special either.
        Jump{"UnderTheBreakLength", tsOnBreak, 10, 300, tsOnBreak, 10 * 60 - 300, true},
        // The clock moves on an hour with hour-long breaks: treated like a sleep.
        Jump{"ClockForwardHour", tsWorking, 60, 3600, tsWorking, 20 * 60, false},
        // The clock moves back: the time left grows by as much.
        Jump{"ClockBack", tsWorking, 5, -3600, tsWorking, 20 * 60 - 10 + 3600, false},
        // On a break the clock going back changes nothing the user sees: the break keeps
        // what it had left.
        Jump{"ClockBackOnBreak", tsOnBreak, 5, -600, tsOnBreak, 5 * 60, true},
        // Paused: nothing, the frozen remainder stays.
        Jump{"SleepWhilePaused", tsPaused, 5, 600, tsPaused, 20 * 60 - 10, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Scheduler, AClockSetBackDuringABreakKeepsWhatWasLeftOnEveryWindow) {
  WriteCfg("[Timer]\r\nBreakMinutes=5\r\n");
  session.SetMonitors({Monitor(0, true), Monitor(1280, false)});
  Start();
  form->BreakNowClick(nullptr);
  Seconds(60);
  session.JumpWallClock(-3600);  // the clock set back by hand, say
  Seconds(0.25);
  ASSERT_EQ(form->State(), tsOnBreak);
  EXPECT_EQ(form->SecondsLeft(), 4 * 60);  // 239.75 left: neither 5 minutes again nor an hour more
  for (TBreakForm* f : form->BreakForms()) EXPECT_NEAR(f->RemainingSeconds(), 4 * 60, 0.5);
  Seconds(4 * 60 - 0.5);
  EXPECT_EQ(form->State(), tsWorking);
  EXPECT_TRUE(form->BreakForms().empty());
}

TEST_F(Scheduler, ShortSleepAcrossTheDeadlineStartsTheBreakWithoutANotice) {
  WriteCfg("[Timer]\r\nWorkMinutes=5\r\nWarnSeconds=15\r\n");
  Start();
  Seconds(5 * 60 - 30);
  session.JumpWallClock(90);
  Seconds(0.25);
  EXPECT_EQ(form->State(), tsOnBreak);
  EXPECT_TRUE(session.Balloons().empty());
}

// --- monitors and the focus window ---

TEST_F(Scheduler, TheSecondMonitorPrimaryGetsTheFocusAndTheGuard) {
  session.SetMonitors({Monitor(0, false), Monitor(1280, true)});
  Start();
  form->BreakNowClick(nullptr);
  ASSERT_EQ(form->BreakForms().size(), 2u);
  EXPECT_FALSE(form->BreakForms()[0]->IsPrimary);
  EXPECT_TRUE(form->BreakForms()[1]->IsPrimary);
  EXPECT_EQ(session.Info(*form->BreakForms()[0]).Bounds, ui::Bounds(0, 0, 1280, 1024));
  EXPECT_EQ(session.Info(*form->BreakForms()[1]).Bounds, ui::Bounds(1280, 0, 1280, 1024));
  EXPECT_EQ(session.ActiveWindow(), form->BreakForms()[1]);
  EXPECT_EQ(session.KeyFilterInstallCount(), 1);

  // Another program takes the focus: the next tick brings the primary window back, and
  // the guard, already in place, is not installed again.
  session.Activate(nullptr);
  Seconds(0.25);
  EXPECT_EQ(session.ActiveWindow(), form->BreakForms()[1]);
  EXPECT_EQ(session.KeyFilterInstallCount(), 1);
  // A break window that has the focus is left alone.
  session.Activate(form->BreakForms()[0]);
  Seconds(0.25);
  EXPECT_EQ(session.ActiveWindow(), form->BreakForms()[0]);
}

TEST_F(Scheduler, NoMonitorFlaggedPrimaryTheFirstWindowStandsIn) {
  session.SetMonitors({Monitor(0, false), Monitor(1280, false)});
  Start();
  form->BreakNowClick(nullptr);
  ASSERT_EQ(form->BreakForms().size(), 2u);
  EXPECT_EQ(session.ActiveWindow(), form->BreakForms()[0]);
  EXPECT_TRUE(session.KeyFilterInstalled());
  session.Activate(nullptr);
  Seconds(0.25);
  EXPECT_EQ(session.ActiveWindow(), form->BreakForms()[0]);
}

TEST_F(Scheduler, AGuardRefusedByTheSystemIsRetriedOnTheTick) {
  session.SetKeyFilterRefused(true);
  Start();
  form->BreakNowClick(nullptr);
  EXPECT_FALSE(session.KeyFilterInstalled());
  session.SetKeyFilterRefused(false);
  Seconds(0.25);
  EXPECT_TRUE(session.KeyFilterInstalled());
}

// --- when the ticker ticks ---

TEST(SchedulerWake, SecondsToNextTick) {
  const struct {
    TTickNeeds Needs;
    double Seconds;
    const char* Why;
  } cases[] = {
      {{tsWorking, 600.2, 600, 60, false, false}, 15, "nothing due soon: the next look at the clock"},
      {{tsWorking, 60.7, 61, 60, false, false}, 0.2, "the heads-up, when 60 s are shown"},
      {{tsWorking, 60.7, 61, 0, false, false}, 15, "no heads-up due"},
      {{tsWorking, 10.3, 10, 0, true, false}, 0.8, "the card on screen shows the next second"},
      {{tsWorking, 0.6, 1, 0, false, false}, 0.1, "the break starts when under half a second is left"},
      {{tsWorking, 0.3, 0, 0, true, false}, 0, "due now: the next beat"},
      {{tsPaused, 600, 600, 60, true, false}, 15, "a pause: nothing comes due"},
      {{tsOnBreak, 100, 100, 0, false, true}, 1, "a settled break: a look at the clock each second"},
      {{tsOnBreak, 0.7, 1, 0, false, true}, 0.2, "the break's end"},
      {{tsOnBreak, 100, 100, 0, false, false}, 0, "a break without the focus or its guard: every beat"},
      {{tsPaused, 600, 600, 60, false, false, 3.2}, 3.2, "a timed pause's end"},
      {{tsPaused, 600, 600, 60, false, false, 400}, 15, "a timed pause far off: the next look"},
      {{tsWorking, 600.3, 600, 0, false, false, -1, true}, 0.8, "a hold read on the countdown's next second"},
      {{tsWorking, -20, 0, 0, true, false, -1, true}, 1, "a due break waiting on a reading each second"},
      {{tsWorking, -20, 0, 0, true, false, -1, false, true}, 0, "a held break: every beat"},
      {{tsWorking, 600.3, 600, 0, false, false, -1, false, true}, 0, "the user away: every beat"},
      {{tsWorking, 600.3, 600, 0, false, false, -1, false, false, 7.5}, 7.5,
       "the moment the user would count as away"},
  };
  for (const auto& c : cases) EXPECT_NEAR(SecondsToNextTick(c.Needs), c.Seconds, 1e-9) << c.Why;
}

TEST(SchedulerWake, TicksLandOnTheBeat) {
  // Beats at 1250, 1500, 1750 ... of the tick count.
  const struct {
    double Seconds;
    uint64_t Now;
    uint32_t Ms;
    const char* Why;
  } cases[] = {
      {0, 1000, 250, "started: the first beat"},
      {0, 1250, 250, "at a beat: the next one"},
      {0.2, 1250, 250, "due before the next beat: at it"},
      {0.8, 1250, 1000, "due in 0.8 s: the first beat after"},
      {15, 1250, 15000, "a look at the clock"},
      {0, 1300, 200, "asked between beats: the next beat"},
  };
  for (const auto& c : cases) EXPECT_EQ(TickIntervalMs(c.Seconds, c.Now, 1250), c.Ms) << c.Why;
}

// Hidden in the tray, the program looks at the clock every 15 s, and the heads-up and the
// break come at the very beats they came at when every beat was taken.
TEST_F(Scheduler, AHiddenProgramWakesOnlyForWhatComesDue) {
  WriteCfg("[Timer]\r\nWorkMinutes=20\r\nWarnSeconds=60\r\n[Window]\r\nMinimizeToTray=1\r\n");
  Start({"--minimized"});
  ASSERT_FALSE(Info().Visible);
  const int hints = session.TrayHintUpdates(), ticks = session.TimerTicks();
  Seconds(20 * 60 - 61);
  EXPECT_LE(session.TimerTicks() - ticks, (20 * 60 - 61) / 15 + 2);
  // The hint is brought up to date by the ticks that come anyway, and by nothing else.
  EXPECT_LE(session.TrayHintUpdates() - hints, session.TimerTicks() - ticks);
  Seconds(0.25);  // 60.75 s left: 61 shown
  EXPECT_TRUE(session.Balloons().empty());
  Seconds(0.25);  // 60.5 s left: 60 shown
  ASSERT_EQ(session.Balloons().size(), 1u);
  EXPECT_NE(session.Balloons()[0].Text.find(" 60 "), std::string::npos);
  Seconds(59.5);
  EXPECT_EQ(form->State(), tsWorking);
  Seconds(0.75);  // under half a second left, at the beat after 1199.5 s at the latest
  EXPECT_EQ(form->State(), tsOnBreak);
}

// With time away counted, a hidden program still sleeps while input comes, and the
// countdown stops at the very beat two minutes after the last input.
TEST_F(Scheduler, AHiddenProgramKnowsWhenTheUserWillCountAsAway) {
  WriteCfg("[Timer]\r\nWorkMinutes=20\r\nWarnSeconds=0\r\n[Window]\r\nMinimizeToTray=1\r\n"
           "[Breaks]\r\nCountTimeAway=1\r\n");
  Start({"--minimized"});
  const int ticks = session.TimerTicks();
  for (int i = 0; i < 10; ++i) {
    session.UserInput();
    Seconds(30);
  }
  EXPECT_LE(session.TimerTicks() - ticks, 300 / 15 + 2);
  session.UserInput();
  Seconds(119.75);
  EXPECT_EQ(form->SecondsLeft(), 1200 - 420);  // 779.75 left: still running
  Seconds(0.25);
  const int32_t frozen = form->SecondsLeft();
  Seconds(60);
  EXPECT_EQ(form->SecondsLeft(), frozen);
}

TEST_F(Scheduler, AHiddenProgramHearsOfAClockJumpAtTheNextBeat) {
  WriteCfg("[Timer]\r\nWorkMinutes=20\r\nBreakMinutes=5\r\n[Window]\r\nMinimizeToTray=1\r\n");
  Start({"--minimized"});
  Seconds(100);
  session.JumpWallClock(600);  // asleep ten minutes
  Seconds(0.25);
  EXPECT_EQ(form->SecondsLeft(), 20 * 60);  // a new full period, no break
  EXPECT_EQ(form->State(), tsWorking);
}

// The shell shows the hint when the pointer rests on the icon, and says so first: the hint
// shows the time from that moment and follows it each second while it can be read; unread,
// it keeps the time of the last look at the clock.
TEST_F(Scheduler, TheTrayHintFollowsTheClockWhileItIsRead) {
  WriteCfg("[Timer]\r\nWorkMinutes=20\r\n[Window]\r\nMinimizeToTray=1\r\n");
  Start({"--minimized"});
  session.Tray()->SetVisible(true);
  Seconds(100.25);
  EXPECT_EQ(session.Tray()->Hint(), "Lullwick: next break in 18:30");  // the look at 90 s
  const int hints = session.TrayHintUpdates();
  session.HoverTray();
  EXPECT_EQ(session.Tray()->Hint(), "Lullwick: next break in 18:20");
  Seconds(3);
  EXPECT_EQ(session.Tray()->Hint(), "Lullwick: next break in 18:17");
  EXPECT_EQ(session.TrayHintUpdates() - hints, 4);
  Seconds(20);
  const int read = session.TrayHintUpdates();
  Seconds(30);
  EXPECT_LE(session.TrayHintUpdates() - read, 2);  // the looks at the clock only
}

// A shell that may show the hint at any moment without saying so: while it shows the icon
// the hint keeps to the second, one update a second; with no shell to show it, the hidden
// program sleeps as before.
TEST_F(Scheduler, AHintReadAtAnyMomentKeepsToTheSecond) {
  WriteCfg("[Timer]\r\nWorkMinutes=20\r\n[Window]\r\nMinimizeToTray=1\r\n");
  session.SetTrayHintReadAnyTime(true);
  Start({"--minimized"});
  session.Tray()->SetVisible(true);
  // A period that ends between two beats, so that each second changes at one beat.
  Seconds(0.1);
  form->RestartClick(nullptr);
  Seconds(100.25);
  EXPECT_EQ(session.Tray()->Hint(), "Lullwick: next break in 18:20");
  const int hints = session.TrayHintUpdates(), ticks = session.TimerTicks();
  Seconds(1);
  EXPECT_EQ(session.Tray()->Hint(), "Lullwick: next break in 18:19");
  Seconds(19);
  EXPECT_EQ(session.Tray()->Hint(), "Lullwick: next break in 18:00");
  Seconds(10);
  EXPECT_EQ(session.Tray()->Hint(), "Lullwick: next break in 17:50");
  EXPECT_EQ(session.TrayHintUpdates() - hints, 30);
  EXPECT_EQ(session.TimerTicks() - ticks, 30);
  session.SetTrayHostPresent(false);
  Seconds(20);
  const int unread = session.TimerTicks();
  Seconds(60);
  EXPECT_LE(session.TimerTicks() - unread, 60 / 15 + 1);
}

// On screen, the card is repainted when what it shows changes: once a second while the
// countdown runs, never while it is paused; the ticker wakes as often, and no more.
TEST_F(Scheduler, TheCardOnScreenIsRepaintedWhenItChangesOnly) {
  Start();
  // A period that ends between two beats, so that each second changes at one beat.
  Seconds(2.1);
  form->RestartClick(nullptr);
  session.Present(*form);
  auto run = [&](double seconds) {
    int repaints = 0;
    for (int k = 0; k < int(seconds * 4); ++k) {
      session.ClearInvalidations(*form);
      Seconds(0.25);
      for (const ui::TRect& r : Info().RectInvalidations) repaints += r == form->StatusCard->BoundsRect();
      session.Present(*form);
    }
    return repaints;
  };
  run(2);
  int ticks = session.TimerTicks();
  EXPECT_EQ(run(10), 10);
  EXPECT_EQ(session.TimerTicks() - ticks, 10);
  form->PauseClick(nullptr);
  session.Present(*form);
  ticks = session.TimerTicks();
  EXPECT_EQ(run(30), 0);
  EXPECT_LE(session.TimerTicks() - ticks, 3);
}

TEST_F(Scheduler, ASettledBreakLooksAtTheClockOnceASecond) {
  Start();
  form->BreakNowClick(nullptr);
  Seconds(1);
  EXPECT_EQ(form->Ticker->Interval(), 1000u);
  // Another program takes the focus: the next beat brings the break window back.
  session.Activate(nullptr);
  EXPECT_LE(form->Ticker->Interval(), 250u);
  Seconds(0.25);
  EXPECT_EQ(session.ActiveWindow(), form->BreakForms()[0]);
}

// --- demo mode, clock texts ---

TEST_F(Scheduler, DemoModeCountsMinutesAsSeconds) {
  Start({"--demo"});
  EXPECT_EQ(form->SecondsPerMinute(), 1);
  EXPECT_EQ(form->WorkSeconds(), 40);
  EXPECT_EQ(form->FocusStepper->Suffix(), "sec");
  EXPECT_EQ(form->BreakStepper->Suffix(), "sec");
  EXPECT_EQ(form->HeadsUpStepper->Suffix(), "sec");
  Seconds(0.25);
  ASSERT_EQ(session.Balloons().size(), 1u);  // the heads-up is due at once
  EXPECT_NE(session.Balloons()[0].Text.find(" 40 "), std::string::npos);
  Seconds(39.5);
  ASSERT_EQ(form->State(), tsOnBreak);
  EXPECT_EQ(form->BreakTotal(), 5);
  Seconds(5);
  EXPECT_EQ(form->State(), tsWorking);
}

TEST(SchedulerText, FormatClock) {
  const std::vector<std::pair<int, std::string>> cases = {
      {-5, "00:00"}, {0, "00:00"},       {59, "00:59"},      {2400, "40:00"},
      {3599, "59:59"}, {3600, "1:00:00"}, {3661, "1:01:01"}, {28800, "8:00:00"}};
  for (const auto& [s, text] : cases) EXPECT_EQ(TMainForm::FormatClock(s), text) << s;
}

}  // namespace

// A stepper held down with the mouse when the break starts stops stepping there: the break
// takes over the screen, and the press ends as when the window loses the mouse.
TEST_F(Scheduler, ABreakEndsThePressInProgress) {
  WriteCfg("[Timer]\r\nWorkMinutes=1\r\nBreakMinutes=5\r\nWarnSeconds=0\r\n");
  Start();
  Seconds(58.75);
  const ui::TRect r = form->BreakStepper->BoundsRect();
  const ui::TPoint plus{r.Right - r.Height() / 2, r.Top + r.Height() / 2};
  session.MouseMove(*form, plus);
  session.MouseDown(*form, plus);
  Seconds(1.5);  // held: the first step, then the repeat
  ASSERT_EQ(form->State(), tsOnBreak);
  const int32_t atStart = form->BreakStepper->Value();
  EXPECT_GT(atStart, 5);
  EXPECT_EQ(form->BreakTotal(), atStart * 60);
  Seconds(2);
  EXPECT_EQ(form->BreakStepper->Value(), atStart);
  EXPECT_EQ(form->Settings().BreakMinutes, atStart);
  EXPECT_EQ(form->BreakStepper->PressedPart(), 0);
  EXPECT_FALSE(form->BreakStepper->RepeatTimer()->Enabled());
  EXPECT_EQ(form->CaptureControl(), nullptr);
  session.MouseUp(*form, plus);  // the release, when it comes, changes nothing
  EXPECT_EQ(form->BreakStepper->Value(), atStart);
}
