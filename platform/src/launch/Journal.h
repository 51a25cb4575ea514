#pragma once
// The launch journal: every launch of the process, kept in memory and appended to the journal file when that
// setting is given.

#include "platform/Launch.h"

namespace platform::launch {

// Appends the launch. Thread-safe.
void Record(const launch_simulation::Launch& launch);

}  // namespace platform::launch
