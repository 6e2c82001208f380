// The toolkit's names for keys. The values are Windows virtual-key codes, so a key means the
// same number on every backend and in every record; letters and digits are their upper-case
// ASCII codes ('A' = 0x41, '0' = 0x30) and need no name of their own.
#pragma once
#include <cstdint>

namespace ui {

enum TKey : uint16_t {
  kKeyNone = 0,  // what a key handler sets to say it consumed the key
  kKeyBack = 0x08,
  kKeyTab = 0x09,
  kKeyReturn = 0x0D,
  kKeyShift = 0x10,
  kKeyControl = 0x11,
  kKeyAlt = 0x12,
  kKeyEscape = 0x1B,
  kKeySpace = 0x20,
  kKeyPageUp = 0x21,
  kKeyPageDown = 0x22,
  kKeyEnd = 0x23,
  kKeyHome = 0x24,
  kKeyLeft = 0x25,
  kKeyUp = 0x26,
  kKeyRight = 0x27,
  kKeyDown = 0x28,
  kKeyDelete = 0x2E,
  kKeyLeftWin = 0x5B,
  kKeyRightWin = 0x5C,
  kKeyApps = 0x5D,  // the menu key
  kKeyF1 = 0x70,
  kKeyF2, kKeyF3, kKeyF4, kKeyF5, kKeyF6, kKeyF7, kKeyF8, kKeyF9, kKeyF10, kKeyF11, kKeyF12,
  kKeyComma = 0xBC,  // the comma key of the main block (VK_OEM_COMMA)
};
static_assert(kKeyF4 == 0x73 && kKeyF12 == 0x7B);

// --- keyboard filter ---
// Decides whether one key event is swallowed: it then reaches no window and no other
// program. alt: Alt was held during the event, as the system reports it with the event;
// ctrl: either Ctrl key is down at the moment the filter runs. The filter hears presses and
// releases alike and cannot tell them apart. It runs for every key event it sees, keys meant
// for other programs included, so it does constant work: no allocation, no call into the
// rest of the program, and it cannot throw.
using TKeyFilter = bool (*)(TKey Key, bool Alt, bool Ctrl) noexcept;
using TKeyFilterHandle = uintptr_t;  // 0 is never a filter

}  // namespace ui
