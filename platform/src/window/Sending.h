#pragma once
// Sending for the window system's own forwarders, which must know whether a message that timed out will still
// be handled.

#include "platform/Window.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>

namespace platform::window {

// Sends as SendMessageTimeout does, giving up at deadlineTicks on the clock in force; but a message that the
// window has not taken by then is taken back out of its queue and never handled, so nullopt means it never
// will be. A message the window took meanwhile is being handled: its answer is waited for, however late.
// nullopt too when the window does not exist. confirmTaken, when given, is asked on the window's thread as it
// takes the message (under the window system's lock, so briefly): false refuses it unhandled (nullopt).
// abandoned, when given, ends the wait early: once it is set (and the sender's queue woken, WakeAllQueues), a
// message not yet taken is withdrawn as at the deadline. Call without the window system's lock.
std::optional<LRESULT> SendOrWithdraw(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam,
                                      std::int64_t deadlineTicks, std::function<bool()> confirmTaken = {},
                                      const std::atomic<bool>* abandoned = nullptr);

}  // namespace platform::window
