/*
 * Forwards both of the dispatcher's request signals to one window as WM_DISPATCHER_REQUEST
 * messages, the idle signal through the platform's idle posting.
 */
#include "tarnwell/ThreadDispatcher.h"

RequestMessageRoute ConnectRequestMessages(CThreadDispatcher& dispatcher, platform::HWND window) {
    RequestMessageRoute route;
    route.requests =
        dispatcher.RequestPosted.connect([window] { platform::PostMessage(window, WM_DISPATCHER_REQUEST, 0, 0); });
    route.idleRequests = dispatcher.IdleRequestPosted.connect(
        [window] { platform::PostIdleMessage(window, WM_DISPATCHER_REQUEST, 0, 0); });
    return route;
}
