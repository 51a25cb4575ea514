#pragma once
// Mouse: the movie's pointer object as scripts see it: its events and the last pointer position.

#include "ondrel/Export.h"
#include "ondrel/Input.h"
#include "tarnwell/ScriptArgument.h"
#include "tarnwell/event.h"

#include <cstdint>

namespace ondrel {

class ONDREL_API Mouse {
public:
    // Native listeners get the button and the point; script handlers get the button alone and read the
    // position from the object.
    using ButtonEvent = tarnwell::event<MouseButton::Value, Point>;

    ButtonEvent onDown;
    ButtonEvent onUp;
    ButtonEvent onDoubleClick;
    ButtonEvent onMove;
    std::int32_t x = 0;
    std::int32_t y = 0;

    static void* s_pvSwigType;
};

}  // namespace ondrel

namespace tarnwell {

// The point of a pointer event reaches native listeners only.
template <>
struct ScriptArgument<ondrel::Point> {
    static constexpr int kValues = 0;
    static void Push(LuaStateContext& /*context*/, const ondrel::Point& /*point*/) {}
};

}  // namespace tarnwell
