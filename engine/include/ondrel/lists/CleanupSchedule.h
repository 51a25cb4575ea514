#pragma once
// CleanupSchedule: when a generator destroys the items it keeps pending. Destruction is deferred so that items
// scrolled out and back within the idle delay are never made again, and it runs in slices of about 20 ms, one
// request per frame on the movie's dispatcher, so that destroying many items never stalls a frame. Momentum
// scrolling delays it altogether, unless more than the maximum of items are pending.
//
// Times are the tick count in milliseconds of the injectable clock; differences are taken modulo 2^32, so
// the schedule is right across the tick count's wrap. UI thread only.

#include "ondrel/Export.h"

#include <boost/function.hpp>

#include <cstddef>
#include <cstdint>

class CThreadDispatcher;

namespace ondrel {

class ONDREL_API CleanupSchedule {
public:
    static constexpr std::uint32_t kDefaultMaximumPending = 10;
    static constexpr std::uint32_t kDefaultIdleDelay = 1000;
    // How long one clean-up request destroys items while no more than the maximum are pending.
    static constexpr std::uint32_t kSliceMilliseconds = 20;

    CleanupSchedule() = default;
    CleanupSchedule(const CleanupSchedule&) = delete;
    CleanupSchedule& operator=(const CleanupSchedule&) = delete;
    // Cancels a posted request.
    ~CleanupSchedule();

    // The tick count now, in milliseconds.
    static std::uint32_t Now();

    // Takes a client key of the dispatcher (null: nothing is ever posted). Cancels what an earlier binding
    // posted.
    void Bind(CThreadDispatcher* dispatcher);
    // Cancels a posted request and forgets the dispatcher.
    void Unbind();
    CThreadDispatcher* GetDispatcher() const { return dispatcher_; }

    // Cancels a posted request.
    void CancelPosted();
    bool IsPosted() const { return posted_; }

    // Notes a virtualisation now.
    void Touch() { lastActivity_ = Now(); }

    void Delay() { ++delayCount_; }
    // False (reported) when unmatched; true when the delay has just ended.
    bool Enable();
    std::int32_t GetDelayCount() const { return delayCount_; }

    // Posts `run` unless one is posted, when either nothing delays the clean-up or more than the maximum of
    // items are pending.
    void Post(std::size_t pending, boost::function<void()> run);
    // The start of a posted request: whether items are due now (idle long enough, or too many pending).
    // Notes the slice's start.
    bool BeginRun(std::size_t pending);
    // After one item went: whether the slice goes on.
    bool ContinueRun(std::size_t pending) const;

    bool forceImmediate = false;
    std::uint32_t maximumPending = kDefaultMaximumPending;
    std::uint32_t idleDelay = kDefaultIdleDelay;

private:
    CThreadDispatcher* dispatcher_ = nullptr;
    std::uint32_t key_ = 0;
    bool posted_ = false;
    std::uint32_t lastActivity_ = 0;
    std::uint32_t runStart_ = 0;
    std::int32_t delayCount_ = 0;
};

}  // namespace ondrel
