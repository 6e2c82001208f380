// A toolkit timer as a SetTimer id on the helper window. SetTimer with the same id replaces
// the running timer, so a new interval restarts the wait from now.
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

 private:
  UINT id_;
};

}  // namespace ui::win32
