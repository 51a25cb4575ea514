/*
 * Checks FileStream on small files written by the fixture, and then the typed writers of IStream
 * on a stream kept in memory. The file tests follow one stream through opening, reading, seeking
 * and closing, where a closed stream shows length and position 0 and answers reads with -1. The
 * writer tests use RecordingStream, whose Write takes only what fits, so that the exact bytes and
 * the answer to a short write can both be checked.
 */
#include "XmlTestFiles.h"

#include "tarnwell/FileStream.h"

#include <cstring>
#include <limits>
#include <vector>

namespace {

using FileStreamTest = XmlFiles;

TEST_F(FileStreamTest, OpensExistingFilesOnly) {
    Write("data.bin", "0123456789");
    FileStream stream;
    EXPECT_FALSE(stream.Open(nullptr));
    EXPECT_FALSE(stream.Open(u"\\missing.bin"));
    EXPECT_FALSE(stream.Open(u"\\"));  // a folder
    // The failed opens leave the stream closed, which shows here as length 0.
    EXPECT_EQ(stream.GetLength(), 0);
    ASSERT_TRUE(stream.Open(u"\\DATA.BIN", 3));  // names match without case; the mode changes nothing
    EXPECT_EQ(stream.GetLength(), 10);
    EXPECT_EQ(stream.GetPosition(), 0);
}

TEST_F(FileStreamTest, ReadsSeeksAndReportsPositions) {
    Write("data.bin", "0123456789");
    FileStream stream;
    ASSERT_TRUE(stream.Open(u"\\data.bin"));
    char buffer[16] = {};
    EXPECT_EQ(stream.Read(buffer, 4), 4);
    EXPECT_EQ(std::string(buffer, 4), "0123");
    EXPECT_EQ(stream.GetPosition(), 4);

    // Each seek starts from position 5; a failed seek returns 0 and leaves the position.
    const struct {
        std::int32_t offset;
        // 0 counts from the start, 1 from the current position and 2 from the end. From position 5
        // of 10 bytes, {2, 1} gives 7 and {-1, 2} gives 9. {4, 2} gives 14, as seeking past the
        // end is allowed, while {-11, 2} would be -1 and fails. 7 is no origin at all.
        std::int32_t origin;
        // 0 is also the proper result of moving to the start, as {-5, 1} does. The position column
        // tells that success (0) from a failure (5).
        std::int32_t result;
        std::int32_t position;
    } seeks[] = {
        {2, 1, 7, 7},  {-5, 1, 0, 0}, {-1, 2, 9, 9},  {3, 0, 3, 3},
        {0, 2, 10, 10}, {4, 2, 14, 14}, {-11, 2, 0, 5}, {-1, 0, 0, 5}, {0, 7, 0, 5},
    };
    for (const auto& c : seeks) {
        ASSERT_EQ(stream.Seek(5, 0), 5);
        EXPECT_EQ(stream.Seek(c.offset, c.origin), c.result) << c.offset << " from " << c.origin;
        EXPECT_EQ(stream.GetPosition(), c.position) << c.offset << " from " << c.origin;
    }
    // The last row failed and left the position at 5, so adding the largest 32-bit value would
    // overflow.
    EXPECT_EQ(stream.Seek(std::numeric_limits<std::int32_t>::max(), 1), 0);  // beyond 32-bit positions

    // Seven is the offset and ten the count. Only three bytes are left there, and the read moves
    // the stream's position to 10, so the Read that follows finds the end and returns 0 rather
    // than -1.
    EXPECT_EQ(stream.ReadAt(buffer, 7, 10), 3);
    EXPECT_EQ(std::string(buffer, 3), "789");
    EXPECT_EQ(stream.GetPosition(), 10);
    EXPECT_EQ(stream.Read(buffer, 4), 0);  // at the end
}

TEST_F(FileStreamTest, RefusesBadArgumentsAndWrites) {
    Write("data.bin", "0123456789");
    FileStream stream;
    char buffer[4] = {};
    EXPECT_EQ(stream.Read(buffer, 1), -1);  // closed
    EXPECT_EQ(stream.ReadAt(buffer, 0, 1), -1);
    // A seek on a closed stream returns 0, as other failed seeks do, whereas reads and writes
    // return -1.
    EXPECT_EQ(stream.Seek(1, 0), 0);
    EXPECT_EQ(stream.Write(buffer, 1), -1);

    // The stream is open from here on, so the failures below come from the arguments or from
    // writing, not from a closed stream.
    ASSERT_TRUE(stream.Open(u"\\data.bin"));
    EXPECT_EQ(stream.Read(nullptr, 1), -1);
    EXPECT_EQ(stream.Read(buffer, -1), -1);
    EXPECT_EQ(stream.ReadAt(nullptr, 0, 1), -1);
    EXPECT_EQ(stream.ReadAt(buffer, -1, 1), -1);
    EXPECT_EQ(stream.ReadAt(buffer, 0, -1), -1);
    EXPECT_EQ(stream.Write("x", 1), -1);  // the stream is read-only
    EXPECT_FALSE(stream.WriteInt(1));
    EXPECT_FALSE(stream.WriteString(u"abc"));

    stream.Close();
    EXPECT_EQ(stream.GetLength(), 0);
    EXPECT_EQ(stream.GetPosition(), 0);
    EXPECT_EQ(stream.Read(buffer, 1), -1);
}

TEST_F(FileStreamTest, OpeningAgainClosesTheFirstFile) {
    Write("a.bin", "aaaa");
    Write("b.bin", "bb");
    FileStream stream;
    ASSERT_TRUE(stream.Open(u"\\a.bin"));
    char buffer[4] = {};
    // Moves the position to 3, so that the 0 checked after the second Open must come from that
    // call.
    stream.Read(buffer, 3);
    ASSERT_TRUE(stream.Open(u"\\b.bin"));
    EXPECT_EQ(stream.GetLength(), 2);
    EXPECT_EQ(stream.GetPosition(), 0);
    // A failed Open closes the current file as well: the read after it returns -1 and takes
    // nothing from b.bin.
    EXPECT_FALSE(stream.Open(u"\\missing.bin"));
    EXPECT_EQ(stream.Read(buffer, 1), -1);
}

// A stream that records what is written to it, accepting at most capacity bytes in total.
class RecordingStream : public IStream {
public:
    explicit RecordingStream(std::size_t capacity = 1024) : capacity_(capacity) {}

    std::int32_t GetLength() const override { return static_cast<std::int32_t>(bytes.size()); }
    // Writes only append, so the position is the end of what was written.
    std::int32_t GetPosition() const override { return GetLength(); }
    std::int32_t ReadAt(void*, std::int32_t, std::int32_t) override { return -1; }
    std::int32_t Read(void*, std::int32_t) override { return -1; }
    std::int32_t Seek(std::int32_t, std::int32_t) override { return 0; }
    // Takes the part that fits and returns its size instead of refusing the whole. With a capacity
    // of 5 and 4 bytes held, a write of 4 takes 1. The count must not be negative, since the cast
    // would turn it into a huge size.
    std::int32_t Write(const void* buffer, std::int32_t count) override {
        // Write never stores more than capacity_ bytes, so this subtraction cannot wrap around.
        const std::size_t room = capacity_ - bytes.size();
        const std::size_t taken = static_cast<std::size_t>(count) < room ? static_cast<std::size_t>(count) : room;
        const auto* begin = static_cast<const std::uint8_t*>(buffer);
        bytes.insert(bytes.end(), begin, begin + taken);
        return static_cast<std::int32_t>(taken);
    }
    void Close() override { bytes.clear(); }

    std::vector<std::uint8_t> bytes;

private:
    std::size_t capacity_;
};

TEST(IStreamWrites, ValuesAreWrittenLittleEndian) {
    RecordingStream stream;
    EXPECT_TRUE(stream.WriteBool(true));
    EXPECT_TRUE(stream.WriteBool(false));
    EXPECT_TRUE(stream.WriteInt(-2));
    EXPECT_TRUE(stream.WriteUInt(0x01020304u));
    // In 16.16 the value 1 is 65536, or 0x00010000, which gives the bytes 0, 0, 1, 0 with the
    // lowest first.
    EXPECT_TRUE(stream.WriteFixed(tarnwell::fixed::FromInt(1)));
    // The count in front of the text is in UTF-16 units, so it is 2 here although four bytes
    // follow.
    EXPECT_TRUE(stream.WriteString(u"A\u0416"));
    EXPECT_TRUE(stream.WriteString(Bstrlib::BString()));
    const std::vector<std::uint8_t> expected = {
        1,    0,                                      // booleans
        0xFE, 0xFF, 0xFF, 0xFF,                       // -2
        4,    3,    2,    1,                          // 0x01020304
        0,    0,    1,    0,                          // 1.0 as 16.16
        2,    0,    0,    0,    'A', 0, 0x16, 0x04,   // count, then the units
        0,    0,    0,    0,                          // the empty string: its count only
    };
    EXPECT_EQ(stream.bytes, expected);
}

TEST(IStreamWrites, ShortWritesReportFailure) {
    RecordingStream full(3);
    EXPECT_FALSE(full.WriteInt(7));
    // Five bytes hold the four-byte count and one of the four bytes of text.
    RecordingStream countOnly(5);
    EXPECT_FALSE(countOnly.WriteString(u"ab"));  // count written, units cut short
    RecordingStream none(0);
    EXPECT_FALSE(none.WriteBool(true));
    // Even an empty string writes its four-byte count, so it fails when there is no room.
    EXPECT_FALSE(none.WriteString(Bstrlib::BString()));
}

}  // namespace
