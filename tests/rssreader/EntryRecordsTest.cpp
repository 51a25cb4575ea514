// The ticker records read field by field within their bounds, the markup removal and the scroll times.

#include "EntryRecords.h"
#include "TickerFixture.h"

#include <gtest/gtest.h>

namespace {

using namespace tickertest;

// A tag runs from a '<' to the next '>', whatever lies between. "<<a>b>c" therefore loses "<<a>"
// and keeps "b>c", and "1 < 2 > 0" keeps the spaces on both sides. A '>' outside a tag stays.
TEST(MarkupRemoval, DropsEveryTagAndAnUnclosedRest) {
    const struct {
        const char16_t* text;
        const char* kept;
    } cases[] = {{u"a<b>c<d", "ac"},   {u"x<", "x"},       {u"<p>Hi</p>", "Hi"}, {u"", ""},
                 {u"plain", "plain"},  {u"a>b", "a>b"},    {u"<<a>b>c", "b>c"},  {u"<", ""},
                 {u"1 < 2 > 0", "1  0"}, {u"<a><b>", ""}};
    for (const auto& c : cases) {
        EXPECT_EQ(Utf8(RemoveMarkup(Bstrlib::BString(c.text))), c.kept) << Utf8(Bstrlib::BString(c.text));
    }
}

// A speed of 0 counts as 100, and speeds too large for the signed type stop at 0x7FFFFFFF. The
// time is 100 divided by the speed, rounded up: 100 / 30 gives 4 seconds, and 250 still gives 1.
TEST(ScrollTimes, FollowTheSpeedRoundedUp) {
    const struct {
        std::uint32_t speed;
        std::int32_t percent;
        std::int32_t seconds;
    } cases[] = {{0, 100, 1}, {1, 1, 100}, {30, 30, 4}, {50, 50, 2}, {100, 100, 1}, {200, 200, 1}, {250, 250, 1},
                 {0xFFFFFFFFu, 0x7FFFFFFF, 1}};
    for (const auto& c : cases) {
        EXPECT_EQ(ScrollSpeedOf(c.speed), c.percent) << c.speed;
        EXPECT_EQ(ScrollTimeOf(c.speed), c.seconds) << c.speed;
    }
}

TEST(DroskRecord, FieldsEndAtTheirFirstZeroOrTheirEnd) {
    DroskEntryBytes entry;
    entry.Title("abc").Image("\\img.png").Red(1).Launch("open");
    // A summary that fills its whole field: taken whole, never running into the flag after it.
    entry.Field(765, std::string(1024, 's'));
    // The summary fills bytes 765 to 1788, so these letters start directly behind it with no zero
    // between. A read past the bound would give more than 1024 characters.
    entry.Field(1789, "zzz");
    const DroskEntry decoded = DecodeDroskEntry(entry.bytes);
    EXPECT_EQ(Utf8(decoded.title), "abc");
    EXPECT_EQ(decoded.title.length(), 3);
    EXPECT_EQ(Utf8(decoded.imagePath), "\\img.png");
    EXPECT_EQ(decoded.summary.length(), 1024);
    EXPECT_EQ(decoded.isRed, 1u);
    EXPECT_EQ(Utf8(decoded.launchText), "open");
    // Every field full: each still ends at its own bound.
    DroskEntryBuffer full;
    // No byte is zero, so the lengths below can come from the field bounds alone.
    full.fill('q');
    const DroskEntry filled = DecodeDroskEntry(full);
    EXPECT_EQ(filled.imagePath.length(), 255);
    EXPECT_EQ(filled.title.length(), 255);
    EXPECT_EQ(filled.launchText.length(), 255);
}

TEST(DroskRecord, TextIsUtf8) {
    DroskEntryBytes entry;
    // Five bytes become three UTF-16 units, as each C3 A9 pair decodes to U+00E9.
    entry.Title("\xC3\xA9t\xC3\xA9");
    EXPECT_EQ(std::u16string(DecodeDroskEntry(entry.bytes).title.data()), u"\u00E9t\u00E9");
}

TEST(MorvekRecord, FieldsOfUpTo255UnitsAndTheId) {
    MorvekEntryBytes entry;
    // Offsets count bytes: the text fields lie 510 bytes apart, which is 255 two-byte units. The
    // description fills its field with no room for a closing zero, and "other" follows at once, so
    // a length of 255 shows that the bound was kept.
    entry.Field(0, u"T").Field(510, std::u16string(255, u'd')).Field(1020, u"other").Field(1530, u"\\i.png").Id(42);
    const MorvekEntry decoded = DecodeMorvekEntry(entry.bytes);
    EXPECT_EQ(Utf8(decoded.title), "T");
    EXPECT_EQ(decoded.description.length(), 255);
    EXPECT_EQ(Utf8(decoded.otherInfo), "other");
    EXPECT_EQ(Utf8(decoded.imagePath), "\\i.png");
    EXPECT_EQ(decoded.id, 42u);
}

}  // namespace
