#include "RegistrySync.h"

#include "platform/ThreadStart.h"

#include "Synchronization.h"

#include "tarnwell/ProcessWide.h"

#include <condition_variable>
#include <mutex>
#include <thread>

namespace Parvel::Services {
namespace {

class RegistrySyncWorker {
public:
    ~RegistrySyncWorker() { Stop(); }

    void Request() {
        std::lock_guard<std::mutex> control(control_);
        std::lock_guard<std::mutex> lock(mutex_);
        ++pending_;
        if (!thread_.joinable()) {
            stopping_ = false;
            thread_ = platform::StartThread(&RegistrySyncWorker::Run, this);
        }
        wake_.notify_one();
    }

    void Stop() {
        // Requests wait while the worker ends, so none can start a second worker or revive this one.
        std::lock_guard<std::mutex> control(control_);
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stopping_ = true;
        }
        wake_.notify_one();
        if (thread_.joinable()) thread_.join();
    }

private:
    void Run() {
        std::unique_lock<std::mutex> lock(mutex_);
        for (;;) {
            wake_.wait(lock, [this] { return stopping_ || pending_ > 0; });
            if (pending_ == 0) return;
            --pending_;
            lock.unlock();
            SyncPushMailRegistry();
            lock.lock();
        }
    }

    std::mutex control_;  // starting and ending the worker
    std::mutex mutex_;    // the queue
    std::condition_variable wake_;
    int pending_ = 0;
    bool stopping_ = false;
    std::thread thread_;
};

// Ends with the application (or with the exit-time destructors in a process without one), so no sync runs on
// the registry after the application and its tests' registry have gone. UI thread.
RegistrySyncWorker& Worker() {
    static tarnwell::process_wide::Holder<std::unique_ptr<RegistrySyncWorker>> worker;
    return *worker.Get([] { return std::make_unique<RegistrySyncWorker>(); });
}

}  // namespace

void RequestRegistrySync() { Worker().Request(); }

void StopRegistrySync() { Worker().Stop(); }

}  // namespace Parvel::Services
