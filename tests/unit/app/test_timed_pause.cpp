// Timed pauses in virtual time: an hour, or until the next local 06:00, shown in the hint
// and on the card, ending by themselves across midnight, a clock set forward or back, a
// sleep and a daylight-saving change; and the commands that end one early.
#include <functional>

#include "AppFixture.h"

namespace {

using ui::EncodeDateTime;

struct PauseCase {
  const char* name;
  int hour, minute;  // local time the pause is taken (at once after the start)
  bool morning;      // until tomorrow, else for an hour
  const char* until;  // the resume time shown
  double resumeAfter;  // seconds of ticks until it resumes, at least 1 more than `at`
  // Something that happens meanwhile: at `at` seconds, `what`.
  double at = -1;
  std::function<void(ui::headless::Session&)> what = nullptr;
};
void PrintTo(const PauseCase& c, std::ostream* os) { *os << c.name; }

class TimedPause : public AppTest, public ::testing::WithParamInterface<PauseCase> {};

TEST_P(TimedPause, EndsByItself) {
  const PauseCase& c = GetParam();
  session.SetNow(EncodeDateTime(2026, 3, 28, c.hour, c.minute, 0, 0));
  WriteCfg("[Timer]\r\nWarnSeconds=0\r\n");
  Start();
  Seconds(10);
  Choose(c.morning ? form->PauseMorningItem : form->PauseHourItem);
  ASSERT_EQ(form->State(), tsPaused);
  EXPECT_EQ(form->PausedLeft(), 40 * 60 - 10);
  EXPECT_EQ(session.Tray()->Hint(), FormatText(Tr(sTrayPausedUntil), {c.until}));
  EXPECT_NE(session.PaintControl(*form->StatusCard).FindText(FormatText(Tr(sResumesAt), {c.until})),
            nullptr);
  double done = 0;
  if (c.what) {
    Seconds(c.at);
    done = c.at;
    c.what(session);
  }
  Seconds(c.resumeAfter - done - 1);
  EXPECT_EQ(form->State(), tsPaused) << "too early";
  Seconds(1.25);
  EXPECT_EQ(form->State(), tsWorking);
  EXPECT_FALSE(form->TimedPause().Active);
  // It resumes as Resume does: with the remainder it was paused at.
  EXPECT_NEAR(form->SecondsLeft(), 40 * 60 - 10, 1);
  EXPECT_EQ(session.Tray()->Hint(), FormatText(Tr(sTrayNext), {TMainForm::FormatClock(form->SecondsLeft())}));
}

INSTANTIATE_TEST_SUITE_P(
    Pause, TimedPause,
    ::testing::Values(
        PauseCase{"AnHour", 9, 0, false, "10:00", 3600},
        PauseCase{"AnHourAcrossMidnight", 23, 30, false, "00:30", 3600},
        PauseCase{"TheMorningFromTheMorning", 9, 0, true, "06:00", 21 * 3600 - 10},
        PauseCase{"TheMorningAcrossMidnight", 23, 30, true, "06:00", 6.5 * 3600 - 10},
        PauseCase{"TheMorningAfterMidnight", 0, 10, true, "06:00", (5 * 60 + 50) * 60 - 10},
        // The clock set forward past the end (or a sleep across it): it ends at the next tick.
        PauseCase{"AnHourAndTheClockForward", 9, 0, false, "10:00", 1801, 1800,
                  [](ui::headless::Session& s) { s.JumpWallClock(2 * 3600); }},
        PauseCase{"TheMorningAndASleepPastIt", 23, 30, true, "06:00", 61, 60,
                  [](ui::headless::Session& s) { s.JumpWallClock(7 * 3600); }},
        // The clock set back: the end stays where it was, so the pause lasts as much longer.
        PauseCase{"AnHourAndTheClockBack", 9, 0, false, "10:00", 3600 + 1800, 1800,
                  [](ui::headless::Session& s) { s.JumpWallClock(-1800); }},
        // Daylight saving: an hour stays an hour; the morning stays 06:00 on the wall clock,
        // an hour sooner after springing forward, an hour later after falling back.
        PauseCase{"AnHourWhileSpringingForward", 1, 30, false, "02:30", 3600, 1800,
                  [](ui::headless::Session& s) { s.SetUtcOffset(2 * 3600); }},
        PauseCase{"TheMorningWhileSpringingForward", 22, 0, true, "06:00", 7 * 3600 - 10, 4 * 3600,
                  [](ui::headless::Session& s) { s.SetUtcOffset(2 * 3600); }},
        PauseCase{"TheMorningWhileFallingBack", 22, 0, true, "06:00", 9 * 3600 - 10, 4 * 3600,
                  [](ui::headless::Session& s) { s.SetUtcOffset(0); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AppTest, TheResumeTimeFollowsTheLocalClock) {
  session.SetNow(EncodeDateTime(2026, 3, 29, 1, 30, 0, 0));
  Start();
  Choose(form->PauseHourItem);
  EXPECT_EQ(session.Tray()->Hint(), "Lullwick: paused until 02:30");
  session.SetUtcOffset(2 * 3600);  // the clocks go forward an hour
  Seconds(0.25);
  EXPECT_EQ(session.Tray()->Hint(), "Lullwick: paused until 03:30");
}

TEST_F(AppTest, ResumeRestartAndBreakNowEndATimedPauseEarly) {
  Start();
  Seconds(10);
  Choose(form->PauseHourItem);
  Choose(form->PauseItem);  // reads Resume
  EXPECT_EQ(form->State(), tsWorking);
  EXPECT_FALSE(form->TimedPause().Active);
  EXPECT_EQ(form->SecondsLeft(), 40 * 60 - 10);
  Seconds(40 * 60 - 10);
  EXPECT_EQ(form->State(), tsOnBreak);  // the work period ran on

  form->BreakSkipped(nullptr);
  Choose(form->PauseMorningItem);
  Choose(form->RestartItem);
  EXPECT_EQ(form->State(), tsWorking);
  EXPECT_FALSE(form->TimedPause().Active);

  Choose(form->PauseHourItem);
  Choose(form->BreakNowItem);
  EXPECT_EQ(form->State(), tsOnBreak);
  EXPECT_FALSE(form->TimedPause().Active);
  EXPECT_FALSE(form->PauseHourItem->Enabled);
  form->PauseHourClick(nullptr);  // refused during a break
  EXPECT_EQ(form->State(), tsOnBreak);
}

TEST_F(AppTest, APausedTimerCanBeGivenAnEnd) {
  Start();
  Seconds(10);
  form->PauseClick(nullptr);
  EXPECT_EQ(session.Tray()->Hint(), Tr(sTrayPaused));
  EXPECT_NE(session.PaintControl(*form->StatusCard).FindText("40 min of focus, then a 5 min rest"),
            nullptr);
  Seconds(100);
  Choose(form->PauseHourItem);  // the frozen remainder stays
  EXPECT_EQ(form->PausedLeft(), 40 * 60 - 10);
  EXPECT_EQ(session.Tray()->Hint(), "Lullwick: paused until 10:01");
  // A new focus time fills the pause with a whole period; its end stays.
  form->FocusStepper->SetValue(25);
  EXPECT_EQ(form->PausedLeft(), 25 * 60);
  EXPECT_TRUE(form->TimedPause().Active);
  Seconds(3600);
  EXPECT_EQ(form->State(), tsWorking);
  EXPECT_NEAR(form->SecondsLeft(), 25 * 60, 1);
}

}  // namespace
