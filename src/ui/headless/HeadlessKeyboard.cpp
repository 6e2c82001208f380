// The in-memory keyboard filter.
#include "ui/headless/HeadlessKeyboard.h"

#include <algorithm>

namespace ui::headless {

TKeyFilterHandle THeadlessKeyboard::Install(TKeyFilter filter) {
  if (Refused || !filter) {
    ++Refusals;
    return 0;
  }
  const TKeyFilterHandle h = NextHandle++;
  Filters.insert(Filters.begin(), TEntry{h, filter});
  ++Installs;
  return h;
}

bool THeadlessKeyboard::Remove(TKeyFilterHandle handle) {
  auto it = std::find_if(Filters.begin(), Filters.end(),
                         [&](const TEntry& e) { return e.Handle == handle; });
  if (handle == 0 || it == Filters.end()) return false;
  Filters.erase(it);
  ++Removes;
  return true;
}

bool THeadlessKeyboard::Press(TKey key, bool alt, bool ctrl) const {
  for (const TEntry& e : Filters)
    if (e.Filter(key, alt, ctrl)) return true;
  return false;
}

}  // namespace ui::headless
