// GDK key events in the toolkit's terms: Windows virtual-key codes (the codes the program's
// key handlers and the keyboard guard's rule are written in) and the shift state.
#pragma once
#include <cstdint>

#include "ui/Types.h"

namespace ui::gtk {

// The virtual-key code of a GDK key value; 0 for keys the toolkit has no code for. Pure.
uint16_t VirtualKeyOf(uint32_t keyval);
// ssShift, ssAlt, ssCtrl and the mouse buttons of a GDK modifier mask. Pure.
TShiftState ShiftOf(uint32_t gdkState);

}  // namespace ui::gtk
