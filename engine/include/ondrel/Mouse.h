#pragma once
// Mouse: the movie's pointer object as scripts see it: its events and the last pointer position.

#include "ondrel/Export.h"
#include "ondrel/Input.h"
#include "tarnwell/event.h"

#include <cstdint>

namespace ondrel {

class ONDREL_API Mouse {
public:
    using ButtonEvent = tarnwell::event<MouseButton::Value>;

    ButtonEvent onDown;
    ButtonEvent onUp;
    ButtonEvent onDoubleClick;
    ButtonEvent onMove;
    std::int32_t x = 0;
    std::int32_t y = 0;

    static void* s_pvSwigType;
};

}  // namespace ondrel
