#pragma once
// How a thread waits for its messages: by default it sleeps at once; a thread that must answer sends at once,
// such as a simulated outside program, may poll first, trading processor time for the wake-up latency of a
// sleeping thread (tens of microseconds on a busy machine).

#include <chrono>

namespace platform {

// How long the calling thread's waits for a message poll before they sleep (on the processor for the first
// few microseconds, then yielding it between looks); 0, the default, sleeps at once. What the thread
// retrieves, and in which order, is the same either way.
void SetMessageWaitSpin(std::chrono::microseconds spin);

}  // namespace platform
