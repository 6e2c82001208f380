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

TEST(TimerQueue, SystemTimerRule) {
  struct Case {
    const char* name;
    double now, nextTick;  // nextTick 0: no system timer runs
    bool keep;
    double interval;
  };
  // One frame clock every 500 ms, due at 500.
  const Case cases[] = {
      {"none runs: the wait", 30, 0, false, 470},
      {"a tick at the wake-up is kept", 30, 500, true, 0},
      {"a tick a few ms after it is kept", 30, 505, true, 0},
      {"a tick beyond the shared margin is not", 30, 530, false, 470},
      {"an early tick is not", 30, 499, false, 470},
      {"soon after a frame: the period, its first tick a few ms late", 3, 0, false, 500},
      {"as soon as a tick beyond the shared margin", 3, 530, false, 500},
  };
  for (const Case& c : cases) {
    TTimerQueue q;
    q.Arm(1, 0, 500, 0);
    const auto t = q.SystemTimer(c.now, c.nextTick);
    ASSERT_TRUE(t) << c.name;
    EXPECT_EQ(t->Keep, c.keep) << c.name;
    if (!c.keep) {
      EXPECT_DOUBLE_EQ(t->IntervalMs, c.interval) << c.name;
    }
  }
  EXPECT_FALSE(TTimerQueue().SystemTimer(0, 0));
}

TEST(TimerQueue, ARepeatingSystemTimerKeepsToTheFramesBeat) {
  // A break's two windows' frames and the ticker, served by one repeating system timer as
  // the Windows backend serves them, each wake-up's handlers taking 3 ms: the system timer
  // is set a few times, not at every frame, and no wake-up comes early or too late.
  TTimerQueue q;
  q.Arm(1, 0, 500, 0);
  q.Arm(2, 0.3, 500, 0);
  q.Arm(3, 120, 1000, 500);
  double next = 0, interval = 0;
  int sets = 0, wakes = 0;
  auto arm = [&](double now) {
    const auto t = q.SystemTimer(now, interval != 0 ? next : 0);
    ASSERT_TRUE(t);
    if (t->Keep) return;
    ++sets;
    interval = t->IntervalMs;
    next = now + interval;
  };
  arm(0.5);
  while (next < 10000) {
    const double tick = next;
    const auto w = q.NextWake();
    ASSERT_TRUE(w);
    EXPECT_GE(tick, w->At);
    EXPECT_LE(tick, w->Latest);
    EXPECT_FALSE(q.TakeDue(tick).empty());
    ++wakes;
    const double now = tick + 3;
    while (next <= now) next += interval;
    arm(now);
  }
  EXPECT_EQ(wakes, 19);  // 500.5, 1000.5, ... 9500.5
  EXPECT_LE(sets, 3);
}
