// Timer ids are handed out by the window system, which routes WM_TIMER back to the TTimer.
#include "ui/win32/WinTimer.h"

#include "ui/win32/WinWindowSystem.h"

namespace ui::win32 {

TWin32Timer::TWin32Timer(TTimer& timer) : id_(Win32().AddTimer(&timer)) {}

TWin32Timer::~TWin32Timer() { Win32().RemoveTimer(id_); }

namespace {
using TSetCoalescableTimer = UINT_PTR(WINAPI*)(HWND, UINT_PTR, UINT, TIMERPROC, ULONG);
TSetCoalescableTimer CoalescableTimer() {
  static const auto fn = reinterpret_cast<TSetCoalescableTimer>(reinterpret_cast<void (*)()>(
      GetProcAddress(GetModuleHandleW(L"user32.dll"), "SetCoalescableTimer")));
  return fn;
}
}  // namespace

void TWin32Timer::Start(uint32_t intervalMs) {
  const UINT interval = intervalMs < USER_TIMER_MINIMUM ? USER_TIMER_MINIMUM : intervalMs;
  // A tolerance of 0 is the system's default coalescing, as for SetTimer.
  if (TSetCoalescableTimer coalescable = CoalescableTimer())
    coalescable(Win32().Helper(), id_, interval, nullptr, tolerance_);
  else
    SetTimer(Win32().Helper(), id_, interval, nullptr);
}

void TWin32Timer::Stop() { Win32().StopTimer(id_); }

}  // namespace ui::win32
