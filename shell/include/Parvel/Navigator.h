#pragma once
// Navigator: the service behind the maker's navigation driver. It switches the driver's mode for the shell
// window and turns the driver's wheel, slide and button messages into events. One per Application; scripts
// reach it through Application.GetNavigator. UI thread only.

#include "Parvel/WheelEvent.h"

#include "Log/ScopedLog.h"
#include "platform/Types.h"
#include "tarnwell/event.h"

#include <cstdint>

namespace Parvel::Services::Navigator {

// Flags of SetMode, combinable.
enum NavigatorMode : std::uint32_t {
    NavigatorMode_VerticalSwipe = 1,
    NavigatorMode_HorizontalSwipe = 2,
    NavigatorMode_Wheel = 4,
};

class Navigator {
public:
    // The driver's mode before any SetMode: its messages go to the window, no slide or wheel yet.
    static constexpr std::uint32_t kBaseMode = 0x20;

    // `log` is the application's channel "navigator".
    explicit Navigator(Log::ScopedLogPtr log);
    Navigator(const Navigator&) = delete;
    Navigator& operator=(const Navigator&) = delete;

    tarnwell::event<WheelEvent> OnWheel;
    tarnwell::event<WheelEvent> OnWheelEnd;
    // Fired with a handled flag (false on entry) that native listeners may set; scripts receive its value.
    tarnwell::event<bool&> OnSwipeUp;
    tarnwell::event<bool&> OnSwipeDown;
    tarnwell::event<bool&> OnSwipeLeft;
    tarnwell::event<bool&> OnSwipeRight;
    // The wheel's button, for native listeners only: the key and a handled flag (false on entry).
    tarnwell::event<std::uint32_t, bool&> OnButtonDown;
    tarnwell::event<std::uint32_t, bool&> OnButtonUp;

    // The window the driver sends its messages to; set once the shell window exists.
    void SetHWND(platform::HWND window) { window_ = window; }
    platform::HWND GetHWND() const { return window_; }

    // Switches the driver to the NavigatorMode flags given. Refused, with a line at level 3, for 0, for a swipe
    // together with the wheel, and before SetHWND.
    void SetMode(std::uint32_t mode);
    // The driver mode last set through SetMode (kBaseMode before).
    std::uint32_t GetPlatformMode() const { return platformMode_; }

    // Wheel messages 1224 and 1225: fire OnWheel / OnWheelEnd with the WheelEvent the message describes.
    void OnWMWheel(platform::WPARAM wParam, platform::LPARAM lParam);
    void OnWMWheelEnd(platform::WPARAM wParam, platform::LPARAM lParam);
    // Slide message 1230: fires the swipe event of its direction (byte 1 of wParam: 0 right, 2 down, 4 left,
    // 6 up), at most once until OnWMSlideEnd (message 1231).
    void OnWMSlide(platform::WPARAM wParam, platform::LPARAM lParam);
    void OnWMSlideEnd();
    bool IsSlideInProgress() const { return slideInProgress_; }
    // Button message 1232: wParam 1 fires OnButtonDown, 2 OnButtonUp, with the key lParam. Returns the handled
    // flag (false for other wParam values).
    bool OnWMButton(platform::WPARAM wParam, platform::LPARAM lParam);

    Log::IScopedLog& GetLog() { return *log_; }

    // The script type of the core module, set when the module registers it.
    static void* s_pvSwigType;

private:
    Log::ScopedLogPtr log_;
    bool slideInProgress_ = false;
    platform::HWND window_ = nullptr;
    std::uint32_t platformMode_ = kBaseMode;
};

}  // namespace Parvel::Services::Navigator
