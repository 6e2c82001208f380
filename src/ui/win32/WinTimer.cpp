// Timer ids are handed out by the window system, which keeps every timer in its queue and
// routes the ticks back to the TTimer.
#include "ui/win32/WinTimer.h"

#include "ui/win32/WinWindowSystem.h"

namespace ui::win32 {

TWin32Timer::TWin32Timer(TTimer& Timer) : id_(Win32().AddTimer(&Timer)) {}

TWin32Timer::~TWin32Timer() { Win32().RemoveTimer(id_); }

void TWin32Timer::Start(uint32_t IntervalMs) {
  Win32().StartTimer(id_, IntervalMs < USER_TIMER_MINIMUM ? USER_TIMER_MINIMUM : IntervalMs, tolerance_);
}

void TWin32Timer::Stop() { Win32().StopTimer(id_); }

}  // namespace ui::win32
