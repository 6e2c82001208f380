// The wake-up rule of TTimerQueue.
#include "ui/TimerQueue.h"

#include <algorithm>
#include <cmath>

namespace ui {

// Keeps each timer's due time, period and tolerance by id. NextWake picks a shared wake-up from
// them, SystemTimer turns that into a system timer setting, and TakeDue hands out the due ids and
// moves their timers on.
void TTimerQueue::Arm(uint32_t Id, double Now, uint32_t IntervalMs, uint32_t ToleranceMs) {
  // At least 1 ms, because TakeDue divides by the period.
  const double period = std::max<double>(IntervalMs, 1);
  Entries_[Id] = {Now + period, period, std::max<double>(ToleranceMs, kShareMs)};
}

void TTimerQueue::Disarm(uint32_t Id) { Entries_.erase(Id); }

std::optional<TTimerQueue::TWake> TTimerQueue::NextWake() const {
  if (Entries_.empty()) return std::nullopt;
  double latest = 0;
  bool first = true;
  for (const auto& [id, e] : Entries_) {
    if (first || e.Due + e.Tolerance < latest) latest = e.Due + e.Tolerance;
    first = false;
  }
  double at = 0, period = 0;
  first = true;
  // Timers due at 100 and 110, both with tolerance 16, give a latest of 116 and a wake-up at 110
  // that serves both.
  for (const auto& [id, e] : Entries_)
    if (e.Due <= latest && (first || e.Due > at || (e.Due == at && e.Period < period))) {
      at = e.Due;
      period = e.Period;
      first = false;
    }
  return TWake{at, latest, period};
}

std::optional<TTimerQueue::TSystemTimer> TTimerQueue::SystemTimer(double Now, double NextTick) const {
  const std::optional<TWake> wake = NextWake();
  if (!wake) return std::nullopt;
  const double late = std::min(wake->Latest, wake->At + kShareMs);
  if (NextTick > 0 && NextTick >= wake->At && NextTick <= late) return TSystemTimer{true, 0, wake->Latest};
  if (wake->Period > 0 && Now + wake->Period >= wake->At && Now + wake->Period <= late)
    return TSystemTimer{false, wake->Period, wake->Latest};
  // Rounded up so that the wait does not end before the wake-up; an overdue one still waits 1 ms.
  return TSystemTimer{false, std::max(std::ceil(wake->At - Now), 1.0), wake->Latest};
}

std::vector<uint32_t> TTimerQueue::TakeDue(double Now) {
  std::vector<std::pair<double, uint32_t>> due;
  for (auto& [id, e] : Entries_) {
    if (e.Due > Now) continue;
    // A timer due at 100 with period 40, taken at 190, is listed once and moves on 3 periods to
    // 220.
    due.emplace_back(e.Due, id);
    // On its own beat: whole periods on from the due time, the first after Now.
    e.Due += e.Period * (1 + static_cast<int64_t>((Now - e.Due) / e.Period));
  }
  std::sort(due.begin(), due.end());
  std::vector<uint32_t> ids;
  ids.reserve(due.size());
  for (const auto& d : due) ids.push_back(d.second);
  return ids;
}

}  // namespace ui
