// Costs of the dispatcher and of composing log messages.

#include "Log/Logger.h"
#include "tarnwell/ThreadDispatcher.h"

#include <benchmark/benchmark.h>

namespace {

// Posting range(0) requests of one client and draining them, per request: the cost should not grow with the
// number queued under the client.
void BM_PostAndProcess(benchmark::State& state) {
    CThreadDispatcher dispatcher;
    const auto client = dispatcher.NextClientId();
    int ran = 0;
    for (auto _ : state) {
        for (int64_t i = 0; i < state.range(0); ++i) dispatcher.Post(client, [&ran] { ++ran; });
        dispatcher.ProcessAll();
    }
    benchmark::DoNotOptimize(ran);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_PostAndProcess)->Arg(100)->Arg(1000)->Arg(10000);

// Cancelling one client's 4 requests while range(0) requests of other clients are queued: the cost should
// not grow with the queue.
void BM_CancelAmongQueued(benchmark::State& state) {
    CThreadDispatcher dispatcher;
    for (int64_t i = 0; i < state.range(0); ++i) dispatcher.Post(dispatcher.NextClientId(), [] {});
    const auto client = dispatcher.NextClientId();
    for (int i = 0; i < 4; ++i) dispatcher.Post(client, [] {});
    for (auto _ : state) dispatcher.Cancel(client);
}
BENCHMARK(BM_CancelAmongQueued)->Arg(100)->Arg(10000)->Arg(1000000);

class NullSink final : public Log::ILogSink {
public:
    void Write(boost::posix_time::ptime, Log::Level, Bstrlib::BString, Bstrlib::BString text) override {
        benchmark::DoNotOptimize(text.length());
    }
};

// Composing a short message with a number and dispatching it to one sink.
void BM_LogMessage(benchmark::State& state) {
    Log::LogManager manager;
    NullSink sink;
    manager.AddSink(&sink, 0, {});
    Log::Logger log(manager, u"Shell");
    int i = 0;
    for (auto _ : state) log.Stream(1)->GetStream() << u"frame " << ++i << u" drawn";
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_LogMessage);

}  // namespace
