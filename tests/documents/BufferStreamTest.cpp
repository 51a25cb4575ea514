/*
 * Checks BufferStream in its two modes: a view over the caller's bytes, whose size is fixed, and a
 * stream that owns its buffer and grows on writing. Both share one position that reads, writes and
 * seeks move. Seeking doesn't clamp, so range checks fall to Read and Write, which return -1
 * instead of transferring part of a request.
 */
#include "ondrel/BufferStream.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <vector>

namespace {

using ondrel::BufferStream;

TEST(BufferStream, ViewReadsAndSeeksWithoutClamping) {
    std::uint8_t bytes[] = {1, 2, 3, 4, 5};
    BufferStream stream(bytes, 5);
    EXPECT_FALSE(stream.OwnsBuffer());
    std::uint8_t out[8] = {};
    EXPECT_EQ(stream.Read(out, 2), 2);
    EXPECT_EQ(out[1], 2);
    EXPECT_EQ(stream.Read(out, 4), -1);  // only three remain: nothing is read
    EXPECT_EQ(stream.GetPosition(), 2);
    EXPECT_EQ(stream.ReadAt(out, 0, 1), -1);

    // Origins 0, 1 and 2 count from the start, the position and the end: -1 from the end of five
    // bytes gives 4. The unknown origin 9 leaves the position at 10, and -20 from there gives -10.
    const struct {
        std::int32_t offset;
        std::int32_t origin;
        std::int32_t position;
    } seeks[] = {
        {1, 0, 1}, {2, 1, 3}, {-1, 2, 4}, {10, 0, 10}, {3, 9, 10}, {-20, 1, -10},
        {std::numeric_limits<std::int32_t>::min(), 1, -10},  // would leave 32 bits: stays
    };
    for (const auto& s : seeks) {
        EXPECT_EQ(stream.Seek(s.offset, s.origin), s.position) << s.offset << " from " << s.origin;
    }
    // A position outside the bytes makes reads fail instead of reading outside them.
    EXPECT_EQ(stream.Read(out, 1), -1);
    stream.Seek(10, 0);
    EXPECT_EQ(stream.Read(out, 1), -1);
    stream.Seek(4, 0);
    EXPECT_EQ(stream.Read(out, 1), 1);
    EXPECT_EQ(out[0], 5);
    EXPECT_EQ(stream.Read(nullptr, 0), -1);
    EXPECT_EQ(stream.Read(out, -1), -1);
}

TEST(BufferStream, ViewWritesOnlyInsideItsBytes) {
    std::uint8_t bytes[] = {0, 0, 0};
    BufferStream stream(bytes, 3);
    const std::uint8_t data[] = {7, 8};
    EXPECT_EQ(stream.Write(data, 2), 2);
    // One byte remains at position 2, so the two-byte write fails whole and bytes[2] stays 0.
    EXPECT_EQ(stream.Write(data, 2), -1);
    EXPECT_EQ(bytes[0], 7);
    EXPECT_EQ(bytes[2], 0);
    stream.Close();
    EXPECT_EQ(stream.GetLength(), 0);
    EXPECT_FALSE(stream.OwnsBuffer());
    EXPECT_EQ(stream.Write(data, 1), -1);
}

TEST(BufferStream, OwningStreamGrowsWhenWritten) {
    BufferStream stream;
    EXPECT_TRUE(stream.OwnsBuffer());
    const std::uint8_t data[] = {1, 2, 3};
    EXPECT_EQ(stream.Write(data, 0), 0);  // no buffer yet
    EXPECT_EQ(stream.Write(data, 3), 3);
    EXPECT_EQ(stream.GetLength(), 3);
    // Seeking past the end doesn't grow the stream; the write at 5 does, to 5 + 1 = 6 bytes.
    stream.Seek(5, 0);
    EXPECT_EQ(stream.Write(data, 1), 1);  // the gap is zero-filled
    EXPECT_EQ(stream.GetLength(), 6);
    EXPECT_EQ(std::vector<std::uint8_t>(stream.GetBuffer(), stream.GetBuffer() + 6),
              (std::vector<std::uint8_t>{1, 2, 3, 0, 0, 1}));
    // Growth works only forwards: a negative position is refused even when the stream owns its
    // buffer.
    stream.Seek(-1, 0);
    EXPECT_EQ(stream.Write(data, 1), -1);
    EXPECT_TRUE(stream.Resize(2));
    EXPECT_EQ(stream.GetLength(), 2);
    EXPECT_FALSE(stream.Resize(-1));
    stream.Close();
    EXPECT_EQ(stream.GetLength(), 0);
    EXPECT_EQ(stream.GetPosition(), 0);
    EXPECT_EQ(stream.GetBuffer(), nullptr);
}

}  // namespace
