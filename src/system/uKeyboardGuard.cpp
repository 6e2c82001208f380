// The keyboard guard's state, its filter rule and the hook procedure. The procedure runs
// for every key event of the desktop, so it only reads the event, asks for the Ctrl state
// and passes the event on: no allocation, no call into the rest of the program.
#include "system/uKeyboardGuard.h"

#include "ui/Backend.h"

ui::THookHandle HookHandle = 0;
bool GuardActive = false;

namespace {
constexpr uint32_t kVK_TAB = 0x09;
constexpr uint32_t kVK_ESCAPE = 0x1B;
constexpr uint32_t kVK_SPACE = 0x20;
constexpr uint32_t kVK_LWIN = 0x5B;
constexpr uint32_t kVK_RWIN = 0x5C;
constexpr uint32_t kVK_APPS = 0x5D;
constexpr uint32_t kVK_F4 = 0x73;

// Removes the hook once more when the program ends. The toolkit may already be gone by
// then; the system drops a dead process's hooks by itself.
struct TGuardFinalizer {
  ~TGuardFinalizer() {
    if (ui::HasBackend()) RemoveKeyboardGuard();
  }
} GuardFinalizer;
}  // namespace

bool GuardSwallows(uint32_t vkCode, bool alt, bool ctrl) {
  switch (vkCode) {
    case kVK_LWIN:
    case kVK_RWIN:
    case kVK_APPS:
      return true;
    case kVK_TAB:
    case kVK_SPACE:
    case kVK_F4:
      return alt;
    case kVK_ESCAPE:
      return alt || ctrl;
    default:
      return false;
  }
}

void InstallKeyboardGuard() {
  GuardActive = true;
  // A refused hook leaves the handle 0, and the next call tries again.
  if (HookHandle == 0) HookHandle = ui::SetKeyboardHook(&KeyboardGuardProc);
}

void RemoveKeyboardGuard() {
  if (!GuardActive) return;
  GuardActive = false;
  if (HookHandle != 0) {
    ui::UnhookKeyboardHook(HookHandle);
    HookHandle = 0;
  }
}

intptr_t KeyboardGuardProc(int Code, uintptr_t WParam, intptr_t LParam) {
  if (Code != ui::kHC_ACTION) return ui::CallNextKeyboardHook(HookHandle, Code, WParam, LParam);
  const auto* event = reinterpret_cast<const ui::TKeyboardHookEvent*>(LParam);
  const bool alt = (event->flags & ui::kLLKHF_ALTDOWN) != 0;
  const bool ctrl = (ui::GetAsyncKeyState(ui::kVK_CONTROL) & 0x8000) != 0;
  if (GuardSwallows(event->vkCode, alt, ctrl)) return 1;
  return ui::CallNextKeyboardHook(HookHandle, Code, WParam, LParam);
}
