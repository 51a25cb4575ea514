/*
 * Checks two log sinks, one writing to the debug output and one writing a UTF-16 file below a
 * temporary device root. Messages arrive through a manager and a logger's stream, through the
 * manager's Dispatch, or by a direct Write. Each becomes "channel - text" plus a line end, a line
 * feed for the debug output and CR LF for the file. The file tests compare raw bytes, so a
 * byte-order mark or a wrong line end would show.
 */
#include "kit/DebugOutputCapture.h"
#include "kit/TempDeviceRoot.h"
#include "kit/Utf16ByteString.h"

#include "Log/DebugOutputSink.h"
#include "Log/FileLogSink.h"
#include "Log/Logger.h"
#include "platform/DevicePath.h"
#include "platform/Files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

TEST(DebugOutputSink, WritesChannelAndTextEndingInOneLineFeed) {
    // One line feed at the end counts as the line end and is not doubled, so "started" and
    // "started\n" give the same output. A trailing CR does not count and still gets its line feed.
    const struct {
        const char16_t* text;
        const char16_t* expected;
    } cases[] = {
        {u"started", u"Shell - started\n"},
        {u"started\n", u"Shell - started\n"},
        {u"two\n\n", u"Shell - two\n\n"},
        {u"", u"Shell - \n"},
        {u"\n", u"Shell - \n"},
        {u"ends in CR\r", u"Shell - ends in CR\r\n"},
    };
    for (const auto& c : cases) {
        testkit::DebugOutputCapture output;
        Log::DebugOutputSink sink;
        Log::LogManager manager;
        manager.AddSink(&sink, 0, {});
        Log::Logger(manager, u"Shell").Stream(2)->GetStream() << c.text;
        EXPECT_EQ(output.text(), c.expected) << platform::Utf16ToUtf8(c.text);
    }
}

using FileLogSinkTest = TempDeviceRoot;

TEST_F(FileLogSinkTest, WritesEachMessageAsUtf16LinesWithoutByteOrderMark) {
    Log::FileLogSink sink(u"\\trace.txt");
    Log::LogManager manager;
    manager.AddSink(&sink, 0, {});
    Log::Logger shell(manager, u"Shell");
    shell.Stream(1)->GetStream() << u"started";
    shell.GetChild(u"power")->Stream(3)->GetStream() << u"battery \u00E9\u65E5";
    // Unlike the debug output, the file keeps this line feed and adds its own CR LF, hence
    // "\n\r\n" below. The child logger above writes "power" alone, without its parent's name.
    manager.Dispatch(u"frame\n", 0, u"ondrel");

    const std::string expected = testkit::Utf16ByteString(u"Shell - started\r\npower - battery ") +
                                 std::string("\xE9\x00\xE5\x65", 4) +
                                 testkit::Utf16ByteString(u"\r\nondrel - frame\n\r\n");
    EXPECT_EQ(HostContent("trace.txt"), expected);
}

TEST_F(FileLogSinkTest, ANewSinkEmptiesTheFileOfTheLastRun) {
    {
        // The inner scope destroys this sink before the second one opens the same file.
        Log::FileLogSink first(u"\\trace.txt");
        first.Write({}, 0, u"Shell", u"a long line from the run before");
    }
    // Another letter case must still reach the same host file, and it is emptied on construction,
    // before any Write.
    Log::FileLogSink second(u"\\TRACE.TXT");
    EXPECT_EQ(HostContent("trace.txt"), "");
    second.Write({}, 0, u"Shell", u"started");
    EXPECT_EQ(HostContent("trace.txt"), testkit::Utf16ByteString(u"Shell - started\r\n"));
}

// A trace tells what the user did: other accounts may not read it, whether the file is new or left by an older run.
TEST_F(FileLogSinkTest, TheFileIsTheOwnersOnly) {
    for (const bool older : {false, true}) {
        SCOPED_TRACE(older ? "older file" : "new file");
        const std::filesystem::path file = root() / "trace.txt";
        std::filesystem::remove(file);
        if (older) {
            std::ofstream(file).flush();
            // Starts out readable by everyone, so the sink has to narrow the rights of a file it
            // did not create.
            std::filesystem::permissions(file, std::filesystem::perms(0644));
        }
        Log::FileLogSink sink(u"\\trace.txt");
        sink.Write({}, 0, u"Shell", u"started");
        EXPECT_EQ(std::filesystem::status(file).permissions() & std::filesystem::perms::all,
                  std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
        EXPECT_EQ(HostContent("trace.txt"), testkit::Utf16ByteString(u"Shell - started\r\n"));
    }
}

TEST_F(FileLogSinkTest, WithoutAFileTheSinkWritesNothing) {
    Log::FileLogSink sink(u"\\missing folder\\trace.txt");
    sink.Write({}, 0, u"Shell", u"lost");
    EXPECT_FALSE(std::filesystem::exists(root() / "missing folder"));
}

}  // namespace
