// Postponing in virtual time: five minutes later with the heads-up again (its own text,
// unchanged), at most twice a work period, refused outside work, and five minutes from now
// for a break that is already due.
#include "AppFixture.h"

namespace {

class Postpone : public AppTest {};

TEST_F(Postpone, TwicePerWorkPeriodEachWithItsOwnHeadsUp) {
  WriteCfg("[Timer]\r\nWorkMinutes=1\r\nWarnSeconds=60\r\n");
  Start();
  Seconds(0.25);
  ASSERT_EQ(session.Balloons().size(), 1u);
  EXPECT_EQ(session.Balloons()[0].Text, FormatText(Tr(sWarnText), {60}));
  Seconds(29.75);
  ASSERT_TRUE(form->PostponeItem->Enabled);
  Choose(form->PostponeItem);
  EXPECT_EQ(form->SecondsLeft(), 330);
  EXPECT_EQ(form->PostponesUsed(), 1);
  EXPECT_FALSE(form->WarnShown());
  Seconds(270.25);  // 60 s left: the heads-up again
  ASSERT_EQ(session.Balloons().size(), 2u);
  EXPECT_EQ(session.Balloons()[1].Text, FormatText(Tr(sWarnText), {60}));

  form->PostponeClick(nullptr);
  EXPECT_EQ(form->SecondsLeft(), 360);
  EXPECT_FALSE(form->PostponeItem->Enabled);
  Seconds(300);
  ASSERT_EQ(session.Balloons().size(), 3u);
  EXPECT_EQ(session.Balloons()[2].Text, FormatText(Tr(sWarnText), {60}));
  form->PostponeClick(nullptr);  // a third is refused
  EXPECT_EQ(form->SecondsLeft(), 60);
  EXPECT_EQ(form->PostponesUsed(), 2);

  // The next work period has two of its own.
  Seconds(60);
  ASSERT_EQ(form->State(), tsOnBreak);
  EXPECT_FALSE(form->PostponeItem->Enabled);
  form->BreakSkipped(nullptr);
  EXPECT_EQ(form->PostponesUsed(), 0);
  EXPECT_TRUE(form->PostponeItem->Enabled);
}

TEST_F(Postpone, OnlyWhileWorking) {
  Start();
  form->PauseClick(nullptr);
  EXPECT_FALSE(form->PostponeItem->Enabled);
  form->PostponeClick(nullptr);
  EXPECT_EQ(form->PausedLeft(), 40 * 60);
  EXPECT_EQ(form->PostponesUsed(), 0);
  form->BreakNowClick(nullptr);
  form->PostponeClick(nullptr);
  EXPECT_EQ(form->State(), tsOnBreak);
  EXPECT_EQ(form->BreakTotal(), 5 * 60);
}

TEST_F(Postpone, AHeldBreakComesFiveMinutesFromNow) {
  WriteCfg("[Timer]\r\nWorkMinutes=1\r\nWarnSeconds=0\r\n\r\n[Breaks]\r\nHoldWhenBusy=1\r\n");
  Start();
  session.SetNotificationState(ui::nsPresentation);
  Seconds(60.25);
  ASSERT_EQ(form->Held(), hrPresenting);
  Seconds(600);  // held ten minutes: the old deadline is long past
  Choose(form->PostponeItem);
  EXPECT_EQ(form->Held(), hrNone);
  EXPECT_EQ(form->SecondsLeft(), 300);
  EXPECT_EQ(session.Tray()->Hint(), FormatText(Tr(sTrayNext), {std::string("05:00")}));
  Seconds(300);
  EXPECT_EQ(form->Held(), hrPresenting);  // due again, and still presenting
}

}  // namespace
