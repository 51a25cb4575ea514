// The code-page layer: which code pages are valid, and decoding, encoding and converting narrow text.

#include "platform/CodePage.h"

#include <gtest/gtest.h>

namespace {

using namespace platform;

TEST(CodePage, ValidWhenKnownAndConvertible) {
    for (const CodePage codePage : {65001u, 20127u, 1250u, 1252u, 1258u, 28591u, 28599u, 28605u, 932u, 50220u,
                                    50221u, 51932u, 936u, 54936u, 949u, 950u, 20866u, 21866u, 874u}) {
        EXPECT_TRUE(IsValidCodePage(codePage)) << codePage;
    }
    for (const CodePage codePage : {0u, 1u, 1200u, 1259u, 28600u, 65000u, 0xFFFFFFFFu}) {
        EXPECT_FALSE(IsValidCodePage(codePage)) << codePage;
    }
}

TEST(CodePage, DecodesAndEncodes) {
    EXPECT_EQ(MultiByteToWideChar(1252, "\x80 caf\xE9"), u"€ café");
    EXPECT_EQ(MultiByteToWideChar(28595, "\xBF\xE0\xD8\xD2\xD5\xE2"), u"Привет");
    EXPECT_EQ(MultiByteToWideChar(65001, "caf\xC3\xA9"), u"café");
    EXPECT_EQ(WideCharToMultiByte(1251, u"Привет"), "\xCF\xF0\xE8\xE2\xE5\xF2");
    EXPECT_EQ(WideCharToMultiByte(65001, u"é"), "\xC3\xA9");
    // Code page 0 is the device's ANSI code page, Windows-1252.
    EXPECT_EQ(MultiByteToWideChar(0, "\x80\xE9"), u"€é");
    EXPECT_EQ(WideCharToMultiByte(0, u"€é"), "\x80\xE9");
    EXPECT_EQ(MultiByteToWideChar(12345, "x"), std::nullopt);
    EXPECT_EQ(WideCharToMultiByte(12345, u"x"), std::nullopt);
}

TEST(CodePage, ReplacesWhatItCannotConvert) {
    // An undefined byte, a truncated double-byte character and invalid UTF-8 each become U+FFFD; decoding goes on.
    EXPECT_EQ(MultiByteToWideChar(1252, "a\x81" "b"), u"a\uFFFDb");
    EXPECT_EQ(MultiByteToWideChar(932, "\x93\xfa\x93"), u"日\uFFFD");
    EXPECT_EQ(MultiByteToWideChar(65001, "a\xFF" "b"), u"a\uFFFDb");
    // A bad byte inside a shifted run leaves the shift as it was.
    EXPECT_EQ(MultiByteToWideChar(50220, "\x1b$B\x80" "F|\x1b(Bx"), u"\uFFFD日x");
    // A character without a form becomes one '?', a surrogate pair included, and a stateful encoding returns to
    // its initial state before it.
    EXPECT_EQ(WideCharToMultiByte(1252, u"a\u0416\U0001F600b"), "a??b");
    EXPECT_EQ(WideCharToMultiByte(50220, u"日\u0E01\u65E5"), "\x1b$BF|\x1b(B?\x1b$BF|\x1b(B");
}

TEST(CodePage, CharsetNamesGiveTheirFamily) {
    const struct {
        const char* name;
        CodePage family;
        CodePage codePage;
    } cases[] = {
        {"utf-8", 65001, 65001},      {"Shift_JIS", 932, 932},     {"ISO-2022-JP", 932, 50220},
        {"csISO2022JP", 932, 50221},  {"EUC-JP", 932, 51932},      {"koi8-r", 1251, 20866},
        {"koi8-u", 1251, 21866},      {"windows-1251", 1251, 1251}, {"iso-8859-1", 28591, 28591},
        {"gb2312", 936, 936},         {"gb18030", 54936, 54936},   {"big5", 950, 950},
        {"ks_c_5601-1987", 949, 949}, {"tis-620", 874, 874},
    };
    for (const auto& c : cases) {
        const auto info = GetCharsetInfo(c.name);
        ASSERT_TRUE(info.has_value()) << c.name;
        EXPECT_EQ(info->familyCodePage, c.family) << c.name;
        EXPECT_EQ(info->codePage, c.codePage) << c.name;
    }
    EXPECT_FALSE(GetCharsetInfo("x-unknown").has_value());
    EXPECT_FALSE(GetCharsetInfo("").has_value());
}

TEST(CodePage, ConvertsBetweenCodePages) {
    EXPECT_TRUE(IsConvertible(20866, 1251));
    EXPECT_FALSE(IsConvertible(0, 1251));
    EXPECT_EQ(ConvertString(20866, 1251, "\xf0\xd2\xc9\xd7\xc5\xd4"), "\xCF\xF0\xE8\xE2\xE5\xF2");
    EXPECT_EQ(ConvertString(50220, 932, "\x1b$BF|\x1b(B"), "\x93\xfa");
    EXPECT_EQ(ConvertString(12345, 1251, "x"), std::nullopt);
}

}  // namespace
