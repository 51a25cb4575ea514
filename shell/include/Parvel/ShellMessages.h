#pragma once
// The shell window's own message numbers and the values it shares with the programs that talk to it: the
// close marker pair that a WM_CLOSE must carry to be accepted, and the mask a ping is answered with. The
// programs that close or ping the shell include this header, so both ends always agree.

#include "platform/Messages.h"

#include <cstdint>

namespace Parvel {

// One item of the main dispatcher is waiting.
constexpr platform::UINT WM_DISPATCHER_WAKEUP = platform::WM_USER + 2;  // 1026
// The render trigger; its wParam carries the RenderTrigger bits.
constexpr platform::UINT WM_RENDER_TRIGGER = platform::WM_USER + 909;  // 1933
// Check the SIM lock once, before the message loop starts.
constexpr platform::UINT WM_SIM_CHECK = platform::WM_USER + 420;  // 1444
// The watched registry command line changed.
constexpr platform::UINT WM_COMMANDLINE_CHANGED = 102036;
// The home key, as the platform posts it to the registered window class, and its follow-up.
constexpr platform::UINT WM_HOME_KEY = 102037;
constexpr platform::UINT WM_HOME_FOLLOW_UP = 102038;
// The maker's navigation driver: wheel turns, slides and the wheel's button.
constexpr platform::UINT WM_NAVIGATOR_WHEEL = platform::WM_USER + 200;      // 1224
constexpr platform::UINT WM_NAVIGATOR_WHEEL_END = platform::WM_USER + 201;  // 1225
constexpr platform::UINT WM_NAVIGATOR_SLIDE = platform::WM_USER + 206;      // 1230
constexpr platform::UINT WM_NAVIGATOR_SLIDE_END = platform::WM_USER + 207;  // 1231
constexpr platform::UINT WM_NAVIGATOR_BUTTON = platform::WM_USER + 208;     // 1232
// Asks the platform task bar to show itself again.
constexpr platform::UINT WM_TASKBAR_SHOW = platform::WM_USER + 131;  // 1155

// Bits of the render trigger's wParam: force the next frame even when hidden; force every frame of the burst.
struct RenderTrigger {
    static constexpr platform::WPARAM ForceNext = 1;
    static constexpr platform::WPARAM ForceBurst = 2;
};

// A WM_CLOSE is a close request only with exactly these parameters.
constexpr platform::WPARAM kCloseMarkerWParam = 0x50415256;  // "PARV"
constexpr platform::LPARAM kCloseMarkerLParam = 0x434C4F53;  // "CLOS"
// "WMParvelAppPing" answers its lParam combined with this mask by exclusive or.
constexpr std::uint32_t kPingAnswerMask = 0x5A3C9E17;

}  // namespace Parvel
