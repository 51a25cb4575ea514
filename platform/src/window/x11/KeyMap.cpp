/*
 * Maps key symbols to virtual keys by offset within runs of letters and digits, then one by one.
 */
#include "KeyMap.h"

#include <X11/keysym.h>

namespace platform::window::x11 {

UINT VirtualKeyOf(unsigned long keysym) {
    // Both cases give one key: XK_c and XK_C are 67.
    if (keysym >= XK_a && keysym <= XK_z) return static_cast<UINT>('A' + (keysym - XK_a));
    if (keysym >= XK_A && keysym <= XK_Z) return static_cast<UINT>('A' + (keysym - XK_A));
    if (keysym >= XK_0 && keysym <= XK_9) return static_cast<UINT>('0' + (keysym - XK_0));
    // Keypad digits stay distinct: XK_KP_5 gives 101, XK_5 gives 53.
    if (keysym >= XK_KP_0 && keysym <= XK_KP_9) return static_cast<UINT>(96 + (keysym - XK_KP_0));
    switch (keysym) {
    case XK_Left: return 37;
    case XK_Up: return 38;
    case XK_Right: return 39;
    case XK_Down: return 40;
    case XK_Return:
    case XK_KP_Enter: return 13;
    case XK_space: return 32;
    case XK_BackSpace: return 8;
    case XK_Tab: return 9;
    case XK_Escape: return 27;
    case XK_Delete: return 46;
    // TranslateKey drops a key that gives 0, its WM_CHAR included.
    default: return 0;
    }
}

}  // namespace platform::window::x11
