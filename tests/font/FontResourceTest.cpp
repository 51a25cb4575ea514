/*
 * Checks how FontResource turns a font file on the device into a drawable font. A test places a
 * real or specially built file, loads it through Load, and then looks at the family name, the
 * request behind the platform font and the fallback link written to the registry. Because a file
 * is added only once per process and its link is written at that time, cases that expect a link
 * use a new path each. The later tests cover repeated loads, clearing, how the link is put
 * together and how it serves in drawing.
 */
#include "FontFixture.h"

#include "ondrel/FontResource.h"

#include "platform/Font.h"
#include "platform/TextDraw.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <fstream>

namespace {

using testkit::MicrosoftFamily;
using testkit::WriteCollection;
using testkit::WriteFontWithNames;
using ondrel::FontResource;
using Bstrlib::BString;

BString B(const std::u16string& text) { return BString(text.c_str()); }

// Leaves the family name empty, so the tests that go through here depend on the name in the file
// alone.
bool Load(FontResource& font, const std::u16string& path, int size = 12, bool bold = false, bool italic = false,
          bool underline = false, bool strikeout = false) {
    return font.Load(B(path), BString(), size, bold, italic, underline, strikeout);
}

std::u16string Upper(std::u16string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](char16_t c) { return platform::ToUpper(c); });
    return text;
}

// The text of a REG_SZ value whose bytes end with exactly one terminating zero.
std::u16string StringValue(const std::vector<std::uint8_t>& bytes) {
    // Copied instead of cast, since a byte buffer need not be aligned for 16-bit units.
    std::u16string text(bytes.size() / 2, u'\0');
    std::memcpy(text.data(), bytes.data(), text.size() * 2);
    EXPECT_FALSE(text.empty());
    EXPECT_EQ(text.back(), u'\0') << "the terminating zero is part of the value";
    if (!text.empty()) {
        text.pop_back();
    }
    return text;
}

// The entry for the system font itself, in the form "path,face". The expected links below all end
// with it, whether or not such a file exists.
const std::u16string kSystemFontLink = u"\\windows\\tahoma.ttf,Tahoma";

using FontResourceTest = FontFixture;

TEST_F(FontResourceTest, MakesTheFontOfTheFacesFamilyWithTheAskedSizeAndStyles) {
    struct Case {
        const char* what;
        int size;
        bool bold, italic, underline, strikeout;
        platform::LONG height;
    };
    // The height is the negated size. In a font request a negative height means the character
    // height and a positive one the cell height, so 12 becomes -12 and -14 becomes 14. Negating
    // INT_MIN does not fit, and INT_MAX is expected in its place.
    const Case cases[] = {
        {"plain", 12, false, false, false, false, -12},
        {"bold", 20, true, false, false, false, -20},
        {"italic, underlined and struck out", 16, false, true, true, true, -16},
        {"a negative size asks for a cell height", -14, false, false, false, false, 14},
        {"the smallest size does not overflow", INT_MIN, false, false, false, false, INT_MAX},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::u16string path = PlaceSystemFont(kSans);
        FontResource font;
        // The face comes from the file, whatever name the caller gives.
        ASSERT_TRUE(font.Load(B(path), BString(u"Another Family"), c.size, c.bold, c.italic, c.underline, c.strikeout));
        EXPECT_EQ(Text(font.GetFontName()), u"DejaVu Sans");
        const platform::Font* made = font;
        ASSERT_NE(made, nullptr);
        // Nobody else added the face, and there is no system font here: the font was made from the file.
        EXPECT_EQ(made->faceName(), u"DejaVu Sans");
        EXPECT_EQ(made->request().face, u"DejaVu Sans");
        EXPECT_EQ(made->request().height, c.height);
        EXPECT_EQ(made->request().weight, c.bold ? platform::FW_BOLD : platform::FW_NORMAL);
        EXPECT_EQ(made->request().italic, c.italic);
        EXPECT_EQ(made->request().underline, c.underline);
        EXPECT_EQ(made->request().strikeout, c.strikeout);
    }
}

TEST_F(FontResourceTest, FamilyNamesAreTakenFromTheFileAsUtf16) {
    struct Case {
        const char* what;
        std::u16string family;
        std::uint16_t language;
    };
    // Each file is given a single family record, so the name has to be found whatever language
    // that record is marked with. A face name field holds 32 units with its terminating zero,
    // which makes 31 the longest usable name.
    const Case cases[] = {
        {"31 units, the longest accepted", u"Abcdefghij Klmnopqrst Uvwxyz 31", 0x409},
        {"Cyrillic, in a Russian record", u"Пробный Шрифт", 0x419},
        {"Chinese, in a Chinese record", u"测试字体", 0x804},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::u16string path = PlaceWritten([&](const std::filesystem::path& host) {
            WriteFontWithNames(SystemFont(kSans), host, {MicrosoftFamily(c.family, c.language)});
        });
        FontResource font;
        ASSERT_TRUE(Load(font, path));
        EXPECT_EQ(Text(font.GetFontName()), c.family);
        ASSERT_NE(static_cast<const platform::Font*>(font), nullptr);
        EXPECT_EQ(static_cast<const platform::Font*>(font)->faceName(), c.family);
        // The link is stored under the family name itself, so this also shows that names outside
        // ASCII work as registry value names.
        ASSERT_TRUE(ReadLinkValue(c.family).has_value()) << "the face's fallback link is written";
    }
}

TEST_F(FontResourceTest, ACollectionGivesTheFamilyNameOfItsFirstFont) {
    const std::u16string path = PlaceWritten([&](const std::filesystem::path& host) {
        // Each inner list holds the name records of one font, in the order of the fonts in the
        // collection.
        WriteCollection(SystemFont(kSans), host,
                        {{MicrosoftFamily(u"Collected First")}, {MicrosoftFamily(u"Collected Second")}});
    });
    FontResource font;
    ASSERT_TRUE(Load(font, path));
    EXPECT_EQ(Text(font.GetFontName()), u"Collected First");
}

TEST_F(FontResourceTest, FilesWithoutAUsableFamilyNameFailAndKeepTheFontHeldBefore) {
    struct Case {
        const char* what;
        std::u16string path;
        std::u16string lostFace;  // a face whose link must not be written
    };
    // Exactly one unit too long: 32 units leave no room for the terminating zero.
    const std::u16string tooLong = u"Abcdefghij Klmnopqrst Uvwxyz 32u";
    const Case cases[] = {
        {"an empty path", u"", u""},
        {"a missing file", u"\\fonts\\missing.ttf", u""},
        {"a file that is no font", PlaceWritten([](const std::filesystem::path& host) {
             // Longer than the 12-byte header of a TrueType file, so it is the content that gets
             // the file refused, not a short read.
             std::ofstream(host) << "not a font at all, only some text that is long enough";
         }),
         u""},
        {"a family name of 32 units", PlaceWritten([&](const std::filesystem::path& host) {
             WriteFontWithNames(SystemFont(kSans), host, {MicrosoftFamily(tooLong)});
         }),
         tooLong},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FontResource font;
        // A good font is loaded first, so that there is something for the failing load to lose.
        ASSERT_TRUE(Load(font, PlaceSystemFont(kSans)));
        const platform::Font* before = font;

        // Asks for another size and weight as well, so a partial update would replace the font
        // held.
        EXPECT_FALSE(Load(font, c.path, 30, true));
        EXPECT_EQ(static_cast<const platform::Font*>(font), before);
        EXPECT_EQ(Text(font.GetFontName()), u"DejaVu Sans");
        // Only the overlong name could have reached the registry; the other cases have no name to
        // look up.
        if (!c.lostFace.empty()) {
            EXPECT_FALSE(ReadLinkValue(c.lostFace).has_value());
        }
    }
}

TEST_F(FontResourceTest, AFileIsAddedOnceWhateverTheCaseOfItsPath) {
    const std::u16string path = PlaceSystemFont(kSans);
    FontResource first;
    ASSERT_TRUE(Load(first, path, 12));
    // Neither the file nor the link is needed again: later loads of the same file take what was found.
    Delete(path);
    // Serves as a marker: if a later load added the file again, it would write the link anew and
    // this text would be gone.
    WriteLinkValue(u"DejaVu Sans", u"left alone");

    FontResource second;
    // With the file deleted, this load can succeed only if the upper-case path is recognised as
    // the one already added.
    ASSERT_TRUE(Load(second, Upper(path), 30, true));
    EXPECT_EQ(Text(second.GetFontName()), u"DejaVu Sans");
    ASSERT_NE(static_cast<const platform::Font*>(second), nullptr);
    EXPECT_EQ(static_cast<const platform::Font*>(second)->request().height, -30);

    // Loading again with other styles makes a new font each time.
    const platform::Font* previous = first;
    ASSERT_TRUE(Load(first, path, 18, false, true));
    EXPECT_NE(static_cast<const platform::Font*>(first), previous);
    EXPECT_TRUE(static_cast<const platform::Font*>(first)->request().italic);

    // Checked after all three loads, so it covers both the load by the other spelling and the
    // repeated load into the same object.
    const auto link = ReadLinkValue(u"DejaVu Sans");
    ASSERT_TRUE(link.has_value());
    EXPECT_EQ(StringValue(link->bytes), u"left alone");
}

TEST_F(FontResourceTest, ClearDropsTheFont) {
    FontResource font;
    EXPECT_EQ(static_cast<const platform::Font*>(font), nullptr);
    ASSERT_TRUE(Load(font, PlaceSystemFont(kSans)));
    font.Clear();
    EXPECT_EQ(static_cast<const platform::Font*>(font), nullptr);
    // Only the font goes; the family name of the last load can still be read.
    EXPECT_EQ(Text(font.GetFontName()), u"DejaVu Sans");
}

// Raw bytes of 16-bit text, without a terminating zero.
std::vector<std::uint8_t> Bytes(const std::u16string& text) {
    std::vector<std::uint8_t> bytes(text.size() * 2);
    std::memcpy(bytes.data(), text.data(), bytes.size());
    return bytes;
}

TEST_F(FontResourceTest, TheFacesLinkFollowsTheSystemFontsOwnLinks) {
    struct Case {
        const char* what;
        std::optional<std::vector<std::uint8_t>> systemLinks;  // the value "Tahoma", raw
        std::u16string expected;
    };
    const std::u16string longest(256, u'x');
    // The expected link is the system font's own links, a semicolon, then the system font:
    // "\fonts\a.ttf,A" gives "\fonts\a.ttf,A;\windows\tahoma.ttf,Tahoma". An empty value still
    // counts as found, so its semicolon stays. The value is read into a buffer of 256 units: 256
    // without a zero are kept whole, while 301 are dropped altogether instead of being cut.
    const Case cases[] = {
        {"no links of the system font", std::nullopt, kSystemFontLink},
        {"one link", Bytes(std::u16string(u"\\fonts\\a.ttf,A") + u'\0'), u"\\fonts\\a.ttf,A;" + kSystemFontLink},
        {"an empty value", Bytes(std::u16string(1, u'\0')), u";" + kSystemFontLink},
        {"a value without its terminating zero", Bytes(u"\\b.ttf,B"), u"\\b.ttf,B;" + kSystemFontLink},
        {"256 units without a zero fill the buffer", Bytes(longest), longest + u";" + kSystemFontLink},
        {"a value longer than the buffer is not carried over", Bytes(std::u16string(300, u'y') + u'\0'),
         kSystemFontLink},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one registry, so the values of the previous case are removed; otherwise
        // an old "Tahoma" would leak into the case without links.
        platform::SimulateRegistryDeleteValue(platform::HKEY_LOCAL_MACHINE, platform::kFontLinkKey, u"DejaVu Sans");
        platform::SimulateRegistryDeleteValue(platform::HKEY_LOCAL_MACHINE, platform::kFontLinkKey, u"Tahoma");
        if (c.systemLinks) {
            // Written as raw bytes, because the cases differ in whether the terminating zero is
            // there.
            ASSERT_EQ(platform::SimulateRegistryWrite(platform::HKEY_LOCAL_MACHINE, platform::kFontLinkKey, u"Tahoma",
                                                      platform::REG_SZ, *c.systemLinks),
                      platform::ERROR_SUCCESS);
        }
        FontResource font;
        // A new file for each case, since loading a known path again would not write the link.
        ASSERT_TRUE(Load(font, PlaceSystemFont(kSans)));
        const auto link = ReadLinkValue(u"DejaVu Sans");
        ASSERT_TRUE(link.has_value());
        EXPECT_EQ(link->type, platform::REG_SZ);
        EXPECT_EQ(StringValue(link->bytes), c.expected);
    }
}

TEST_F(FontResourceTest, CharactersTheFaceLacksAreDrawnWithTheSystemFontAndItsLinks) {
    // The file and the registry value have to be in place before the load. The fallback font is
    // stored under the name of the system font, at the path the link ends with.
    PlaceSystemFontAt("windows/tahoma.ttf", kFallback);
    PlaceSystemFontAt("fonts/linked-serif.ttf", kSerif);
    WriteLinkValue(u"Tahoma", u"\\fonts\\linked-serif.ttf,DejaVu Serif");

    FontResource font;
    ASSERT_TRUE(Load(font, PlaceSystemFont(kSans), 24));
    const platform::Font* made = font;
    ASSERT_NE(made, nullptr);
    // The order is that of the link: first what Tahoma links to, then the system font. Its face
    // appears as "Droid Sans Fallback", the name inside the file, not as the "Tahoma" written in
    // the link.
    EXPECT_EQ(made->linkedFaceNames(), (std::vector<std::u16string>{u"DejaVu Serif", u"Droid Sans Fallback"}));

    // DejaVu Sans has no CJK characters: the fallback draws them.
    platform::Bitmap bitmap(64, 32, platform::PixelFormat::Gray8);
    platform::DrawText(bitmap, made, u"中文", {0, 0, 64, 32}, platform::DT_SINGLELINE | platform::DT_NOPREFIX,
                       {255, 255, 255});
    // The text is drawn in white, so one bright pixel is enough to show that something was drawn;
    // the shapes are not compared.
    EXPECT_TRUE(std::any_of(bitmap.data(), bitmap.data() + bitmap.size(), [](std::uint8_t p) { return p > 128; }));

    // The suite's other tests run without a system font.
    std::filesystem::remove(root() / "windows" / "tahoma.ttf");
}

}  // namespace
