// String tables read from XLIFF string files: which units count, texts in several scripts, a real-world
// XLIFF sample, and files that must be refused without leaving stale strings behind.

#include "LocaleFixture.h"
#include "kit/TraceCapture.h"
#include "kit/Utf16ByteString.h"

#include "ondrel/Language.h"
#include "platform/Text.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace {

using Bstrlib::BString;
using ondrel::Language;

constexpr const char16_t* kEnglish = u"\\Movies\\Home\\locales\\en-us\\home.en-us.xml";

// The text for an id, or none when the table lacks it.
std::optional<std::u16string> Lookup(const Language& table, const std::u16string& id) {
    BString text;
    if (!table.Find(BString(id.data(), static_cast<std::int32_t>(id.size())), text)) {
        return std::nullopt;
    }
    return std::u16string(text.data(), static_cast<std::size_t>(text.length()));
}

using LanguageTest = LocaleFixture;

TEST_F(LanguageTest, ReadsTheSourceOfEachTransUnitDirectlyInTheBody) {
    Language table;
    ASSERT_TRUE(table.Load(kEnglish));

    const struct {
        std::u16string id;
        std::optional<std::u16string> text;
    } cases[] = {
        {u"greeting", u"Hello"},
        {u"title", u"Home"},                       // the unit's target is ignored
        {u"Title", u"Case matters"},               // ids differ by case
        {u"TITLE", std::nullopt},
        {u"entities", u"Tom & Jerry <3"},          // entities are translated
        {u"empty", u""},                           // an empty source element
        {u"", u"no id"},                           // a unit without id fills the empty id
        {u"twice", u"second"},                     // a later unit replaces an earlier one
        {u"no-source", std::nullopt},              // a unit without source is skipped
        {u"grouped", std::nullopt},                // units inside a group are not the body's
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Lookup(table, c.id), c.text) << platform::Utf16ToUtf8(c.id);
    }
    EXPECT_EQ(table.Size(), 9u);
}

TEST_F(LanguageTest, KeepsCyrillicAndJapaneseTextUnitForUnit) {
    const struct {
        const char16_t* path;
        std::u16string greeting;
        std::u16string user;
    } cases[] = {
        {u"\\Movies\\Home\\locales\\ru-ru\\home.ru-ru.xml", u"Привет", u"друг"},
        // U+20BB7 lies outside the basic plane: a surrogate pair in the table.
        {u"\\Movies\\Home\\locales\\ja-jp\\home.ja-jp.xml", u"こんにちは", u"\U00020BB7野さん"},
    };
    for (const auto& c : cases) {
        Language table;
        ASSERT_TRUE(table.Load(c.path));
        EXPECT_EQ(Lookup(table, u"greeting"), c.greeting);
        EXPECT_EQ(Lookup(table, u"user"), c.user);
    }
    EXPECT_EQ(std::u16string(u"\U00020BB7").size(), 2u);
}

TEST_F(LanguageTest, ReadsOnlyTheFirstFilesBodyOfARealWorldSample) {
    // The sample is UTF-8 with CRLF line ends; string files are UTF-16, so it is stored that way first.
    std::ifstream in(std::string(PARVEL_TEST_DATA) + "/xliff/Sample_AlmostEverything_1.2_strict.xlf",
                     std::ios::binary);
    const std::string utf8((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(utf8.empty());
    WriteStringFile(u"\\sample.xml", platform::Utf8ToUtf16(utf8));

    Language table;
    ASSERT_TRUE(table.Load(u"\\sample.xml"));
    // Three units stand in the first file's body; its groups, bin-units and the second file are not read.
    EXPECT_EQ(table.Size(), 3u);
    // A source with inline elements gives its first text only; white space alone before an element is no
    // text.
    EXPECT_EQ(Lookup(table, u"_1_ski_041"), u"Text ");
    EXPECT_EQ(Lookup(table, u"_1_ski_2219"), u"Text");
    const std::optional<std::u16string> firstText = Lookup(table, u"_1_ski_2203");
    ASSERT_TRUE(firstText.has_value());
    EXPECT_EQ(firstText->rfind(u"stands for", 0), 0u);
}

TEST_F(LanguageTest, RefusedFilesLeaveTheTableEmpty) {
    const std::u16string good = Xliff(u"<trans-unit id=\"a\"><source>A</source></trans-unit>");
    const std::string bigEndianUnits = testkit::Utf16ByteString(good, true);
    std::vector<std::uint8_t> bigEndian{0xFE, 0xFF};
    bigEndian.insert(bigEndian.end(), bigEndianUnits.begin(), bigEndianUnits.end());
    std::u16string deep;
    for (int i = 0; i < 300; ++i) deep += u"<g>";
    const std::string utf8 = platform::Utf16ToUtf8(good);
    const std::u16string cutCyrillic = Xliff(u"<trans-unit id=\"a\"><source>Привет</source></trans-unit>");

    const struct {
        const char* name;
        std::optional<std::vector<std::uint8_t>> bytes;  // none: no file at all
    } cases[] = {
        {"missing file", std::nullopt},
        {"empty file", std::vector<std::uint8_t>{}},
        {"only a byte-order mark", std::vector<std::uint8_t>{0xFF, 0xFE}},
        {"UTF-16 without byte-order mark", testkit::Utf16Bytes(good, false)},
        {"UTF-8 text", std::vector<std::uint8_t>(utf8.begin(), utf8.end())},
        {"big-endian text", bigEndian},
    };
    const struct {
        const char* name;
        std::u16string text;
    } texts[] = {
        {"unclosed element", u"<xliff><file><body><trans-unit id=\"a\"><source>A</source>"},
        {"cut inside a Cyrillic text", cutCyrillic.substr(0, cutCyrillic.find(u"вет"))},
        {"unterminated attribute", u"<xliff><file><body><trans-unit id=\"a><source>A</source></trans-unit>"},
        {"root is not xliff", u"<xlf><file><body><trans-unit id=\"a\"><source>A</source></trans-unit>"
                              u"</body></file></xlf>"},
        {"no file", u"<xliff><body><trans-unit id=\"a\"><source>A</source></trans-unit></body></xliff>"},
        {"no body", u"<xliff><file><trans-unit id=\"a\"><source>A</source></trans-unit></file></xliff>"},
        {"nested too deep", Xliff(deep)},
    };

    const auto check = [](const char* name, const char16_t* path) {
        Language table;
        table.Set(u"stale", u"from before");
        EXPECT_FALSE(table.Load(path)) << name;
        EXPECT_EQ(table.Size(), 0u) << name;
    };
    for (const auto& c : cases) {
        if (c.bytes) {
            ASSERT_TRUE(testkit::WriteDeviceFile(u"\\refused.xml", *c.bytes)) << c.name;
        }
        check(c.name, c.bytes ? u"\\refused.xml" : u"\\nowhere\\missing.xml");
    }
    for (const auto& t : texts) {
        WriteStringFile(u"\\refused.xml", t.text);
        check(t.name, u"\\refused.xml");
    }
    Language table;
    EXPECT_FALSE(table.Load(nullptr));
}

TEST_F(LanguageTest, AcceptsEitherMarkOrderAndOtherTopLevelElementsBeforeXliff) {
    const std::u16string units = u"<trans-unit id=\"a\"><source>A</source></trans-unit>";
    // A swapped mark still introduces little-endian text.
    std::vector<std::uint8_t> swappedMark{0xFE, 0xFF};
    const std::vector<std::uint8_t> text = testkit::Utf16Bytes(Xliff(units), false);
    swappedMark.insert(swappedMark.end(), text.begin(), text.end());
    ASSERT_TRUE(testkit::WriteDeviceFile(u"\\swapped.xml", swappedMark));
    WriteStringFile(u"\\second.xml",
                    u"<!-- strings --><other/><xliff><file><body>" + units + u"</body></file></xliff>");

    for (const char16_t* path : {u"\\swapped.xml", u"\\second.xml"}) {
        Language table;
        EXPECT_TRUE(table.Load(path)) << platform::Utf16ToUtf8(path);
        EXPECT_EQ(Lookup(table, u"a"), u"A") << platform::Utf16ToUtf8(path);
    }
}

TEST_F(LanguageTest, LoadingAgainReplacesTheWholeTable) {
    Language table;
    ASSERT_TRUE(table.Load(kEnglish));
    ASSERT_TRUE(table.Load(u"\\Movies\\Home\\locales\\ru-ru\\home.ru-ru.xml"));
    EXPECT_EQ(Lookup(table, u"greeting"), u"Привет");
    EXPECT_EQ(Lookup(table, u"Title"), std::nullopt);
    EXPECT_EQ(table.Size(), 4u);
}

TEST_F(LanguageTest, CreateLoadsATableAndRefusesANullPath) {
    const boost::shared_ptr<Language> loaded = Language::Create(kEnglish);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(Lookup(*loaded, u"greeting"), u"Hello");

    // A file that cannot be loaded still gives a table, an empty one.
    const boost::shared_ptr<Language> missing = Language::Create(u"\\Movies\\Home\\locales\\xx-xx\\home.xx-xx.xml");
    ASSERT_TRUE(missing);
    EXPECT_EQ(missing->Size(), 0u);

    TraceCapture trace;
    EXPECT_FALSE(Language::Create(nullptr));
    EXPECT_EQ(trace.Lines(), std::vector<std::string>{
                                 "ASSERT FAIL! [DISABLE ASSERTS BEFORE SHIP] - wszPath in Language at line 21"});
}

}  // namespace
