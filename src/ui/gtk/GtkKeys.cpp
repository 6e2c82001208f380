// The key map between GDK key values and virtual-key codes.
#include "ui/gtk/GtkKeys.h"

#include <gdk/gdk.h>

namespace ui::gtk {

uint16_t VirtualKeyOf(uint32_t keyval) {
  if (keyval >= GDK_KEY_a && keyval <= GDK_KEY_z) return uint16_t('A' + (keyval - GDK_KEY_a));
  if (keyval >= GDK_KEY_A && keyval <= GDK_KEY_Z) return uint16_t(keyval);
  if (keyval >= GDK_KEY_0 && keyval <= GDK_KEY_9) return uint16_t(keyval);
  if (keyval >= GDK_KEY_F1 && keyval <= GDK_KEY_F24) return uint16_t(0x70 + (keyval - GDK_KEY_F1));
  if (keyval >= GDK_KEY_KP_0 && keyval <= GDK_KEY_KP_9) return uint16_t(0x60 + (keyval - GDK_KEY_KP_0));
  switch (keyval) {
    case GDK_KEY_BackSpace: return 0x08;
    case GDK_KEY_Tab:
    case GDK_KEY_ISO_Left_Tab: return 0x09;  // Shift+Tab arrives as ISO_Left_Tab
    case GDK_KEY_Return:
    case GDK_KEY_KP_Enter: return 0x0D;
    case GDK_KEY_Shift_L:
    case GDK_KEY_Shift_R: return 0x10;
    case GDK_KEY_Control_L:
    case GDK_KEY_Control_R: return 0x11;
    case GDK_KEY_Alt_L:
    case GDK_KEY_Alt_R:
    case GDK_KEY_Meta_L:
    case GDK_KEY_Meta_R: return 0x12;
    case GDK_KEY_Pause: return 0x13;
    case GDK_KEY_Caps_Lock: return 0x14;
    case GDK_KEY_Escape: return 0x1B;
    case GDK_KEY_space:
    case GDK_KEY_KP_Space: return 0x20;
    case GDK_KEY_Page_Up:
    case GDK_KEY_KP_Page_Up: return 0x21;
    case GDK_KEY_Page_Down:
    case GDK_KEY_KP_Page_Down: return 0x22;
    case GDK_KEY_End:
    case GDK_KEY_KP_End: return 0x23;
    case GDK_KEY_Home:
    case GDK_KEY_KP_Home: return 0x24;
    case GDK_KEY_Left:
    case GDK_KEY_KP_Left: return 0x25;
    case GDK_KEY_Up:
    case GDK_KEY_KP_Up: return 0x26;
    case GDK_KEY_Right:
    case GDK_KEY_KP_Right: return 0x27;
    case GDK_KEY_Down:
    case GDK_KEY_KP_Down: return 0x28;
    case GDK_KEY_Print: return 0x2C;
    case GDK_KEY_Insert:
    case GDK_KEY_KP_Insert: return 0x2D;
    case GDK_KEY_Delete:
    case GDK_KEY_KP_Delete: return 0x2E;
    case GDK_KEY_Super_L: return 0x5B;
    case GDK_KEY_Super_R: return 0x5C;
    case GDK_KEY_Menu: return 0x5D;
    case GDK_KEY_KP_Multiply: return 0x6A;
    case GDK_KEY_KP_Add: return 0x6B;
    case GDK_KEY_KP_Subtract: return 0x6D;
    case GDK_KEY_KP_Decimal: return 0x6E;
    case GDK_KEY_KP_Divide: return 0x6F;
    default: return 0;
  }
}

TShiftState ShiftOf(uint32_t gdkState) {
  TShiftState s = 0;
  if (gdkState & GDK_SHIFT_MASK) s |= ssShift;
  if (gdkState & GDK_MOD1_MASK) s |= ssAlt;
  if (gdkState & GDK_CONTROL_MASK) s |= ssCtrl;
  if (gdkState & GDK_BUTTON1_MASK) s |= ssLeft;
  if (gdkState & GDK_BUTTON3_MASK) s |= ssRight;
  if (gdkState & GDK_BUTTON2_MASK) s |= ssMiddle;
  return s;
}

}  // namespace ui::gtk
