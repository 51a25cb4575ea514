#pragma once
// A thread launcher installed process-wide while it lives, whose threads run only when the test says so: on
// the test's own thread, one body at a time. Creation and resumption fail on demand; every thread is recorded
// with the priorities it was given.

#include "platform/Threads.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

namespace testkit {

class ManualThreadLauncher final : public platform::ThreadLauncher {
public:
    // What the launcher knows of one thread it created.
    struct Record {
        std::function<void()> body;
        bool resumed = false;
        bool running = false;
        bool finished = false;
        bool detached = false;
        std::vector<int> priorities;  // every level set, in order
    };

    ManualThreadLauncher();
    ~ManualThreadLauncher() override;
    ManualThreadLauncher(const ManualThreadLauncher&) = delete;
    ManualThreadLauncher& operator=(const ManualThreadLauncher&) = delete;

    std::unique_ptr<platform::Thread> CreateSuspended(std::function<void()> body) override;

    // The next creation, or the next resumption, fails.
    void FailNextCreate() { failCreate_ = true; }
    void FailNextResume() { failResume_ = true; }

    // Runs the body of the oldest resumed thread that has not run yet; false when there is none.
    bool RunNext();
    // Threads created so far (failed creations excluded), oldest first.
    std::size_t Created() const;
    const Record& Thread(std::size_t index) const;

private:
    class ManualThread;

    bool failCreate_ = false;
    bool failResume_ = false;
    std::vector<std::shared_ptr<Record>> records_;
    platform::ThreadLauncher* previous_;
};

}  // namespace testkit
