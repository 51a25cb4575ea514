// A body is read on the UI thread in passes bounded in time, not in bytes: however much waits and however slow
// the stream, each pass ends once its budget is spent, and the rest comes after the thread's other messages.

#include "HttpTestSupport.h"

#include "kit/FakeClock.h"

#include <algorithm>
#include <atomic>
#include <istream>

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
    // clock's advance while it runs is the time that pass took. Idle turns move the clock on to the next timer.
    std::atomic<std::size_t> posted{0};  // other threads post too
    std::size_t processed = 0;
    boost::signals2::scoped_connection counting = dispatcher_.RequestPosted.connect([&] { ++posted; });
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

}  // namespace
}  // namespace httptest
