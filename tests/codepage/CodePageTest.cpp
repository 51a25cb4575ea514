// The code-page layer: which code pages are valid, and decoding, encoding and converting narrow text.

#include "kit/FailingIconvOpen.h"
#include "platform/CodePage.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <new>
#include <system_error>

namespace {

using namespace platform;

TEST(CodePage, ValidWhenKnownAndConvertible) {
    for (const CodePage codePage : {65001u, 65000u, 20127u, 1250u, 1252u, 1258u, 28591u, 28599u, 28603u, 28605u,
                                    28606u, 932u, 50220u, 50221u, 51932u, 936u, 54936u, 949u, 950u, 20866u, 21866u,
                                    21867u, 874u}) {
        EXPECT_TRUE(IsValidCodePage(codePage)) << codePage;
    }
    for (const CodePage codePage : {0u, 1u, 1200u, 1259u, 28600u, 28604u, 64999u, 0xFFFFFFFFu}) {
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

// Names the table lacks are asked of iconv, as written and in their common spellings: a name of a table row in
// another spelling finds the row, a charset only iconv knows gets a number of this host's own (the same one each
// time, whatever the spelling's case), and names iconv would take in its own syntax, or that do not read ASCII
// as ASCII, fall back.
TEST(CodePage, CharsetNamesTheTableLacksAreAskedOfIconv) {
    EXPECT_EQ(GetCharsetInfo("CP1251")->codePage, 1251u);
    EXPECT_EQ(GetCharsetInfo("x-cp1250")->codePage, 1250u);
    EXPECT_EQ(GetCharsetInfo("iso_8859-2")->codePage, 28592u);
    EXPECT_EQ(GetCharsetInfo("iso_8859_5")->codePage, 28595u);
    EXPECT_EQ(GetCharsetInfo("x-iso-8859-7")->codePage, 28597u);
    EXPECT_EQ(GetCharsetInfo("ISO-8859-8-I")->codePage, 28598u);

    const auto ibm866 = GetCharsetInfo("ibm866");
    ASSERT_TRUE(ibm866.has_value());
    EXPECT_GE(ibm866->codePage, 65536u);
    EXPECT_EQ(ibm866->familyCodePage, ibm866->codePage);
    EXPECT_EQ(GetCharsetInfo("IBM866")->codePage, ibm866->codePage);
    EXPECT_TRUE(IsValidCodePage(ibm866->codePage));
    EXPECT_EQ(MultiByteToWideChar(ibm866->codePage, "\x8F\xE0\xA8\xA2\xA5\xE2"), u"Привет");
    EXPECT_EQ(WideCharToMultiByte(ibm866->codePage, u"Привет"), "\x8F\xE0\xA8\xA2\xA5\xE2");
    const auto macCyrillic = GetCharsetInfo("x-mac-cyrillic");
    ASSERT_TRUE(macCyrillic.has_value());
    EXPECT_EQ(MultiByteToWideChar(macCyrillic->codePage, "\x8F\xF0\xE8\xE2\xE5\xF2"), u"Привет");

    for (const char* unknown : {"utf-16", "ucs-4", "ibm037", "utf-8//translit", "cp1251,utf-8", "x-unknown",
                                "iso-8859-1 ", "a-name-longer-than-forty-characters-is-not-asked"}) {
        EXPECT_FALSE(GetCharsetInfo(unknown).has_value()) << unknown;
    }
    EXPECT_FALSE(IsValidCodePage(0x10000u + 255u));
}

// Every charset of the table, by one of its names, decoded by its own code page: characters chosen where the
// charset differs from its neighbours, with the code points its standard table gives them.
TEST(CodePage, CharsetsDecodeByTheirStandardTables) {
    const struct {
        const char* name;
        std::string bytes;
        std::u16string text;
    } cases[] = {
        {"utf-8", "\xE2\x82\xAC\xF0\x9F\x98\x80", u"\u20AC\U0001F600"},
        {"utf-7", "Hi Mom -+Jjo--! A+ImIDkQ. +ZeVnLIqe-", u"Hi Mom -\u263A-! A\u2262\u0391. \u65E5\u672C\u8A9E"},
        {"us-ascii", "Az~", u"Az~"},
        {"windows-1250", "\x8A\xB9\xE8", u"\u0160\u0105\u010D"},
        {"windows-1251", "\xC0\xFF\xA8\xB8", u"\u0410\u044F\u0401\u0451"},
        {"windows-1252", "\x80\x9F\xE9", u"\u20AC\u0178\u00E9"},
        {"windows-1253", "\xC1\xE1\xA2", u"\u0391\u03B1\u0386"},
        {"windows-1254", "\xD0\xDD\xFE\xF0", u"\u011E\u0130\u015F\u011F"},
        {"windows-1255", "\xE0\xFA", u"\u05D0\u05EA"},
        {"windows-1256", "\xC7\xE1", u"\u0627\u0644"},
        {"windows-1257", "\xC0\xD0\xF0", u"\u0104\u0160\u0161"},
        {"windows-1258", "\xD0\xDD\xF0\xFD", u"\u0110\u01AF\u0111\u01B0"},
        {"iso-8859-1", "\x80\xE9", u"\u0080\u00E9"},
        {"iso-8859-2", "\xA1\xB1\xA9", u"\u0104\u0105\u0160"},
        {"iso-8859-3", "\xA1\xA6\xDD", u"\u0126\u0124\u016C"},
        {"iso-8859-4", "\xA2\xBD\xF3", u"\u0138\u014A\u0137"},
        {"iso-8859-5", "\xB0\xEF\xF0", u"\u0410\u044F\u2116"},
        {"iso-8859-6", "\xC7\xE4", u"\u0627\u0644"},
        {"iso-8859-7", "\xC1\xE1\xB6", u"\u0391\u03B1\u0386"},
        {"iso-8859-8", "\xE0\xFA", u"\u05D0\u05EA"},
        {"iso-8859-9", "\xD0\xDD\xFE", u"\u011E\u0130\u015F"},
        {"iso-8859-13", "A\xE8i\xFB R\xEEga \xA1\xFF\xC0", u"A\u010Di\u016B R\u012Bga \u201D\u2019\u0104"},
        {"iso-8859-15", "\xA4\xBC", u"\u20AC\u0152"},
        {"iso-8859-16", "\xAAtiin\xFE\xE3 \xA4\xA5", u"\u0218tiin\u021B\u0103 \u20AC\u201E"},
        {"shift_jis", "\x93\xFA\x96\x7B\x87\x40", u"\u65E5\u672C\u2460"},
        {"iso-2022-jp", "\x1B$BF|K\\\x1B(B", u"\u65E5\u672C"},
        {"csiso2022jp", "\x1B(I1\x1B(B", u"\uFF71"},
        {"euc-jp", "\xC6\xFC\xCB\xDC\x8E\xB1", u"\u65E5\u672C\uFF71"},
        {"gb2312", "\xD6\xD0\xCE\xC4", u"\u4E2D\u6587"},
        {"gb18030", "\x94\x39\xFC\x36", u"\U0001F600"},
        {"ks_c_5601-1987", "\xC7\xD1\xB1\xDB", u"\uD55C\uAE00"},
        {"big5", "\xA4\xA4\xA4\xE5", u"\u4E2D\u6587"},
        {"koi8-r", "\xF0\xD2\xC9\xD7\xC5\xD4\xB3\xA3", u"\u041F\u0440\u0438\u0432\u0435\u0442\u0401\u0451"},
        {"koi8-u", "\xA4\xA6\xA7\xAD\xAE", u"\u0454\u0456\u0457\u0491\u255D"},
        {"koi8-ru", "\xA4\xAD\xAE\xBE", u"\u0454\u0491\u045E\u040E"},
        {"tis-620", "\xA1\xE0", u"\u0E01\u0E40"},
    };
    for (const auto& c : cases) {
        const auto info = GetCharsetInfo(c.name);
        ASSERT_TRUE(info.has_value()) << c.name;
        EXPECT_EQ(MultiByteToWideChar(info->codePage, c.bytes), c.text) << c.name;
    }
}

// A known code page stays valid whatever the host's state, and a converter that does not open for it fails the
// call: out of memory, out of files, or a module glibc could not load, which it reports as an unknown encoding.
TEST(CodePage, AFailureToOpenAConverterFailsTheCall) {
    {
        const testkit::FailingIconvOpen outOfMemory(ENOMEM);
        EXPECT_TRUE(IsValidCodePage(1251));
        EXPECT_THROW(MultiByteToWideChar(1251, "\xCF"), std::bad_alloc);
        EXPECT_THROW(WideCharToMultiByte(1251, u"\u041F"), std::bad_alloc);
        EXPECT_THROW(ConvertString(20866, 1251, "\xF0"), std::bad_alloc);
        EXPECT_THROW(MultiByteToWideChar(0, "\xE9"), std::bad_alloc);
        // UTF-8 needs no converter.
        EXPECT_EQ(MultiByteToWideChar(65001, "\xC3\xA9"), u"\u00E9");
    }
    {
        const testkit::FailingIconvOpen tooManyFiles(EMFILE);
        EXPECT_TRUE(IsValidCodePage(1251));
        EXPECT_THROW(MultiByteToWideChar(1251, "\xCF"), std::system_error);
    }
    {
        const testkit::FailingIconvOpen moduleNotLoaded(EINVAL);
        EXPECT_TRUE(IsValidCodePage(1251));
        EXPECT_THROW(MultiByteToWideChar(1251, "\xCF"), std::system_error);
        EXPECT_THROW(WideCharToMultiByte(20866, u"\u041F"), std::system_error);
        EXPECT_THROW(ConvertString(20866, 1251, "\xF0"), std::system_error);
        // Asking iconv about a name the table lacks fails as unknown: there is no telling the two apart.
        EXPECT_FALSE(GetCharsetInfo("iso-8859-10").has_value());
    }
    EXPECT_EQ(MultiByteToWideChar(1251, "\xCF"), u"\u041F");
}

TEST(CodePage, ConvertsBetweenCodePages) {
    EXPECT_TRUE(IsConvertible(20866, 1251));
    EXPECT_FALSE(IsConvertible(0, 1251));
    EXPECT_EQ(ConvertString(20866, 1251, "\xf0\xd2\xc9\xd7\xc5\xd4"), "\xCF\xF0\xE8\xE2\xE5\xF2");
    EXPECT_EQ(ConvertString(50220, 932, "\x1b$BF|\x1b(B"), "\x93\xfa");
    EXPECT_EQ(ConvertString(12345, 1251, "x"), std::nullopt);
}

}  // namespace
