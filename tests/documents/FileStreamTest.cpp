/*
 * Runs ondrel::FileStream against real files below a temporary device root. The first test drives
 * a table of calls, each on its own stream, and compares both the returned number and the trace
 * lines the call leaves behind. The second takes one stream through a failed open, a good open,
 * reads up to the end, and close.
 */
#include "kit/TempDeviceRoot.h"
#include "kit/TraceCapture.h"

#include "ondrel/FileStream.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using EngineFileStream = TempDeviceRoot;

// Builds the whole trace line, number included, so a report that moves to another line in
// FileStream needs its number changed in the table below.
std::string Report(int line) {
    return "ASSERT FAIL! [DISABLE ASSERTS BEFORE SHIP] - false in FileStream at line " + std::to_string(line);
}

TEST_F(EngineFileStream, EveryFailureIsTracedWithItsLine) {
    MakeHostFile("data.bin", "0123456789");
    char buffer[16] = {};
    // Seek returns 0 both on failure and when it lands on the start, so only the trace tells those
    // rows apart. With the ten-byte file, reading 8 bytes at offset 8 gives the 2 that are left,
    // and seeking -3 from the end gives 10 - 3 = 7.
    const struct {
        const char* label;
        bool open;
        std::function<std::int32_t(ondrel::FileStream&)> call;
        std::int32_t result;
        int line;  // 0: no report
    } cases[] = {
        {"read while closed", false, [&](auto& s) { return s.Read(buffer, 1); }, -1, 87},
        {"read into null", true, [&](auto& s) { return s.Read(nullptr, 1); }, -1, 87},
        {"read a negative count", true, [&](auto& s) { return s.Read(buffer, -1); }, -1, 87},
        {"read", true, [&](auto& s) { return s.Read(buffer, 4); }, 4, 0},
        {"read at while closed", false, [&](auto& s) { return s.ReadAt(buffer, 0, 1); }, -1, 108},
        {"read at a negative offset", true, [&](auto& s) { return s.ReadAt(buffer, -1, 1); }, -1, 108},
        {"read at a negative count", true, [&](auto& s) { return s.ReadAt(buffer, 0, -1); }, -1, 108},
        {"read at", true, [&](auto& s) { return s.ReadAt(buffer, 8, 8); }, 2, 0},
        {"seek while closed", false, [](auto& s) { return s.Seek(0, 0); }, 0, 124},
        {"seek before the start", true, [](auto& s) { return s.Seek(-1, 0); }, 0, 140},
        {"seek from an unknown origin", true, [](auto& s) { return s.Seek(1, 7); }, 0, 140},
        {"seek to the start", true, [](auto& s) { return s.Seek(0, 0); }, 0, 0},
        {"seek from the end", true, [](auto& s) { return s.Seek(-3, 2); }, 7, 0},
        {"write while closed", false, [&](auto& s) { return s.Write(buffer, 1); }, -1, 152},
        {"write a null buffer", true, [](auto& s) { return s.Write(nullptr, 1); }, -1, 152},
        {"write to a read stream", true, [&](auto& s) { return s.Write(buffer, 1); }, -1, 161},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        ondrel::FileStream stream;
        if (c.open) {
            ASSERT_TRUE(stream.Open(u"\\data.bin"));
        }
        // Capture starts after Open, so the lines compared belong to the call being tested.
        TraceCapture trace;
        EXPECT_EQ(c.call(stream), c.result);
        const std::vector<std::string> expected =
            c.line == 0 ? std::vector<std::string>{} : std::vector<std::string>{Report(c.line)};
        EXPECT_EQ(trace.Lines(), expected);
    }
}

TEST_F(EngineFileStream, OpensReadsAndCloses) {
    MakeHostFile("Folder/Data.bin", "abcdef");
    ondrel::FileStream stream;
    EXPECT_FALSE(stream.Open(u"\\missing.bin"));
    EXPECT_FALSE(stream.IsOpen());
    // The host file is Folder/Data.bin, so this open succeeds only if letter case is ignored in
    // both folder and file name. It also reuses the stream whose first open failed.
    ASSERT_TRUE(stream.Open(u"\\folder\\data.BIN"));
    EXPECT_EQ(stream.GetLength(), 6);
    // Six bytes are read into seven zeroed ones, which leaves the terminator EXPECT_STREQ needs.
    char text[7] = {};
    EXPECT_EQ(stream.Read(text, 6), 6);
    EXPECT_STREQ(text, "abcdef");
    EXPECT_EQ(stream.GetPosition(), 6);
    EXPECT_EQ(stream.Read(text, 1), 0);  // at the end: nothing, and no failure
    stream.Close();
    EXPECT_FALSE(stream.IsOpen());
    EXPECT_EQ(stream.GetLength(), 0);
}

}  // namespace
