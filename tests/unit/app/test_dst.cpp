// Daylight-saving changes in virtual time: the local clock moves an hour while UTC does not,
// and nothing the user sees changes: no break counted for springing forward, no hour added
// for falling back, a running break and a pause keep what they had left. A real change of
// the clock (the UTC one) still counts as before: see the scheduler's jump table.
#include "AppFixture.h"

namespace {

struct DstCase {
  const char* name;
  TTimerState state;
  double offset;  // the new local offset, seconds (the session starts at UTC+1)
};
void PrintTo(const DstCase& c, std::ostream* os) { *os << c.name; }
class Dst : public AppTest, public ::testing::WithParamInterface<DstCase> {};

TEST_P(Dst, TheLocalClockMovingAnHourChangesNothing) {
  const DstCase& c = GetParam();
  WriteCfg("[Timer]\r\nWorkMinutes=20\r\nBreakMinutes=60\r\nWarnSeconds=0\r\n");
  Start();
  Seconds(10);
  if (c.state == tsPaused) form->PauseClick(nullptr);
  if (c.state == tsOnBreak) form->BreakNowClick(nullptr);
  Seconds(50);
  const double workEnd = form->WorkEnd(), breakEnd = form->BreakEnd();
  const int32_t left = form->SecondsLeft();
  const std::string hint = session.Tray()->Hint();
  const double localBefore = session.Now();
  session.SetUtcOffset(c.offset);
  EXPECT_NEAR(session.Now() - localBefore, (c.offset - 3600) / 86400.0, 1e-9);
  Seconds(0.25);
  EXPECT_EQ(form->State(), c.state);
  EXPECT_EQ(form->WorkEnd(), workEnd);
  EXPECT_EQ(form->BreakEnd(), breakEnd);
  EXPECT_NEAR(form->SecondsLeft(), left, 1);
  EXPECT_EQ(session.Tray()->Hint().size(), hint.size());
  EXPECT_EQ(form->BreakForms().size(), c.state == tsOnBreak ? 1u : 0u);
  for (TBreakForm* f : form->BreakForms())
    EXPECT_NEAR(f->RemainingSeconds(), 3600 - 50.25, 0.01);  // each window shows it too
  // And the period or break ends when it was going to.
  Seconds(left - 1.25);
  EXPECT_EQ(form->State(), c.state);
  if (c.state != tsPaused) {
    Seconds(1);
    EXPECT_EQ(form->State(), c.state == tsWorking ? tsOnBreak : tsWorking);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Scheduler, Dst,
    ::testing::Values(DstCase{"SpringForwardWhileWorking", tsWorking, 7200},
                      DstCase{"FallBackWhileWorking", tsWorking, 0},
                      DstCase{"SpringForwardOnABreak", tsOnBreak, 7200},
                      DstCase{"FallBackOnABreak", tsOnBreak, 0},
                      DstCase{"SpringForwardWhilePaused", tsPaused, 7200}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
