/*
 * Reports only whether SendMessageTimeout succeeded and drops the procedure's answer; a null
 * window fails without anything being sent.
 */
#include "platform/ServiceSend.h"

#include "platform/Messages.h"

namespace platform {

bool SendWithTimeout(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT timeoutMilliseconds) {
    if (window == nullptr) return false;
    DWORD_PTR result = 0;
    return SendMessageTimeout(window, message, wParam, lParam, 0, timeoutMilliseconds, &result) != 0;
}

}  // namespace platform
