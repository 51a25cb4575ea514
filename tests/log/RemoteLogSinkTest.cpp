#include "LoopbackListener.h"

#include "kit/TempRegistry.h"
#include "kit/ThreadCount.h"
#include "kit/Utf16ByteString.h"

#include "Log/Logger.h"
#include "Log/RemoteLogSink.h"
#include "platform/Registry.h"
#include "platform/Text.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <future>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <utility>

namespace {

using logtest::LoopbackListener;
using State = Log::RemoteLogSink::State;

constexpr const char16_t* kConfiguration = u"Software\\Microsoft\\CoreCon";

struct Record {
    std::int32_t level;
    std::string text;  // UTF-16 little-endian bytes
};

std::uint32_t LittleEndian(const std::string& bytes) {
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i) value = (value << 8) | static_cast<unsigned char>(bytes[i]);
    return value;
}

// One record, or level -1 when the stream ends first.
Record ReadRecord(const LoopbackListener& listener) {
    const std::string header = listener.Read(8);
    if (header.size() != 8) return Record{-1, {}};
    const std::uint32_t byteCount = LittleEndian(header.substr(4));
    return Record{static_cast<std::int32_t>(LittleEndian(header)), listener.Read(byteCount)};
}

// The state once the sink's thread has settled its connect, or Connecting when it does not within a generous
// deadline.
State SettledState(const Log::RemoteLogSink& sink) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (sink.GetState() == State::Connecting && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return sink.GetState();
}

// Runs the call on a thread of its own; its result, or no value when it has not returned within a generous
// deadline. A call that does not return is left running on what it owns, so the test fails instead of hanging.
template <typename Call>
auto WithinDeadline(Call call) -> std::optional<decltype(call())> {
    using Result = decltype(call());
    auto promise = std::make_shared<std::promise<Result>>();
    std::future<Result> result = promise->get_future();
    std::thread([call = std::move(call), promise] { promise->set_value(call()); }).detach();
    if (result.wait_for(std::chrono::seconds(20)) != std::future_status::ready) return std::nullopt;
    return result.get();
}

// Whether a connection request to the loopback port waits unanswered (a socket of this host in SYN-SENT towards
// it, as /proc/net/tcp shows) within a generous deadline.
bool ConnectStalls(std::uint16_t port) {
    char wanted[32];
    std::snprintf(wanted, sizeof wanted, "0100007F:%04X", port);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    do {
        std::ifstream table("/proc/net/tcp");
        std::string line;
        std::getline(table, line);  // the heading
        while (std::getline(table, line)) {
            std::istringstream fields(line);
            std::string slot, local, remote, state;
            fields >> slot >> local >> remote >> state;
            if (remote == wanted && state == "02") return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    } while (std::chrono::steady_clock::now() < deadline);
    return false;
}

// A listener on an ephemeral port whose backlog is full, so that a sink's connect to it stalls.
std::shared_ptr<LoopbackListener> StalledListener() {
    auto listener = std::make_shared<LoopbackListener>(0, 0);
    if (!listener->listening() || !listener->Stall()) return nullptr;
    return listener;
}

// The size on the wire of a record on the channel "c" whose text is `length` units long.
std::size_t RecordSize(std::size_t length) { return 8 + 2 * (std::char_traits<char16_t>::length(u"c - ") + length); }

TEST(RemoteLogSink, SendsOneRecordPerMessageAtEveryLevelAndWhatIsQueuedWhenItGoes) {
    LoopbackListener listener;
    ASSERT_TRUE(listener.listening());
    {
        Log::RemoteLogSink sink(u"127.0.0.1", listener.port());
        ASSERT_TRUE(listener.Accept());
        EXPECT_EQ(SettledState(sink), State::Connected);

        Log::LogManager manager;
        manager.AddSink(&sink, 0, {});
        Log::Logger navigation(manager, u"navigation");
        for (Log::Level level = 0; level <= 3; ++level) navigation.Stream(level)->GetStream() << u"level " << level;
        manager.Dispatch(u"\u00E9\n", 0, u"ondrel");
        manager.Dispatch(u"", 0, u"x");
        manager.RemoveSink(&sink);
        // The sink goes at once: what it queued is still sent.
    }

    for (Log::Level level = 0; level <= 3; ++level) {
        const Record record = ReadRecord(listener);
        EXPECT_EQ(record.level, level);
        const std::u16string expected = u"navigation - level " + platform::Utf8ToUtf16(std::to_string(level));
        EXPECT_EQ(record.text, testkit::Utf16ByteString(expected));
    }
    const Record unicode = ReadRecord(listener);
    EXPECT_EQ(unicode.level, 0);
    EXPECT_EQ(unicode.text, testkit::Utf16ByteString(u"ondrel - ") + std::string("\xE9\0\n\0", 4));
    EXPECT_EQ(ReadRecord(listener).text, testkit::Utf16ByteString(u"x - "));
}

TEST(RemoteLogSink, ANegativeLevelTravelsAsTwosComplement) {
    LoopbackListener listener;
    Log::RemoteLogSink sink(u"127.0.0.1", listener.port());
    ASSERT_TRUE(listener.Accept());
    sink.Write({}, -2, u"c", u"t");
    const std::string bytes = listener.Read(8 + 10);
    EXPECT_EQ(bytes, std::string("\xFE\xFF\xFF\xFF\x0A\0\0\0", 8) + testkit::Utf16ByteString(u"c - t"));
}

TEST(RemoteLogSink, StaysUnconnectedWhenNoServiceAnswersOrTheAddressIsNotNumeric) {
    std::uint16_t closedPort = 0;
    {
        const LoopbackListener gone;
        closedPort = gone.port();
    }
    const struct {
        const char16_t* address;
        std::uint16_t port;
    } cases[] = {{u"127.0.0.1", closedPort}, {u"localhost", closedPort}, {u"", closedPort}, {u"127.0.0.1;x", closedPort}};
    for (const auto& c : cases) {
        Log::RemoteLogSink sink(c.address, c.port);
        EXPECT_EQ(SettledState(sink), State::Unconnected) << platform::Utf16ToUtf8(c.address);
        sink.Write({}, 0, u"Shell", u"nowhere");  // does nothing
    }
}

TEST(RemoteLogSink, APeerThatGoesAwayDropsTheConnection) {
    LoopbackListener listener;
    Log::RemoteLogSink sink(u"127.0.0.1", listener.port());
    ASSERT_TRUE(listener.Accept());
    sink.Write({}, 1, u"Shell", u"seen");
    EXPECT_EQ(ReadRecord(listener).text, testkit::Utf16ByteString(u"Shell - seen"));

    listener.Disconnect();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (sink.GetState() == State::Connected && std::chrono::steady_clock::now() < deadline) {
        sink.Write({}, 1, u"Shell", u"into the void");
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(sink.GetState(), State::Unconnected);
    sink.Write({}, 1, u"Shell", u"after");  // nothing more happens
}

// A service that never takes the connection holds up no caller: making the sink, logging through it and
// destroying it while its connect waits all return, and the sink's thread is gone with it.
TEST(RemoteLogSink, AServiceThatNeverAcceptsHoldsUpNoCaller) {
    const std::shared_ptr<LoopbackListener> listener = StalledListener();
    ASSERT_NE(listener, nullptr);
    const std::size_t threadsBefore = testkit::Threads();
    const std::optional<State> stateWhileLogging = WithinDeadline([listener] {
        Log::RemoteLogSink sink(u"127.0.0.1", listener->port());
        Log::LogManager manager;
        manager.AddSink(&sink, 0, {});
        Log::Logger shell(manager, u"Shell");
        for (int i = 0; i < 100; ++i) shell.Stream(0)->GetStream() << u"waiting " << i;
        manager.RemoveSink(&sink);
        // The sink goes while its connect certainly waits.
        return ConnectStalls(listener->port()) ? sink.GetState() : State::Unconnected;
    });
    ASSERT_TRUE(stateWhileLogging.has_value()) << "a caller waited on the stalled service";
    EXPECT_EQ(*stateWhileLogging, State::Connecting);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (testkit::Threads() > threadsBefore && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_EQ(testkit::Threads(), threadsBefore);
}

TEST(RemoteLogSink, WhatIsLoggedBeforeTheServiceAcceptsArrivesOnceItDoes) {
    const std::shared_ptr<LoopbackListener> listener = StalledListener();
    ASSERT_NE(listener, nullptr);
    Log::RemoteLogSink sink(u"127.0.0.1", listener->port());
    for (const char16_t* text : {u"one", u"two", u"three"}) sink.Write({}, 1, u"c", text);
    ASSERT_TRUE(ConnectStalls(listener->port()));
    EXPECT_EQ(sink.GetState(), State::Connecting);

    listener->Release();
    ASSERT_TRUE(listener->Accept());
    for (const char16_t* text : {u"one", u"two", u"three"}) {
        EXPECT_EQ(ReadRecord(*listener).text, testkit::Utf16ByteString(std::u16string(u"c - ") + text));
    }
    EXPECT_EQ(sink.GetState(), State::Connected);
}

// Beyond the queue's bound messages are dropped; the service learns how many, where they would have been.
TEST(RemoteLogSink, MessagesBeyondTheBoundAreDroppedAndCounted) {
    const std::shared_ptr<LoopbackListener> listener = StalledListener();
    ASSERT_NE(listener, nullptr);
    Log::RemoteLogSink sink(u"127.0.0.1", listener->port());
    const std::u16string text(1000, u'x');
    const std::size_t fitting = Log::RemoteLogSink::kQueueBytes / RecordSize(text.size());
    for (std::size_t i = 0; i < fitting + 3; ++i) sink.Write({}, 0, u"c", text.c_str());
    ASSERT_TRUE(ConnectStalls(listener->port()));

    listener->Release();
    ASSERT_TRUE(listener->Accept());
    const std::string kept = testkit::Utf16ByteString(u"c - " + text);
    for (std::size_t i = 0; i < fitting; ++i) ASSERT_EQ(ReadRecord(*listener).text, kept) << i;
    const Record notice = ReadRecord(*listener);
    EXPECT_EQ(notice.level, 2);
    EXPECT_EQ(notice.text, testkit::Utf16ByteString(u"remotelog - 3 log messages dropped"));

    sink.Write({}, 0, u"c", u"after");
    EXPECT_EQ(ReadRecord(*listener).text, testkit::Utf16ByteString(u"c - after"));
}

class ConfiguredRemoteLogSinkTest : public testing::Test {
protected:
    static void SetValue(const char16_t* name, const char16_t* text) {
        ASSERT_EQ(platform::SimulateRegistryWrite(platform::HKEY_CURRENT_USER, kConfiguration, name, text),
                  platform::ERROR_SUCCESS);
    }

    testkit::TempRegistry registry_;
};

TEST_F(ConfiguredRemoteLogSinkTest, WithoutTheSwitchValueItNeverConnects) {
    LoopbackListener listener(Log::RemoteLogSink::kPort);  // a service that would answer
    if (!listener.listening()) GTEST_SKIP() << "port 1337 of the loopback address is taken";
    SetValue(u"IPAddress", u"127.0.0.1");
    Log::RemoteLogSink sink;
    EXPECT_EQ(sink.GetState(), State::Unconnected);
    sink.Write({}, 0, u"Shell", u"nowhere");
}

TEST_F(ConfiguredRemoteLogSinkTest, ConnectsToTheConfiguredAddressOnItsFixedPort) {
    LoopbackListener listener(Log::RemoteLogSink::kPort);
    if (!listener.listening()) GTEST_SKIP() << "port 1337 of the loopback address is taken";

    const struct {
        const char16_t* address;  // nullptr: no "IPAddress" value
    } cases[] = {{nullptr}, {u"127.0.0.1;255.255.255.0"}, {u"127.0.0.1"}};
    for (const auto& c : cases) {
        platform::SimulateRegistryDeleteValue(platform::HKEY_CURRENT_USER, kConfiguration, u"IPAddress");
        if (c.address != nullptr) SetValue(u"IPAddress", c.address);
        SetValue(u"TransportDll", u"\\Windows\\never-loaded.dll");
        Log::RemoteLogSink sink;
        ASSERT_TRUE(listener.Accept());
        sink.Write({}, 2, u"power", u"low");
        const Record record = ReadRecord(listener);
        EXPECT_EQ(record.level, 2);
        EXPECT_EQ(record.text, testkit::Utf16ByteString(u"power - low"));
        listener.Disconnect();
    }
}

}  // namespace
