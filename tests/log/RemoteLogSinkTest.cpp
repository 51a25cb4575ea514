#include "LoopbackListener.h"

#include "kit/TempRegistry.h"
#include "kit/Utf16ByteString.h"

#include "Log/Logger.h"
#include "Log/RemoteLogSink.h"
#include "platform/Registry.h"
#include "platform/Text.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

using logtest::LoopbackListener;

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

TEST(RemoteLogSink, SendsOneRecordPerMessageAtEveryLevel) {
    LoopbackListener listener;
    ASSERT_TRUE(listener.listening());
    Log::RemoteLogSink sink(u"127.0.0.1", listener.port());
    ASSERT_TRUE(sink.IsConnected());
    ASSERT_TRUE(listener.Accept());

    Log::LogManager manager;
    manager.AddSink(&sink, 0, {});
    Log::Logger navigation(manager, u"navigation");
    for (Log::Level level = 0; level <= 3; ++level) navigation.Stream(level)->GetStream() << u"level " << level;
    manager.Dispatch(u"\u00E9\n", 0, u"ondrel");
    manager.Dispatch(u"", 0, u"x");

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
        EXPECT_FALSE(sink.IsConnected()) << platform::Utf16ToUtf8(c.address);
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
    for (int i = 0; i < 100 && sink.IsConnected(); ++i) sink.Write({}, 1, u"Shell", u"into the void");
    EXPECT_FALSE(sink.IsConnected());
    sink.Write({}, 1, u"Shell", u"after");  // nothing more happens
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
    EXPECT_FALSE(sink.IsConnected());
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
        ASSERT_TRUE(sink.IsConnected());
        ASSERT_TRUE(listener.Accept());
        sink.Write({}, 2, u"power", u"low");
        const Record record = ReadRecord(listener);
        EXPECT_EQ(record.level, 2);
        EXPECT_EQ(record.text, testkit::Utf16ByteString(u"power - low"));
        listener.Disconnect();
    }
}

}  // namespace
