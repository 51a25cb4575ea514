#pragma once
// A periodic timer for scripts. The timer is itself a script event: listeners connect to it (scripts through
// OnElapsed) and receive the timer and its context value at every tick. Ticks come from a window-system timer
// of the UI thread and run as requests of the main dispatcher, at most one of them queued per timer: ticks
// that arrive while the UI thread is busy merge into the latest. UI thread only.

#include "platform/Timers.h"
#include "tarnwell/LuaObjectRef.h"
#include "tarnwell/ThreadDispatcher.h"
#include "tarnwell/event.h"
#include "tarnwell/fixed.h"

#include <optional>
#include <utility>

namespace tarnwell {

class timer : public event<timer*, LuaObjectRef> {
public:
    // The script type of timers, published by the script module that binds the class; null before.
    static void* s_pvSwigType;

    // Both start the timer; a failing start throws std::exception "SetTimer returned an error.".
    explicit timer(fixed interval);
    timer(fixed interval, LuaObjectRef context);
    // Stops the timer and drops its queued tick.
    ~timer() override;
    timer(const timer&) = delete;
    timer& operator=(const timer&) = delete;

    // Starts the window timer; nothing when running. Throws std::exception "SetTimer returned an error." when
    // the window system refuses (the timer stays stopped).
    void Start();
    // Stops the window timer and drops a tick still queued; nothing when stopped.
    void Stop();
    bool IsRunning() const { return timerId_ != 0; }

    fixed GetInterval() const { return interval_; }
    // Stores the interval; a running timer restarts so that it applies at once.
    void SetInterval(fixed interval);

    LuaObjectRef GetContext() const { return context_; }
    void SetContext(LuaObjectRef context) { context_ = std::move(context); }

    // What scripts connect to.
    detail::ILuaEvent& OnElapsed() { return *this; }

    // The window-timer period of an interval in seconds: truncated milliseconds, at least 1 (zero and
    // negative intervals included).
    static platform::UINT IntervalMilliseconds(fixed interval);

private:
    // The window system's tick (UI thread): queues one tick request, replacing one not yet run.
    static void OnTimerProc(platform::HWND, platform::UINT, platform::UINT_PTR timerId, platform::DWORD);
    // The main dispatcher's request: fires the timer when it still runs under that id.
    static void OnTimerRequest(platform::UINT_PTR timerId);
    // Cancels the queued tick request, if any.
    void CancelPendingRequest();

    platform::UINT_PTR timerId_ = 0;
    std::optional<CThreadDispatcher::ClientId> pendingClientId_;
    fixed interval_;
    LuaObjectRef context_;
};

}  // namespace tarnwell
