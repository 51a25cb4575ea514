// The code-page layer: which code pages are valid, and decoding, encoding and converting narrow text.

#include "kit/FailingIconvOpen.h"
#include "kit/IconvReference.h"
#include "platform/CodePage.h"
#include "platform/FreshHostCharsets.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <map>
#include <new>
#include <optional>
#include <set>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

namespace {

using namespace platform;

constexpr const char* kUtf16 = __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__ ? "UTF-16LE" : "UTF-16BE";

// Host UTF-16 bytes as text.
std::u16string Units(const std::string& bytes) {
    std::u16string text(bytes.size() / 2, u'\0');
    std::memcpy(text.data(), bytes.data(), text.size() * 2);
    return text;
}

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
    // Its aliases decode alike, so they share its number.
    for (const char* alias : {"cp866", "866", "csIBM866", "x-cp866"}) {
        ASSERT_TRUE(GetCharsetInfo(alias).has_value()) << alias;
        EXPECT_EQ(GetCharsetInfo(alias)->codePage, ibm866->codePage) << alias;
    }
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
    // A host number never given is no code page.
    EXPECT_FALSE(IsValidCodePage(0x10000u + 0xFFFFu));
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

// Names iconv knows for a charset of the table decode every byte as the table's row does, and take its number
// and family, whatever other names came before.
TEST(CodePage, AliasesOfTableCharsetsTakeTheTableNumber) {
    const struct {
        const char* name;
        CodePage codePage;
        CodePage family;
    } cases[] = {
        {"cp819", 28591, 28591},       {"ibm819", 28591, 28591},     {"iso-ir-100", 28591, 28591},
        {"csisolatin1", 28591, 28591}, {"iso-ir-101", 28592, 28592}, {"iso-ir-144", 28595, 28595},
        {"ms-ansi", 1252, 1252},       {"ms-ee", 1250, 1250},        {"ms-cyrl", 1251, 1251},
        {"ms-greek", 1253, 1253},      {"ms-turk", 1254, 1254},      {"ms-hebr", 1255, 1255},
        {"ms-arab", 1256, 1256},       {"winbaltrim", 1257, 1257},   {"x-ms-ansi", 1252, 1252},
        {"ibm367", 20127, 20127},      {"us", 20127, 20127},         {"koi8r", 20866, 1251},
        {"koi8u", 21866, 1251},
    };
    for (const bool fresh : {true, false}) {
        // By a host that has met no charset yet, then by this process's, whatever other tests met before.
        std::optional<FreshHostCharsets> scope;
        if (fresh) scope.emplace();
        for (const auto& c : cases) {
            SCOPED_TRACE(c.name);
            const auto info = GetCharsetInfo(c.name);
            ASSERT_TRUE(info.has_value());
            EXPECT_EQ(info->codePage, c.codePage);
            EXPECT_EQ(info->familyCodePage, c.family);
        }
    }
    // Each alias decodes each byte as iconv does under the alias (without "x-", which iconv does not know).
    for (const auto& c : cases) {
        const std::string name = std::string(c.name).rfind("x-", 0) == 0 ? c.name + 2 : c.name;
        for (int value = 0; value < 256; ++value) {
            const std::string byte(1, static_cast<char>(value));
            const auto expected = testkit::IconvConvert(kUtf16, name, byte);
            const auto decoded = MultiByteToWideChar(c.codePage, byte);
            EXPECT_EQ(decoded, expected ? Units(*expected) : u"\uFFFD") << c.name << " byte " << value;
        }
    }
    // A charset the table lacks keeps a number of the host's own.
    for (const char* name : {"iso-8859-10", "cp1125", "tis620"}) {
        ASSERT_TRUE(GetCharsetInfo(name).has_value()) << name;
        EXPECT_GE(GetCharsetInfo(name)->codePage, 0x10000u) << name;
    }
}

// An "x-" name and the name without it are one charset: they share a number whichever is met first, a multi-byte
// charset's (which no decoding of single bytes tells apart) as a single-byte one's.
TEST(CodePage, AnXNameSharesTheNumberOfTheNameWithoutIt) {
    const auto before = GetCharsetInfo("big5-hkscs");
    ASSERT_TRUE(before.has_value());
    CodePage metInScope = 0;
    for (const char* name : {"big5-hkscs", "euc-tw", "ibm866"}) {
        const std::string plain = name;
        const std::string prefixed = "x-" + plain;
        for (const auto& [first, second] : {std::pair(prefixed, plain), std::pair(plain, prefixed)}) {
            SCOPED_TRACE(first + " then " + second);
            const FreshHostCharsets fresh;
            const auto firstInfo = GetCharsetInfo(first);
            const auto secondInfo = GetCharsetInfo(second);
            ASSERT_TRUE(firstInfo.has_value());
            ASSERT_TRUE(secondInfo.has_value());
            EXPECT_GE(firstInfo->codePage, 0x10000u);
            EXPECT_EQ(secondInfo->codePage, firstInfo->codePage);
            EXPECT_EQ(GetCharsetInfo(first)->codePage, firstInfo->codePage);
            metInScope = firstInfo->codePage;
        }
    }
    // Out of the scopes, names lead to the numbers they had before, and numbers given in them stay code pages.
    EXPECT_EQ(GetCharsetInfo("big5-hkscs")->codePage, before->codePage);
    EXPECT_TRUE(IsValidCodePage(metInScope));
    EXPECT_EQ(MultiByteToWideChar(metInScope, "\x8F\xE0\xA8\xA2\xA5\xE2"), u"Привет");  // the last was IBM866
}

// A known code page stays valid whatever the host's state, and a converter that does not open for it fails the
// call: out of memory, out of files, or a module glibc could not load, which it reports as an unknown encoding.
TEST(CodePage, AFailureToOpenAConverterFailsTheCall) {
    // A host that has met none of its charsets, so that a name the table lacks is asked of iconv below.
    const FreshHostCharsets fresh;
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

// The names the host's iconv lists (its own program, asked now), in lower case as mail writes them.
std::vector<std::string> IconvNames() {
    std::vector<std::string> names;
    FILE* const list = ::popen("iconv -l", "r");
    if (list == nullptr) return names;
    std::string name;
    for (int c = 0; (c = std::fgetc(list)) != EOF;) {
        if (c == ',' || c == ' ' || c == '\n' || c == '\t') {
            // Each name ends in "//", but for a few of iconv's own syntax ("iso-10646/ucs2/").
            if (name.size() > 2 && name.compare(name.size() - 2, 2, "//") == 0) name.resize(name.size() - 2);
            if (!name.empty()) names.push_back(name);
            name.clear();
        } else {
            name.push_back(static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c));
        }
    }
    ::pclose(list);
    return names;
}

// Text in many scripts, as UTF-32: each character that the charset can write joins its sample.
std::vector<char32_t> Repertoire() {
    std::vector<char32_t> characters;
    const std::pair<char32_t, char32_t> ranges[] = {
        {0x20, 0x7E},     {0xA0, 0x24F},    {0x370, 0x3FF},   {0x400, 0x4FF},   {0x530, 0x58F},   {0x5D0, 0x5EA},
        {0x600, 0x6FF},   {0x900, 0x97F},   {0xE01, 0xE5B},   {0xE81, 0xEDD},   {0x10A0, 0x10FF}, {0x1E00, 0x1EFF},
        {0x2010, 0x206F}, {0x20A0, 0x20BF}, {0x2100, 0x22FF}, {0x2300, 0x23FF}, {0x2500, 0x25FF}, {0x2600, 0x266F},
        {0x3000, 0x30FF}, {0x4E00, 0x4E3F}, {0x65E5, 0x65E5}, {0x672C, 0x672C}, {0xAC00, 0xAC3F}, {0xFF01, 0xFF9F},
    };
    for (const auto& [first, last] : ranges) {
        for (char32_t c = first; c <= last; ++c) characters.push_back(c);
    }
    return characters;
}

// Converts a character or so alone with an open descriptor, from its initial state: none when it cannot.
std::optional<std::string> ConvertAlone(iconv_t converter, std::string_view input) {
    char* in = const_cast<char*>(input.data());
    std::size_t inLeft = input.size();
    char out[64];
    char* target = out;
    std::size_t targetLeft = sizeof out;
    iconv(converter, nullptr, nullptr, nullptr, nullptr);
    if (iconv(converter, &in, &inLeft, &target, &targetLeft) == static_cast<std::size_t>(-1) ||
        iconv(converter, nullptr, nullptr, &target, &targetLeft) == static_cast<std::size_t>(-1)) {
        return std::nullopt;
    }
    return std::string(out, static_cast<std::size_t>(target - out));
}

// A sample of the charset: each character of the repertoire that it writes and reads back, as iconv writes it
// alone (a charset with shift states shifts for each and back); empty when there are none.
std::string SampleOf(const std::string& name, const std::vector<char32_t>& repertoire) {
    const iconv_t writer = iconv_open(name.c_str(), "UTF-32LE");
    const iconv_t reader = iconv_open("UTF-32LE", name.c_str());
    std::string sample;
    if (writer != reinterpret_cast<iconv_t>(-1) && reader != reinterpret_cast<iconv_t>(-1)) {
        for (const char32_t c : repertoire) {
            const auto bytes = ConvertAlone(writer, {reinterpret_cast<const char*>(&c), sizeof c});
            if (bytes && ConvertAlone(reader, *bytes)) sample += *bytes;
        }
    }
    if (writer != reinterpret_cast<iconv_t>(-1)) iconv_close(writer);
    if (reader != reinterpret_cast<iconv_t>(-1)) iconv_close(reader);
    return sample;
}

// Every name the host's iconv lists, asked in turn, as mail with a thousand different charset names would: a
// charset only the host knows is never unknown, however many came before, and decodes as iconv decodes it under
// that name; a number, once given, stays; and which names share a number does not depend on the order they come
// in. Names no mail could carry ('/', parentheses: iconv's own syntax) are not asked.
TEST(CodePage, EveryCharsetIconvListsIsKnown) {
    // The thousand names met here are forgotten when the test ends: no other test finds them met.
    const FreshHostCharsets fresh;
    const std::vector<std::string> names = IconvNames();
    ASSERT_GT(names.size(), 500u);
    const std::vector<char32_t> repertoire = Repertoire();
    std::map<std::string, CodePage> numbers;
    std::set<CodePage> hostNumbers;
    std::size_t decoded = 0, table = 0, notAscii = 0, ownSyntax = 0;
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        if (name.find_first_of("/()") != std::string::npos) {
            ++ownSyntax;
            continue;
        }
        const auto info = GetCharsetInfo(name);
        if (!info) {
            // Only a charset that does not read ASCII as ASCII falls back.
            std::string ascii;
            for (char c = 0x20; c < 0x7F; ++c) ascii.push_back(c);
            const auto read = testkit::IconvConvert(kUtf16, name, ascii);
            EXPECT_TRUE(!read || Units(*read) != std::u16string(ascii.begin(), ascii.end()));
            ++notAscii;
            continue;
        }
        numbers[name] = info->codePage;
        if (info->codePage < 0x10000) {
            ++table;  // a device code page: the table's own decoding, tested above
            continue;
        }
        hostNumbers.insert(info->codePage);
        const std::string sample = SampleOf(name, repertoire);
        ASSERT_FALSE(sample.empty());
        const auto expected = testkit::IconvConvert(kUtf16, name, sample);
        ASSERT_TRUE(expected.has_value()) << sample;
        EXPECT_EQ(MultiByteToWideChar(info->codePage, sample), Units(*expected));
        ++decoded;
    }
    for (const auto& [name, codePage] : numbers) EXPECT_EQ(GetCharsetInfo(name)->codePage, codePage) << name;
    // Aliases share a number.
    EXPECT_LT(hostNumbers.size(), decoded);
    {
        // Met afresh in reverse alphabetical order, the names share numbers as before: the table's the same, the
        // host's renumbered one for one.
        const FreshHostCharsets reversed;
        std::map<CodePage, CodePage> renumbered, back;
        for (auto named = numbers.rbegin(); named != numbers.rend(); ++named) {
            const auto& [name, codePage] = *named;
            const CodePage again = GetCharsetInfo(name)->codePage;
            if (codePage < 0x10000) {
                EXPECT_EQ(again, codePage) << name;
            } else {
                EXPECT_EQ(renumbered.emplace(codePage, again).first->second, again) << name;
                EXPECT_EQ(back.emplace(again, codePage).first->second, codePage) << name;
            }
        }
    }
    std::printf("iconv lists %zu names: %zu decoded through host code pages (%zu numbers), %zu of the table, "
                "%zu not ASCII-compatible, %zu in iconv's own syntax\n",
                names.size(), decoded, hostNumbers.size(), table, notAscii, ownSyntax);
}

}  // namespace
