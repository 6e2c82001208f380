// Time away counted as a break, in virtual time on the headless input clock: the countdown
// stands still after two minutes without input, an absence as long as a break gives a full
// period on the return (just under, at and over the threshold), a due break waits for the
// user's return, a call counts as presence, and the option off changes nothing.
#include "AppFixture.h"

namespace {

class Away : public AppTest {
 protected:
  void StartAway(int workMinutes, int breakMinutes, const std::string& more = "") {
    WriteCfg("[Timer]\r\nWorkMinutes=" + std::to_string(workMinutes) + "\r\nBreakMinutes=" +
             std::to_string(breakMinutes) + "\r\nWarnSeconds=0\r\n\r\n[Breaks]\r\nCountTimeAway=1\r\n" +
             more);
    Start();
  }
};

TEST_F(Away, TheCountdownStandsStillAfterTwoMinutesWithoutInput) {
  StartAway(10, 5);
  Seconds(119.75);
  EXPECT_EQ(form->SecondsLeft(), 600 - 120);  // 480.25 left: still running
  Seconds(0.25);
  const int32_t frozen = form->SecondsLeft();
  Seconds(200);
  EXPECT_EQ(form->SecondsLeft(), frozen);
  // The hint and the card say why the time stands still.
  EXPECT_EQ(session.Tray()->Hint(), FormatText(Tr(sTrayAway), {TMainForm::FormatClock(frozen)}));
  EXPECT_EQ(form->StatusCardFace().Summary, "Away — the countdown waits for you");
  // Back after 320 s, more than the 5-minute break: a full period, as after a sleep.
  session.UserInput();
  Seconds(0.25);
  EXPECT_EQ(form->SecondsLeft(), 600);
  EXPECT_EQ(form->State(), tsWorking);
  EXPECT_EQ(session.Tray()->Hint(), FormatText(Tr(sTrayNext), {std::string("10:00")}));
  EXPECT_EQ(form->StatusCardFace().Summary, FormatText(Tr(sSummary), {10, "min", 5, "min"}));
}

// In every language, on the card and in the hint; a short absence ends with the words.
TEST_F(Away, TheWaitIsToldInEveryLanguage) {
  const struct { TLang Lang; const char* Card; const char* Hint; } cases[] = {
      {lgEnglish, "Away — the countdown waits for you", "Lullwick: away — the countdown waits for you (%s left)"},
      {lgAlbanian, "Larg — kohëmatësi të pret", "Larg — kohëmatësi të pret (mbeten %s)"},
      {lgArabic, "غائب — العدّ التنازلي ينتظر عودتك", "غائب — العدّ التنازلي ينتظر عودتك (يتبقى %s)"},
  };
  StartAway(10, 5);
  for (const auto& c : cases) {
    form->LanguageSelector->SetItemIndex(c.Lang);
    form->LanguageSelector->OnChange(form->LanguageSelector);
    session.UserInput();
    Seconds(120);
    EXPECT_EQ(form->StatusCardFace().Summary, c.Card) << c.Lang;
    EXPECT_EQ(session.Tray()->Hint(), FormatText(c.Hint, {TMainForm::FormatClock(form->SecondsLeft())})) << c.Lang;
    session.UserInput();
    Seconds(0.25);
    EXPECT_NE(form->StatusCardFace().Summary, c.Card) << c.Lang;
  }
}

struct Absence {
  int breakMinutes;
  double idle;      // seconds without input
  bool fullPeriod;  // the return starts a full period
};
void PrintTo(const Absence& a, std::ostream* os) { *os << a.idle << " s with " << a.breakMinutes << " min breaks"; }
class AwayThreshold : public Away, public ::testing::WithParamInterface<Absence> {};

TEST_P(AwayThreshold, JustUnderAtAndOverTheBreakLength) {
  const Absence a = GetParam();
  StartAway(20, a.breakMinutes);
  Seconds(10);
  session.UserInput();
  Seconds(a.idle);
  session.UserInput();
  Seconds(0.25);
  EXPECT_EQ(form->State(), tsWorking);
  if (a.fullPeriod) {
    EXPECT_EQ(form->SecondsLeft(), 1200);
  } else {
    // The countdown ran for the first two minutes only, and goes on from there.
    const double ran = 10 + std::min(a.idle, 120.0) + 0.25;
    EXPECT_NEAR(form->SecondsLeft(), 1200 - ran, 1);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Away, AwayThreshold,
    ::testing::Values(Absence{5, 299.75, false}, Absence{5, 300, true}, Absence{5, 301, true},
                      Absence{5, 119.75, false},  // never frozen at all
                      Absence{1, 119.75, false}, Absence{1, 120, true},  // the two-minute floor
                      Absence{10, 599.75, false}, Absence{10, 600, true}),
    [](const auto& info) {
      return "break" + std::to_string(info.param.breakMinutes) + "_idle" +
             std::to_string(int(info.param.idle * 100));
    });

TEST_F(Away, ADueBreakWaitsForTheUsersReturn) {
  // A break held for a call, paused until the morning: the pause ends at 06:00 while the
  // user is not back yet, with the break due.
  session.SetNow(ui::EncodeDateTime(2026, 1, 6, 5, 50, 0, 0));
  StartAway(1, 10, "HoldWhenBusy=1\r\n");
  session.SetCaptureUse("microphone", "C:#Apps#call.exe", 1000, 0);
  Seconds(60.25);
  ASSERT_EQ(form->Held(), hrMicrophone);
  session.UserInput();
  Choose(form->PauseMorningItem);
  session.SetCaptureUse("microphone", "C:#Apps#call.exe", 1000, 2000);
  Seconds(9 * 60);  // 05:51 to past 06:00, without input
  ASSERT_EQ(form->State(), tsWorking);
  EXPECT_EQ(form->SecondsLeft(), 0);
  Seconds(30);
  EXPECT_EQ(form->State(), tsWorking);  // no one there: no cover over an empty screen
  EXPECT_TRUE(form->BreakForms().empty());
  // Back after about nine and a half minutes, less than the 10-minute break: it starts now.
  session.UserInput();
  Seconds(0.25);
  EXPECT_EQ(form->State(), tsOnBreak);
}

TEST_F(Away, ACallIsPresenceWithoutInput) {
  StartAway(10, 5, "HoldWhenBusy=1\r\n");
  session.SetCaptureUse("microphone", "C:#Apps#call.exe", 1000, 0);
  Seconds(300);
  EXPECT_EQ(form->SecondsLeft(), 300);  // the countdown ran all along
  // The call ends; still no input: the time away counts from the call's end.
  session.SetCaptureUse("microphone", "C:#Apps#call.exe", 1000, 2000);
  Seconds(100);
  EXPECT_EQ(form->SecondsLeft(), 200);
  Seconds(60);
  EXPECT_NEAR(form->SecondsLeft(), 180, 1);  // frozen since 120 s after the call
}

TEST_F(Away, WithTheOptionOffIdleTimeChangesNothing) {
  WriteCfg("[Timer]\r\nWorkMinutes=10\r\nWarnSeconds=0\r\n");
  Start();
  Seconds(599.75);
  EXPECT_EQ(form->State(), tsOnBreak);
}

TEST_F(Away, SwitchedOnTheTimeBeforeDoesNotCount) {
  WriteCfg("[Timer]\r\nWorkMinutes=20\r\nWarnSeconds=0\r\n");
  Start();
  Seconds(400);
  Choose(form->AwayItem);
  ASSERT_TRUE(form->Settings().CountTimeAway);
  Seconds(60);
  EXPECT_EQ(form->SecondsLeft(), 1200 - 460);
  session.UserInput();
  Seconds(0.25);
  EXPECT_NEAR(form->SecondsLeft(), 1200 - 460, 1);  // no full period for the 400 s before
}

TEST_F(Away, WithoutInputTheSourcesAreAskedEachSecondAndStayOpenMeanwhile) {
  // Holding and time away both on: once input stops for two minutes, a call counts as
  // presence, so the sources are asked each second; they are not told to rest between.
  StartAway(10, 5, "HoldWhenBusy=1\r\n");
  Seconds(100);
  EXPECT_EQ(session.ContextQuestions(), 0u);
  Seconds(60);
  EXPECT_GT(session.ContextQuestions(), 0u);
  EXPECT_EQ(session.ContextRests(), 0u);
  // Input again: no more questions, and the sources rest.
  session.UserInput();
  Seconds(1);
  EXPECT_EQ(session.ContextRests(), 1u);
  const uint64_t asked = session.ContextQuestions();
  Seconds(60);
  EXPECT_EQ(session.ContextQuestions(), asked);
}

}  // namespace
