#pragma once
// A thread that waits for the X connection's hang-up, so a lost server is noticed whatever the thread that owns
// the windows is doing (drawing a frame, asleep on something else). It makes no X call: it only polls the
// connection's descriptor.

#include <cstdint>
#include <functional>
#include <thread>

namespace platform::window::x11 {

class DisplayWatch {
public:
    // Starts watching the connection's descriptor. `onHangUp` runs once, on the watch's thread, when the peer
    // hangs up or the descriptor fails; also when Wake is called after the loss was met elsewhere. `onFault` runs
    // once, after `onHangUp`, when the event descriptor `faults` (the caller's, which outlives the watch) becomes
    // readable: a thread failed for good on the lost connection.
    DisplayWatch(int connection, int faults, std::function<void()> onHangUp, std::function<void()> onFault);
    // Stops the thread and joins it.
    ~DisplayWatch();
    DisplayWatch(const DisplayWatch&) = delete;
    DisplayWatch& operator=(const DisplayWatch&) = delete;

    // The connection broke under another thread's call: run `onHangUp` now rather than wait for the hang-up.
    void Wake() const;

private:
    void Watch() const;
    void Signal(std::uint64_t value) const;

    int connection_;
    int faults_;
    int events_;  // an event descriptor: 1 wakes for the loss, kStop stops the thread
    std::function<void()> onHangUp_;
    std::function<void()> onFault_;
    std::thread thread_;
};

}  // namespace platform::window::x11
