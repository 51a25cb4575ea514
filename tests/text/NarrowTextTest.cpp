/*
 * Checks the conversion between a one-byte code page and UTF-16. Decoding is all or nothing: one
 * byte without a character makes the whole text fail. Encoding instead puts a question mark for a
 * character that has no narrow form. The unassigned bytes are listed once, so the round-trip test
 * can leave them out and the refusal test can feed them in.
 */
#include "platform/Text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using platform::DecodeNarrow;
using platform::EncodeNarrow;

constexpr unsigned char kUnassigned[] = {0x81, 0x8D, 0x8F, 0x90, 0x9D};

bool IsUnassigned(unsigned char byte) {
    for (const unsigned char hole : kUnassigned) {
        if (byte == hole) return true;
    }
    return false;
}

TEST(NarrowText, DecodesTheCodePage) {
    struct ByteCase {
        unsigned char byte;
        char16_t unit;
    };
    const ByteCase cases[] = {
        {0x00, 0x0000}, {0x41, u'A'},   {0x7F, 0x007F}, {0x80, 0x20AC}, {0x82, 0x201A}, {0x83, 0x0192},
        {0x85, 0x2026}, {0x8A, 0x0160}, {0x8C, 0x0152}, {0x8E, 0x017D}, {0x91, 0x2018}, {0x94, 0x201D},
        {0x96, 0x2013}, {0x97, 0x2014}, {0x99, 0x2122}, {0x9C, 0x0153}, {0x9E, 0x017E}, {0x9F, 0x0178},
        {0xA0, 0x00A0}, {0xE9, 0x00E9}, {0xFF, 0x00FF},
    };
    for (const auto& c : cases) {
        const auto decoded = DecodeNarrow(std::string(1, static_cast<char>(c.byte)));
        ASSERT_TRUE(decoded.has_value()) << int{c.byte};
        EXPECT_EQ(*decoded, std::u16string(1, c.unit)) << int{c.byte};
    }
    // The length 6 is passed because the text holds a NUL, which would otherwise end it after four
    // bytes.
    EXPECT_EQ(DecodeNarrow(std::string("caf\xE9\0!", 6)), std::u16string(u"café\0!", 6));
}

TEST(NarrowText, EveryAssignedByteRoundTrips) {
    std::string all;
    for (int byte = 0; byte < 256; ++byte) {
        if (!IsUnassigned(static_cast<unsigned char>(byte))) all.push_back(static_cast<char>(byte));
    }
    const auto decoded = DecodeNarrow(all);
    ASSERT_TRUE(decoded.has_value());
    // One unit per byte: 256 - 5 unassigned bytes leaves 251 units.
    EXPECT_EQ(decoded->size(), all.size());
    EXPECT_EQ(EncodeNarrow(*decoded), all);
}

TEST(NarrowText, RefusesBytesWithoutACharacter) {
    for (const unsigned char hole : kUnassigned) {
        EXPECT_FALSE(DecodeNarrow(std::string(1, static_cast<char>(hole)))) << int{hole};
        // The bad byte also stands in the middle, so valid text around it must not rescue the
        // result.
        EXPECT_FALSE(DecodeNarrow("ok " + std::string(1, static_cast<char>(hole)) + " ok")) << int{hole};
    }
}

TEST(NarrowText, EncodesCharactersWithoutANarrowFormAsQuestionMarks) {
    struct EncodeCase {
        std::u16string text;
        std::string narrow;
    };
    // Marks are counted by character, not unit: the pair for U+1F600 gives one, but DC00 followed
    // by D800 is in the wrong order to be a pair and gives two.
    const EncodeCase cases[] = {
        {u"", ""},
        {u"€ ‰ Ÿ", "\x80 \x89 \x9F"},
        {u"Жук", "???"},
        {u"\u0081\u009D", "??"},        // C1 controls are not in the code page
        {u"\uFFFF", "?"},
        {u"a\U0001F600b", "a?b"},       // a surrogate pair is one character
        {std::u16string(u"a\xD800" "b"), "a?b"},
        {std::u16string(u"\xDC00\xD800"), "??"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(EncodeNarrow(c.text), c.narrow) << platform::Utf16ToUtf8(c.text);
    }
}

}  // namespace
