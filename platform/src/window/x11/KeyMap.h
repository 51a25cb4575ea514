#pragma once
// X key symbols as the platform's virtual keys.

#include "platform/Types.h"

namespace platform::window::x11 {

// The virtual key of an X key symbol (arrows, return, space, letters, digits and a few editing keys), or 0.
UINT VirtualKeyOf(unsigned long keysym);

}  // namespace platform::window::x11
