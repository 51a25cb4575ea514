#pragma once
// A gate that decoders wait at: a test lets requests through one at a time (or all), and sees how many wait.

#include <condition_variable>
#include <mutex>

namespace iotest {

class Gate {
public:
    // Called by the decoder: counts the arrival and blocks until a pass is granted.
    void Pass() {
        std::unique_lock<std::mutex> lock(mutex_);
        ++arrived_;
        changed_.notify_all();
        changed_.wait(lock, [&] { return open_ || passes_ > 0; });
        if (!open_) --passes_;
    }
    void Release(int count = 1) {
        std::lock_guard<std::mutex> lock(mutex_);
        passes_ += count;
        changed_.notify_all();
    }
    void Open() {
        std::lock_guard<std::mutex> lock(mutex_);
        open_ = true;
        changed_.notify_all();
    }
    // Blocks until `count` decoders have arrived in all.
    void WaitForArrivals(int count) {
        std::unique_lock<std::mutex> lock(mutex_);
        changed_.wait(lock, [&] { return arrived_ >= count; });
    }
    int Arrived() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return arrived_;
    }

private:
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    int arrived_ = 0;
    int passes_ = 0;
    bool open_ = false;
};

}  // namespace iotest
