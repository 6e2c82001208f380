// The mouse rules of windowless controls: hit testing, enter/leave, capture, the click
// rule, the end of a press that never sees its release, disabled controls, wheel routing,
// cursors and hints.
#include <gtest/gtest.h>

#include "Probe.h"
#include "ui/headless/Headless.h"

using namespace ui;
using ui::headless::Session;
using Log = std::vector<std::string>;

namespace {

// Two side-by-side controls A (0..50) and B (50..100), and C overlapping B's right half.
struct InputFixture : ::testing::Test {
  Session s;
  TForm* form = new TForm(Application);
  Log log;
  TProbe* a = nullptr;
  TProbe* b = nullptr;
  TProbe* c = nullptr;
  void SetUp() override {
    form->SetClientSize(200, 100);
    a = new TProbe(form, "A", Bounds(0, 0, 50, 50), log);
    b = new TProbe(form, "B", Bounds(50, 0, 50, 50), log);
    c = new TProbe(form, "C", Bounds(75, 0, 50, 50), log);  // added last: on top of B
    form->Show();
  }
};

TEST_F(InputFixture, TopmostVisibleControlIsHitAndGetsControlCoordinates) {
  s.MouseMove(*form, {80, 10});
  s.MouseMove(*form, {60, 10});
  c->SetVisible(false);
  s.MouseMove(*form, {80, 12});
  EXPECT_EQ(log, (Log{"C.enter", "C.move(5,10)", "C.leave", "B.enter", "B.move(10,10)",
                      "B.move(30,12)"}));
  EXPECT_EQ(form->ControlAt({80, 12}), b);
  EXPECT_EQ(form->ControlAt({150, 90}), nullptr);
}

TEST_F(InputFixture, ClickNeedsLeftPressAndReleaseInsideTheSameControl) {
  struct Case {
    const char* name;
    TPoint down, up;
    TMouseButton button;
    bool clicked;
  };
  const Case cases[] = {
      {"inside", {10, 10}, {20, 20}, mbLeft, true},
      {"released outside", {10, 10}, {150, 90}, mbLeft, false},
      {"released over another control", {10, 10}, {60, 10}, mbLeft, false},
      {"released just past the edge", {10, 10}, {50, 10}, mbLeft, false},
      {"right button", {10, 10}, {10, 10}, mbRight, false},
      {"middle button", {10, 10}, {10, 10}, mbMiddle, false},
  };
  for (const Case& k : cases) {
    log.clear();
    s.MouseMove(*form, k.down);
    s.MouseDown(*form, k.down, k.button);
    s.MouseMove(*form, k.up);
    s.MouseUp(*form, k.up, k.button);
    const bool clicked = std::find(log.begin(), log.end(), "A.click") != log.end();
    EXPECT_EQ(clicked, k.clicked) << k.name;
  }
}

TEST_F(InputFixture, PressCapturesMovesAndReleaseUntilAllButtonsAreUp) {
  s.MouseMove(*form, {10, 10});
  s.MouseDown(*form, {10, 10});
  s.MouseMove(*form, {60, 10});   // over B, but A has the capture
  s.MouseMove(*form, {20, 20});   // back over A
  s.MouseUp(*form, {20, 20});
  EXPECT_EQ(log, (Log{"A.enter", "A.move(10,10)", "A.downL(10,10)", "A.leave", "A.move(60,10)",
                      "A.enter", "A.move(20,20)", "A.upL(20,20)", "A.click"}));
  EXPECT_EQ(form->CaptureControl(), nullptr);

  // Release outside: the up still goes to A, no click, then the control under the
  // pointer is entered.
  log.clear();
  s.MouseDown(*form, {20, 20});
  s.MouseMove(*form, {60, 10});
  s.MouseUp(*form, {60, 10});
  EXPECT_EQ(log, (Log{"A.downL(20,20)", "A.leave", "A.move(60,10)", "A.upL(60,10)", "B.enter"}));

  // A second button keeps the capture while the first is released.
  log.clear();
  s.MouseDown(*form, {60, 10});
  s.MouseDown(*form, {60, 10}, mbRight);
  s.MouseUp(*form, {60, 10});
  EXPECT_EQ(form->CaptureControl(), b);
  s.MouseUp(*form, {60, 10}, mbRight);
  EXPECT_EQ(form->CaptureControl(), nullptr);
  EXPECT_EQ(log, (Log{"B.downL(10,10)", "B.downR(10,10)", "B.upL(10,10)", "B.click", "B.upR(10,10)"}));
}

TEST_F(InputFixture, PressOnTheBareFormReachesNoControl) {
  s.MouseMove(*form, {150, 90});
  s.MouseDown(*form, {150, 90});
  s.MouseMove(*form, {10, 10});
  s.MouseUp(*form, {10, 10});
  EXPECT_EQ(log, (Log{"A.enter", "A.move(10,10)"}));
}

TEST_F(InputFixture, LeavingTheWindowLeavesTheHoveredControl) {
  s.MouseMove(*form, {10, 10});
  s.MouseLeaveWindow(*form);
  EXPECT_EQ(log, (Log{"A.enter", "A.move(10,10)", "A.leave"}));
  EXPECT_EQ(form->HoverControl(), nullptr);
}

// No move follows a release outside the window (the pointer is over another window), so
// the release itself ends the hover, also for a control reaching past the window's edge.
TEST_F(InputFixture, AReleaseOutsideTheWindowLeavesTheControl) {
  TProbe* edge = new TProbe(form, "E", Bounds(180, 60, 50, 30), log);  // past the right edge
  s.MouseMove(*form, {190, 70});
  s.MouseDown(*form, {190, 70});
  s.MouseMove(*form, {210, 70});
  s.MouseUp(*form, {210, 70});
  EXPECT_EQ(log, (Log{"E.enter", "E.move(10,10)", "E.downL(10,10)", "E.move(30,10)", "E.upL(30,10)",
                      "E.click", "E.leave"}));
  EXPECT_EQ(form->HoverControl(), nullptr);
  // Inside the window the release keeps the hover where the pointer is.
  log.clear();
  s.MouseMove(*form, {190, 70});
  s.MouseDown(*form, {190, 70});
  s.MouseUp(*form, {195, 70});
  EXPECT_EQ(form->HoverControl(), edge);
}

TEST_F(InputFixture, DisabledControlsGetNoInputAndPassItToWhatIsBelow) {
  c->SetEnabled(false);
  s.MouseMove(*form, {80, 10});  // C is disabled: B below it is the target
  s.Click(*form, {80, 10});
  s.Wheel(*form, {80, 10}, 120);
  EXPECT_EQ(log, (Log{"B.enter", "B.move(30,10)", "B.move(30,10)", "B.downL(30,10)",
                      "B.upL(30,10)", "B.click", "B.wheel120(30,10)"}));

  log.clear();
  a->SetEnabled(false);
  s.Click(*form, {10, 10});
  s.Wheel(*form, {10, 10}, -120);
  EXPECT_EQ(log, (Log{"B.leave"}));
}

TEST_F(InputFixture, DisablingTheHoveredControlSendsLeaveAndDropsItsCapture) {
  s.MouseMove(*form, {10, 10});
  s.MouseDown(*form, {10, 10});
  a->SetEnabled(false);
  EXPECT_EQ(form->CaptureControl(), nullptr);
  EXPECT_EQ(form->HoverControl(), nullptr);
  s.MouseMove(*form, {12, 10});
  s.MouseUp(*form, {12, 10});
  a->SetEnabled(true);
  s.MouseMove(*form, {14, 10});
  EXPECT_EQ(log, (Log{"A.enter", "A.move(10,10)", "A.downL(10,10)", "A.lost", "A.leave",
                      "A.enter", "A.move(14,10)"}));
}

// On a desktop the failure's report is a modal box, which takes the mouse and swallows
// the release: whether the release comes or not, the failed press must not leave A
// holding the mouse, or every later press anywhere in the window would go to A.
TEST_F(InputFixture, APressWhoseHandlerFailsEndsThere) {
  for (const bool releaseArrives : {false, true}) {
    SCOPED_TRACE(releaseArrives ? "the release arrives" : "the release is swallowed");
    s.MouseMove(*form, {10, 10});
    log.clear();
    a->FailOn = "down";
    s.MouseDown(*form, {10, 10});
    EXPECT_EQ(form->CaptureControl(), nullptr);
    if (releaseArrives) s.MouseUp(*form, {10, 10});
    a->FailOn.clear();
    s.Click(*form, {60, 10});
    s.Click(*form, {10, 10});
    EXPECT_EQ(log, (Log{"A.downL(10,10)", "A.lost", "A.leave", "B.enter", "B.move(10,10)",
                        "B.downL(10,10)", "B.upL(10,10)", "B.click", "B.leave", "A.enter",
                        "A.move(10,10)", "A.downL(10,10)", "A.upL(10,10)", "A.click"}));
    s.MouseMove(*form, {150, 90});
  }
  EXPECT_EQ(s.Errors(), (Log{"A failed on down", "A failed on down"}));
}

TEST_F(InputFixture, AMoveThatFailsDuringAPressEndsThePress) {
  s.MouseMove(*form, {10, 10});
  s.MouseDown(*form, {10, 10});
  a->FailOn = "move";
  s.MouseMove(*form, {12, 10});
  a->FailOn.clear();
  EXPECT_EQ(form->CaptureControl(), nullptr);
  s.MouseUp(*form, {12, 10});
  EXPECT_EQ(log, (Log{"A.enter", "A.move(10,10)", "A.downL(10,10)", "A.move(12,10)", "A.lost"}));
  EXPECT_EQ(s.Errors().size(), 1u);
}

TEST_F(InputFixture, LosingTheMouseCaptureEndsThePressWithoutAClick) {
  s.LoseCapture(*form);  // no press: nothing to end
  s.MouseMove(*form, {10, 10});
  s.MouseDown(*form, {10, 10});
  s.LoseCapture(*form);
  s.MouseMove(*form, {60, 10});  // no capture any more: B is entered
  s.MouseUp(*form, {60, 10});
  s.LoseCapture(*form);
  EXPECT_EQ(log, (Log{"A.enter", "A.move(10,10)", "A.downL(10,10)", "A.lost", "A.leave",
                      "B.enter", "B.move(10,10)"}));
  EXPECT_TRUE(s.Errors().empty());
}

TEST_F(InputFixture, ControlDestroyedWhileCapturedIsForgotten) {
  s.MouseMove(*form, {10, 10});
  s.MouseDown(*form, {10, 10});
  delete a;
  EXPECT_EQ(form->CaptureControl(), nullptr);
  EXPECT_EQ(form->HoverControl(), nullptr);
  s.MouseMove(*form, {60, 10});
  s.MouseUp(*form, {60, 10});
  EXPECT_EQ(log, (Log{"A.enter", "A.move(10,10)", "A.downL(10,10)", "B.enter", "B.move(10,10)"}));
}

TEST_F(InputFixture, WheelGoesToTheControlUnderThePointerEvenWhileAnotherHasCapture) {
  s.MouseDown(*form, {10, 10});
  log.clear();
  s.Wheel(*form, {60, 20}, -240);
  s.Wheel(*form, {150, 90}, 120);  // bare form: nobody
  EXPECT_EQ(log, (Log{"B.wheel-240(10,20)"}));
}

TEST_F(InputFixture, CursorAndHintComeFromTheControlUnderThePointer) {
  a->Cursor = crHandPoint;
  a->Hint = "open";
  a->ShowHint = true;
  b->Hint = "silent";  // ShowHint off
  a->SetEnabled(false);
  EXPECT_EQ(form->CursorAt({10, 10}), crHandPoint);  // disabled controls keep their cursor
  EXPECT_EQ(form->CursorAt({150, 90}), crDefault);
  EXPECT_EQ(form->HintAt({10, 10}), "open");
  EXPECT_EQ(form->HintAt({60, 10}), "");
  EXPECT_EQ(form->HintAt({150, 90}), "");
}

TEST_F(InputFixture, ButtonsHeldArePartOfTheShiftState) {
  struct ShiftProbe : TGraphicControl {
    using TGraphicControl::TGraphicControl;
    std::vector<TShiftState> seen;
    void MouseDown(TMouseButton, TShiftState sh, int, int) override { seen.push_back(sh); }
    void MouseMove(TShiftState sh, int, int) override { seen.push_back(sh); }
    void MouseUp(TMouseButton, TShiftState sh, int, int) override { seen.push_back(sh); }
  };
  auto* p = new ShiftProbe(form);
  p->SetParent(form);
  p->SetBounds(0, 60, 50, 40);
  s.MouseDown(*form, {10, 70}, mbLeft, ssCtrl);
  s.MouseMove(*form, {11, 70});
  s.MouseUp(*form, {11, 70});
  EXPECT_EQ(p->seen, (std::vector<TShiftState>{ssLeft | ssCtrl, ssLeft, 0}));
}

}  // namespace
