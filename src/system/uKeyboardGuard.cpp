// The keyboard guard's state and its filter rule. The platform's hook, with the reading of
// the event's Alt flag and of the Ctrl state and the chaining to other hooks, is the
// toolkit's: the guard only decides.
#include "system/uKeyboardGuard.h"

ui::TKeyFilterHandle HookHandle = 0;
bool GuardActive = false;

namespace {
// Removes the filter once more when the program ends; the toolkit may already be gone by
// then (RemoveKeyFilter then does nothing), and the system drops a dead process's hooks.
struct TGuardFinalizer {
  ~TGuardFinalizer() { RemoveKeyboardGuard(); }
} GuardFinalizer;
}  // namespace

bool GuardSwallows(ui::TKey Key, bool Alt, bool Ctrl) noexcept {
  switch (Key) {
    case ui::kKeyLeftWin:
    case ui::kKeyRightWin:
    case ui::kKeyApps:
      return true;
    case ui::kKeyTab:
    case ui::kKeySpace:
    case ui::kKeyF4:
      return Alt;
    case ui::kKeyEscape:
      return Alt || Ctrl;
    default:
      return false;
  }
}

void InstallKeyboardGuard() {
  GuardActive = true;
  // A refused filter leaves the handle 0, and the next call tries again.
  if (HookHandle == 0) HookHandle = ui::InstallKeyFilter(&GuardSwallows);
}

void RemoveKeyboardGuard() {
  if (!GuardActive) return;
  GuardActive = false;
  if (HookHandle != 0) {
    ui::RemoveKeyFilter(HookHandle);
    HookHandle = 0;
  }
}
