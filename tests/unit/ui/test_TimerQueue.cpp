// The timer queue's wake-up rule: timers due close together share a wake-up, a tolerance
// lets a timer wait for another, nothing comes early, and periodic timers keep their beat.
#include <gtest/gtest.h>

#include "ui/TimerQueue.h"

using ui::TTimerQueue;
using Ids = std::vector<uint32_t>;

namespace {

// Runs the queue as a backend would, waking exactly when asked: the ids served at each
// wake-up, until Until.
std::vector<std::pair<double, Ids>> Serve(TTimerQueue& q, double Until) {
  std::vector<std::pair<double, Ids>> wakes;
  while (auto w = q.NextWake()) {
    if (w->At > Until) break;
    wakes.emplace_back(w->At, q.TakeDue(w->At));
  }
  return wakes;
}

}  // namespace

TEST(TimerQueue, WakeUpRule) {
  struct Case {
    const char* name;
    std::vector<std::tuple<uint32_t, uint32_t, uint32_t>> timers;  // id, interval, tolerance
    double at, latest;
  };
  const Case cases[] = {
      {"one timer comes on time", {{1, 500, 0}}, 500, 516},
      {"two a millisecond apart share the later one's time", {{1, 500, 0}, {2, 501, 0}}, 501, 516},
      {"beyond the shared margin the earlier comes alone", {{1, 500, 0}, {2, 520, 0}}, 500, 516},
      {"a tolerant timer waits for a later one", {{1, 100, 1000}, {2, 600, 0}}, 600, 616},
      {"a tolerant timer alone is not delayed", {{1, 100, 1000}}, 100, 1100},
      {"a tolerant timer's deadline comes first", {{1, 100, 200}, {2, 600, 0}}, 100, 300},
  };
  for (const Case& c : cases) {
    TTimerQueue q;
    for (auto [id, interval, tolerance] : c.timers) q.Arm(id, 0, interval, tolerance);
    auto w = q.NextWake();
    ASSERT_TRUE(w) << c.name;
    EXPECT_DOUBLE_EQ(w->At, c.at) << c.name;
    EXPECT_DOUBLE_EQ(w->Latest, c.latest) << c.name;
  }
  EXPECT_FALSE(TTimerQueue().NextWake());
}

TEST(TimerQueue, BreakFramesAndTickerShareWakeUps) {
  // Two windows' frames half a second apart, set a fraction of a millisecond apart, and a
  // ticker every second that may wait a second: two wake-ups a second, all served.
  TTimerQueue q;
  q.Arm(1, 0, 500, 0);
  q.Arm(2, 0.3, 500, 0);
  q.Arm(3, 120, 1000, 1000);
  const auto wakes = Serve(q, 2100);
  ASSERT_EQ(wakes.size(), 4u);
  EXPECT_EQ(wakes[0], (std::pair<double, Ids>{500.3, {1, 2}}));
  EXPECT_EQ(wakes[1], (std::pair<double, Ids>{1000.3, {1, 2}}));
  EXPECT_EQ(wakes[2], (std::pair<double, Ids>{1500.3, {3, 1, 2}}));
  EXPECT_EQ(wakes[3], (std::pair<double, Ids>{2000.3, {1, 2}}));
}

TEST(TimerQueue, NothingEarlyAndPeriodsKeepTheirBeat) {
  TTimerQueue q;
  q.Arm(1, 0, 100, 0);
  EXPECT_TRUE(q.TakeDue(99.9).empty());  // a system timer that fires early serves nothing
  EXPECT_EQ(q.TakeDue(130), Ids{1});     // late: the next beat is still at 200
  EXPECT_DOUBLE_EQ(q.NextWake()->At, 200);
  EXPECT_EQ(q.TakeDue(450), Ids{1});     // missed beats come once, not as a burst
  EXPECT_DOUBLE_EQ(q.NextWake()->At, 500);
  q.Arm(1, 460, 50, 0);                  // a restart counts from its own moment
  EXPECT_DOUBLE_EQ(q.NextWake()->At, 510);
  q.Disarm(1);
  EXPECT_TRUE(q.Empty());
  EXPECT_FALSE(q.NextWake());
}
