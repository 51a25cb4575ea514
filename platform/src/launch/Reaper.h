#pragma once
// Collects the exits of started programs so that none stays behind as a zombie: one thread for all of them,
// waiting on their process descriptors, from the first child until EndLaunchReaper (platform/Launch.h).

#include <sys/types.h>

namespace platform::launch {

// Has the child collected as soon as it exits. A child whose descriptor cannot be had is left to the system.
void Reap(pid_t child);

}  // namespace platform::launch
