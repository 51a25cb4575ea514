/*
 * Exercises CWorkerThread's queue from the posting side: requests carry a client id, run in order
 * on the worker's own thread, and can be cancelled by id. The tests wait on promises that requests
 * fulfil, so they need no sleeps, and a final request often marks that the earlier ones are done.
 * Requests may be posted before Start, which lets a test arrange the queue while nothing runs.
 */
#include "kit/DebugOutputCapture.h"
#include "kit/HangGuard.h"
#include "tarnwell/WorkerThread.h"

#include <gtest/gtest.h>

#include <future>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

TEST(WorkerThread, RunsRequestsInOrderOnItsOwnThread) {
    CWorkerThread worker;
    worker.Start();
    worker.Start();  // a second start adds no thread
    const auto client = worker.NextClientId();

    std::vector<int> ran;
    std::vector<std::thread::id> threads;
    std::promise<void> finished;
    for (int i = 0; i < 100; ++i) {
        worker.Post(client, [&, i] {
            ran.push_back(i);
            threads.push_back(std::this_thread::get_id());
        });
    }
    // Posted last, so with requests run in order both vectors are complete once this promise is
    // set.
    worker.Post(client, [&] { finished.set_value(); });
    testkit::Await(finished.get_future(), "the last request run");

    ASSERT_EQ(ran.size(), 100u);
    for (int i = 0; i < 100; ++i) EXPECT_EQ(ran[i], i);
    EXPECT_NE(threads.front(), std::this_thread::get_id());
    for (const auto& id : threads) EXPECT_EQ(id, threads.front());
}

// One request at a time, each posted only after the previous one ran: a wake-up lost between the worker's
// check of the queue and its wait would leave a request waiting forever (and the test would hang).
TEST(WorkerThread, NoWakeUpIsLostBetweenRequests) {
    CWorkerThread worker;
    worker.Start();
    const auto client = worker.NextClientId();
    for (int i = 0; i < 2000; ++i) {
        std::promise<void> ran;
        worker.Post(client, [&ran] { ran.set_value(); });
        testkit::Await(ran.get_future(), "request " + std::to_string(i) + " run");
    }
}

TEST(WorkerThread, AFailingRequestIsReportedAndTheWorkerGoesOn) {
    // Declared before the worker so that it outlives the worker's thread and catches what that
    // thread reports.
    testkit::DebugOutputCapture output;
    CWorkerThread worker;
    worker.Start();
    const auto client = worker.NextClientId();
    std::promise<void> next;
    worker.Post(client, [] { throw std::runtime_error("disk on fire"); });
    // An int carries no what() text, so the report can only call it an unknown exception.
    worker.Post(client, [] { throw 42; });
    worker.Post(client, [&next] { next.set_value(); });
    testkit::Await(next.get_future(), "the request after the failing ones run");
    EXPECT_NE(output.utf8().find("disk on fire"), std::string::npos) << output.utf8();
    EXPECT_NE(output.utf8().find("unknown exception"), std::string::npos) << output.utf8();
}

TEST(WorkerThread, CancelledRequestsDoNotRun) {
    CWorkerThread worker;
    const auto cancelled = worker.NextClientId();
    const auto other = worker.NextClientId();
    std::vector<int> ran;
    std::promise<void> finished;
    worker.Post(cancelled, [&] { ran.push_back(1); });
    worker.Post(other, [&] { ran.push_back(2); });
    worker.Cancel(cancelled);
    worker.Post(other, [&] { finished.set_value(); });
    // Starting this late keeps the first request queued until Cancel has removed it; a running
    // worker could have executed it already.
    worker.Start();
    testkit::Await(finished.get_future(), "the last request run");
    EXPECT_EQ(ran, std::vector<int>{2});
}

TEST(WorkerThread, DestroyingAnIdleOrUnstartedWorkerEnds) {
    {
        CWorkerThread started;
        started.Start();
    }
    auto token = std::make_shared<int>(0);
    bool ran = false;
    {
        CWorkerThread unstarted;
        // The queued lambda holds a copy of token, so a count back at 1 shows the request was
        // destroyed, not just skipped.
        unstarted.Post(unstarted.NextClientId(), [token, &ran] { ran = true; });
    }
    EXPECT_FALSE(ran);
    EXPECT_EQ(token.use_count(), 1);
}

TEST(WorkerThread, DestroyingAWorkerWaitsForTheRequestItRuns) {
    auto worker = std::make_unique<CWorkerThread>();
    worker->Start();
    std::promise<void> started;
    std::promise<void> gate;
    bool finished = false;
    worker->Post(worker->NextClientId(), [&] {
        started.set_value();
        gate.get_future().get();
        finished = true;
    });
    // Ensures the request is running, not merely queued, when destruction begins.
    testkit::Await(started.get_future(), "the request started");

    std::thread destroyer([&] { worker.reset(); });
    // The reset may begin before or after the gate opens; either way finished must be true after
    // the join.
    gate.set_value();
    destroyer.join();
    EXPECT_TRUE(finished);
}

}  // namespace
