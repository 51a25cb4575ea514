#pragma once
// WheelEvent: one report of the navigation wheel, as the wheel messages (1224 and 1225) carry it and scripts
// receive it with the Navigator's OnWheel and OnWheelEnd events.

#include "platform/Types.h"

#include <cstdint>

namespace Parvel::Services::Navigator {

enum WheelDirection : std::int32_t {
    WheelDirection_Clockwise = 0,
    WheelDirection_CounterClockwise = 1,
};

struct WheelEvent {
    // The event a wheel message describes: byte 1 of wParam 8 is clockwise (anything else counter-clockwise),
    // its low byte the speed; lParam holds the start position (low byte), the current position (byte 1) and
    // the total movement (high 16 bits).
    static WheelEvent FromMessage(platform::WPARAM wParam, platform::LPARAM lParam);

    std::int32_t direction = WheelDirection_Clockwise;
    std::int32_t speed = 0;
    std::int32_t startPosition = 0;
    std::int32_t currentPosition = 0;
    std::uint16_t totalMovement = 0;

    // The script type of the core module, set when the module registers it.
    static void* s_pvSwigType;
};

}  // namespace Parvel::Services::Navigator
