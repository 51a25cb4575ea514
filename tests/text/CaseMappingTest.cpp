/*
 * Checks the one-unit case mapping and the space and digit tests. Tables of UTF-16 units drive the
 * mapping checks: each row goes through ToLower and ToUpper, and both results are compared with
 * the row. A failed check prints the unit as a number, so units that can't be displayed are still
 * told apart.
 */
#include "platform/Text.h"

#include <gtest/gtest.h>

namespace {

using platform::ToLower;
using platform::ToUpper;

TEST(CaseMapping, MapsUpperAndLowerBothWays) {
    struct Pair {
        char16_t upper;
        char16_t lower;
    };
    const Pair pairs[] = {
        {u'A', u'a'}, {u'Z', u'z'},                      // ASCII
        {u'À', u'à'}, {u'Ö', u'ö'}, {u'Þ', u'þ'},        // Latin-1
        {u'Ā', u'ā'}, {u'Ÿ', u'ÿ'},                      // Latin Extended
        {u'Ж', u'ж'}, {u'Я', u'я'}, {u'Ё', u'ё'},        // Cyrillic
        {u'Σ', u'σ'}, {u'Ω', u'ω'}, {u'Ά', u'ά'},        // Greek
        {u'Ａ', u'ａ'},                                  // full-width
    };
    for (const auto& p : pairs) {
        EXPECT_EQ(ToLower(p.upper), p.lower) << int{p.upper};
        EXPECT_EQ(ToUpper(p.lower), p.upper) << int{p.lower};
        // A unit already in the wanted case must come back unchanged, so mapping twice equals
        // mapping once.
        EXPECT_EQ(ToLower(p.lower), p.lower) << int{p.lower};
        EXPECT_EQ(ToUpper(p.upper), p.upper) << int{p.upper};
    }
}

TEST(CaseMapping, SimpleMappingsOneUnitToOne) {
    struct Mapping {
        char16_t unit;
        char16_t lower;
        char16_t upper;
    };
    // Lower and upper are separate columns because these mappings need not reverse: ς goes up to
    // Σ, but Σ goes down to σ.
    const Mapping mappings[] = {
        {u'ς', u'ς', u'Σ'},        // final sigma
        {u'ß', u'ß', u'ß'},        // upper case "SS" takes two units: unchanged
        {u'µ', u'µ', u'Μ'},        // micro sign upper-cases to Greek capital mu
        {u'İ', u'i', u'İ'},
        {u'ı', u'ı', u'I'},
        {u'日', u'日', u'日'},      // CJK has no case
        {u'1', u'1', u'1'}, {u'@', u'@', u'@'}, {u'[', u'[', u'['}, {u'`', u'`', u'`'}, {u'{', u'{', u'{'},
        {0xD800, 0xD800, 0xD800}, {0xDBFF, 0xDBFF, 0xDBFF}, {0xDC00, 0xDC00, 0xDC00}, {0xDFFF, 0xDFFF, 0xDFFF},
        {0xFFFF, 0xFFFF, 0xFFFF}, {0x0000, 0x0000, 0x0000},
    };
    for (const auto& m : mappings) {
        EXPECT_EQ(ToLower(m.unit), m.lower) << int{m.unit};
        EXPECT_EQ(ToUpper(m.unit), m.upper) << int{m.unit};
    }
}

TEST(CaseMapping, ClassifiesSpaceAndDigits) {
    for (const char16_t space : {u' ', u'\t', u'\n', u'\v', u'\f', u'\r', u'\u00A0', u'\u2003', u'\u3000'}) {
        EXPECT_TRUE(platform::IsSpace(space)) << int{space};
    }
    // U+200B looks like a space by name but is a format character; U+0085 and U+001C are controls
    // that some other definitions of white space include.
    for (const char16_t other : {u'a', u'\0', u'\u200B', u'\u0085', u'\u001C', u'\xD800'}) {
        EXPECT_FALSE(platform::IsSpace(other)) << int{other};
    }
    for (char16_t digit = u'0'; digit <= u'9'; ++digit) EXPECT_TRUE(platform::IsDigit(digit));
    // '/' and ':' sit directly below '0' and above '9', so a range that is off by one fails here.
    for (const char16_t other : {u'/', u':', u'\u0660', u'\uFF10', u'a'}) {
        EXPECT_FALSE(platform::IsDigit(other)) << int{other};
    }
}

}  // namespace
