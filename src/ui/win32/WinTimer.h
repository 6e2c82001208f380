// A toolkit timer as a timer id on the helper window: SetCoalescableTimer where the system
// has it (Windows 8 on), so that a timer with a tolerance may be served together with
// others; SetTimer otherwise. Either replaces the running timer of the same id, so a new
// interval restarts the wait from now.
#pragma once
#include "ui/win32/WinApi.h"

#include "ui/BackendWindows.h"

namespace ui::win32 {

class TWin32Timer : public ITimerImpl {
 public:
  explicit TWin32Timer(TTimer& timer);
  ~TWin32Timer() override;
  void Start(uint32_t intervalMs) override;
  void Stop() override;
  void SetTolerance(uint32_t ms) override { tolerance_ = ms; }

 private:
  UINT id_;
  uint32_t tolerance_ = 0;
};

}  // namespace ui::win32
