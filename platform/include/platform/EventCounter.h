#pragma once
// The counter of an eventfd, by which one thread wakes another that polls for it.

#include <cstdint>

namespace platform {

// Adds value to the counter of the eventfd descriptor, so that a poll for it returns; a signal's interruption is
// retried. Nothing else can fail that matters: a counter too full to take the value is readable already, and a
// negative descriptor (one that could not be made) has nobody waiting on it.
void AddToEventCounter(int descriptor, std::uint64_t value = 1);

// Takes the counter of the eventfd descriptor back to zero and returns what it held. Blocks on a blocking
// descriptor whose counter is zero: call it on a non-blocking one, or once a poll has found it readable.
std::uint64_t TakeEventCount(int descriptor);

}  // namespace platform
