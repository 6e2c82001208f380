// The in-memory keyboard filter.
#include "ui/headless/HeadlessKeyboard.h"

#include <algorithm>

namespace ui::headless {

// Keeps the installed filters in a vector with the newest at the front, so Press offers a key to
// the latest one first and stops at the first that takes it.
TKeyFilterHandle THeadlessKeyboard::Install(TKeyFilter Filter) {
  if (Refused || !Filter) {
    ++Refusals;
    return 0;
  }
  const TKeyFilterHandle h = NextHandle++;
  Filters.insert(Filters.begin(), TEntry{h, Filter});
  ++Installs;
  return h;
}

bool THeadlessKeyboard::Remove(TKeyFilterHandle Handle) {
  auto it = std::find_if(Filters.begin(), Filters.end(),
                         [&](const TEntry& E) { return E.Handle == Handle; });
  // Zero is what a refused Install returns, so removing it fails and is not counted.
  if (Handle == 0 || it == Filters.end()) return false;
  Filters.erase(it);
  ++Removes;
  return true;
}

bool THeadlessKeyboard::Press(TKey Key, bool Alt, bool Ctrl) const {
  for (const TEntry& e : Filters)
    if (e.Filter(Key, Alt, Ctrl)) return true;
  return false;
}

}  // namespace ui::headless
