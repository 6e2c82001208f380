// The backend's keyboard filter (see InstallKeyFilter in ui/Services.h for what a filter
// sees). Windows: a low-level keyboard hook that asks the filters and chains the event on
// itself. Elsewhere: whatever gives the program the keys first, for example a keyboard grab
// of its focused window.
#pragma once
#include "ui/Services.h"

namespace ui {

class IKeyboardFilter {
 public:
  virtual ~IKeyboardFilter() = default;
  virtual TKeyFilterHandle Install(TKeyFilter filter) = 0;  // 0 when refused
  virtual bool Remove(TKeyFilterHandle handle) = 0;         // false for an unknown handle
};

}  // namespace ui
