// GDK key events in the toolkit's terms: its key vocabulary (ui/Keys.h) and the shift state.
#pragma once
#include <cstdint>

#include "ui/Keys.h"
#include "ui/Types.h"

namespace ui::gtk {

// The toolkit's key for a GDK key value; kKeyNone for keys it has no name for. Pure.
TKey KeyOf(uint32_t Keyval);
// ssShift, ssAlt, ssCtrl and the mouse buttons of a GDK modifier mask. Pure.
TShiftState ShiftOf(uint32_t GdkState);

}  // namespace ui::gtk
