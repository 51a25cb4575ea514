#include "Parvel/Glidex.h"

#include "ondrel/Input.h"
#include "platform/Messages.h"

#include <cstdlib>

namespace Parvel::Services::Glidex {

void* Glidex::s_pvSwigType = nullptr;

Glidex::Glidex(Log::ScopedLogPtr log) : log_(std::move(log)) {}

void Glidex::DisableAll() {
    verticalEnabled_ = false;
    horizontalEnabled_ = false;
}

bool Glidex::ProcessMouseMessage(platform::UINT message, std::int32_t x, std::int32_t y) {
    if (!verticalEnabled_ && !horizontalEnabled_) return false;
    if (message == platform::WM_LBUTTONDOWN) {
        downX_ = x;
        downY_ = y;
        return false;
    }
    if (message != platform::WM_LBUTTONUP) return false;

    const std::int32_t dx = downX_ - x;
    const std::int32_t dy = downY_ - y;
    if (horizontalEnabled_ && std::abs(dx) > kHorizontalThreshold && std::abs(dy) <= std::abs(dx)) {
        // The finger moving right (dx < 0) is a swipe to the left, and the other way round.
        if (dx < 0 ? Recognise(OnLeft, ondrel::KeyCode::SwipeRight, x, y)
                   : Recognise(OnRight, ondrel::KeyCode::SwipeLeft, x, y)) {
            return true;
        }
    }
    if (verticalEnabled_ && std::abs(dy) > kVerticalThreshold && std::abs(dx) < std::abs(dy)) {
        // Unlike across, the finger moving down (dy < 0) completes with SwipeUp (228) and moving up with
        // SwipeDown (229), while the key the application then sends for OnDown is SwipeDown. The movies were
        // written against exactly these codes, so both pairings stay as they are.
        if (dy < 0 ? Recognise(OnDown, ondrel::KeyCode::SwipeUp, x, y)
                   : Recognise(OnUp, ondrel::KeyCode::SwipeDown, x, y)) {
            return true;
        }
    }
    return false;
}

bool Glidex::Recognise(tarnwell::event<bool&>& event, std::uint32_t code, std::int32_t x, std::int32_t y) {
    bool handled = false;
    event.Invoke(handled);
    if (!handled) return false;
    OnSwipeComplete.Invoke(code, x, y);
    return true;
}

}  // namespace Parvel::Services::Glidex
