/*
 * Adds to and takes from a counter behind a descriptor in 8-byte values, repeating calls that a
 * signal interrupted.
 */
#include "platform/EventCounter.h"

#include <unistd.h>

#include <cerrno>

namespace platform {

void AddToEventCounter(int descriptor, std::uint64_t value) {
    if (descriptor < 0) return;
    while (::write(descriptor, &value, sizeof value) < 0 && errno == EINTR) {
    }
}

std::uint64_t TakeEventCount(int descriptor) {
    std::uint64_t count = 0;
    ssize_t taken;
    while ((taken = ::read(descriptor, &count, sizeof count)) < 0 && errno == EINTR) {
    }
    // A failed or short read reports zero.
    return taken == static_cast<ssize_t>(sizeof count) ? count : 0;
}

}  // namespace platform
