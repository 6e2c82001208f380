// The cycle's transitions as plain values: a record, the settings, the clocks and the
// context in; the new record and the decisions, in order, out. No window is involved.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "AppFixture.h"
#include "app/uCycle.h"
#include "app/uTickPlan.h"

namespace {

constexpr ui::TDateTime kNow = 46000.5;  // UTC
constexpr uint64_t kTicks = 10'000'000;  // ms

ui::TDateTime In(double Seconds) { return kNow + ui::SecondsToDays(Seconds); }

// A record whose previous tick was one beat ago.
TCycle Base(TTimerState State) {
  TCycle c;
  c.State = State;
  c.LastTick = In(-0.25);
  c.LastTickCount = kTicks - 250;
  c.WorkingSince = kTicks - 60'000;
  c.PresenceTick = kTicks - 600'000;  // the program started ten minutes ago
  c.ContextTick = kTicks - 250;
  return c;
}
TCycle Working(double Left) {
  TCycle c = Base(tsWorking);
  c.WorkEnd = In(Left);
  return c;
}
TCycle OnBreak(double Left, int32_t Total = 300) {
  TCycle c = Base(tsOnBreak);
  c.BreakEnd = In(Left);
  c.BreakTotal = Total;
  return c;
}

std::string Describe(const TDecision& d) {
  static const char* const kinds[] = {"WorkStarted", "HeadsUp", "BreakStarted", "BreakEnded", "Refocus",
                                      "Held", "Released", "Postponed", "Paused", "Resumed",
                                      "Away", "Back", "EyeStarted", "EyeEnded", "OffHours",
                                      "Status"};
  static const char* const starts[] = {"fresh", "after-break", "after-gap", "back-from-away", "focus-changed",
                                       "hours-began"};
  static const char* const ends[] = {"time-up", "skipped", "gap"};
  std::string s = kinds[d.Kind];
  switch (d.Kind) {
    case dkWorkStarted: s += std::string(" ") + starts[d.Started]; break;
    case dkBreakEnded: s += std::string(" ") + ends[d.Ended]; break;
    case dkHeld: s += " " + std::to_string(int(d.Hold.Reason)) + " " + d.Hold.Detail; break;
    case dkHeadsUp:
    case dkBreakStarted:
    case dkReleased:
    case dkPostponed:
    case dkPaused:
    case dkEyeStarted: s += " " + std::to_string(d.Seconds); break;
    default: break;
  }
  return s;
}
std::string Describe(const std::vector<TDecision>& ds) {
  std::string s;
  for (const TDecision& d : ds) s += (s.empty() ? "" : ", ") + Describe(d);
  return s;
}

struct TWorld {
  TSettings Settings;  // the defaults: 40 min, 5 min, heads-up 60 s
  double Jump = 0;     // seconds the clock moved beyond the awake time since the previous tick
  THold Hold;          // what the context sources say
  uint64_t IdleMs = 0;
  int HoldReads = 0, IdleReads = 0;

  TCycleInput Input() {
    TCycleInput in;
    in.Settings = {Settings, 60};
    in.Clock = {In(Jump), In(Jump) + 1.0 / 24, kTicks, kTicks};
    in.Context.Hold = [this] { ++HoldReads; return Hold; };
    in.Context.InputIdleMs = [this] { ++IdleReads; return IdleMs; };
    return in;
  }
};

using TTransition = std::function<TCycleStep(const TCycle&, const TCycleInput&)>;
const TTransition kTick = CycleTick;

TEST(Cycle, TransitionsAndTheirDecisions) {
  const TTransition startBreak = [](const TCycle& c, const TCycleInput& i) { return CycleStartBreak(c, i); };
  const TTransition skip = [](const TCycle& c, const TCycleInput& i) { return CycleEndBreak(c, i, beSkipped); };
  const TTransition pause = CycleTogglePause;
  const TTransition postpone = CyclePostpone;
  auto held = [](TCycle c) { c.Held = {hrCall, "Firefox"}; return c; };
  auto postponed = [](TCycle c) { c.PostponesUsed = kPostponesPerPeriod; return c; };
  auto timedPause = [](TCycle c) { c.TimedPause = {true, false, In(-1)}; c.PausedLeft = 600; return c; };
  struct Case {
    const char* Why;
    TCycle From;
    TTransition Step;
    std::function<void(TWorld&)> Setup;
    std::string Want;
    TTimerState WantState;
  };
  const auto none = [](TWorld&) {};
  const auto call = [](TWorld& w) { w.Settings.HoldWhenBusy = true; w.Hold = {hrCall, "Firefox"}; };
  const Case cases[] = {
      {"nothing due", Working(600), kTick, none, "Status", tsWorking},
      {"the heads-up, with the seconds left", Working(59.8), kTick, none, "HeadsUp 60, Status", tsWorking},
      {"the break falls due", Working(0.4), kTick, none, "BreakStarted 300, Status", tsOnBreak},
      {"a call holds the due break, and names its program", Working(0.4), kTick, call,
       "Held 3 Firefox, Status", tsWorking},
      {"held still: no second decision", held(Working(-5)), kTick, call, "Status", tsWorking},
      {"the hold ends: the grace and its heads-up", held(Working(-5)), kTick,
       [](TWorld& w) { w.Settings.HoldWhenBusy = true; }, "Released 30, HeadsUp 30, Status", tsWorking},
      {"a sleep while working: a fresh period", Working(600), kTick, [](TWorld& w) { w.Jump = 600; },
       "WorkStarted after-gap, Status", tsWorking},
      {"a sleep during a break ends it", OnBreak(200), kTick, [](TWorld& w) { w.Jump = 600; },
       "BreakEnded gap, WorkStarted after-break, Status", tsWorking},
      {"a break goes on", OnBreak(200), kTick, none, "Refocus, Status", tsOnBreak},
      {"a break's time is up", OnBreak(0.3), kTick, none,
       "Refocus, BreakEnded time-up, WorkStarted after-break, Status", tsWorking},
      {"a timed pause ends by itself", timedPause(Base(tsPaused)), kTick, none, "Resumed, Status", tsWorking},
      {"a pause: nothing comes due", Base(tsPaused), kTick, none, "Status", tsPaused},
      {"the user away: the countdown stops", Working(600), kTick,
       [](TWorld& w) { w.Settings.CountTimeAway = true; w.IdleMs = 200'000; }, "Away, Status", tsWorking},
      {"break now", Working(600), startBreak, none, "BreakStarted 300, Status", tsOnBreak},
      {"break now during a break: nothing at all", OnBreak(200), startBreak, none, "", tsOnBreak},
      {"a held break started by hand is released first", held(Working(-5)), startBreak, none,
       "Released 0, BreakStarted 300, Status", tsOnBreak},
      {"a skip", OnBreak(200), skip, none, "BreakEnded skipped, WorkStarted after-break, Status", tsWorking},
      {"a skip after the break: nothing", Working(600), skip, none, "", tsWorking},
      {"pause", Working(599.8), pause, none, "Paused 600, Status", tsPaused},
      {"a postpone of a held break", held(Working(-5)), postpone, none, "Postponed 300, Released 0, Status",
       tsWorking},
      {"no postpone left: nothing", postponed(Working(100)), postpone, none, "", tsWorking},
  };
  for (const Case& c : cases) {
    TWorld w;
    c.Setup(w);
    const TCycleStep step = c.Step(c.From, w.Input());
    EXPECT_EQ(Describe(step.Decisions), c.Want) << c.Why;
    EXPECT_EQ(step.Cycle.State, c.WantState) << c.Why;
  }
}

// What the decisions leave in the record.
TEST(Cycle, TheRecordAfterATransition) {
  TWorld w;
  TCycleStep s = CycleTick(Working(0.4), w.Input());
  EXPECT_NEAR(ui::DaysToSeconds(s.Cycle.BreakEnd - In(0)), 300, 1e-6);
  EXPECT_EQ(s.Cycle.BreakTotal, 300);
  EXPECT_EQ(s.Cycle.BreakKind, bkRegular);
  EXPECT_EQ(s.Decisions[0].Break, bkRegular);

  // A clock set back a minute during a break keeps what the break had left.
  w.Jump = -60;
  s = CycleTick(OnBreak(200), w.Input());
  EXPECT_EQ(CycleSecondsLeft(s.Cycle, In(-60)), 200);

  // Away: the countdown given back for the beat that saw it.
  w = {};
  w.Settings.CountTimeAway = true;
  w.IdleMs = 200'000;
  s = CycleTick(Working(600), w.Input());
  EXPECT_TRUE(s.Cycle.Away);
  EXPECT_NEAR(ui::DaysToSeconds(s.Cycle.WorkEnd - In(0)), 600.25, 1e-6);
  // Back, from an absence shorter than a break: the countdown runs on.
  w.IdleMs = 0;
  s = CycleTick(s.Cycle, w.Input());
  EXPECT_EQ(Describe(s.Decisions), "Back, Status");
}

// The context sources are read only when a rule needs them, and once a transition.
TEST(Cycle, TheContextIsReadOnlyWhenARuleNeedsIt) {
  const struct {
    const char* Why;
    TCycle From;
    bool HoldWhenBusy, CountTimeAway;
    int HoldReads, IdleReads;
  } cases[] = {
      {"nothing due", Working(600), true, false, 0, 0},
      {"the heads-up's window, holding off", Working(59.8), false, false, 0, 0},
      {"the heads-up's window, holding on", Working(59.8), true, false, 1, 0},
      {"the break due, holding on", Working(0.4), true, false, 1, 0},
      {"time away counted", Working(600), false, true, 0, 1},
      {"a break", OnBreak(200), true, true, 0, 0},
  };
  for (const auto& c : cases) {
    TWorld w;
    w.Settings.HoldWhenBusy = c.HoldWhenBusy;
    w.Settings.CountTimeAway = c.CountTimeAway;
    CycleTick(c.From, w.Input());
    EXPECT_EQ(w.HoldReads, c.HoldReads) << c.Why;
    EXPECT_EQ(w.IdleReads, c.IdleReads) << c.Why;
  }
}

// Only a look at the clock with no event in its slack may come late: every event (the
// heads-up, the break's start and end, a timed pause's end) still comes on its own beat.
TEST(TickPlan, ALookComesLateOnlyWhenNoEventFallsInItsSlack) {
  auto paused = [](double PauseLeft) {
    TCycle c = Base(tsPaused);
    c.PausedLeft = 600;
    if (PauseLeft >= 0) c.TimedPause = {true, false, In(PauseLeft)};
    return c;
  };
  const struct {
    const char* Why;
    TCycle Cycle;
    int32_t WarnSeconds;
    double Seconds;
    uint32_t Tolerance;
  } cases[] = {
      {"nothing due soon", Working(600), 60, 15, 1000},
      {"the heads-up 15.4 s away", Working(75.9), 60, 15, 0},
      {"the break 15.7 s away", Working(16.2), 0, 15, 0},
      {"the break 16.4 s away: the late look still comes first", Working(16.9), 0, 15, 1000},
      {"a pause", paused(-1), 60, 15, 1000},
      {"a timed pause's end 15.5 s away", paused(15.5), 60, 15, 0},
      {"a settled break", OnBreak(100), 0, 1, 500},
      {"a break's end 1.5 s away", OnBreak(2), 0, 1, 0},
  };
  for (const auto& c : cases) {
    TSettings settings;
    settings.WarnSeconds = c.WarnSeconds;
    const TTickPlan p = PlanTick(c.Cycle, {settings, 60}, {kNow, kNow, kTicks, kTicks},
                                 {false, true, true, kTicks});
    EXPECT_NEAR(p.Seconds, c.Seconds, 1e-9) << c.Why;
    EXPECT_EQ(p.ToleranceMs, c.Tolerance) << c.Why;
  }
}

// A hidden program through a whole work period: whenever the ticker is set, the latest it
// may come (its interval and its tolerance) is no later than the beat of the next event.
class NoLateEvent : public AppTest, public ::testing::WithParamInterface<int> {};

TEST_P(NoLateEvent, NoTickMayComeAfterTheNextEventsBeat) {
  const int warn = GetParam();
  WriteCfg("[Timer]\r\nWorkMinutes=20\r\nWarnSeconds=" + std::to_string(warn) +
           "\r\n[Window]\r\nMinimizeToTray=1\r\n");
  Start({"--minimized"});
  Seconds(0.1);
  form->RestartClick(nullptr);  // a period that ends between two beats
  Seconds(0.15);                // from here on, each step ends on a beat
  int ticks = session.TimerTicks();
  for (int k = 0; k < 4 * 1200 && form->State() == tsWorking; ++k) {
    Seconds(0.25);
    if (session.TimerTicks() == ticks) continue;
    ticks = session.TimerTicks();
    if (form->State() != tsWorking) break;
    const double left = ui::DaysToSeconds(form->WorkEnd() - ui::UtcNow());
    double event = left - 0.5;
    if (!form->WarnShown() && warn > 0) event = std::min(event, left - warn - 0.5);
    const double latest = form->Ticker->Interval() + form->Ticker->Tolerance();
    ASSERT_LE(latest, std::ceil(event * 4) * 250 + 2) << left << " s left";
  }
  EXPECT_EQ(form->State(), tsOnBreak);
}

INSTANTIATE_TEST_SUITE_P(HeadsUp, NoLateEvent, ::testing::Values(59, 60, 44, 0));

// The window applies each decision before its listeners hear of it, in the order taken.
TEST_F(AppTest, ListenersHearEveryDecisionOnceApplied) {
  Start({"--demo"});
  std::vector<std::string> heard;
  form->AddCycleListener([&](const TDecision& d, const TCycle& c) {
    if (d.Kind == dkStatusChanged || d.Kind == dkRefocus) return;
    heard.push_back(Describe(d));
    if (d.Kind == dkBreakStarted) {
      EXPECT_EQ(c.State, tsOnBreak);
      EXPECT_EQ(form->BreakForms().size(), ui::Screen->Monitors().size());
    }
    if (d.Kind == dkBreakEnded) {
      EXPECT_TRUE(form->BreakForms().empty());
    }
  });
  Seconds(0.25);
  Seconds(39.5);
  Seconds(5);
  form->PauseClick(nullptr);
  const std::vector<std::string> want = {"HeadsUp 40", "BreakStarted 5", "BreakEnded time-up",
                                         "WorkStarted after-break", "HeadsUp 40",
                                         "Paused " + std::to_string(form->PausedLeft())};
  EXPECT_EQ(heard, want);
}

}  // namespace

namespace {

// The rhythm of the day in the cycle: which break is the long one and how the count moves,
// eye breaks on their own clock, and working hours on the local wall clock (the world's
// local time is Tuesday 13:00).
TEST(Cycle, LongBreaksEyeBreaksAndWorkingHours) {
  const TTransition startBreak = [](const TCycle& c, const TCycleInput& i) { return CycleStartBreak(c, i); };
  const TTransition skip = [](const TCycle& c, const TCycleInput& i) { return CycleEndBreak(c, i, beSkipped); };
  const TTransition restart = [](const TCycle& c, const TCycleInput& i) { return CycleStartWork(c, i); };
  const TTransition endEye = CycleEndEyeBreak;
  auto count = [](int32_t n, TCycle c) { c.BreaksSinceLong = n; return c; };
  auto longBreak = [](TCycle c) { c.BreakKind = bkLong; c.BreakTotal = 900; return c; };
  auto eyeDue = [](TCycle c) { c.EyeDue = In(-0.1); return c; };
  auto eyeOn = [](double left, TCycle c) { c.EyeEnd = In(left); return c; };
  auto heldBy = [](TCycle c) { c.Held = {hrCall, ""}; return c; };
  auto offUntil = [](double s, TCycle c) {
    c.Phase = {true, false, In(-3600) + 1.0 / 24, In(s) + 1.0 / 24};  // local times
    return c;
  };
  const auto every4 = [](TWorld& w) { w.Settings.LongBreakEvery = 4; };
  const auto eyes = [](TWorld& w) { w.Settings.EyeBreakMinutes = 20; };
  const auto hoursFrom = [](int hour) {
    return [hour](TWorld& w) {
      w.Settings.WorkHours = true;
      w.Settings.WorkDays = 0x1F;
      w.Settings.WorkFrom = hour * 60;
    };
  };
  struct Case {
    const char* Why;
    TCycle From;
    TTransition Step;
    std::function<void(TWorld&)> Setup;
    std::string Want;
    int32_t WantCount;  // BreaksSinceLong after; -1: not checked
  };
  const Case cases[] = {
      // Long breaks: the fourth is long; whatever ends a break moves the count.
      {"the fourth break is the long one", count(3, Working(0.4)), kTick, every4,
       "BreakStarted 900, Status", 3},
      {"a third is a regular one", count(2, Working(0.4)), kTick, every4, "BreakStarted 300, Status", 2},
      {"break now takes the long one when it is next", count(3, Working(600)), startBreak, every4,
       "BreakStarted 900, Status", 3},
      {"a long break taken starts the count again", longBreak(count(3, OnBreak(0.3))), kTick, every4,
       "Refocus, BreakEnded time-up, WorkStarted after-break, Status", 0},
      {"a long break skipped counts as taken", longBreak(count(3, OnBreak(500))), skip, every4,
       "BreakEnded skipped, WorkStarted after-break, Status", 0},
      {"a regular break adds one", count(1, OnBreak(0.3)), kTick, every4,
       "Refocus, BreakEnded time-up, WorkStarted after-break, Status", 2},
      {"restart stands for a break", count(1, Working(600)), restart, every4, "WorkStarted fresh, Status", 2},
      {"restart when the long one is next", count(3, Working(600)), restart, every4,
       "WorkStarted fresh, Status", 0},
      {"a sleep counts as the long break when it was next", count(3, Working(600)), kTick,
       [&](TWorld& w) { every4(w); w.Jump = 600; }, "WorkStarted after-gap, Status", 0},
      // Eye breaks: on their own clock, light, and out of the way of the regular break.
      {"an eye break falls due", eyeDue(Working(600)), kTick, eyes, "EyeStarted 20, Status", -1},
      {"within two minutes of the break: dropped", eyeDue(Working(100)), kTick, eyes, "Status", -1},
      {"the regular break wins", eyeDue(Working(0.4)), kTick, eyes, "BreakStarted 300, Status", -1},
      {"a held break: dropped", eyeDue(heldBy(Working(-5))), kTick,
       [&](TWorld& w) { eyes(w); w.Settings.HoldWhenBusy = true; w.Hold = {hrCall, ""}; }, "Status", -1},
      {"a call in the way: dropped", eyeDue(Working(600)), kTick,
       [&](TWorld& w) { eyes(w); w.Settings.HoldWhenBusy = true; w.Hold = {hrCall, ""}; }, "Status", -1},
      {"its time runs out", eyeOn(-0.1, Working(600)), kTick, eyes, "EyeEnded, Status", -1},
      {"Esc ends it", eyeOn(10, Working(600)), endEye, eyes, "EyeEnded, Status", -1},
      {"a break now ends it first", eyeOn(10, Working(600)), startBreak, eyes,
       "EyeEnded, BreakStarted 300, Status", -1},
      {"a pause ends it", eyeOn(10, Working(600)), CycleTogglePause, eyes, "EyeEnded, Paused 600, Status", -1},
      // Working hours: outside them the countdown rests.
      {"the hours end: off hours, and the due break does not come", Working(0.4), kTick, hoursFrom(14),
       "OffHours, Status", -1},
      {"off hours: no eye break either", eyeDue(offUntil(600, Working(600))), kTick,
       [&](TWorld& w) { hoursFrom(14)(w); eyes(w); }, "Status", -1},
      {"take a break now still works off hours", offUntil(600, Working(600)), startBreak, hoursFrom(14),
       "BreakStarted 300, Status", -1},
      {"the hours begin: a full work period", count(2, offUntil(-1, Working(0.4))), kTick, hoursFrom(12),
       "WorkStarted hours-began, Status", 0},
      {"a sleep over their start: one full work period", offUntil(-1800, Working(600)), kTick,
       [&](TWorld& w) { hoursFrom(12)(w); w.Jump = 3600; }, "WorkStarted hours-began, Status", -1},
  };
  for (const Case& c : cases) {
    TWorld w;
    c.Setup(w);
    const TCycleStep step = c.Step(c.From, w.Input());
    EXPECT_EQ(Describe(step.Decisions), c.Want) << c.Why;
    if (c.WantCount >= 0) { EXPECT_EQ(step.Cycle.BreaksSinceLong, c.WantCount) << c.Why; }
  }
}

// Off hours the card and the tray hint say when breaks resume; the rhythm settings
// changing apply at once.
TEST(Cycle, TheRhythmSettingsChangingApplyAtOnce) {
  TWorld w;
  w.Settings.EyeBreakMinutes = 20;
  const TSettings before = TSettings();
  TCycleStep s = CycleRhythmChanged(Working(600), w.Input(), before);
  EXPECT_NEAR(ui::DaysToSeconds(s.Cycle.EyeDue - In(0)), 1200, 1e-6);  // the eye clock starts
  // Working hours switched on that exclude now: off hours until the next start, tomorrow 09:00.
  w.Settings.WorkHours = true;
  w.Settings.WorkFrom = 14 * 60;
  w.Settings.WorkTo = 18 * 60;
  s = CycleRhythmChanged(s.Cycle, w.Input(), [&] { TSettings b = w.Settings; b.WorkHours = false; return b; }());
  EXPECT_EQ(Describe(s.Decisions), "OffHours, Status");
  EXPECT_TRUE(s.Cycle.OffHours());
  EXPECT_NEAR(s.Cycle.Phase.Until, std::floor(In(0) + 1.0 / 24) + 14.0 / 24, 1e-9);  // today 14:00
  // Switched off again: a full work period begins.
  const TSettings on = w.Settings;
  w.Settings.WorkHours = false;
  s = CycleRhythmChanged(s.Cycle, w.Input(), on);
  EXPECT_EQ(Describe(s.Decisions), "WorkStarted hours-began, Status");
  EXPECT_FALSE(s.Cycle.OffHours());
}

}  // namespace
