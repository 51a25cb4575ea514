/*
 * Checks the conversions between UTF-8 and UTF-16 and how they treat bad input. Utf8ToUtf16 puts
 * U+FFFD for malformed bytes, while Utf8ToUtf16Strict gives no result. In the other direction a
 * lone surrogate is written as three bytes, which Utf8ToUtf16 turns back into the same unit. The
 * forms that fill a caller's buffer depend on a size asked for first, from Utf16UnitCount or
 * MaxUtf8Bytes.
 */
#include "kit/Utf16ByteString.h"

#include "platform/Text.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

struct Utf8Case {
    const char* name;
    // Owning strings rather than pointers, so a row can hold a NUL by giving its length.
    std::string utf8;
    std::u16string utf16;
};

TEST(Utf, WellFormedTextRoundTrips) {
    const Utf8Case cases[] = {
        {"empty", "", u""},
        {"ascii", "abc", u"abc"},
        {"cyrillic", "\xD0\x9F\xD1\x80\xD0\xB8", u"\u041F\u0440\u0438"},
        {"cjk", "\xE6\x97\xA5\xE6\x9C\xAC", u"\u65E5\u672C"},
        {"non-BMP", "\xF0\x9F\x98\x80", u"\U0001F600"},
        {"embedded NUL", std::string("a\0b", 3), std::u16string(u"a\0b", 3)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(platform::Utf8ToUtf16(c.utf8), c.utf16) << c.name;
        EXPECT_EQ(platform::Utf16ToUtf8(c.utf16), c.utf8) << c.name;
        EXPECT_EQ(platform::Utf8ToUtf16Strict(c.utf8), c.utf16) << c.name;
        EXPECT_EQ(platform::Utf16UnitCount(c.utf8), c.utf16.size()) << c.name;
        // Exactly the counted size, with no spare unit: the four bytes of the non-BMP row need
        // two. For the empty row data() may be null, and the call must still answer 0.
        std::vector<char16_t> units(platform::Utf16UnitCount(c.utf8));
        EXPECT_EQ(platform::Utf8ToUtf16Strict(c.utf8, units.data()), c.utf16.size()) << c.name;
        EXPECT_EQ(std::u16string(units.begin(), units.end()), c.utf16) << c.name;
    }
}

TEST(Utf, LoneSurrogatesSurviveBothWays) {
    // The last two place a surrogate beside an ordinary letter, which must not be taken for its
    // other half.
    const std::u16string lone[] = {std::u16string(1, u'\xD800'), std::u16string(1, u'\xDFFF'),
                                   std::u16string(u"a\xDC00" "b"), std::u16string(u"\xDBFF\x0041")};
    for (const auto& text : lone) {
        EXPECT_EQ(platform::Utf8ToUtf16(platform::Utf16ToUtf8(text)), text);
    }
    // The bits of D800 split as 1101, 100000 and 000000, which gives ED, A0 and 80.
    EXPECT_EQ(platform::Utf16ToUtf8(std::u16string(1, u'\xD800')), "\xED\xA0\x80");
}

// Text read four units at a time where it is ASCII: units just past ASCII (0x80, and 0x100 whose low byte
// is ASCII), pairs and lone surrogates at and across those blocks. The file form of the same units (little-
// endian bytes) gives the same UTF-8.
TEST(Utf, AsciiRunsMixedWithOtherUnitsEncodeInEveryByteOrder) {
    // Positions matter: in the U+0100 row that unit is the fourth of the first block, and in the
    // pair row the high half is unit 3 and the low half unit 4, so the pair straddles two blocks.
    const Utf8Case cases[] = {
        {"ascii run then two bytes", "abcdefg\xC3\xA9", u"abcdefg\u00E9"},
        {"0x7F and 0x80", "\x7F\xC2\x80" "abcd", u"\x7F\x80" "abcd"},
        {"0x100 inside a block", "abc\xC4\x80" "defg", u"abc\u0100defg"},
        {"pair across a block", "abc\xF0\x9F\x98\x80" "defgh", u"abc\U0001F600defgh"},
        {"lone surrogate after a block", "abcd\xED\xA0\x80", std::u16string(u"abcd\xD800")},
        {"lone low surrogate inside a block", "ab\xED\xB0\x80" "cdef", std::u16string(u"ab\xDC00" "cdef")},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(platform::Utf16ToUtf8(c.utf16), c.utf8) << c.name;

        const std::string bytes = testkit::Utf16ByteString(c.utf16);
        // Room for the worst case first; the call returns the bytes written and the string is cut
        // to that. Its length argument counts units, not bytes.
        std::string out(platform::MaxUtf8Bytes(c.utf16.size()), '\0');
        out.resize(platform::LittleEndianUtf16ToUtf8(reinterpret_cast<const std::uint8_t*>(bytes.data()),
                                                     c.utf16.size(), out.data()));
        EXPECT_EQ(out, c.utf8) << c.name;
    }
}

TEST(Utf, MalformedBytesBecomeOneReplacementEach) {
    // A cut-off but so far valid sequence counts as one error: E6 97 gives one U+FFFD. Where the
    // second byte can't follow the lead, each byte is its own error: 80 is not allowed after E0,
    // so E0 80 AF gives three.
    const Utf8Case cases[] = {
        {"lone continuation", "\x80", u"\uFFFD"},
        {"truncated 3-byte", "\xE6\x97", u"\uFFFD"},
        {"truncated then ascii", "\xE6\x97" "a", u"\uFFFD" "a"},
        {"overlong slash", "\xC0\xAF", u"\uFFFD\uFFFD"},
        {"overlong 3-byte", "\xE0\x80\xAF", u"\uFFFD\uFFFD\uFFFD"},
        {"above U+10FFFF", "\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
        {"invalid lead", "\xFF" "x", u"\uFFFD" "x"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(platform::Utf8ToUtf16(c.utf8), c.utf16) << c.name;
        EXPECT_FALSE(platform::Utf8ToUtf16Strict(c.utf8).has_value()) << c.name;
        // A buffer of the counted units is never overrun before the decoding fails (the sanitizer's watch).
        std::vector<char16_t> units(platform::Utf16UnitCount(c.utf8));
        EXPECT_FALSE(platform::Utf8ToUtf16Strict(c.utf8, units.data()).has_value()) << c.name;
    }
}

}  // namespace
