// Adding and removing font files, and the face names read from them.

#include "Ink.h"
#include "TextDrawFixture.h"
#include "kit/FontFileBuilder.h"

#include "platform/DevicePath.h"
#include "platform/Text.h"

#include <fstream>

using namespace platform;

namespace {

using testkit::MacFamily;
using testkit::MicrosoftFamily;
using testkit::NameRecord;
using testkit::WriteCollection;
using testkit::WriteFontWithNames;
using FontFilesTest = TextDrawTest;

// The name is read from the file before it is added, then the file is added and a font is
// requested by that same name. This ties the two together: what GetFontFileFaceName returns must
// be a name that finds the face.
TEST_F(FontFilesTest, InstalledFilesGiveTheirFamilyNames) {
    struct Case {
        const char16_t* path;
        const char16_t* face;
    };
    const Case cases[] = {
        {kSans, u"DejaVu Sans"},
        {kSansBold, u"DejaVu Sans"},
        {kSansLight, u"DejaVu Sans Light"},  // the family of the naming table, not the typographic family
        {kFallback, u"Droid Sans Fallback"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Utf16ToUtf8(c.path));
        EXPECT_EQ(GetFontFileFaceName(c.path), std::u16string(c.face));
        EXPECT_EQ(Add(c.path), 1);
        const auto font = MakeFont(c.face);
        ASSERT_NE(font, nullptr);
        EXPECT_EQ(font->faceName(), c.face);
    }
}

TEST_F(FontFilesTest, FamilyNamesAreDecodedAsUtf16WhateverTheLanguage) {
    struct Case {
        const char* label;
        std::vector<NameRecord> names;
        std::u16string face;             // the face name: the first Microsoft family name
        std::vector<std::u16string> findBy;  // names CreateFont finds the face by
    };
    // The rows show that any of the family names finds a face and that letter case is ignored,
    // also for Cyrillic. U+1D400 takes two UTF-16 units, which must stay together. A Macintosh
    // name is used when there is no Microsoft one.
    const Case cases[] = {
        {"Russian name", {MicrosoftFamily(u"Тестовый Шрифт", 0x419)}, u"Тестовый Шрифт",
         {u"Тестовый Шрифт", u"тестовый шрифт"}},
        {"Japanese name before the English one",
         {MicrosoftFamily(u"テスト書体", 0x411), MicrosoftFamily(u"Test Face", 0x409)}, u"テスト書体",
         {u"テスト書体", u"test face"}},
        {"character outside the basic plane", {MicrosoftFamily(u"Face \U0001D400")}, u"Face \U0001D400",
         {u"FACE \U0001D400"}},
        {"Macintosh name only", {MacFamily("Mac Only")}, u"Mac Only", {u"mac only"}},
    };
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Each case writes a file of its own, font0.ttf, font1.ttf and so on, so a font file that
        // was already added is not overwritten.
        const std::string file = "built/font" + std::to_string(index++) + ".ttf";
        WriteFontWithNames(SystemFont("dejavu/DejaVuSans.ttf"), root() / file, c.names);
        // The path starts at the test's root directory and mixes both kinds of slash, as in
        // "\built/font0.ttf"; both must be understood as separators.
        const std::u16string path = u"\\" + Utf8ToUtf16(file);
        EXPECT_EQ(GetFontFileFaceName(path), c.face);
        ASSERT_EQ(Add(path), 1);
        for (const std::u16string& name : c.findBy) {
            const auto font = MakeFont(name);
            ASSERT_NE(font, nullptr);
            // The font reports the first family name even when it was found by another one, so
            // "test face" still gives the Japanese name.
            EXPECT_EQ(font->faceName(), c.face);
        }
    }
}

// Adding returns the number of faces, not of files, so a collection of two gives 2 and both can be
// requested by name. Only the first names the file.
TEST_F(FontFilesTest, CollectionAddsEveryFaceAndIsNamedByItsFirst) {
    WriteCollection(SystemFont("dejavu/DejaVuSans.ttf"), root() / "built/pair.ttc",
                    {{MicrosoftFamily(u"Alpha Face")}, {MicrosoftFamily(u"Beta Face")}});
    EXPECT_EQ(GetFontFileFaceName(u"\\built\\pair.ttc"), u"Alpha Face");
    EXPECT_EQ(Add(u"\\built\\pair.ttc"), 2);
    for (const char16_t* face : {u"Alpha Face", u"Beta Face"}) {
        const auto font = MakeFont(face);
        ASSERT_NE(font, nullptr);
        EXPECT_EQ(font->faceName(), face);
    }
}

TEST_F(FontFilesTest, MissingAndBrokenFilesAreRefused) {
    // The stream is a temporary that closes at the end of the statement, so the text is on disk
    // before the file is read.
    std::ofstream(root() / "fonts/notes.ttf") << "not a font";
    {
        std::ifstream in(SystemFont("dejavu/DejaVuSans.ttf"), std::ios::binary);
        std::string head(100, '\0');
        in.read(head.data(), static_cast<std::streamsize>(head.size()));
        // The first 100 bytes of a real font: the file starts like a valid one, but the tables its
        // header points to are gone. This gets further into reading than plain text does.
        std::ofstream(root() / "fonts/cut.ttf", std::ios::binary) << head;
    }
    // Besides the two broken files these are a missing file, a missing directory, a directory
    // instead of a file, a name with a character that Windows does not allow, and an empty path.
    // None may throw; each function reports the failure in its own way.
    for (const char16_t* path : {u"\\fonts\\none.ttf", u"\\nowhere\\DejaVuSans.ttf", u"\\fonts", u"\\fonts\\notes.ttf",
                                 u"\\fonts\\cut.ttf", u"\\fonts\\a|b.ttf", u""}) {
        SCOPED_TRACE(Utf16ToUtf8(path));
        EXPECT_EQ(GetFontFileFaceName(path), std::nullopt);
        EXPECT_EQ(Add(path), 0);
        EXPECT_FALSE(RemoveFontResource(path));
    }
}

// Adding the same file again raises a count, and each removal lowers it by one. Two additions
// therefore need two removals: after the first the face can still be requested, after the second
// it cannot, and a third removal fails because nothing is left to remove.
TEST_F(FontFilesTest, FileStaysAddedUntilRemovedAsOftenAsAdded) {
    EXPECT_EQ(AddFontResource(kSerif), 1);
    EXPECT_EQ(AddFontResource(u"\\FONTS\\dejavuserif.TTF"), 1);  // the same file in other letter case
    // Made while the file is added and kept past its removal, to show that a font holds on to its
    // face by itself.
    const auto before = MakeFont(u"DejaVu Serif");
    ASSERT_NE(before, nullptr);

    EXPECT_TRUE(RemoveFontResource(kSerif));
    ASSERT_NE(MakeFont(u"DejaVu Serif"), nullptr);
    EXPECT_TRUE(RemoveFontResource(kSerif));
    EXPECT_EQ(MakeFont(u"DejaVu Serif"), nullptr);  // gone, and there is no system font here
    EXPECT_FALSE(RemoveFontResource(kSerif));

    // A font made before keeps drawing with the face.
    Bitmap bitmap(100, 40, PixelFormat::Gray8);
    EXPECT_EQ(DrawText(bitmap, before.get(), u"Serif", {0, 0, 100, 40}, DT_SINGLELINE, {255, 255, 255}),
              before->metrics().height);
    EXPECT_FALSE(IsBlank(bitmap));
}

}  // namespace
