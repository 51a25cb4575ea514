// Message identifiers travel between pages inside addresses as their bytes.

#include "store/MessageID.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace messaging_test {
namespace {

// Round-trips identifiers of 0, 1, 4 and 300 bytes through Serialize and Deserialize of the
// IBinarySerializable base and expects an equal identifier with the same bytes.
TEST(MessageIdTest, BytesGoOutAndComeBackThroughTheSerialisableInterface) {
    // The zero bytes inside the third case would cut short a copy that stopped at a terminator;
    // 300 is more than a one-byte length can hold.
    const std::vector<std::vector<std::uint8_t>> cases = {
        {}, {0}, {0x00, 0xFF, 0x10, 0x00}, std::vector<std::uint8_t>(300, 0xAB)};
    for (const std::vector<std::uint8_t>& bytes : cases) {
        SCOPED_TRACE(bytes.size());
        Parvel::database::MessageID original(static_cast<std::uint32_t>(bytes.size()), bytes.data());
        // Starts with three other bytes, so leftovers after Deserialize would show, even for the
        // empty identifier.
        Parvel::database::MessageID copy(3, std::vector<std::uint8_t>{1, 2, 3}.data());
        Parvel::IBinarySerializable& from = original;
        Parvel::IBinarySerializable& into = copy;

        const BinaryRegistryData stored = from.Serialize();
        EXPECT_EQ(stored.GetSize(), bytes.size());
        EXPECT_TRUE(into.Deserialize(stored));

        EXPECT_EQ(copy, original);
        EXPECT_EQ(copy.Bytes(), bytes);
    }
}

}  // namespace
}  // namespace messaging_test
