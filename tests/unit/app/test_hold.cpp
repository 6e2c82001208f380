// Holding a due break in virtual time: what holds it (another program full-screen, the
// shell's presentation, busy and quiet-time states, a microphone or camera in use as the
// audio stack, the cameras or the capability store say, do-not-disturb, an idle inhibitor)
// and what does not (a source that failed), the hold's end with its heads-up and grace, a
// condition coming back, Take a break now during a hold, a sleep during a hold, the store's
// stale record, the long hold's balloon, when the sources are asked, and what the card and
// the hint say meanwhile.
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
  void CallStarts() { session.SetMicrophone({true, "Firefox", false}); }
  void CallEnds() { session.SetMicrophone({}); }
  ui::headless::TPaintResult Card() { return session.PaintControl(*form->StatusCard); }
};

struct Source {
  const char* name;
  std::function<void(Session&, TMainForm&)> set;
  THold want;  // hrNone: the break starts on time
};
void PrintTo(const Source& s, std::ostream* os) { *os << s.name; }

const ui::TRect kMonitor = ui::Bounds(0, 0, 1920, 1080);

const std::vector<Source>& Sources() {
  static const std::vector<Source> rows = {
      {"FullScreenProgram", [](Session& s, TMainForm&) { s.SetForegroundWindow(kMonitor); }, {hrFullScreen, ""}},
      // A borderless window a little larger than its monitor still covers it.
      {"BeyondTheEdges",
       [](Session& s, TMainForm&) { s.SetForegroundWindow(ui::Bounds(-8, -8, 1936, 1096)); }, {hrFullScreen, ""}},
      {"AWindowedProgram",
       [](Session& s, TMainForm&) { s.SetForegroundWindow(ui::Bounds(0, 0, 1920, 1040)); }, {}},
      {"TheDesktop",
       [](Session& s, TMainForm&) { s.SetForegroundWindow(kMonitor, ui::headless::fkDesktop); }, {}},
      {"TheShell",
       [](Session& s, TMainForm&) { s.SetForegroundWindow(kMonitor, ui::headless::fkShell); }, {}},
      // The program's own window in front is never another program's full-screen window.
      {"OwnWindowInFront",
       [](Session& s, TMainForm& f) {
         s.SetForegroundWindow(kMonitor);
         s.Activate(&f);
       },
       {}},
      {"PresentationMode", [](Session& s, TMainForm&) { s.SetNotificationState(ui::nsPresentation); }, {hrPresenting, ""}},
      {"Busy", [](Session& s, TMainForm&) { s.SetNotificationState(ui::nsBusy); }, {hrFullScreen, ""}},
      {"FullScreenDirect3D", [](Session& s, TMainForm&) { s.SetNotificationState(ui::nsFullScreenD3D); }, {hrFullScreen, ""}},
      {"QuietTime", [](Session& s, TMainForm&) { s.SetNotificationState(ui::nsQuietTime); }, {hrDoNotDisturb, ""}},
      {"ScreenLocked", [](Session& s, TMainForm&) { s.SetNotificationState(ui::nsOther); }, {}},
      {"MicrophoneInTheStore",
       [](Session& s, TMainForm&) { s.SetCaptureUse("microphone", "C:#Apps#call.exe", 1000, 0); },
       {hrMicrophone, "call"}},
      // Started again after an earlier stop: in use.
      {"CameraStartedAgain",
       [](Session& s, TMainForm&) { s.SetCaptureUse("webcam", "Microsoft.Camera", 3000, 2000); },
       {hrCamera, "Camera"}},
      {"AFinishedCall",
       [](Session& s, TMainForm&) { s.SetCaptureUse("microphone", "C:#Apps#call.exe", 1000, 2000); }, {}},
      {"ARecordingStream",
       [](Session& s, TMainForm&) { s.SetMicrophone({true, "Firefox", false}); }, {hrMicrophone, "Firefox"}},
      {"ARecordingStreamOfNoName",
       [](Session& s, TMainForm&) { s.SetMicrophone({true, "", false}); }, {hrMicrophone, ""}},
      {"ACameraHeldOpen", [](Session& s, TMainForm&) { s.SetCamera({true, "cheese", false}); }, {hrCamera, "cheese"}},
      {"DoNotDisturb", [](Session& s, TMainForm&) { s.SetDoNotDisturb({true, "", false}); }, {hrDoNotDisturb, ""}},
      {"AnIdleInhibitor",
       [](Session& s, TMainForm&) { s.SetIdleInhibit({true, "Totem", false}); }, {hrKeptAwake, "Totem"}},
      // A source that cannot be read is nothing going on, never a hold.
      {"EverySourceFailing",
       [](Session& s, TMainForm&) {
         const ui::TActivity failed{false, "", true};
         s.SetMicrophone(failed);
         s.SetCamera(failed);
         s.SetDoNotDisturb(failed);
         s.SetIdleInhibit(failed);
       },
       {}},
  };
  return rows;
}

class HoldSources : public Hold, public ::testing::WithParamInterface<Source> {};

TEST_P(HoldSources, ADueBreakIsHeldOnlyForARealReason) {
  const Source& src = GetParam();
  StartHolding();
  src.set(session, *form);
  Seconds(60.25);
  if (src.want.Reason == hrNone) {
    EXPECT_EQ(form->State(), tsOnBreak);
    EXPECT_EQ(form->Held(), hrNone);
    return;
  }
  EXPECT_EQ(form->State(), tsWorking);
  EXPECT_EQ(form->Cycle().Held, src.want);
  EXPECT_TRUE(form->BreakForms().empty());
  EXPECT_EQ(session.Tray()->Hint(), HoldTrayLine(src.want));
  const auto card = Card();
  EXPECT_NE(card.FindText(Tr(sHeld)), nullptr);
  EXPECT_NE(card.FindText(HoldCardLine(src.want)), nullptr);
  // Time keeps counting: the break stays due (no fresh period) for as long as it is held.
  Seconds(300);
  EXPECT_EQ(form->Cycle().Held, src.want);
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
  ASSERT_EQ(form->Held(), hrMicrophone);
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
  EXPECT_EQ(form->Held(), hrMicrophone);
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
  ASSERT_EQ(form->Held(), hrMicrophone);
  session.JumpWallClock(600);  // asleep ten minutes, longer than the 5-minute break
  Seconds(0.25);
  EXPECT_EQ(form->State(), tsWorking);
  EXPECT_EQ(form->Held(), hrNone);
  EXPECT_EQ(form->SecondsLeft(), 60);
  EXPECT_TRUE(form->BreakForms().empty());
  // A short one is not: the break stays held.
  Seconds(60);
  ASSERT_EQ(form->Held(), hrMicrophone);
  session.JumpWallClock(100);
  Seconds(0.25);
  EXPECT_EQ(form->Held(), hrMicrophone);
}

TEST_F(Hold, SwitchedOffWhileHeldTheBreakFollowsAfterTheGrace) {
  StartHolding();
  CallStarts();
  Seconds(60.25);
  ASSERT_EQ(form->Held(), hrMicrophone);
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
  EXPECT_EQ(session.Tray()->Hint(), "الاستراحة معلّقة: Firefox يستخدم الميكروفون");
  const auto card = Card();
  const auto* line = card.FindText(HoldCardLine({hrMicrophone, "Firefox"}));
  ASSERT_NE(line, nullptr);
  EXPECT_TRUE(line->RightToLeft);
  EXPECT_EQ(line->Alignment, ui::taRightJustify);
}

TEST_F(Hold, AStoreRecordWithNoCaptureSessionBehindItReleasesTheBreakAfterTenMinutes) {
  // The store says the microphone is in use, but the audio stack sees no capture: the stop
  // was never written. Ten minutes of that, and the break follows after its grace.
  StartHolding();
  session.SetCaptureUse("microphone", "C:#Apps#call.exe", 1000, 0);
  Seconds(60.25);
  ASSERT_EQ(form->Held(), hrMicrophone);
  Seconds(600 - 1);
  EXPECT_EQ(form->Held(), hrMicrophone);
  Seconds(1.25);
  EXPECT_EQ(form->Held(), hrNone);
  Seconds(15);
  EXPECT_EQ(form->State(), tsOnBreak);
}

TEST_F(Hold, AStoreRecordBackedByACaptureSessionHoldsOn) {
  StartHolding();
  session.SetCaptureUse("microphone", "C:#Apps#call.exe", 1000, 0);
  session.SetMicrophone({true, "", false});
  Seconds(60.25 + 3600);
  EXPECT_EQ(form->Held(), hrMicrophone);
  // The session ends but the record stays: ten more minutes, then the break.
  session.SetMicrophone({});
  Seconds(600.25);
  EXPECT_EQ(form->Held(), hrNone);
}

TEST_F(Hold, AHoldOfTwoHoursIsToldOnceNamingItsReasonAndTheWayOut) {
  StartHolding();
  session.SetDoNotDisturb({true, "", false});
  Seconds(60.25);
  ASSERT_EQ(form->Held(), hrDoNotDisturb);
  Seconds(2 * 3600 - 1);
  EXPECT_TRUE(session.Balloons().empty());
  Seconds(1.25);
  ASSERT_EQ(session.Balloons().size(), 1u);
  EXPECT_EQ(session.Balloons()[0].Title, Tr(sLongHoldTitle));
  EXPECT_EQ(session.Balloons()[0].Text, LongHoldText({hrDoNotDisturb, ""}));
  EXPECT_NE(session.Balloons()[0].Text.find(Tr(sMenuHold)), std::string::npos);
  // A change of reason is the same hold going on: no second balloon.
  session.SetDoNotDisturb({});
  CallStarts();
  Seconds(3 * 3600);
  EXPECT_EQ(form->Held(), hrMicrophone);
  EXPECT_EQ(session.Balloons().size(), 1u);
  // A new hold gets its own two hours.
  CallEnds();
  Seconds(15.25);
  ASSERT_EQ(form->State(), tsOnBreak);
  EXPECT_EQ(session.Balloons().size(), 2u);  // the heads-up of the hold's end
}

TEST_F(Hold, TheSourcesAreAskedOnlyAroundADueBreakAndRestOtherwise) {
  // Holding on, a heads-up of 10 s before a one-minute period: nothing is asked during
  // the first 50 s; then each second of the heads-up and at every beat of the hold.
  StartHolding(10);
  Seconds(49);
  EXPECT_EQ(session.ContextQuestions(), 0u);
  Seconds(11.25);
  EXPECT_GT(session.ContextQuestions(), 0u);
  EXPECT_EQ(form->State(), tsOnBreak);
  // Told to rest once the heads-up was shown (nothing is asked until the break is due) and
  // once the break started; nothing is asked during it.
  EXPECT_EQ(session.ContextRests(), 2u);
  const uint64_t asked = session.ContextQuestions();
  Seconds(200);
  EXPECT_EQ(session.ContextQuestions(), asked);
}

TEST_F(Hold, HoldingOffAsksNoSource) {
  WriteCfg("[Timer]\r\nWorkMinutes=1\r\nWarnSeconds=30\r\n");
  Start();
  CallStarts();
  Seconds(3 * 60);
  EXPECT_EQ(session.ContextQuestions(), 0u);
  EXPECT_EQ(session.ContextRests(), 0u);
}

TEST_F(Hold, SwitchingHoldingOffLetsTheSourcesRest) {
  StartHolding();
  CallStarts();
  Seconds(60.25);
  ASSERT_EQ(form->Held(), hrMicrophone);
  EXPECT_EQ(session.ContextRests(), 0u);
  Choose(form->HoldItem);
  EXPECT_EQ(session.ContextRests(), 1u);
}

}  // namespace
