#pragma once
// CWorkerThread: a dispatcher with a thread of its own that drains it. Created idle; Start starts the thread;
// only the destructor stops it.

#include "tarnwell/ThreadDispatcher.h"

#include <mutex>
#include <thread>

class CWorkerThread : public CThreadDispatcher {
public:
    CWorkerThread() = default;
    // Stops the thread after the request it is running (if any) and waits for it; requests still queued are
    // dropped unrun.
    ~CWorkerThread() override;

    // Starts the thread; later calls do nothing.
    void Start();

private:
    // The thread body: runs the queued requests one by one until stopped. An exception escaping a request is
    // reported to the debug output and the thread goes on.
    void Run();

    std::mutex startLock_;
    std::thread thread_;  // not joinable until started
};
