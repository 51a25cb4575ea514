#include "DisplayWatch.h"

#include "platform/EventCounter.h"
#include "platform/ThreadStart.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <stdexcept>

namespace platform::window::x11 {

namespace {

// Added to the event counter by the destructor; a loss's wake adds 1.
constexpr std::uint64_t kStop = std::uint64_t{1} << 32;

}  // namespace

DisplayWatch::DisplayWatch(int connection, int faults, std::function<void()> onHangUp, std::function<void()> onFault)
    : connection_(connection),
      faults_(faults),
      events_(::eventfd(0, EFD_CLOEXEC)),
      onHangUp_(std::move(onHangUp)),
      onFault_(std::move(onFault)) {
    if (events_ < 0) throw std::runtime_error("the X display cannot be watched");
    thread_ = platform::StartThread([this] { Watch(); });
}

DisplayWatch::~DisplayWatch() {
    Signal(kStop);
    thread_.join();
    ::close(events_);
}

void DisplayWatch::Wake() const { Signal(1); }

void DisplayWatch::Signal(std::uint64_t value) const { AddToEventCounter(events_, value); }

void DisplayWatch::Watch() const {
    bool reported = false;
    bool faultReported = false;
    for (;;) {
        // POLLRDHUP alone: events waiting to be read do not wake the watch, a hang-up does (POLLHUP and POLLERR
        // are reported whatever is asked). Once reported, only the stop and a fault are waited for.
        pollfd watched[3] = {{reported ? -1 : connection_, POLLRDHUP, 0},
                             {events_, POLLIN, 0},
                             {faultReported ? -1 : faults_, POLLIN, 0}};
        if (::poll(watched, 3, -1) < 0) continue;  // EINTR
        bool lost = watched[0].revents != 0;
        if ((watched[1].revents & POLLIN) != 0) {
            if (const std::uint64_t count = TakeEventCount(events_); count != 0) {
                if (count >= kStop) return;
                lost = true;
            }
        }
        // A fault is reported only on a lost connection: the loss is reported first.
        const bool fault = (watched[2].revents & POLLIN) != 0 && TakeEventCount(faults_) != 0;
        if ((lost || fault) && !reported) {
            reported = true;
            onHangUp_();
        }
        if (fault && !faultReported) {
            faultReported = true;
            onFault_();
        }
    }
}

}  // namespace platform::window::x11
