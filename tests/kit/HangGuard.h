#pragma once
// Waits for what another thread does, bounded by a guard that only a hang reaches: a fault that never delivers
// fails the test with a message naming what it waited for, instead of holding the whole area until CTest's
// time-out.

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <stdexcept>
#include <string>

namespace testkit {

// Generous on two busy processors under the sanitizers; far below CTest's time-out.
inline constexpr std::chrono::seconds kHangGuard{30};

// The future's value once it is ready within the guard. Otherwise the test fails, naming `what`, and an exception
// ends it: the failure is reported first, so it shows even when the unwinding then ends the process (a thread of
// the test still joinable).
template <class T>
T Await(std::future<T> future, const std::string& what) {
    if (future.wait_for(kHangGuard) != std::future_status::ready) {
        ADD_FAILURE() << what << ": not within " << kHangGuard.count() << " s";
        throw std::runtime_error(what + " did not happen");
    }
    return future.get();
}

}  // namespace testkit
