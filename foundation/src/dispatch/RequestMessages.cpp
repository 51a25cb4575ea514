#include "tarnwell/ThreadDispatcher.h"

boost::signals2::connection ConnectRequestMessages(CThreadDispatcher& dispatcher, platform::HWND window) {
    return dispatcher.RequestPosted.connect([window] { platform::PostMessage(window, WM_DISPATCHER_REQUEST, 0, 0); });
}
