/*
 * Pins NameHash to known values at compile time and at run time, and holds the test builder's own
 * hash to the same results. The two must agree because documents written by the builder are
 * searched by NameHash.
 */
#include "kit/DocumentBuilder.h"

#include "ondrel/NameHash.h"
#include "platform/Text.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

using ondrel::NameHash;

// Loaders hash their literal names at compile time.
static_assert(NameHash(u"Movie") == 229589221u);

// Null and empty names give 0, not the starting value 5381. From there each unit multiplies by 33
// and adds itself, so "A" gives 5381 * 33 + 65 = 177638.
TEST(NameHash, KnownNames) {
    const struct {
        const char16_t* name;
        std::uint32_t hash;
    } cases[] = {
        {nullptr, 0},
        {u"", 0},
        {u"Value", 239748898u},  // 0x0E4A4722
        {u"Movie", 229589221u},
        {u"Keyframes", 554008940u},  // the product wraps around 32 bits before the top bit is cleared
        {u"Property", 583371562u},
        {u"A", 5381u * 33u + 65u},
    };
    for (const auto& c : cases) {
        const std::string label = c.name == nullptr ? "null" : platform::Utf16ToUtf8(c.name);
        EXPECT_EQ(NameHash(c.name), c.hash) << label;
        if (c.name != nullptr) {
            EXPECT_EQ(testkit::DocumentNameHash(c.name), c.hash) << label << " (builder)";
        }
    }
}

// The names include a surrogate pair, which counts as two units, and the largest possible unit,
// 0xFFFF.
TEST(NameHash, IsCaseSensitiveAndAgreesWithTheBuilderOnAnyUnits) {
    EXPECT_NE(NameHash(u"Movie"), NameHash(u"movie"));
    const char16_t* names[] = {u"Instance Name", u"Position Centering", u"\u65E5\u672C\U0001F600", u"\uFFFF"};
    for (const char16_t* name : names) {
        const std::uint32_t hash = NameHash(name);
        EXPECT_EQ(hash, testkit::DocumentNameHash(name)) << platform::Utf16ToUtf8(name);
        EXPECT_EQ(hash & 0x80000000u, 0u);
    }
}

}  // namespace
