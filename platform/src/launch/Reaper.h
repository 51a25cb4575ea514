#pragma once
// Collects the exits of started programs so that none stays behind as a zombie: one thread for all of them,
// waiting on their process descriptors, from the first child until EndLaunchReaper (platform/Launch.h). A child
// whose descriptor cannot be had (a kernel without them, a full descriptor table) is looked at by its own pid
// every 200 ms, so no other child's status is ever taken.

#include <sys/types.h>

namespace platform::launch {

// Has the child collected as soon as it exits (within 200 ms without a descriptor).
void Reap(pid_t child);

}  // namespace platform::launch
