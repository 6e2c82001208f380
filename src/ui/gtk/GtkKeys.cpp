// The key map between GDK key values and the toolkit's keys (Windows virtual-key codes).
#include "ui/gtk/GtkKeys.h"

#include <gdk/gdk.h>

namespace ui::gtk {

// Turns what GDK reports about a key event into the toolkit's terms. KeyOf tries the contiguous
// ranges first, where an offset or a plain cast is enough, and leaves scattered keys to a switch
// that folds left, right and keypad variants together where the toolkit has one key for them.
// ShiftOf separately translates the modifier mask bit by bit. Neither keeps state, so they can be
// called in any order.
TKey KeyOf(uint32_t Keyval) {
  // Lower case folds onto the capital's code, so Shift or Caps Lock does not change the key: c is
  // 2 past a and gives 'C'.
  if (Keyval >= GDK_KEY_a && Keyval <= GDK_KEY_z) return TKey('A' + (Keyval - GDK_KEY_a));
  if (Keyval >= GDK_KEY_A && Keyval <= GDK_KEY_Z) return TKey(Keyval);
  if (Keyval >= GDK_KEY_0 && Keyval <= GDK_KEY_9) return TKey(Keyval);
  if (Keyval >= GDK_KEY_F1 && Keyval <= GDK_KEY_F24) return TKey(kKeyF1 + (Keyval - GDK_KEY_F1));
  // Keypad digits stay distinct from the top row: keypad 7 gives 0x67, the top row's 7 gives 0x37.
  if (Keyval >= GDK_KEY_KP_0 && Keyval <= GDK_KEY_KP_9) return TKey(0x60 + (Keyval - GDK_KEY_KP_0));
  // Keys the toolkit has no name for keep their Windows code (see ui/Keys.h).
  switch (Keyval) {
    case GDK_KEY_BackSpace: return kKeyBack;
    case GDK_KEY_Tab:
    case GDK_KEY_ISO_Left_Tab: return kKeyTab;  // Shift+Tab arrives as ISO_Left_Tab
    case GDK_KEY_Return:
    case GDK_KEY_KP_Enter: return kKeyReturn;
    case GDK_KEY_Shift_L:
    case GDK_KEY_Shift_R: return kKeyShift;
    case GDK_KEY_Control_L:
    case GDK_KEY_Control_R: return kKeyControl;
    case GDK_KEY_Alt_L:
    case GDK_KEY_Alt_R:
    case GDK_KEY_Meta_L:
    case GDK_KEY_Meta_R: return kKeyAlt;
    case GDK_KEY_Pause: return TKey(0x13);
    case GDK_KEY_Caps_Lock: return TKey(0x14);
    case GDK_KEY_Escape: return kKeyEscape;
    case GDK_KEY_space:
    case GDK_KEY_KP_Space: return kKeySpace;
    // With Num Lock off the keypad sends its own navigation values, hence the KP_ twins here and
    // below.
    case GDK_KEY_Page_Up:
    case GDK_KEY_KP_Page_Up: return kKeyPageUp;
    case GDK_KEY_Page_Down:
    case GDK_KEY_KP_Page_Down: return kKeyPageDown;
    case GDK_KEY_End:
    case GDK_KEY_KP_End: return kKeyEnd;
    case GDK_KEY_Home:
    case GDK_KEY_KP_Home: return kKeyHome;
    case GDK_KEY_Left:
    case GDK_KEY_KP_Left: return kKeyLeft;
    case GDK_KEY_Up:
    case GDK_KEY_KP_Up: return kKeyUp;
    case GDK_KEY_Right:
    case GDK_KEY_KP_Right: return kKeyRight;
    case GDK_KEY_Down:
    case GDK_KEY_KP_Down: return kKeyDown;
    case GDK_KEY_Print: return TKey(0x2C);
    case GDK_KEY_Insert:
    case GDK_KEY_KP_Insert: return TKey(0x2D);
    case GDK_KEY_Delete:
    case GDK_KEY_KP_Delete: return kKeyDelete;
    case GDK_KEY_Super_L: return kKeyLeftWin;
    case GDK_KEY_Super_R: return kKeyRightWin;
    case GDK_KEY_Menu: return kKeyApps;
    case GDK_KEY_KP_Multiply: return TKey(0x6A);
    case GDK_KEY_KP_Add: return TKey(0x6B);
    case GDK_KEY_KP_Subtract: return TKey(0x6D);
    case GDK_KEY_KP_Decimal: return TKey(0x6E);
    case GDK_KEY_KP_Divide: return TKey(0x6F);
    case GDK_KEY_comma:
    case GDK_KEY_less: return kKeyComma;  // Shift+comma on most layouts
    default: return kKeyNone;
  }
}

// Bits not tested here, such as Caps Lock's, are dropped: Shift with Caps Lock on gives ssShift
// alone.
TShiftState ShiftOf(uint32_t GdkState) {
  TShiftState s = 0;
  if (GdkState & GDK_SHIFT_MASK) s |= ssShift;
  if (GdkState & GDK_MOD1_MASK) s |= ssAlt;
  if (GdkState & GDK_CONTROL_MASK) s |= ssCtrl;
  if (GdkState & GDK_BUTTON1_MASK) s |= ssLeft;
  // GDK counts the middle button as 2 and the right one as 3.
  if (GdkState & GDK_BUTTON3_MASK) s |= ssRight;
  if (GdkState & GDK_BUTTON2_MASK) s |= ssMiddle;
  return s;
}

}  // namespace ui::gtk
