#pragma once
// Glidex: the swipe recogniser of the Application. It compares the pointer-up position with the pointer-down
// position and reports a swipe across (more than 100 pixels) or up and down (more than 50 pixels) through its
// events; a swipe that a native listener handles is taken from the movie and ends with OnSwipeComplete.
// UI thread only.

#include "Log/ScopedLog.h"
#include "platform/Types.h"
#include "tarnwell/event.h"

#include <cstdint>

namespace Parvel::Services::Glidex {

class Glidex {
public:
    // A swipe must move further than this across, or up and down, to count.
    static constexpr std::int32_t kHorizontalThreshold = 100;
    static constexpr std::int32_t kVerticalThreshold = 50;

    // `log` is the application's channel "Glidex".
    explicit Glidex(Log::ScopedLogPtr log);
    Glidex(const Glidex&) = delete;
    Glidex& operator=(const Glidex&) = delete;

    // Fired with a handled flag (false on entry) that native listeners may set; scripts receive its value.
    tarnwell::event<bool&> OnUp;
    tarnwell::event<bool&> OnDown;
    tarnwell::event<bool&> OnLeft;
    tarnwell::event<bool&> OnRight;
    // A handled swipe: the engine key code of the swipe, and the pointer-up position.
    tarnwell::event<std::uint32_t, std::int32_t, std::int32_t> OnSwipeComplete;

    // Pointer messages of the window (WM_LBUTTONDOWN remembers the position, WM_LBUTTONUP recognises the
    // swipe): true when the message was taken as a swipe.
    bool ProcessMouseMessage(platform::UINT message, std::int32_t x, std::int32_t y);

    bool GetVerticalEnabled() const { return verticalEnabled_; }
    void SetVerticalEnabled(bool enabled) { verticalEnabled_ = enabled; }
    bool GetHorizontalEnabled() const { return horizontalEnabled_; }
    void SetHorizontalEnabled(bool enabled) { horizontalEnabled_ = enabled; }
    void DisableAll();

    // The script type of the core module, set when the module registers it.
    static void* s_pvSwigType;

private:
    // Fires `event` with a fresh handled flag; when a listener set it, completes the swipe with `code`.
    bool Recognise(tarnwell::event<bool&>& event, std::uint32_t code, std::int32_t x, std::int32_t y);

    Log::ScopedLogPtr log_;
    bool verticalEnabled_ = true;
    bool horizontalEnabled_ = true;
    std::int32_t downX_ = 0;
    std::int32_t downY_ = 0;
};

}  // namespace Parvel::Services::Glidex
