// A toolkit timer as an entry of the window system's timer queue, so that timers due close
// together (and a timer with a tolerance, within it) are served by one wake-up. A new
// interval restarts the wait from now.
#pragma once
#include "ui/win32/WinApi.h"

#include "ui/BackendWindows.h"

namespace ui::win32 {

class TWin32Timer : public ITimerImpl {
 public:
  explicit TWin32Timer(TTimer& Timer);
  ~TWin32Timer() override;
  void Start(uint32_t IntervalMs) override;
  void Stop() override;
  void SetTolerance(uint32_t Ms) override { tolerance_ = Ms; }

 private:
  UINT id_;
  uint32_t tolerance_ = 0;
};

}  // namespace ui::win32
