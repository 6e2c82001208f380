// The rhythm of the day as the user sees it, in virtual time: a demo cycle of a short and a
// long break, an eye break that one Esc or a click ends, and working hours that leave the
// card resting with the time breaks resume, across a daylight-saving change.
#include "AppFixture.h"

namespace {

using ui::EncodeDateTime;

class RhythmApp : public AppTest {
 protected:
  TStatusCardFace StatusFace() const { return form->StatusCardFace(); }
};

TEST_F(RhythmApp, ADemoCycleOfAShortThenALongBreak) {
  WriteCfg("[Timer]\r\nWorkMinutes=10\r\nBreakMinutes=3\r\nWarnSeconds=0\r\n"
           "[Rhythm]\r\nLongBreakEvery=2\r\nLongBreakMinutes=8\r\n");
  Start({"--demo"});
  EXPECT_EQ(StatusFace().Summary, "10 sec of focus, then a 3 sec rest");
  Seconds(10);
  ASSERT_EQ(form->State(), tsOnBreak);
  EXPECT_EQ(form->BreakTotal(), 3);
  EXPECT_EQ(form->BreakForms()[0]->Look, blRegular);
  Seconds(3);
  ASSERT_EQ(form->State(), tsWorking);
  // The next one is long: the card, the tray hint and the break itself say so.
  EXPECT_EQ(StatusFace().Summary, "10 sec of focus, then a 8 sec long break");
  EXPECT_EQ(session.Tray()->Hint().rfind("Lullwick: long break in ", 0), 0u);
  Seconds(10);
  ASSERT_EQ(form->State(), tsOnBreak);
  EXPECT_EQ(form->BreakTotal(), 8);
  ASSERT_FALSE(form->BreakForms().empty());
  EXPECT_EQ(form->BreakForms()[0]->Look, blLong);
  EXPECT_EQ(session.AccessibleTree(*form->BreakForms()[0]).Info.Name.rfind("Time for a long break, 0:0", 0), 0u);
  // Its own length: from its first tick to its last.
  const double end = ui::DaysToSeconds(form->BreakEnd() - session.UtcNow());
  EXPECT_GT(end, 6.5);
  EXPECT_LE(end, 8.0);
  Seconds(end - 0.3);
  EXPECT_EQ(form->State(), tsOnBreak);
  Seconds(0.6);
  EXPECT_EQ(form->State(), tsWorking);
  EXPECT_EQ(StatusFace().Summary, "10 sec of focus, then a 3 sec rest");  // the count began again
}

TEST_F(RhythmApp, AnEyeBreakIsLightAndOneEscEndsIt) {
  WriteCfg("[Timer]\r\nWorkMinutes=60\r\nWarnSeconds=0\r\nSound=1\r\n"
           "[Rhythm]\r\nEyeBreakMinutes=10\r\nEyeBreakSeconds=20\r\n");
  session.SetMonitors({{{0, 0, 1920, 1080}, {0, 0, 1920, 1040}, true, 96},
                       {{1920, 0, 3200, 1024}, {1920, 0, 3200, 1024}, false, 96}});
  Start();
  const double workEnd = form->WorkEnd();
  const int beeps = session.Beeps();
  Seconds(600);
  ASSERT_EQ(form->EyeForms().size(), 2u);  // every monitor
  EXPECT_EQ(form->State(), tsWorking);     // inside the work period, its countdown running on
  EXPECT_EQ(form->WorkEnd(), workEnd);
  EXPECT_FALSE(session.KeyFilterInstalled());  // no keyboard guard
  EXPECT_EQ(session.Beeps(), beeps);           // no sound
  EXPECT_TRUE(session.Balloons().empty());     // no heads-up
  EXPECT_EQ(form->EyeForms()[0]->Look, blEye);
  TBreakForm* primary = form->EyeForms()[0];
  EXPECT_EQ(session.ActiveWindow(), primary);
  session.KeyDown(*primary, ui::kKeyEscape);  // one press, with skipping not allowed
  Seconds(0.25);
  EXPECT_TRUE(form->EyeForms().empty());
  EXPECT_EQ(session.Windows().size(), 1u);  // the windows are gone
  // The next one ten minutes on; it ends by itself after its seconds, or with a click.
  Seconds(599.75);
  ASSERT_EQ(form->EyeForms().size(), 2u);
  Seconds(20.25);
  EXPECT_TRUE(form->EyeForms().empty());
  Seconds(580);
  ASSERT_EQ(form->EyeForms().size(), 2u);
  session.Click(*form->EyeForms()[1], {640, 512});
  Seconds(0.25);
  EXPECT_TRUE(form->EyeForms().empty());
  // Within two minutes of the break, none comes: at 40 and 50 minutes they did; at 60
  // minutes the break does.
  Seconds(1800 - 0.25 - 0.25);
  EXPECT_EQ(form->State(), tsOnBreak);
  EXPECT_TRUE(form->EyeForms().empty());
}

TEST_F(RhythmApp, OffHoursTheCountdownRestsAndTheCardSaysWhenBreaksResume) {
  // Saturday 28 March 2026, 10:00, the night before the clocks go forward in Europe.
  session.SetNow(EncodeDateTime(2026, 3, 28, 10, 0, 0, 0));
  WriteCfg("[Timer]\r\nWorkMinutes=1\r\nWarnSeconds=30\r\n[Rhythm]\r\nWorkHours=1\r\n");
  Start();
  EXPECT_EQ(StatusFace().Heading, "OFF HOURS");
  EXPECT_EQ(StatusFace().Summary, "Off hours — breaks resume Mon 09:00");
  EXPECT_EQ(StatusFace().Clock, "09:00");
  EXPECT_EQ(session.Tray()->Hint(), "Lullwick: off hours — breaks resume Mon 09:00");
  EXPECT_EQ(form->StatusText(), "Off hours, breaks resume Mon 09:00");
  Seconds(600);
  EXPECT_EQ(form->State(), tsWorking);  // no break, no heads-up
  EXPECT_TRUE(session.Balloons().empty());
  // Take a break now still works.
  form->BreakNowClick(nullptr);
  EXPECT_EQ(form->State(), tsOnBreak);
  Seconds(300.25);
  EXPECT_EQ(form->State(), tsWorking);
  // The clocks go forward (UTC+1 to UTC+2) overnight; the computer sleeps from Sunday
  // evening to Monday 08:00 local time, past nothing, then runs to 09:00.
  session.SetUtcOffset(7200);
  const double toMonday8 = ui::DaysToSeconds(EncodeDateTime(2026, 3, 30, 8, 0, 0, 0) - session.Now());
  session.JumpWallClock(toMonday8);
  Seconds(0.25);
  EXPECT_EQ(StatusFace().Heading, "OFF HOURS");
  Seconds(3599.5);
  EXPECT_EQ(StatusFace().Heading, "OFF HOURS");
  Seconds(16);  // 09:00 on the wall clock, on the ticker's next look
  EXPECT_EQ(StatusFace().Heading, Tr(sNextBreakIn));
  EXPECT_GE(form->SecondsLeft(), 44);  // a full work period began at the start of the hours
}

TEST_F(RhythmApp, ANightShiftInArabic) {
  session.SetNow(EncodeDateTime(2026, 3, 27, 7, 0, 0, 0));  // Friday morning, after the shift
  WriteCfg("[Window]\r\nLanguage=ar\r\n[Rhythm]\r\nWorkHours=1\r\nWorkDays=1234\r\n"
           "WorkFrom=22:00\r\nWorkTo=06:00\r\n");
  Start();
  EXPECT_EQ(StatusFace().Summary, "خارج ساعات العمل — تُستأنف الاستراحات الاثنين 22:00");
  EXPECT_TRUE(StatusFace().Rtl);
}

}  // namespace
