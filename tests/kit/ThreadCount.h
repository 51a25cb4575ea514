#pragma once
// The threads of this test process, for tests that check that a thread has ended.

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <iterator>
#include <thread>

namespace testkit {

// The threads of this process as the system lists them.
inline std::size_t Threads() {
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
