// The owners' one out-of-line release: Xlib's, whose header defines macros (None, Bool,
// Status) that every file including the owners would otherwise see.
#include "ui/gtk/GtkOwners.h"

#include <X11/Xlib.h>

namespace ui::gtk {

void FreeX(void* P) { XFree(P); }

}  // namespace ui::gtk
