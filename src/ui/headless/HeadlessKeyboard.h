// The in-memory keyboard filter: the installed filters, newest first, with the counts and
// the refusal switch a test uses.
#pragma once
#include <vector>

#include "ui/BackendKeyboard.h"

namespace ui::headless {

class THeadlessKeyboard : public IKeyboardFilter {
 public:
  TKeyFilterHandle Install(TKeyFilter Filter) override;
  bool Remove(TKeyFilterHandle Handle) override;
  // One key event through the filters, newest first; true when one swallowed it.
  bool Press(TKey Key, bool Alt, bool Ctrl) const;

  struct TEntry {
    TKeyFilterHandle Handle = 0;
    TKeyFilter Filter = nullptr;
  };
  std::vector<TEntry> Filters;  // newest first
  TKeyFilterHandle NextHandle = 0x1000;
  int Installs = 0, Removes = 0, Refusals = 0;
  bool Refused = false;
};

}  // namespace ui::headless
