// The keyboard guard: while a break is on, a keyboard filter swallows the keys that would
// switch away from the break windows or close them.
#pragma once
#include "ui/Services.h"

extern ui::TKeyFilterHandle HookHandle;  // the installed filter, or 0
extern bool GuardActive;                 // requested and not removed since

// Whether the guard swallows a key event: the key, whether Alt was held during the event,
// and whether Ctrl is held. Pure; the filter the guard installs.
bool GuardSwallows(ui::TKey Key, bool Alt, bool Ctrl) noexcept;

void InstallKeyboardGuard();
void RemoveKeyboardGuard();
