// Holding a due break in virtual time: what holds it (another program full-screen, the
// shell's presentation and busy states, a microphone or camera in use) and what does not,
// the hold's end with its heads-up and grace, a condition coming back, Take a break now
// during a hold, a sleep during a hold, and what the card and the hint say meanwhile.
#include <functional>

#include "AppFixture.h"

namespace {

using ui::headless::Session;

class Hold : public AppTest {
 protected:
  // A one-minute period with the hold on.
  void StartHolding(int warnSeconds = 0, int breakMinutes = 5) {
    WriteCfg("[Timer]\r\nWorkMinutes=1\r\nBreakMinutes=" + std::to_string(breakMinutes) +
             "\r\nWarnSeconds=" + std::to_string(warnSeconds) + "\r\n\r\n[Breaks]\r\nHoldWhenBusy=1\r\n");
    Start();
  }
  void CallStarts() { session.SetCaptureUse("microphone", "C:#Apps#call.exe", 1000, 0); }
  void CallEnds() { session.SetCaptureUse("microphone", "C:#Apps#call.exe", 1000, 2000); }
  ui::headless::TPaintResult Card() { return session.PaintControl(*form->StatusCard); }
};

struct Source {
  const char* name;
  std::function<void(Session&, TMainForm&)> set;
  THoldReason want;  // hrNone: the break starts on time
};
void PrintTo(const Source& s, std::ostream* os) { *os << s.name; }

const ui::TRect kMonitor = ui::Bounds(0, 0, 1920, 1080);

const std::vector<Source>& Sources() {
  static const std::vector<Source> rows = {
      {"FullScreenProgram", [](Session& s, TMainForm&) { s.SetForegroundWindow(kMonitor); }, hrFullScreen},
      // A borderless window a little larger than its monitor still covers it.
      {"BeyondTheEdges",
       [](Session& s, TMainForm&) { s.SetForegroundWindow(ui::Bounds(-8, -8, 1936, 1096)); }, hrFullScreen},
      {"AWindowedProgram",
       [](Session& s, TMainForm&) { s.SetForegroundWindow(ui::Bounds(0, 0, 1920, 1040)); }, hrNone},
      {"TheDesktop",
       [](Session& s, TMainForm&) { s.SetForegroundWindow(kMonitor, ui::headless::fkDesktop); }, hrNone},
      {"TheShell",
       [](Session& s, TMainForm&) { s.SetForegroundWindow(kMonitor, ui::headless::fkShell); }, hrNone},
      // The program's own window in front is never another program's full-screen window.
      {"OwnWindowInFront",
       [](Session& s, TMainForm& f) {
         s.SetForegroundWindow(kMonitor);
         s.Activate(&f);
       },
       hrNone},
      {"PresentationMode", [](Session& s, TMainForm&) { s.SetNotificationState(ui::nsPresentation); }, hrPresenting},
      {"Busy", [](Session& s, TMainForm&) { s.SetNotificationState(ui::nsBusy); }, hrFullScreen},
      {"FullScreenDirect3D", [](Session& s, TMainForm&) { s.SetNotificationState(ui::nsFullScreenD3D); }, hrFullScreen},
      {"QuietTime", [](Session& s, TMainForm&) { s.SetNotificationState(ui::nsOther); }, hrNone},
      {"MicrophoneInUse",
       [](Session& s, TMainForm&) { s.SetCaptureUse("microphone", "C:#Apps#call.exe", 1000, 0); }, hrCall},
      // Started again after an earlier stop: in use.
      {"CameraStartedAgain",
       [](Session& s, TMainForm&) { s.SetCaptureUse("webcam", "Microsoft.Camera", 3000, 2000); }, hrCall},
      {"AFinishedCall",
       [](Session& s, TMainForm&) { s.SetCaptureUse("microphone", "C:#Apps#call.exe", 1000, 2000); }, hrNone},
  };
  return rows;
}

class HoldSources : public Hold, public ::testing::WithParamInterface<Source> {};

TEST_P(HoldSources, ADueBreakIsHeldOnlyForARealReason) {
  const Source& src = GetParam();
  StartHolding();
  src.set(session, *form);
  Seconds(60.25);
  if (src.want == hrNone) {
    EXPECT_EQ(form->State(), tsOnBreak);
    EXPECT_EQ(form->Held(), hrNone);
    return;
  }
  EXPECT_EQ(form->State(), tsWorking);
  EXPECT_EQ(form->Held(), src.want);
  EXPECT_TRUE(form->BreakForms().empty());
  EXPECT_EQ(session.Tray()->Hint(), Tr(HoldTrayText(src.want)));
  const auto card = Card();
  EXPECT_NE(card.FindText(Tr(sHeld)), nullptr);
  EXPECT_NE(card.FindText(Tr(HoldCardText(src.want))), nullptr);
  // Time keeps counting: the break stays due (no fresh period) for as long as it is held.
  Seconds(600);
  EXPECT_EQ(form->Held(), src.want);
  EXPECT_EQ(form->SecondsLeft(), 0);
}

INSTANTIATE_TEST_SUITE_P(Hold, HoldSources, ::testing::ValuesIn(Sources()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Hold, OffByDefaultTheBreakComesDuringACallAsItAlwaysDid) {
  WriteCfg("[Timer]\r\nWorkMinutes=1\r\nWarnSeconds=0\r\n");
  Start();
  CallStarts();
  session.SetNotificationState(ui::nsPresentation);
  Seconds(60.25);
  EXPECT_EQ(form->State(), tsOnBreak);
}

struct GraceCase { int warn, grace; };
void PrintTo(const GraceCase& c, std::ostream* os) { *os << "warn " << c.warn; }
class HoldGrace : public Hold, public ::testing::WithParamInterface<GraceCase> {};

TEST_P(HoldGrace, TheEndOfAHoldBringsTheHeadsUpAndTheBreakAfterTheGrace) {
  const GraceCase c = GetParam();
  CallStarts();  // before the start: the heads-up, too, waits for the call to end
  StartHolding(c.warn);
  Seconds(60.25);
  ASSERT_EQ(form->Held(), hrCall);
  EXPECT_TRUE(session.Balloons().empty());
  Seconds(300);
  CallEnds();
  Seconds(0.25);
  EXPECT_EQ(form->Held(), hrNone);
  EXPECT_EQ(form->State(), tsWorking);
  EXPECT_EQ(form->SecondsLeft(), c.grace);
  ASSERT_EQ(session.Balloons().size(), 1u);
  EXPECT_EQ(session.Balloons()[0].Title, Tr(sWarnTitle));
  EXPECT_EQ(session.Balloons()[0].Text,
            FormatText(Tr(sWarnText), {c.grace}));
  EXPECT_EQ(session.Tray()->Hint(), FormatText(Tr(sTrayNext), {TMainForm::FormatClock(c.grace)}));
  Seconds(c.grace - 0.75);
  EXPECT_EQ(form->State(), tsWorking);
  Seconds(0.5);
  EXPECT_EQ(form->State(), tsOnBreak);
  EXPECT_EQ(session.Balloons().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Hold, HoldGrace,
                         ::testing::Values(GraceCase{0, 15}, GraceCase{15, 15}, GraceCase{20, 20},
                                           GraceCase{30, 30}, GraceCase{60, 30}, GraceCase{600, 30}),
                         [](const auto& info) { return "warn" + std::to_string(info.param.warn); });

TEST_F(Hold, AConditionBackDuringTheGraceHoldsTheBreakAgain) {
  StartHolding();
  session.SetForegroundWindow(kMonitor);
  Seconds(60.25);
  ASSERT_EQ(form->Held(), hrFullScreen);
  session.ClearForeground();
  Seconds(5);
  EXPECT_EQ(form->Held(), hrNone);
  CallStarts();
  Seconds(11);  // past the 15 s grace
  EXPECT_EQ(form->State(), tsWorking);
  EXPECT_EQ(form->Held(), hrCall);
  CallEnds();
  Seconds(15.25);
  EXPECT_EQ(form->State(), tsOnBreak);
}

TEST_F(Hold, TakeABreakNowStartsItAtOnce) {
  StartHolding();
  session.SetNotificationState(ui::nsPresentation);
  Seconds(60.25);
  ASSERT_EQ(form->Held(), hrPresenting);
  EXPECT_TRUE(form->BreakNowItem->Enabled);
  Choose(form->BreakNowItem);
  EXPECT_EQ(form->State(), tsOnBreak);
  EXPECT_EQ(form->Held(), hrNone);
  EXPECT_EQ(form->BreakTotal(), 5 * 60);
}

TEST_F(Hold, ASleepDuringAHoldIsABreakAlreadyTaken) {
  StartHolding();
  CallStarts();
  Seconds(60.25);
  ASSERT_EQ(form->Held(), hrCall);
  session.JumpWallClock(600);  // asleep ten minutes, longer than the 5-minute break
  Seconds(0.25);
  EXPECT_EQ(form->State(), tsWorking);
  EXPECT_EQ(form->Held(), hrNone);
  EXPECT_EQ(form->SecondsLeft(), 60);
  EXPECT_TRUE(form->BreakForms().empty());
  // A short one is not: the break stays held.
  Seconds(60);
  ASSERT_EQ(form->Held(), hrCall);
  session.JumpWallClock(100);
  Seconds(0.25);
  EXPECT_EQ(form->Held(), hrCall);
}

TEST_F(Hold, SwitchedOffWhileHeldTheBreakFollowsAfterTheGrace) {
  StartHolding();
  CallStarts();
  Seconds(60.25);
  ASSERT_EQ(form->Held(), hrCall);
  Choose(form->HoldItem);
  EXPECT_FALSE(form->Settings().HoldWhenBusy);
  Seconds(0.25);
  EXPECT_EQ(form->Held(), hrNone);
  EXPECT_EQ(form->SecondsLeft(), 15);
  Seconds(15);
  EXPECT_EQ(form->State(), tsOnBreak);
}

TEST_F(Hold, TheHeadsUpWaitsForTheCallAndComesWithTheSecondsThenLeft) {
  WriteCfg("[Timer]\r\nWorkMinutes=2\r\nWarnSeconds=60\r\n\r\n[Breaks]\r\nHoldWhenBusy=1\r\n");
  Start();
  CallStarts();
  Seconds(90);
  EXPECT_TRUE(session.Balloons().empty());
  CallEnds();
  Seconds(0.25);
  ASSERT_EQ(session.Balloons().size(), 1u);
  EXPECT_NE(session.Balloons()[0].Text.find(" 30 "), std::string::npos);
  Seconds(30);
  EXPECT_EQ(form->State(), tsOnBreak);  // no second notice, no grace: it was never held
  EXPECT_EQ(session.Balloons().size(), 1u);
}

TEST_F(Hold, AHeldBreakReadsSoInEveryLanguage) {
  WriteCfg("[Timer]\r\nWorkMinutes=1\r\nWarnSeconds=0\r\n\r\n[Window]\r\nLanguage=ar\r\n\r\n"
           "[Breaks]\r\nHoldWhenBusy=1\r\n");
  Start();
  CallStarts();
  Seconds(60.25);
  EXPECT_EQ(session.Tray()->Hint(), Tr(sTrayHeldCall));
  const auto card = Card();
  const auto* line = card.FindText(Tr(sHeldCall));
  ASSERT_NE(line, nullptr);
  EXPECT_TRUE(line->RightToLeft);
  EXPECT_EQ(line->Alignment, ui::taRightJustify);
}

}  // namespace
