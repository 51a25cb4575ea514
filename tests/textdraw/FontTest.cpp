// Fonts made from added faces: sizes, weights and slants, the system font, and font links.

#include "Ink.h"
#include "TextDrawFixture.h"
#include "kit/FontFileBuilder.h"

#include "platform/Registry.h"
#include "platform/Text.h"

#include <cstring>

using namespace platform;

namespace {

using testkit::MicrosoftFamily;
using testkit::WriteFontWithNames;

// The helpers are static and take or make a font explicitly, because these tests compare fonts
// that differ in one property, such as weight, links or the time they were made.
class FontTest : public TextDrawTest {
protected:
    // The font may be null, in which case DrawText falls back to the system font if there is one.
    static Bitmap Draw(const Font* font, std::u16string_view text, int width = 200, int height = 60) {
        Bitmap bitmap(width, height, PixelFormat::Gray8);
        DrawText(bitmap, font, text, {0, 0, width, height}, DT_SINGLELINE | DT_NOPREFIX, kWhite);
        return bitmap;
    }

    // Only weight and slant vary; face and height stay fixed, so differences between two pictures
    // come from the style. The font is made anew on each call and thus reflects the files added at
    // that moment.
    static std::shared_ptr<const Font> Styled(LONG weight, bool italic) {
        FontRequest request;
        request.face = u"DejaVu Sans";
        request.height = -20;
        request.weight = weight;
        request.italic = italic;
        return CreateFont(request);
    }

    // Adds up the grey values as a measure of how heavy a text looks. It relies on Gray8, where
    // each byte is the coverage of one pixel.
    static long long InkSum(const Bitmap& bitmap) {
        long long sum = 0;
        for (std::size_t i = 0; i < bitmap.size(); ++i) sum += bitmap.data()[i];
        return sum;
    }
};

// DejaVu Sans: 2048 units per em, Windows ascent 1901 and descent 483.
TEST_F(FontTest, HeightSelectsCharacterOrCellHeight) {
    ASSERT_EQ(Add(kSans), 1);
    struct Case {
        LONG height;
        TextMetrics metrics;
    };
    // Ascent and descent are scaled and rounded separately, and the height is their sum. For -20
    // the ascent is 1901 * 20 / 2048 = 18.6, so 19, and the descent 4.7, so 5, together 24. A cell
    // height of 24 is turned into a character height first: 24 * 2048 / 2384 = 20.6, so 21. The
    // extreme values are limited to the maximum, and the smallest LONG needs care because its
    // negative does not fit into a LONG.
    const Case cases[] = {
        {-20, {24, 19, 5}},                  // character height 20
        {-12, {14, 11, 3}},
        {0, {14, 11, 3}},                    // the default character height, 12
        {24, {24, 19, 5}},                   // cell height 24: character height 21
        {-100000, {1193, 951, 242}},         // at most kMaxCharacterHeight
        {std::numeric_limits<LONG>::min(), {1193, 951, 242}},
        {std::numeric_limits<LONG>::max(), {1193, 951, 242}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.height);
        const auto font = MakeFont(u"DejaVu Sans", c.height);
        ASSERT_NE(font, nullptr);
        EXPECT_EQ(font->metrics().height, c.metrics.height);
        EXPECT_EQ(font->metrics().ascent, c.metrics.ascent);
        EXPECT_EQ(font->metrics().descent, c.metrics.descent);
        // Measuring must agree with the metrics, since callers stack lines by this height.
        EXPECT_EQ(MeasureText(font.get(), u"Hg", {0, 0, 0, 0}, DT_SINGLELINE).bottom, c.metrics.height);
    }
    const auto huge = MakeFont(u"DejaVu Sans", -100000);
    // The bitmap is 1200 high because one line at the largest size takes 1193 rows. The capital
    // must really be drawn that large, not merely measured so.
    const Bitmap drawn = Draw(huge.get(), u"W", 1200, 1200);
    EXPECT_GT(InkBox(drawn).bottom - InkBox(drawn).top, 700);
}

// The order matters: the first four pictures are taken while both files are added, and the last
// after the bold one is removed, when the weight has to be imitated from the regular face.
TEST_F(FontTest, WeightPicksTheBoldFaceAndEmboldensWithoutOne) {
    ASSERT_EQ(Add(kSans), 1);
    ASSERT_EQ(AddFontResource(kSansBold), 1);
    const Bitmap regular = Draw(Styled(FW_NORMAL, false).get(), u"Weight");
    const Bitmap boldFace = Draw(Styled(FW_BOLD, false).get(), u"Weight");
    const Bitmap semiBold = Draw(Styled(600, false).get(), u"Weight");
    const Bitmap dontCare = Draw(Styled(0, false).get(), u"Weight");
    ASSERT_TRUE(RemoveFontResource(kSansBold));
    const Bitmap emboldened = Draw(Styled(FW_BOLD, false).get(), u"Weight");

    // A weight of 600 already selects the bold face, and 0 leaves the choice open and gives the
    // regular one.
    EXPECT_TRUE(SamePixels(semiBold, boldFace));
    EXPECT_TRUE(SamePixels(dontCare, regular));
    EXPECT_FALSE(SamePixels(boldFace, regular));
    EXPECT_FALSE(SamePixels(emboldened, boldFace));
    // The imitated bold must put down more than a tenth more ink: if the regular text sums to
    // 100000, it has to exceed 110000. A mere difference in pixels would not show that it got
    // heavier.
    EXPECT_GT(InkSum(emboldened), InkSum(regular) * 11 / 10);
}

TEST_F(FontTest, ItalicSlantsAnUprightFace) {
    ASSERT_EQ(Add(kSans), 1);
    // The letter is a plain upright stem, so slanting it widens its ink box clearly while its
    // height stays the same.
    const Rect upright = InkBox(Draw(Styled(FW_NORMAL, false).get(), u"l"));
    const Rect slanted = InkBox(Draw(Styled(FW_NORMAL, true).get(), u"l"));
    EXPECT_EQ(slanted.bottom - slanted.top, upright.bottom - upright.top);
    EXPECT_GT(slanted.right - slanted.left, (upright.right - upright.left) + 2);
}

// With neither the requested face nor a system font there is nothing to draw with. Making a font
// gives null, and drawing and measuring accept that null: they return 0 and an empty rectangle at
// the corner of the box.
TEST_F(FontTest, UnknownFaceWithoutSystemFontGivesNoFont) {
    ASSERT_EQ(Add(kSans), 1);
    EXPECT_EQ(MakeFont(u"No Such Face"), nullptr);
    EXPECT_EQ(MakeFont(u""), nullptr);
    EXPECT_EQ(GetDefaultFont(), nullptr);

    Bitmap bitmap(100, 40, PixelFormat::Gray8);
    EXPECT_EQ(DrawText(bitmap, nullptr, u"Text", {0, 0, 100, 40}, DT_SINGLELINE, kWhite), 0);
    EXPECT_TRUE(IsBlank(bitmap));
    EXPECT_EQ(MeasureText(nullptr, u"Text", {5, 6, 100, 40}, DT_SINGLELINE), (Rect{5, 6, 5, 6}));
}

TEST_F(FontTest, UnknownFaceAndNoFontDrawWithTheSystemFontFile) {
    // The directory and file name are in a different letter case than in the next test, and the
    // file must be found under both spellings.
    PlaceFont("Windows/TAHOMA.TTF", "dejavu/DejaVuSansMono.ttf");
    const auto font = MakeFont(u"No Such Face", -16);
    ASSERT_NE(font, nullptr);
    // The name comes from the font file itself, neither from the request nor from the name the
    // file was given.
    EXPECT_EQ(font->faceName(), u"DejaVu Sans Mono");
    // The request is kept as asked, so the substitute is drawn at the requested size.
    EXPECT_EQ(font->request().height, -16);

    const auto fallback = GetDefaultFont();
    ASSERT_NE(fallback, nullptr);
    EXPECT_EQ(fallback->faceName(), u"DejaVu Sans Mono");
    EXPECT_EQ(fallback->request().height, -kDefaultCharacterHeight);
    // A null font and the default font must give the same picture; the check below rules out that
    // both are blank.
    EXPECT_TRUE(SamePixels(Draw(nullptr, u"Default"), Draw(fallback.get(), u"Default")));
    EXPECT_FALSE(IsBlank(Draw(nullptr, u"Default")));
}

TEST_F(FontTest, AddedSystemFaceComesBeforeTheSystemFontFile) {
    PlaceFont("windows/tahoma.ttf", "dejavu/DejaVuSansMono.ttf");
    WriteFontWithNames(SystemFont("dejavu/DejaVuSerif.ttf"), root() / "built/system.ttf",
                       {MicrosoftFamily(kSystemFontFace)});
    // The default font is requested once while only the file exists. The later checks then also
    // show that a default made earlier does not hide a system face added afterwards.
    ASSERT_NE(GetDefaultFont(), nullptr);
    ASSERT_EQ(Add(u"\\built\\system.ttf"), 1);

    const auto font = MakeFont(u"No Such Face");
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->faceName(), kSystemFontFace);
    // The comparison uses a height of -12 because that is the default character height a null font
    // is drawn with.
    EXPECT_TRUE(SamePixels(Draw(nullptr, u"Serif"), Draw(MakeFont(kSystemFontFace, -12).get(), u"Serif")));
}

TEST_F(FontTest, LinkValueListsTheFacesTriedForMissingCharacters) {
    ASSERT_EQ(Add(kSans), 1);
    ASSERT_EQ(Add(kMono), 1);
    struct Case {
        const char16_t* value;
        std::vector<std::u16string> linked;
    };
    // Entries are separated by semicolons, and each is a path with an optional face name after a
    // comma. Further fields such as "128" and "96" are ignored, as are spaces around the parts and
    // empty entries. An entry that leads to no face is skipped without stopping the ones after it,
    // and the order of the list is kept.
    const Case cases[] = {
        {u"\\fonts\\DroidSansFallbackFull.ttf,Droid Sans Fallback", {u"Droid Sans Fallback"}},
        {u"\\fonts\\missing.ttf,Nothing;\\fonts\\DroidSansFallbackFull.ttf,Droid Sans Fallback",
         {u"Droid Sans Fallback"}},
        {u"\\fonts\\DejaVuSerif.ttf", {u"DejaVu Serif"}},                    // a file without a face name
        {u"\\nowhere.ttf,DejaVu Sans Mono", {u"DejaVu Sans Mono"}},          // an added face by name
        {u" \\fonts\\DejaVuSerif.ttf , DejaVu Serif , 128 , 96 ;; ", {u"DejaVu Serif"}},
        {u"\\fonts\\DejaVuSerif.ttf,DejaVu Serif;\\fonts\\DejaVuSans.ttf,DejaVu Sans;"
         u"\\fonts\\DejaVuSerif.ttf,DejaVu Serif;\\fonts\\DroidSansFallbackFull.ttf",
         {u"DejaVu Serif", u"Droid Sans Fallback"}},                          // no repeats, not the face itself
        {u"\\fonts\\notes.txt;\\fonts", {}},
        {u"", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Utf16ToUtf8(c.value));
        Link(u"DejaVu Sans", c.value);
        // The face is requested in lower case, while the link is stored under "DejaVu Sans", so
        // links must be found regardless of case too. A new font is needed in each round, since
        // the links are read when it is made.
        const auto font = MakeFont(u"dejavu sans");
        ASSERT_NE(font, nullptr);
        EXPECT_EQ(font->linkedFaceNames(), c.linked);
    }
}

TEST_F(FontTest, LinkListMayBeAMultiStringValue) {
    ASSERT_EQ(Add(kSans), 1);
    // The zeros are appended as single characters, because a string built from a literal would end
    // at the first one. Each entry ends with a zero, and one more closes the list.
    const std::u16string list = std::u16string(u"\\fonts\\DejaVuSerif.ttf,DejaVu Serif") + u'\0' +
                                u"\\fonts\\DejaVuSansMono.ttf" + u'\0' + u'\0';
    // The size is in bytes and includes the closing zeros: every UTF-16 unit takes two.
    std::vector<BYTE> bytes(list.size() * sizeof(char16_t));
    std::memcpy(bytes.data(), list.data(), bytes.size());
    ASSERT_EQ(SimulateRegistryWrite(HKEY_LOCAL_MACHINE, kFontLinkKey, u"DejaVu Sans", REG_MULTI_SZ, bytes),
              ERROR_SUCCESS);
    const auto font = MakeFont(u"DejaVu Sans");
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->linkedFaceNames(), (std::vector<std::u16string>{u"DejaVu Serif", u"DejaVu Sans Mono"}));
}

// The same face is requested before and after the link is written. The first font keeps its empty
// list and draws its box for missing characters, and the second uses the linked glyphs.
TEST_F(FontTest, LinksAreReadWhenTheFontIsMade) {
    ASSERT_EQ(Add(kSans), 1);
    const auto before = MakeFont(u"DejaVu Sans");
    Link(u"DejaVu Sans", kFallback);
    const auto after = MakeFont(u"DejaVu Sans");
    EXPECT_TRUE(before->linkedFaceNames().empty());
    EXPECT_EQ(after->linkedFaceNames(), std::vector<std::u16string>{u"Droid Sans Fallback"});
    EXPECT_FALSE(SamePixels(Draw(before.get(), u"漢字"), Draw(after.get(), u"漢字")));
}

// When the system font stands in, links are looked up under the system face name. A link stored
// under the requested name is ignored, and the name inside the substitute file, "DejaVu Sans", is
// not used for the lookup either.
TEST_F(FontTest, UnknownFaceTakesTheSystemFontsLinks) {
    PlaceFont("windows/tahoma.ttf", "dejavu/DejaVuSans.ttf");
    Link(kSystemFontFace, u"\\fonts\\DroidSansFallbackFull.ttf,Droid Sans Fallback");
    Link(u"No Such Face", u"\\fonts\\DejaVuSerif.ttf");
    const auto font = MakeFont(u"No Such Face");
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->linkedFaceNames(), std::vector<std::u16string>{u"Droid Sans Fallback"});
}

}  // namespace
