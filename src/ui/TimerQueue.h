// Many timers served by one wake-up: the due times, periods and tolerances of a backend's
// timers, when to wake next so that timers due close together share the wake-up, and which
// timers a wake-up serves. Pure: times are milliseconds on any steady clock the caller reads.
#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <vector>

namespace ui {

class TTimerQueue {
 public:
  // A tick may always come this much late (the system's own timer tick on Windows is
  // 15.6 ms): two timers due within it of each other are served by one wake-up.
  static constexpr double kShareMs = 16;

  // Starts (or restarts) timer Id: due Interval ms after Now, then every Interval ms, each
  // tick at most max(Tolerance, kShareMs) late.
  void Arm(uint32_t Id, double Now, uint32_t IntervalMs, uint32_t ToleranceMs);
  void Disarm(uint32_t Id);
  bool Empty() const { return Entries_.empty(); }

  struct TWake {
    double At = 0;      // the wake-up: the latest due time it can serve
    double Latest = 0;  // the latest moment the wake-up may come (At <= Latest)
    double Period = 0;  // the period of the timer due at At (the shortest, of several)
  };
  // The next wake-up: no later than the earliest timer's deadline, and as late as the
  // timers due before that deadline allow, so that they all come at once. Never early.
  std::optional<TWake> NextWake() const;

  // The repeating system timer of a backend that serves the queue with one: whether the
  // one running, next due at NextTick (0: none runs), serves the next wake-up as it is, and
  // otherwise the interval to set at Now. A tick that comes at the wake-up or at most
  // kShareMs after it (within its latest) serves. A new interval is the wake-up's timer's
  // period where its first tick comes that soon after the wake-up as well: the ticks then
  // keep to that timer's beat (frames at a steady rate) without the system timer being
  // set again at each; else the wait until the wake-up. Nothing when no timer runs.
  struct TSystemTimer {
    bool Keep = false;
    double IntervalMs = 0;  // when not kept: at least 1
    double Latest = 0;      // the latest moment the wake-up may come (TWake::Latest)
  };
  std::optional<TSystemTimer> SystemTimer(double Now, double NextTick) const;

  // The timers due at Now, earliest first (ties in id order); each moves on to its next
  // due time after Now on its own beat, so that a late wake-up does not shift it.
  std::vector<uint32_t> TakeDue(double Now);

 private:
  struct TEntry {
    double Due = 0, Period = 0, Tolerance = 0;
  };
  std::map<uint32_t, TEntry> Entries_;
};

}  // namespace ui
