/*
 * Maps GDK key values to Windows virtual-key codes. Ranges handle function keys, letters and
 * digits, then a switch covers single keys, and anything else gives 0.
 */
#include "platform/screen/key_codes.h"

#include <gdk/gdkkeysyms.h>

namespace platform::screen {
int virtualKeyOf(unsigned keyval) {
  // F1 to F24 map to consecutive codes from 0x70, so F11 gives 0x7A.
  if (keyval >= GDK_KEY_F1 && keyval <= GDK_KEY_F24)
    return 0x70 + static_cast<int>(keyval - GDK_KEY_F1);
  // Lower and upper case give the same code: "q" and "Q" both give 'Q', since shift state is not
  // part of the code.
  if (keyval >= GDK_KEY_a && keyval <= GDK_KEY_z) return 'A' + static_cast<int>(keyval - GDK_KEY_a);
  if (keyval >= GDK_KEY_A && keyval <= GDK_KEY_Z) return 'A' + static_cast<int>(keyval - GDK_KEY_A);
  if (keyval >= GDK_KEY_0 && keyval <= GDK_KEY_9) return '0' + static_cast<int>(keyval - GDK_KEY_0);
  switch (keyval) {
    case GDK_KEY_Alt_L:
    case GDK_KEY_Alt_R:
    // Meta keys count as Alt, and left and right variants of modifiers are not told apart.
    case GDK_KEY_Meta_L:
    case GDK_KEY_Meta_R:
      return 0x12;  // VK_MENU
    case GDK_KEY_Shift_L:
    case GDK_KEY_Shift_R:
      return 0x10;
    case GDK_KEY_Control_L:
    case GDK_KEY_Control_R:
      return 0x11;
    case GDK_KEY_Escape:
      return 0x1B;
    case GDK_KEY_space:
      return 0x20;
    case GDK_KEY_Return:
    // Keypad Enter shares Enter's code. Keypad digits have their own key values outside the 0 to 9
    // range, so they give 0.
    case GDK_KEY_KP_Enter:
      return 0x0D;
    case GDK_KEY_Tab:
      return 0x09;
    case GDK_KEY_BackSpace:
      return 0x08;
    case GDK_KEY_Left:
      return 0x25;
    case GDK_KEY_Up:
      return 0x26;
    case GDK_KEY_Right:
      return 0x27;
    case GDK_KEY_Down:
      return 0x28;
    default:
      return 0;
  }
}
}  // namespace platform::screen
