// The keyboard guard: while a break is on, a system-wide low-level keyboard hook swallows
// the keys that would switch away from the break windows or close them.
#pragma once
#include <cstdint>

#include "ui/Services.h"

extern ui::THookHandle HookHandle;  // the installed hook, or 0
extern bool GuardActive;           // requested and not removed since

// Whether the guard swallows a key event: the virtual-key code, the event's Alt flag
// (LLKHF_ALTDOWN) and whether Ctrl is held. Pure.
bool GuardSwallows(uint32_t vkCode, bool alt, bool ctrl);

void InstallKeyboardGuard();
void RemoveKeyboardGuard();
intptr_t KeyboardGuardProc(int Code, uintptr_t WParam, intptr_t LParam);
