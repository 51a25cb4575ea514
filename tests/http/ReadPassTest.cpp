// A body is read on the UI thread in passes bounded in time, not in bytes: however much waits and however slow
// the stream, each pass ends once its budget is spent, and the rest comes through the main dispatcher, after what
// the thread has queued meanwhile.

#include "Compress.h"
#include "HttpTestSupport.h"

#include "kit/FakeClock.h"
#include "kit/RecordingWindow.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <istream>
#include <mutex>
#include <random>
#include <string>

namespace httptest {
namespace {

using testkit::ScriptedHttpServer;
using testkit::ScriptedResponse;

// A stream on which every write takes a millisecond of the test's clock.
class SlowStream : public std::stringbuf {
public:
    explicit SlowStream(testkit::FakeClock& clock) : clock_(clock) {}

protected:
    std::streamsize xsputn(const char* bytes, std::streamsize count) override {
        clock_.AdvanceMilliseconds(1);
        return std::stringbuf::xsputn(bytes, count);
    }

private:
    testkit::FakeClock& clock_;
};

// Text that compresses to little more than half: a compressed body still takes many reads.
std::string Varied(std::size_t size) {
    std::mt19937 random(7);
    std::string text;
    for (std::size_t i = 0; i < size; ++i) text.push_back(static_cast<char>('a' + random() % 26));
    return text;
}

// A response whose body comes in pieces, each after a pause: some passes find nothing left, others more.
ScriptedResponse InPieces(const std::string& body, std::size_t piece, std::chrono::milliseconds pause) {
    ScriptedResponse response{
        {{std::chrono::milliseconds(0), "HTTP/1.1 200 X\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n"}},
        true};
    for (std::size_t at = 0; at < body.size(); at += piece) response.steps.push_back({pause, body.substr(at, piece)});
    return response;
}

// A stream that notes every write in a list of events and posts a message to a window meanwhile.
class NotingStream : public std::stringbuf {
public:
    NotingStream(std::vector<std::string>& events, platform::HWND window, platform::UINT message)
        : events_(events), window_(window), message_(message) {}

protected:
    std::streamsize xsputn(const char* bytes, std::streamsize count) override {
        events_.push_back("pass");
        platform::PostMessage(window_, message_, 0, 0);
        return std::stringbuf::xsputn(bytes, count);
    }

private:
    std::vector<std::string>& events_;
    platform::HWND window_;
    platform::UINT message_;
};

class ReadPassTest : public HttpTest {
protected:
    testkit::FakeClock clock_;
};

TEST_F(ReadPassTest, EachPassEndsOnceItsTimeIsSpent) {
    constexpr std::size_t kBodySize = 64 << 10;  // 114 reads of the client's block
    ScriptedHttpServer server;
    server.Queue(ScriptedResponse::Plain(200, {}, std::string(kBodySize, 'b')));
    SlowStream stream(clock_);
    auto body = std::make_shared<std::iostream>(&stream);
    // The UI thread, one item at a time: each posted item and each message runs at most one pass, and the
    // clock's advance while it runs is the time that pass took. Idle turns move the clock on.
    std::atomic<std::size_t> posted{0};  // other threads post too
    std::size_t processed = 0;
    boost::signals2::scoped_connection counting = dispatcher_.RequestPosted.connect([&] { ++posted; });
    boost::signals2::scoped_connection countingIdle = dispatcher_.IdleRequestPosted.connect([&] { ++posted; });
    bool ended = false;
    Client().SubmitRequest(
        Get(server.Url("/big")), [&](RequestID, Status::Value status) { ended = ended || IsFinal(status); }, {},
        body);

    std::int64_t longest = 0;
    int passes = 0;
    const auto measure = [&](auto&& step) {
        const std::int64_t before = clock_.Counter();
        step();
        const std::int64_t took = clock_.Counter() - before;
        longest = std::max(longest, took);
        passes += took > 0 ? 1 : 0;
    };
    // The wall-clock limit only guards against a hang.
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!ended && std::chrono::steady_clock::now() < limit) {
        bool worked = false;
        for (; processed < posted; ++processed, worked = true) measure([&] { dispatcher_.ProcessOne(); });
        for (platform::MSG message{}; platform::PeekMessage(&message, nullptr, 0, 0, platform::PM_REMOVE); worked = true) {
            measure([&] { platform::DispatchMessage(&message); });
        }
        if (!worked) {
            clock_.AdvanceMilliseconds(platform::USER_TIMER_MINIMUM);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));  // the transport's thread delivers meanwhile
        }
    }
    ASSERT_TRUE(ended);

    EXPECT_EQ(stream.str(), std::string(kBodySize, 'b'));
    const std::uint32_t budget = client_->Settings().readPassMilliseconds;
    EXPECT_EQ(budget, 4u) << "the default";
    // A pass ends with the read under way once the budget is spent: one millisecond of writing over it at most.
    EXPECT_LE(longest, platform::MillisecondsToTicks(budget) + platform::MillisecondsToTicks(1));
    EXPECT_GE(passes, static_cast<int>(kBodySize / WinInetHTTPClient::kReadBlock / (budget + 1)));
}

// The rest of a body comes the way every other report of the client comes, through the main dispatcher: with
// every pass cut short after its first read, a body still ends on a thread that runs nothing but the
// dispatcher's requests (no message, no timer), as the weather tests' thread does.
TEST_F(ReadPassTest, PassesCutShortGoOnThroughTheDispatcherAlone) {
    settings_.readPassMilliseconds = 0;
    const std::string plain = Varied(40 << 10);
    struct Case {
        const char* name;
        ScriptedResponse response;
    };
    const Case cases[] = {
        {"waiting all at once", ScriptedResponse::Plain(200, {}, plain)},
        {"in pieces over time", InPieces(plain, 4096, std::chrono::milliseconds(3))},
        {"gzip", ScriptedResponse::Plain(200, {"Content-Encoding: gzip"}, Compress(plain, Wrapping::Gzip))},
    };
    for (const Case& test : cases) {
        ScriptedHttpServer server;
        server.Queue(test.response);
        const RequestID id = Submit(Get(server.Url("/body")));
        // The wall-clock limit only guards against a hang.
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!reports_[id].Ended() && std::chrono::steady_clock::now() < limit) {
            dispatcher_.ProcessAll();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        EXPECT_EQ(reports_[id].Last(), Status::Completed) << test.name;
        EXPECT_EQ(BodyOf(id), plain) << test.name;
    }
}

// Between two passes the thread runs what was queued for it meanwhile. Here the dispatcher's requests reach the
// thread as the shell's do, one message each, and every pass posts a message of its own: each is handled before
// the next pass starts.
TEST_F(ReadPassTest, WhatAPassQueuesRunsBeforeTheNextPass) {
    settings_.readPassMilliseconds = 0;
    constexpr platform::UINT kQueuedDuringPass = platform::WM_USER + 100;
    constexpr std::size_t kBodySize = 16 << 10;
    std::vector<std::string> events;
    testkit::RecordingWindow window;
    window.setHandler([&](platform::UINT message, platform::WPARAM,
                          platform::LPARAM) -> std::optional<platform::LRESULT> {
        if (message == WM_DISPATCHER_REQUEST) {
            dispatcher_.ProcessOne();
            return 0;
        }
        if (message == kQueuedDuringPass) {
            events.push_back("message");
            return 0;
        }
        return std::nullopt;
    });
    const RequestMessageRoute route = ConnectRequestMessages(dispatcher_, window.hwnd());
    ScriptedHttpServer server;
    server.Queue(ScriptedResponse::Plain(200, {}, std::string(kBodySize, 'q')));
    NotingStream stream(events, window.hwnd(), kQueuedDuringPass);
    bool ended = false;
    Client().SubmitRequest(
        Get(server.Url("/queued")), [&](RequestID, Status::Value status) { ended = ended || IsFinal(status); }, {},
        std::make_shared<std::iostream>(&stream));

    // The wall-clock limit only guards against a hang.
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!ended && std::chrono::steady_clock::now() < limit) {
        platform::MSG message{};
        if (platform::PeekMessage(&message, nullptr, 0, 0, platform::PM_REMOVE)) {
            platform::DispatchMessage(&message);
        } else {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    ASSERT_TRUE(ended);
    EXPECT_EQ(stream.str(), std::string(kBodySize, 'q'));
    // One read a pass, each pass followed by its message.
    const auto passes = std::count(events.begin(), events.end(), "pass");
    EXPECT_GE(passes, static_cast<std::ptrdiff_t>(kBodySize / WinInetHTTPClient::kReadBlock));
    std::vector<std::string> expected;
    for (std::ptrdiff_t i = 0; i < passes; ++i) {
        expected.push_back("pass");
        expected.push_back("message");
    }
    EXPECT_EQ(events, expected);
}

// The dispatcher's requests waiting to be taken, as the posting signals count them; a test waits for them here.
class QueuedRequests {
public:
    explicit QueuedRequests(CThreadDispatcher& dispatcher)
        : ordinary_(dispatcher.RequestPosted.connect([this] { Add(); })),
          idle_(dispatcher.IdleRequestPosted.connect([this] { Add(); })) {}

    void Taken() {
        const std::lock_guard lock(mutex_);
        --queued_;
    }
    // Waits until a request is queued; false when the guard against a hang ran out first.
    bool WaitForOne() {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, std::chrono::minutes(1), [&] { return queued_ > 0; });
    }

private:
    // On the posting thread, under the dispatcher's lock.
    void Add() {
        const std::lock_guard lock(mutex_);
        ++queued_;
        changed_.notify_all();
    }

    std::mutex mutex_;
    std::condition_variable changed_;
    std::ptrdiff_t queued_ = 0;
    boost::signals2::scoped_connection ordinary_;
    boost::signals2::scoped_connection idle_;
};

// What the UI thread did from the first pass it made once recording began, one letter each: P a pass over a body
// began, T a tap was handled, F a turn found nothing (the shell draws a frame then; several in a row are one).
struct Turns {
    std::string events;
    int request = 0;      // the dispatcher request running now, counted from 1
    int lastWrite = 0;    // the request of the last write to a body
    bool recording = false;

    void Note(char event) {
        if (!recording || (events.empty() && event != 'P') || (event == 'F' && events.back() == 'F')) return;
        events.push_back(event);
    }
};

// A body stream on which every write takes a millisecond of the pass clock, so each pass spends its budget while
// bytes wait. The first write of a pass feeds the window a tap, as a user touching the screen meanwhile would.
class TappedStream : public std::stringbuf {
public:
    TappedStream(testkit::FakeClock& clock, Turns& turns, platform::HWND window)
        : clock_(clock), turns_(turns), window_(window) {}

protected:
    std::streamsize xsputn(const char* bytes, std::streamsize count) override {
        if (turns_.lastWrite != turns_.request) {
            turns_.lastWrite = turns_.request;
            turns_.Note('P');
            platform::SimulateInput(window_, platform::WM_LBUTTONDOWN, 0, 0);
        }
        clock_.AdvanceMilliseconds(1);
        return std::stringbuf::xsputn(bytes, count);
    }

private:
    testkit::FakeClock& clock_;
    Turns& turns_;
    platform::HWND window_;
};

// The UI thread as the shell runs it (each dispatcher request announced by a message, a frame whenever
// PeekMessage finds nothing), with one to three bodies streaming at once, every pass spending its budget and a
// tap arriving during each: the tap is handled, and a frame drawn, before the next pass of any body. The thread
// looks at its queue only once some request waits in the dispatcher (every streaming body has its next pass, or
// the report that brings it, on the way), so what comes from other threads is there before it looks.
class StreamingBodies : public ReadPassTest, public testing::WithParamInterface<int> {};

TEST_P(StreamingBodies, TheUserHasATurnBetweenAnyTwoPasses) {
    constexpr std::size_t kBodySize = 32 << 10;
    const int bodies = GetParam();
    Turns turns;
    QueuedRequests queued(dispatcher_);
    testkit::RecordingWindow window;
    window.setHandler([&](platform::UINT message, platform::WPARAM,
                          platform::LPARAM) -> std::optional<platform::LRESULT> {
        if (message == WM_DISPATCHER_REQUEST) {
            queued.Taken();
            ++turns.request;
            dispatcher_.ProcessOne();
            return 0;
        }
        if (message == platform::WM_LBUTTONDOWN) {
            turns.Note('T');
            return 0;
        }
        return std::nullopt;
    });
    const RequestMessageRoute route = ConnectRequestMessages(dispatcher_, window.hwnd());

    // Every body's bytes wait for one gate, opened once every response's headers are in: the bodies stream
    // together.
    const auto gate = std::make_shared<testkit::ScriptedGate>();
    std::vector<std::unique_ptr<ScriptedHttpServer>> servers;
    std::vector<std::unique_ptr<TappedStream>> streams;
    int headers = 0;
    int ended = 0;
    for (int i = 0; i < bodies; ++i) {
        const std::string body(kBodySize, static_cast<char>('a' + i));
        servers.push_back(std::make_unique<ScriptedHttpServer>());
        servers.back()->Queue(ScriptedResponse{
            {{std::chrono::milliseconds(0), "HTTP/1.1 200 X\r\nContent-Length: " + std::to_string(kBodySize) +
                                                "\r\n\r\n"},
             {std::chrono::milliseconds(0), body, gate}},
            true});
        streams.push_back(std::make_unique<TappedStream>(clock_, turns, window.hwnd()));
        Client().SubmitRequest(
            Get(servers.back()->Url("/stream")),
            [&](RequestID, Status::Value status) { ended += IsFinal(status) ? 1 : 0; },
            [&](RequestID, const ResponseHeaders&) { ++headers; },
            std::make_shared<std::iostream>(streams.back().get()));
    }

    // One turn of the thread, as the shell's render loop takes it. The wall-clock limit only guards against
    // a hang.
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    const auto turn = [&] {
        platform::MSG message{};
        if (platform::PeekMessage(&message, nullptr, 0, 0, platform::PM_REMOVE)) {
            platform::DispatchMessage(&message);
            return true;
        }
        turns.Note('F');
        return false;
    };
    while (headers < bodies && std::chrono::steady_clock::now() < limit) {
        if (!turn()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_EQ(headers, bodies);
    turns.recording = true;
    gate->Open();
    while (ended < bodies && std::chrono::steady_clock::now() < limit) {
        ASSERT_TRUE(queued.WaitForOne()) << "no pass of a streaming body came";
        turn();
    }
    ASSERT_EQ(ended, bodies);
    while (turn()) {
    }

    for (int i = 0; i < bodies; ++i) {
        EXPECT_EQ(streams[i]->str(), std::string(kBodySize, static_cast<char>('a' + i)));
    }
    // Each pass reads at most four blocks: one a millisecond of its budget.
    const auto passes = std::count(turns.events.begin(), turns.events.end(), 'P');
    EXPECT_GE(passes, static_cast<std::ptrdiff_t>(bodies * kBodySize / WinInetHTTPClient::kReadBlock / 4));
    std::string expected;
    for (std::ptrdiff_t i = 0; i < passes; ++i) expected += "PTF";
    EXPECT_EQ(turns.events, expected);
}

INSTANTIATE_TEST_SUITE_P(OneToThree, StreamingBodies, testing::Values(1, 2, 3),
                         [](const testing::TestParamInfo<int>& info) { return std::to_string(info.param) + "Bodies"; });

}  // namespace
}  // namespace httptest
