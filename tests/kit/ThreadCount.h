#pragma once
// The threads of this test process, for tests that check a thread has ended.
//
// ThreadSanitizer's runtime starts a thread of its own inside the process's first pthread_create and keeps it to
// the end; it carries the name of the thread that made it, so nothing the system lists tells it from ours. A count
// taken before that first thread would take the runtime's thread for one of ours that never ended. So the kit
// starts and joins one thread of its own before it first counts: from then on the runtime's thread is in every
// count, "before" and "after" alike, and the difference is ours.

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <iterator>
#include <thread>

namespace testkit {

// The threads of this process as the system lists them, the sanitizer runtime's own (if any) always among them.
inline std::size_t Threads() {
    static const bool runtimeThreadsStarted = [] {
        std::thread([] {}).join();
        return true;
    }();
    static_cast<void>(runtimeThreadsStarted);
    return static_cast<std::size_t>(
        std::distance(std::filesystem::directory_iterator("/proc/self/task"), std::filesystem::directory_iterator()));
}

// The thread count once it settles at `expected` (a thread just joined may still be listed for a moment); the
// last count after a guard of 60 s otherwise.
inline std::size_t ThreadsOnceSettledAt(std::size_t expected) {
    std::size_t count = 0;
    for (int guard = 0; guard < 6000; ++guard) {
        count = Threads();
        if (count == expected) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return count;
}

}  // namespace testkit
