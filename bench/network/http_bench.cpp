// The HTTP client against bare libcurl (and zlib) on the same local server: a 10 MB body, plain and gzip, and
// a run of 1,000 small requests. The client's figures should stay within 1.5x of bare libcurl for bodies and
// within 2x for the per-request cost. The operator edition's client runs the same 1,000 small requests, within
// 1.2x of the main client. A 64 MiB download written to a file is measured for the UI thread's longest pass
// (each posted item and each message timed alone), which the client bounds at its read budget.

#include "HTTP/CalvexHTTPClient.h"
#include "HTTP/WinInetHTTPClient.h"

#include "http/Compress.h"
#include "kit/ScriptedHttpServer.h"
#include "tarnwell/ThreadDispatcher.h"

#include "platform/Text.h"

#include <benchmark/benchmark.h>
#include <curl/curl.h>
#include <zlib.h>

#include "platform/Messages.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <fstream>
#include <mutex>
#include <sstream>

namespace {

using namespace Parvel::Services::HTTP;
using testkit::ScriptedHttpServer;
using testkit::ScriptedResponse;

constexpr std::size_t kBodySize = 10 << 20;
constexpr std::size_t kDownloadSize = std::size_t{64} << 20;
constexpr int kSmallRequests = 1000;

std::string Forecast(std::size_t size) {
    std::string text;
    for (std::size_t i = 0; text.size() < size; ++i) {
        text += "<point hour=\"" + std::to_string(i % 24) + "\" temperature=\"" + std::to_string(i % 37) + "\"/>\n";
    }
    text.resize(size);
    return text;
}

const std::string& Body(bool gzip) {
    static const std::string plain = Forecast(kBodySize);
    static const std::string compressed = httptest::Compress(plain, httptest::Wrapping::Gzip);
    return gzip ? compressed : plain;
}

// Made before any timing starts.
const bool bodiesReady = !Body(true).empty();

ScriptedHttpServer& Server(bool gzip) {
    static ScriptedHttpServer plainServer([](const testkit::RecordedRequest& request) {
        return ScriptedResponse::Plain(200, {}, request.target == "/small" ? "ok" : Body(false));
    });
    static ScriptedHttpServer gzipServer([](const testkit::RecordedRequest& request) {
        if (request.target == "/download") return ScriptedResponse::Plain(200, {}, std::string(kDownloadSize, 'd'));
        return ScriptedResponse::Plain(200, {"Content-Encoding: gzip"}, Body(true));
    });
    return gzip ? gzipServer : plainServer;
}

// The clients on a UI thread of their own: the benchmark thread drains the main dispatcher.
class ClientRun {
public:
    ClientRun() {
        CThreadDispatcher::RegisterMainDispatcher(&dispatcher_);
        // The UI thread sleeps until something is posted, as a message loop would; reading passes are posted
        // for when it is idle.
        const auto count = [this] {
            std::lock_guard lock(mutex_);
            ++postCount_;
            wake_.notify_one();
        };
        posted_ = dispatcher_.RequestPosted.connect(count);
        idlePosted_ = dispatcher_.IdleRequestPosted.connect(count);
        client_ = new WinInetHTTPClient();
        calvexClient_ = new CCalvexHTTPClient();
    }
    ~ClientRun() {
        client_.reset();
        calvexClient_.reset();
        posted_.disconnect();
        idlePosted_.disconnect();
        dispatcher_.ProcessAll();
        CThreadDispatcher::UnregisterMainDispatcher();
    }

    // Runs one request through the main client to its end; answers the bytes of its body.
    std::size_t Fetch(const std::string& url) {
        auto body = std::make_shared<std::stringstream>();
        bool ended = false;
        client_->SubmitRequest(
            Get(url), [&](RequestID, Status::Value status) { ended = ended || IsFinal(status); }, {}, body);
        RunUntil(ended);
        // The position, not str(): a copy of the body is no part of fetching it.
        return static_cast<std::size_t>(body->tellp());
    }

    // The UI thread's passes while one request runs to its end: every posted item and every message of the
    // thread is timed alone.
    struct Passes {
        std::chrono::duration<double, std::milli> longest{0};
        int overFrame = 0;  // passes longer than a 16 ms frame
        int count = 0;
    };
    Passes FetchTimingPasses(const std::string& url, std::shared_ptr<std::iostream> body) {
        bool ended = false;
        // Earlier requests' leftovers go first; an item posted meanwhile leaves a step on an empty queue, never
        // an item untaken.
        std::uint64_t processed = 0;
        {
            std::lock_guard lock(mutex_);
            processed = postCount_;
        }
        dispatcher_.ProcessAll();
        Passes passes;
        const auto time = [&](auto&& step) {
            const auto start = std::chrono::steady_clock::now();
            step();
            const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
            passes.longest = std::max(passes.longest, took);
            passes.overFrame += took.count() > 16 ? 1 : 0;
            ++passes.count;
        };
        client_->SubmitRequest(
            Get(url), [&](RequestID, Status::Value status) { ended = ended || IsFinal(status); }, {}, body);
        while (!ended) {
            bool worked = false;
            for (;;) {
                {
                    std::lock_guard lock(mutex_);
                    if (processed == postCount_) break;
                }
                time([&] { dispatcher_.ProcessOne(); });
                ++processed;
                worked = true;
            }
            for (platform::MSG message{}; platform::PeekMessage(&message, nullptr, 0, 0, platform::PM_REMOVE);) {
                time([&] { platform::DispatchMessage(&message); });
                worked = true;
            }
            if (!worked) {
                std::unique_lock lock(mutex_);
                wake_.wait_for(lock, std::chrono::milliseconds(1), [&] { return postCount_ != processed; });
            }
        }
        return passes;
    }

    // The same through the operator edition's client.
    std::size_t FetchCalvex(const std::string& url) {
        auto body = std::make_shared<std::stringstream>();
        bool ended = false;
        calvexClient_->SubmitRequest(
            -1, Get(url),
            [&](RequestID, CalvexHTTPStatus::Value status, const CalvexStatusInformation&, std::uint32_t) {
                ended = ended || status == CalvexHTTPStatus::Completed || status == CalvexHTTPStatus::Error;
            },
            {}, body);
        RunUntil(ended);
        return static_cast<std::size_t>(body->tellp());
    }

private:
    static RequestInfo Get(const std::string& url) {
        RequestInfo info;
        const auto text = platform::Utf8ToUtf16(url);
        info.Url = tarnwell::WebURL(Bstrlib::BString(text.data(), static_cast<std::int32_t>(text.size())));
        return info;
    }

    // Drains the dispatcher, sleeping while nothing is posted, until ended is set.
    void RunUntil(const bool& ended) {
        while (!ended) {
            std::uint64_t seen;
            {
                std::lock_guard lock(mutex_);
                seen = postCount_;
            }
            dispatcher_.ProcessAll();
            if (!ended) {
                std::unique_lock lock(mutex_);
                wake_.wait_for(lock, std::chrono::milliseconds(100), [&] { return postCount_ != seen; });
            }
        }
    }

    CThreadDispatcher dispatcher_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::uint64_t postCount_ = 0;
    boost::signals2::scoped_connection posted_;
    boost::signals2::scoped_connection idlePosted_;
    WinInetHTTPClient::Ptr client_;
    CCalvexHTTPClient::Ptr calvexClient_;
};

std::size_t CurlFetch(const std::string& url, bool inflateBody) {
    struct Sink {
        std::string out;
        bool inflating;
        z_stream stream{};
    } sink{{}, inflateBody};
    if (inflateBody) {
        inflateInit2(&sink.stream, 15 + 32);
    }
    CURL* easy = curl_easy_init();
    curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
    curl_easy_setopt(easy, CURLOPT_PROXY, "");
    curl_easy_setopt(easy, CURLOPT_FORBID_REUSE, 1L);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &sink);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, +[](char* data, std::size_t, std::size_t n, void* user) {
        auto& s = *static_cast<Sink*>(user);
        if (!s.inflating) {
            s.out.append(data, n);
            return n;
        }
        Bytef block[16384];
        s.stream.next_in = reinterpret_cast<Bytef*>(data);
        s.stream.avail_in = static_cast<uInt>(n);
        do {
            s.stream.next_out = block;
            s.stream.avail_out = sizeof block;
            if (inflate(&s.stream, Z_SYNC_FLUSH) < 0) {
                return std::size_t{0};
            }
            s.out.append(reinterpret_cast<char*>(block), sizeof block - s.stream.avail_out);
        } while (s.stream.avail_in > 0 || s.stream.avail_out == 0);
        return n;
    });
    curl_easy_perform(easy);
    curl_easy_cleanup(easy);
    if (inflateBody) {
        inflateEnd(&sink.stream);
    }
    return sink.out.size();
}

void BM_ClientBody(benchmark::State& state) {
    const bool gzip = state.range(0) != 0;
    Server(gzip);
    ClientRun run;
    for (auto _ : state) {
        if (run.Fetch(Server(gzip).Url("/body")) != kBodySize) {
            state.SkipWithError("short body");
        }
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kBodySize));
}

void BM_ClientDownloadPasses(benchmark::State& state) {
    Server(true);
    ClientRun run;
    const std::string file = "/tmp/parvel-http-bench-download";
    ClientRun::Passes worst;
    for (auto _ : state) {
        auto body = std::make_shared<std::fstream>(file, std::ios::in | std::ios::out | std::ios::binary | std::ios::trunc);
        const ClientRun::Passes passes = run.FetchTimingPasses(Server(true).Url("/download"), body);
        if (static_cast<std::size_t>(body->tellp()) != kDownloadSize) {
            state.SkipWithError("short body");
        }
        worst.longest = std::max(worst.longest, passes.longest);
        worst.overFrame = std::max(worst.overFrame, passes.overFrame);
        worst.count = passes.count;
    }
    std::remove(file.c_str());
    state.counters["longest_pass_ms"] = worst.longest.count();
    state.counters["passes_over_16ms"] = worst.overFrame;
    state.counters["passes"] = worst.count;
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kDownloadSize));
}

void BM_CurlBody(benchmark::State& state) {
    const bool gzip = state.range(0) != 0;
    Server(gzip);
    for (auto _ : state) {
        if (CurlFetch(Server(gzip).Url("/body"), gzip) != kBodySize) {
            state.SkipWithError("short body");
        }
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kBodySize));
}

void BM_ClientSmallRequests(benchmark::State& state) {
    ClientRun run;
    for (auto _ : state) {
        for (int i = 0; i < kSmallRequests; ++i) {
            run.Fetch(Server(false).Url("/small"));
        }
    }
    state.SetItemsProcessed(state.iterations() * kSmallRequests);
}

void BM_CalvexSmallRequests(benchmark::State& state) {
    ClientRun run;
    for (auto _ : state) {
        for (int i = 0; i < kSmallRequests; ++i) {
            run.FetchCalvex(Server(false).Url("/small"));
        }
    }
    state.SetItemsProcessed(state.iterations() * kSmallRequests);
}

void BM_CurlSmallRequests(benchmark::State& state) {
    for (auto _ : state) {
        for (int i = 0; i < kSmallRequests; ++i) {
            CurlFetch(Server(false).Url("/small"), false);
        }
    }
    state.SetItemsProcessed(state.iterations() * kSmallRequests);
}

BENCHMARK(BM_ClientBody)->Arg(0)->Arg(1)->ArgName("gzip")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ClientDownloadPasses)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_CurlBody)->Arg(0)->Arg(1)->ArgName("gzip")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ClientSmallRequests)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_CalvexSmallRequests)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_CurlSmallRequests)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
