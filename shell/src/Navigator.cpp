/*
 * Turns the navigation driver's window messages into events and sets which gestures the driver
 * reports. Each message handler unpacks wParam and lParam and invokes the matching event, while
 * SetMode works the other way and translates mode flags into the driver's bits. The window must be
 * set before SetMode is called. Slides carry state between calls: after one slide has been taken,
 * further ones are dropped until OnWMSlideEnd arrives.
 */
#include "Parvel/Navigator.h"

#include "platform/NavigationDriver.h"

namespace Parvel::Services::Navigator {

namespace {

// The driver's mode bits for each NavigatorMode flag.
constexpr std::uint32_t kVerticalSwipeMode = 0x60;
// The swipe and wheel values share no bits with one another, so adding them sets the same bits as
// combining them with OR.
constexpr std::uint32_t kHorizontalSwipeMode = 0x80;
constexpr std::uint32_t kWheelMode = 0x04;

// Byte 1 of a slide message's wParam.
constexpr std::uint32_t kSlideRight = 0;
constexpr std::uint32_t kSlideDown = 2;
constexpr std::uint32_t kSlideLeft = 4;
constexpr std::uint32_t kSlideUp = 6;

// These are compared with the whole wParam of a button message, not with one byte of it as the
// slide codes are.
constexpr platform::WPARAM kButtonDown = 1;
constexpr platform::WPARAM kButtonUp = 2;

}  // namespace

void* Navigator::s_pvSwigType = nullptr;

Navigator::Navigator(Log::ScopedLogPtr log) : log_(std::move(log)) {}

// A rejected request is logged and leaves both the driver and platformMode_ as they were. Zero, a
// swipe together with the wheel, and a call without a window are all refused.
void Navigator::SetMode(std::uint32_t mode) {
    const bool swipe = (mode & (NavigatorMode_VerticalSwipe | NavigatorMode_HorizontalSwipe)) != 0;
    const bool wheel = (mode & NavigatorMode_Wheel) != 0;
    if (mode == 0) {
        log_->Stream(3)->GetStream() << u"Cannot disable Navigator this way for now.";
        return;
    }
    if (swipe && wheel) {
        log_->Stream(3)->GetStream() << u"Cannot enable slide and wheel at the same time.";
        return;
    }
    if (window_ == nullptr) {
        log_->Stream(3)->GetStream() << u"Calling SetMode before hWnd is initialized with SetHWND()";
        return;
    }
    std::uint32_t platformMode = kBaseMode;
    // Vertical swipe starts from its own value in place of the base, and horizontal is added on
    // top: both flags together give 0x60 + 0x80 = 0xE0.
    if ((mode & NavigatorMode_VerticalSwipe) != 0) platformMode = kVerticalSwipeMode;
    if ((mode & NavigatorMode_HorizontalSwipe) != 0) platformMode += kHorizontalSwipeMode;
    if (wheel) platformMode += kWheelMode;
    platform::OrvoNavSetMode(window_, platformMode);
    platformMode_ = platformMode;
}

void Navigator::OnWMWheel(platform::WPARAM wParam, platform::LPARAM lParam) {
    log_->Stream(0)->GetStream() << u"OnWMWheel";
    OnWheel.Invoke(WheelEvent::FromMessage(wParam, lParam));
}

void Navigator::OnWMWheelEnd(platform::WPARAM wParam, platform::LPARAM lParam) {
    log_->Stream(0)->GetStream() << u"OnWMWheelEnd";
    OnWheelEnd.Invoke(WheelEvent::FromMessage(wParam, lParam));
}

void Navigator::OnWMSlide(platform::WPARAM wParam, platform::LPARAM) {
    // The driver reports a slide again while the finger keeps moving: one slide fires one event until it ends.
    if (slideInProgress_) {
        log_->Stream(0)->GetStream() << u"OnWMSlide - blocking to avoid multiple slide message";
        return;
    }
    // Set before any listener runs, so a slide message that arrives during the callback is blocked
    // too. An unknown direction also holds the block until the slide ends.
    slideInProgress_ = true;
    // For a wParam of 0x0400, the shift gives 4 and the event is a slide to the left.
    const auto direction = static_cast<std::uint32_t>((static_cast<std::uint64_t>(wParam) >> 8) & 0xFF);
    bool handled = false;
    switch (direction) {
        case kSlideRight:
            log_->Stream(0)->GetStream() << u"Slide Right";
            OnSwipeRight.Invoke(handled);
            break;
        case kSlideDown:
            log_->Stream(0)->GetStream() << u"Slide Down";
            OnSwipeDown.Invoke(handled);
            break;
        case kSlideLeft:
            log_->Stream(0)->GetStream() << u"Slide Left";
            OnSwipeLeft.Invoke(handled);
            break;
        case kSlideUp:
            log_->Stream(0)->GetStream() << u"Slide Up";
            OnSwipeUp.Invoke(handled);
            break;
        default:
            log_->Stream(2)->GetStream() << u"Slide with unknown direction: " << static_cast<char16_t>(direction);
            break;
    }
}

void Navigator::OnWMSlideEnd() {
    log_->Stream(0)->GetStream() << u"OnWMSlideEnd";
    slideInProgress_ = false;
}

// The result is whatever the listeners leave in handled. It stays false when nobody claims the key
// or when wParam is neither down nor up.
bool Navigator::OnWMButton(platform::WPARAM wParam, platform::LPARAM lParam) {
    log_->Stream(0)->GetStream() << u"OnWMButton " << static_cast<long long>(lParam);
    const auto key = static_cast<std::uint32_t>(lParam);
    bool handled = false;
    if (wParam == kButtonDown) {
        OnButtonDown.Invoke(key, handled);
    } else if (wParam == kButtonUp) {
        OnButtonUp.Invoke(key, handled);
    }
    return handled;
}

}  // namespace Parvel::Services::Navigator
