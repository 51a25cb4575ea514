/*
 * Unpacks the two parameters of a wheel message into an event by shifts and masks.
 */
#include "Parvel/WheelEvent.h"

namespace Parvel::Services::Navigator {

void* WheelEvent::s_pvSwigType = nullptr;

namespace {

constexpr std::uint32_t kClockwiseByte = 8;

}  // namespace

WheelEvent WheelEvent::FromMessage(platform::WPARAM wParam, platform::LPARAM lParam) {
    const auto high = static_cast<std::uint64_t>(wParam);
    const auto low = static_cast<std::uint64_t>(lParam);
    WheelEvent event;
    // A wParam of 0x0803 is clockwise at speed 3; a direction byte other than 8 counts as
    // counter-clockwise.
    event.direction = ((high >> 8) & 0xFF) == kClockwiseByte ? WheelDirection_Clockwise : WheelDirection_CounterClockwise;
    event.speed = static_cast<std::int32_t>(high & 0xFF);
    // An lParam of 0x00052010 gives start 16, current 32 and total 5.
    event.startPosition = static_cast<std::int32_t>(low & 0xFF);
    event.currentPosition = static_cast<std::int32_t>((low >> 8) & 0xFF);
    event.totalMovement = static_cast<std::uint16_t>((low >> 16) & 0xFFFF);
    return event;
}

}  // namespace Parvel::Services::Navigator
