// The backend's keyboard filter (see InstallKeyFilter in ui/Services.h for what a filter
// sees and decides). Windows: one low-level keyboard hook that reads the event's key and
// Alt flag and the Ctrl state, asks the filters, and chains the event on itself. Where the
// platform has no system-wide hook: a keyboard grab for the program's focused window, held
// while any filter is installed (and taken again when one of the program's windows regains
// the focus), with the keys no filter swallows delivered to that window as usual.
#pragma once
#include "ui/Keys.h"

namespace ui {

class IKeyboardFilter {
 public:
  virtual ~IKeyboardFilter() = default;
  virtual TKeyFilterHandle Install(TKeyFilter Filter) = 0;  // 0 when refused
  virtual bool Remove(TKeyFilterHandle Handle) = 0;         // false for an unknown handle
};

}  // namespace ui
