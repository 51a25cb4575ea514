#pragma once
// Waiting for a hand-off between two threads without sleeping. A thread that is awake on another processor
// answers within a microsecond or two, while a sleep costs a futex wait, a wake-up call and the scheduler's
// latency (tens of microseconds on a busy machine). A look spins on the processor first; then it yields
// between looks, because on a busy machine the thread that is to answer may be waiting for this very
// processor (an idle one gives it back at once). Every spin is bounded: then the thread sleeps.

#include <algorithm>
#include <chrono>
#include <mutex>
#include <thread>

namespace platform::window {

// How long a wait spins on the processor before it starts yielding: about what a thread that is awake takes
// to answer a request that copies a few pages.
inline constexpr std::chrono::microseconds kBusySpin{10};

// Tells the processor that this thread is busy-waiting, so that it spends less power and leaves the core to
// a sibling hyper-thread.
inline void RelaxProcessor() {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#elif defined(__aarch64__)
    asm volatile("yield");
#endif
}

// Whether the calling thread spins on the processor before it yields. A busy spin that saw nothing come
// means that the other thread is not running (the machine is busy): it would only keep that thread from
// this processor, so the next kBusyPauseLength spins of this thread yield at once.
class BusySpinChoice {
public:
    bool shouldSpin() {
        if (paused_ == 0) return true;
        --paused_;
        return false;
    }
    void missed() { paused_ = kBusyPauseLength; }

private:
    static constexpr int kBusyPauseLength = 64;
    int paused_ = 0;
};

inline BusySpinChoice& ThisThreadsBusySpinChoice() {
    thread_local BusySpinChoice choice;
    return choice;
}

// Polls `ready` until it answers true or `bound` of host time has passed: on the processor for the first
// kBusySpin (at most, and only while that pays on this thread), then yielding between looks. Answers its
// last answer.
template <class Ready>
bool SpinUntil(const Ready& ready, std::chrono::nanoseconds bound) {
    if (ready()) return true;
    const auto start = std::chrono::steady_clock::now();
    const auto until = start + bound;
    BusySpinChoice& choice = ThisThreadsBusySpinChoice();
    if (choice.shouldSpin()) {
        const auto busyUntil = start + std::min<std::chrono::nanoseconds>(bound, kBusySpin);
        // The clock is read once per round of looks: a look costs a few nanoseconds, a clock read several
        // times that.
        constexpr int kLooksPerClockRead = 16;
        for (;;) {
            for (int look = 0; look < kLooksPerClockRead; ++look) {
                RelaxProcessor();
                if (ready()) return true;
            }
            if (std::chrono::steady_clock::now() >= busyUntil) break;
        }
        choice.missed();
    }
    while (std::chrono::steady_clock::now() < until) {
        std::this_thread::yield();
        if (ready()) return true;
    }
    return ready();
}

// Takes the lock, spinning for it a moment first. The window system's lock is held for well under a
// microsecond at a time, while a thread that blocks on it sleeps in the kernel and is woken late; that delay
// would fall on every hand-off between a sender and a receiver that are both awake.
inline void LockSpinning(std::unique_lock<std::mutex>& lock) {
    constexpr std::chrono::microseconds kLockSpin{5};
    if (!SpinUntil([&lock] { return lock.try_lock(); }, kLockSpin)) lock.lock();
}

}  // namespace platform::window
