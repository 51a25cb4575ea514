// Drawing text into bitmaps: alignment, line breaking, ellipsis, clipping, prefixes, scripts and pixel formats.

#include "Ink.h"
#include "TextDrawFixture.h"

#include "platform/Text.h"

#include <atomic>
#include <climits>
#include <thread>
#include <vector>

using namespace platform;

namespace {

// Draw and DrawLines both make bitmaps of this size, so their pictures can be compared pixel by
// pixel with SamePixels.
constexpr int kWidth = 240;
constexpr int kHeight = 120;

// Most tests here draw a text with the format under test and compare the picture with one built
// from plain single-line draws of the expected lines. An expectation is therefore a list of
// strings rather than stored pixels, and stays valid when the font renders a little differently.
class DrawTextTest : public TextDrawTest {
protected:
    // Prepares one font, DejaVu Sans at character height 20 with one linked face, for the helpers
    // and tests to share. The assertions are fatal, so a test body does not run when the font is
    // absent, and metrics() is not reached through a null pointer.
    void SetUp() override {
        TextDrawTest::SetUp();
        ASSERT_EQ(Add(kSans), 1);
        // The link has to be in place before MakeFont, because a font reads its links when it is
        // made and does not notice later changes. The linked file is not added itself; it is
        // reached through the path in the link value.
        Link(u"DejaVu Sans", u"\\fonts\\DroidSansFallbackFull.ttf,Droid Sans Fallback");
        font_ = MakeFont(u"DejaVu Sans", -20);
        ASSERT_NE(font_, nullptr);
        lineHeight_ = font_->metrics().height;
    }

    // Draws on a fresh bitmap each time, so two results can be compared without leftovers. The
    // height DrawText returns goes to result when the caller passes a pointer.
    Bitmap Draw(std::u16string_view text, const Rect& rect, UINT format, int* result = nullptr) const {
        Bitmap bitmap(kWidth, kHeight, PixelFormat::Gray8);
        const int height = DrawText(bitmap, font_.get(), text, rect, format, kWhite);
        if (result != nullptr) *result = height;
        return bitmap;
    }

    // The picture of the given lines, each drawn as one line of its own below the one before.
    Bitmap DrawLines(const std::vector<std::u16string>& lines, const Rect& rect, UINT align) const {
        Bitmap bitmap(kWidth, kHeight, PixelFormat::Gray8);
        for (std::size_t i = 0; i < lines.size(); ++i) {
            // Only the top moves down; the bottom stays that of the whole box, so these lines are
            // cut off at the same edges as the text under test. With a line height of 24 and a box
            // top of 2, the third line starts at 50.
            const Rect row{rect.left, rect.top + static_cast<LONG>(i) * lineHeight_, rect.right, rect.bottom};
            // DT_SINGLELINE keeps an expected line from being wrapped again, so the caller decides
            // where lines end. DT_NOPREFIX draws an ampersand as itself.
            DrawText(bitmap, font_.get(), lines[i], row, DT_SINGLELINE | DT_NOPREFIX | align, kWhite);
        }
        return bitmap;
    }

    // The advance width of the text on one line. The measuring box starts at 0, so the right edge
    // of the result is the width itself, and its being empty does not matter because a single line
    // does not wrap.
    LONG Width(std::u16string_view text) const {
        const Rect measured = MeasureText(font_.get(), text, {0, 0, 0, 0}, DT_SINGLELINE | DT_NOPREFIX);
        return measured.right;
    }

    std::shared_ptr<const Font> font_;
    // 24 pixels for this font, made up of an ascent of 19 and a descent of 5; the numbers worked
    // out in the comments below use it.
    LONG lineHeight_ = 0;
};

// The text is drawn once at the origin, and each aligned picture must have the same ink box
// shifted by the computed line position. Ink does not start exactly where a line starts, so
// comparing it with the line position directly would be off by the margin of the first glyph.
TEST_F(DrawTextTest, SingleLineSitsInsideItsBoxForEveryAlignment) {
    const Rect box{20, 10, 220, 110};
    const LONG textWidth = Width(u"Align");
    struct Case {
        UINT format;
        LONG lineLeft;
        LONG lineTop;
        int result;  // the height DrawText reports
    };
    // The division drops a half pixel: a text 55 wide in this box of 200 leaves 145, so the line
    // starts 72 to the right of the box, at 92.
    const LONG centreLeft = box.left + (box.right - box.left - textWidth) / 2;
    const LONG middleTop = box.top + (box.bottom - box.top - lineHeight_) / 2;
    // The reported height runs from the top of the box to the bottom of the line, not just over
    // the line. It is 24 at the top, 38 + 24 = 62 in the middle and the full 100 at the bottom,
    // and horizontal alignment does not change it.
    const Case cases[] = {
        {DT_LEFT | DT_TOP, box.left, box.top, lineHeight_},
        {DT_CENTER | DT_TOP, centreLeft, box.top, lineHeight_},
        {DT_RIGHT | DT_TOP, box.right - textWidth, box.top, lineHeight_},
        {DT_LEFT | DT_VCENTER, box.left, middleTop, middleTop - box.top + lineHeight_},
        {DT_CENTER | DT_VCENTER, centreLeft, middleTop, middleTop - box.top + lineHeight_},
        {DT_RIGHT | DT_VCENTER, box.right - textWidth, middleTop, middleTop - box.top + lineHeight_},
        {DT_LEFT | DT_BOTTOM, box.left, box.bottom - lineHeight_, box.bottom - box.top},
        {DT_CENTER | DT_BOTTOM, centreLeft, box.bottom - lineHeight_, box.bottom - box.top},
        {DT_RIGHT | DT_BOTTOM, box.right - textWidth, box.bottom - lineHeight_, box.bottom - box.top},
    };
    const Rect reference = InkBox(Draw(u"Align", {0, 0, kWidth, kHeight}, DT_SINGLELINE));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        int result = 0;
        const Bitmap bitmap = Draw(u"Align", box, DT_SINGLELINE | c.format, &result);
        const Rect ink = InkBox(bitmap);
        EXPECT_EQ(result, c.result);
        // The same picture as at the origin, moved to where the line belongs.
        EXPECT_EQ(ink, (Rect{reference.left + c.lineLeft, reference.top + c.lineTop, reference.right + c.lineLeft,
                             reference.bottom + c.lineTop}))
            << Art(bitmap);
        EXPECT_GE(ink.left, box.left);
        EXPECT_LE(ink.right, box.right);
        EXPECT_GE(ink.top, box.top);
        EXPECT_LE(ink.bottom, box.bottom);
    }
}

// Vertical alignment takes effect for DT_SINGLELINE only. Without that flag the lines are stacked
// from the top of the box, and DT_VCENTER and DT_BOTTOM leave the picture as it is. The box is
// wide enough that DT_WORDBREAK adds no break of its own.
TEST_F(DrawTextTest, SeveralLinesStartAtTheTopWhateverTheVerticalAlignment) {
    const Rect box{0, 0, kWidth, kHeight};
    const Bitmap top = Draw(u"one\ntwo", box, DT_TOP);
    EXPECT_TRUE(SamePixels(top, DrawLines({u"one", u"two"}, box, DT_LEFT)));
    EXPECT_TRUE(SamePixels(Draw(u"one\ntwo", box, DT_VCENTER), top));
    EXPECT_TRUE(SamePixels(Draw(u"one\ntwo", box, DT_BOTTOM | DT_WORDBREAK), top));
}

// Every case is checked three ways: the pixels against the expected lines, the returned height
// against their number, and the measured rectangle against the widest of them.
TEST_F(DrawTextTest, LinesBreakAtWordsAndLineBreaks) {
    struct Case {
        const char* label;
        std::u16string text;
        std::u16string fits;  // the box is as wide as this text
        UINT format;
        std::vector<std::u16string> lines;
    };
    // A few rows carry more than their label says. The spaces row is right aligned, so trailing
    // spaces that were counted would push the word away from the right edge. "\r\n" counts as one
    // break, which gives four lines and a height of 96. A break at the very end opens no further
    // line, so "a\n\nb\n" has three lines and a height of 72.
    const Case cases[] = {
        {"between words", u"alpha beta gamma", u"alpha beta", DT_WORDBREAK, {u"alpha beta", u"gamma"}},
        {"spaces at the break are not drawn", u"alpha    beta", u"alpha  ", DT_WORDBREAK | DT_RIGHT,
         {u"alpha", u"beta"}},
        {"leading spaces are kept", u"  alpha beta", u"  alpha", DT_WORDBREAK, {u"  alpha", u"beta"}},
        {"after a hyphen", u"well-known fact", u"well-kn", DT_WORDBREAK, {u"well-", u"known", u"fact"}},
        {"long word stays whole", u"a extraordinarily b", u"extra", DT_WORDBREAK,
         {u"a", u"extraordinarily", u"b"}},
        {"between CJK characters", u"你好世界", u"你好", DT_WORDBREAK, {u"你好", u"世界"}},
        {"line breaks", u"one\ntwo\r\nthree\rfour", u"x", 0, {u"one", u"two", u"three", u"four"}},
        {"empty line between breaks, none after the last", u"a\n\nb\n", u"x", 0, {u"a", u"", u"b"}},
        {"line breaks and wrapping", u"aa bb\ncc", u"aa", DT_WORDBREAK | DT_CENTER, {u"aa", u"bb", u"cc"}},
        {"no wrapping without word break", u"alpha beta gamma", u"alpha", 0, {u"alpha beta gamma"}},
        {"single line drops breaks and wrapping", u"one\ntwo three", u"one", DT_SINGLELINE | DT_WORDBREAK,
         {u"onetwo three"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // The corner is away from the origin, so a result that forgot to add the position of the
        // box would show. The height of 118 holds the four lines of the longest case, which need
        // 96.
        const Rect box{4, 2, 4 + Width(c.fits), kHeight};
        int result = 0;
        const Bitmap drawn = Draw(c.text, box, c.format | DT_NOPREFIX, &result);
        // Only the horizontal alignment bits are handed on, since the expected lines are already
        // broken. Words wider than the box are clipped alike in both pictures.
        EXPECT_TRUE(SamePixels(drawn, DrawLines(c.lines, box, c.format & (DT_CENTER | DT_RIGHT)))) << Art(drawn);
        EXPECT_EQ(result, static_cast<int>(c.lines.size()) * lineHeight_);

        // The measured width is that of the widest line, even where it exceeds the box, as with
        // "extraordinarily" in a box as wide as "extra".
        LONG widest = 0;
        for (const std::u16string& line : c.lines) widest = std::max(widest, Width(line));
        // The measured rectangle starts at the left edge of the box for centred and right aligned
        // text too; alignment moves the drawn lines but not this result.
        EXPECT_EQ(MeasureText(font_.get(), c.text, box, c.format | DT_NOPREFIX | DT_CALCRECT),
                  (Rect{box.left, box.top, box.left + widest,
                        box.top + static_cast<LONG>(c.lines.size()) * lineHeight_}));
    }
}

// The two flags differ in what they trim. DT_END_ELLIPSIS puts dots at the end of the text that is
// shown, whether it runs out of width or of height, and leaves a long word on an earlier line
// clipped. DT_WORD_ELLIPSIS shortens any word too wide for the box, but does not mark lines lost
// below it.
TEST_F(DrawTextTest, EllipsisTrimsWhatDoesNotFit) {
    struct Case {
        const char* label;
        std::u16string text;
        std::u16string fits;  // the box is as wide as this text
        int lines;            // and as high as this many lines (and a half)
        UINT format;
        std::vector<std::u16string> drawn;
    };
    // In the two-line row the text wraps to "aaa bbb", "ccc ddd" and "eee". The box is 60 high and
    // the third line would end at 72, so it is left out and the second line gives up characters
    // for the dots. In the row with spaces before the dots, "The ..." would fit, yet the space is
    // dropped and "The..." is drawn.
    const Case cases[] = {
        {"end of a single line", u"The quick brown fox", u"The qu...", 1, DT_SINGLELINE | DT_END_ELLIPSIS,
         {u"The qu..."}},
        {"spaces go before the dots", u"The quick brown fox", u"The ...", 1, DT_SINGLELINE | DT_END_ELLIPSIS,
         {u"The..."}},
        {"fitting text is untouched", u"The quick", u"The quick", 1, DT_SINGLELINE | DT_END_ELLIPSIS,
         {u"The quick"}},
        {"only the dots fit", u"Wide", u"...", 1, DT_SINGLELINE | DT_END_ELLIPSIS, {u"..."}},
        {"lines below the box end in dots", u"aaa bbb ccc ddd", u"aaa bbb...", 1, DT_WORDBREAK | DT_END_ELLIPSIS,
         {u"aaa bbb..."}},
        {"the last line that fits whole ends in dots", u"aaa bbb ccc ddd eee", u"aaa bbb", 2,
         DT_WORDBREAK | DT_END_ELLIPSIS, {u"aaa bbb", u"ccc d..."}},
        {"a long word before the end is clipped", u"extraordinarily b", u"ex...", 3,
         DT_WORDBREAK | DT_END_ELLIPSIS, {u"extraordinarily", u"b"}},
        {"a long last word gets dots", u"b extraordinarily", u"ex...", 3, DT_WORDBREAK | DT_END_ELLIPSIS,
         {u"b", u"ex..."}},
        {"word ellipsis trims every long word", u"extraordinarily b", u"ex...", 3,
         DT_WORDBREAK | DT_WORD_ELLIPSIS, {u"ex...", u"b"}},
        {"word ellipsis on a single line", u"The quick brown fox", u"The qu...", 1,
         DT_SINGLELINE | DT_WORD_ELLIPSIS, {u"The qu..."}},
        {"word ellipsis leaves lines below the box", u"aaa bbb ccc", u"aaa bbb", 1, DT_WORDBREAK | DT_WORD_ELLIPSIS,
         {u"aaa bbb", u"ccc"}},
        {"clip trims nothing", u"The quick brown fox", u"The qu", 1, DT_SINGLELINE, {u"The quick brown fox"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // The extra half line tells a line that fits whole from one that is merely visible. For
        // one line the box is 24 + 12 = 36 high: an ellipsis must treat the second line as not
        // fitting, while without one its upper half still shows and is compared.
        const Rect box{0, 0, Width(c.fits), c.lines * lineHeight_ + lineHeight_ / 2};
        const Bitmap drawn = Draw(c.text, box, c.format | DT_NOPREFIX);
        EXPECT_TRUE(SamePixels(drawn, DrawLines(c.drawn, box, DT_LEFT))) << Art(drawn);
    }
}

// The box is one line high, but the text wraps to two lines. Drawing would end the first line in
// dots; measuring must report the size the whole text needs, so a caller can enlarge the box to
// it.
TEST_F(DrawTextTest, MeasuringIgnoresEllipsis) {
    const Rect box{0, 0, Width(u"aaa bbb"), lineHeight_};
    const UINT format = DT_WORDBREAK | DT_END_ELLIPSIS | DT_NOPREFIX;
    EXPECT_EQ(MeasureText(font_.get(), u"aaa bbb ccc ddd", box, format | DT_CALCRECT),
              (Rect{0, 0, Width(u"aaa bbb"), 2 * lineHeight_}));
    int result = 0;
    // With DT_CALCRECT, DrawText leaves the bitmap untouched and still returns the full height,
    // here 2 * 24 = 48.
    EXPECT_TRUE(IsBlank(Draw(u"aaa bbb ccc ddd", box, format | DT_CALCRECT, &result)));
    EXPECT_EQ(result, 2 * lineHeight_);
}

// Callers measure with an empty box to learn how much room a text needs, so a box without width or
// height must not shrink the answer.
TEST_F(DrawTextTest, MeasuringInAnEmptyBox) {
    struct Case {
        std::u16string text;
        UINT format;
        Rect expected;
    };
    // Without word breaks the line keeps its full width. With them no word fits into a width of
    // zero, so each word gets a line of its own and the bottom is 9 + 48 = 57. Empty text has no
    // line at all and gives an empty rectangle at the corner of the box.
    const Case cases[] = {
        {u"alpha beta", DT_CALCRECT, {7, 9, 7 + Width(u"alpha beta"), 9 + lineHeight_}},
        {u"alpha beta", DT_CALCRECT | DT_WORDBREAK, {7, 9, 7 + Width(u"alpha"), 9 + 2 * lineHeight_}},
        {u"", DT_CALCRECT | DT_WORDBREAK, {7, 9, 7, 9}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Utf16ToUtf8(c.text));
        EXPECT_EQ(MeasureText(font_.get(), c.text, {7, 9, 7, 9}, c.format), c.expected);
        // A box whose right and bottom lie before its left and top is measured like an empty one.
        EXPECT_EQ(MeasureText(font_.get(), c.text, {7, 9, -50, -50}, c.format), c.expected);
    }
}

TEST_F(DrawTextTest, DrawingIsClippedToTheBoxUnlessNoClip) {
    // The box is 60 by 10 pixels, while one line is 24 high. Ink must therefore reach the right
    // and bottom edges exactly: less would mean too much was cut, more would mean no clipping.
    const Rect box{30, 30, 90, 40};  // narrower and lower than the text
    const Bitmap clipped = Draw(u"Clipped text", box, DT_SINGLELINE);
    const Rect ink = InkBox(clipped);
    EXPECT_GE(ink.left, box.left);
    EXPECT_GE(ink.top, box.top);
    EXPECT_EQ(ink.right, box.right);
    EXPECT_EQ(ink.bottom, box.bottom);

    const Rect free = InkBox(Draw(u"Clipped text", box, DT_SINGLELINE | DT_NOCLIP));
    EXPECT_GT(free.right, box.right);
    EXPECT_GT(free.bottom, box.bottom);

    // Boxes reaching past the bitmap are clipped to it.
    for (const Rect& outside : {Rect{-30, -10, 500, 300}, Rect{200, 100, 400, 300}, Rect{-500, -500, -100, -100}}) {
        // The last of these boxes lies wholly outside the bitmap. DT_NOCLIP lifts the limit of the
        // box but not that of the bitmap, so no draw may reach beyond the pixel memory.
        EXPECT_NO_THROW(Draw(u"Outside", outside, DT_SINGLELINE | DT_CENTER | DT_VCENTER));
        EXPECT_NO_THROW(Draw(u"Outside", outside, DT_SINGLELINE | DT_NOCLIP));
    }
}

// A box with no width or no height draws nothing and reports 0, whatever the format.
TEST_F(DrawTextTest, BoxesUnderOnePixelDrawNothing) {
    // Besides empty boxes there are reversed ones, with the right before the left or the bottom
    // above the top. In the last two the distance from INT_MAX to INT_MIN does not fit into 32
    // bits, so a width found by plain subtraction could wrap round to a small positive number.
    const Rect boxes[] = {
        {0, 0, 0, 0},     {10, 10, 10, 50},   {10, 10, 50, 10},          {10, 10, 9, 50},
        {10, 10, 50, 9},  {50, 50, 10, 10},   {INT_MAX, 0, INT_MIN, 50}, {0, INT_MAX, 50, INT_MIN},
    };
    for (const Rect& box : boxes) {
        SCOPED_TRACE(::testing::Message() << box.left << "," << box.top << "," << box.right << "," << box.bottom);
        // The last format has DT_NOCLIP, so an empty clip area alone would not keep the bitmap
        // blank; the size of the box has to be looked at as well.
        for (const UINT format : {DT_SINGLELINE | DT_CENTER | DT_VCENTER, DT_WORDBREAK | DT_END_ELLIPSIS,
                                  DT_SINGLELINE | DT_NOCLIP | DT_RIGHT | DT_BOTTOM}) {
            // Starting from -1 shows that the 0 was really returned and is not just the initial
            // value.
            int result = -1;
            EXPECT_TRUE(IsBlank(Draw(u"Text", box, format, &result)));
            EXPECT_EQ(result, 0);
        }
    }
}

TEST_F(DrawTextTest, ExtremeBoxesDoNotOverflow) {
    // The sides are 4294967295 long, which is more than a 32-bit signed number holds. Centring and
    // right or bottom alignment compute with these lengths, so they need wider arithmetic.
    const Rect huge{INT_MIN, INT_MIN, INT_MAX, INT_MAX};
    for (const UINT format : {DT_SINGLELINE | DT_CENTER | DT_VCENTER, DT_SINGLELINE | DT_RIGHT | DT_BOTTOM,
                              DT_WORDBREAK | DT_END_ELLIPSIS}) {
        EXPECT_NO_THROW(Draw(u"Huge box", huge, format));
    }
    // The text is wider and higher than the 5 pixels left before the largest coordinate. The edges
    // must stop at INT_MAX instead of wrapping round to negative values.
    const Rect measured = MeasureText(font_.get(), u"far", {INT_MAX - 5, INT_MAX - 5, INT_MAX, INT_MAX}, DT_CALCRECT);
    EXPECT_EQ(measured.right, INT_MAX);
    EXPECT_EQ(measured.bottom, INT_MAX);
}

TEST_F(DrawTextTest, EmptyTextDrawsNothing) {
    int result = -1;
    // DT_VCENTER matters here: a line with text would report (120 - 24) / 2 + 24 = 72, while empty
    // text must report 0 and not the offset to the middle.
    EXPECT_TRUE(IsBlank(Draw(u"", {0, 0, kWidth, kHeight}, DT_SINGLELINE | DT_VCENTER, &result)));
    EXPECT_EQ(result, 0);
}

// An ampersand is taken out of the text and underlines the character after it, unless DT_NOPREFIX
// is given. The plain cases compare with the text that should remain, and "&File" is examined
// below the baseline.
TEST_F(DrawTextTest, PrefixesMarkTheNextCharacterUnlessNoPrefix) {
    const Rect box{0, 0, kWidth, kHeight};
    struct Case {
        std::u16string text;
        std::u16string same;  // drawn with DT_NOPREFIX
    };
    // A doubled ampersand stands for one, and pairs are taken from the left, so four give two. A
    // single one at the end has no character to mark and simply disappears.
    const Case cases[] = {{u"a&&b", u"a&b"}, {u"File&", u"File"}, {u"&&&&", u"&&"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(Utf16ToUtf8(c.text));
        EXPECT_TRUE(SamePixels(Draw(c.text, box, DT_SINGLELINE), Draw(c.same, box, DT_SINGLELINE | DT_NOPREFIX)));
    }

    // "&F" draws F underlined: the same width, ink below the baseline that "File" does not have.
    EXPECT_EQ(MeasureText(font_.get(), u"&File", box, DT_SINGLELINE | DT_CALCRECT).right, Width(u"File"));
    // The baseline lies 19 rows below the top of the line. No letter of "File" goes below it, so
    // ink found there in the marked picture can only be the underline.
    const Rect belowBaseline{0, font_->metrics().ascent, kWidth, kHeight};
    const Bitmap plain = Draw(u"File", box, DT_SINGLELINE | DT_NOPREFIX);
    const Bitmap marked = Draw(u"&File", box, DT_SINGLELINE);
    EXPECT_TRUE(IsBlank(Crop(plain, belowBaseline)));
    const Rect underline = InkBox(Crop(marked, belowBaseline));
    // The two limits show that the line belongs to the F alone: it is longer than half of that
    // letter and ends at most one pixel after it, well before the end of the word.
    EXPECT_GT(underline.right - underline.left, Width(u"F") / 2);
    EXPECT_LE(underline.right, Width(u"F") + 1);
    // With DT_NOPREFIX the ampersand is drawn as a character and pushes the rest to the right.
    EXPECT_GT(InkBox(Draw(u"&File", box, DT_SINGLELINE | DT_NOPREFIX)).right, InkBox(plain).right);
}

TEST_F(DrawTextTest, CyrillicAndGreekComeFromTheFaceItself) {
    // U+E000 is a private use character that the fonts here have no glyph for. Its picture serves
    // as the sample of a missing character, and a letter that looks different from it has a glyph
    // of its own.
    const Bitmap missing = Draw(u"\uE000", {0, 0, kWidth, kHeight}, DT_SINGLELINE);
    ASSERT_FALSE(IsBlank(missing));  // the face's box for characters it lacks
    for (const char16_t* letter : {u"П", u"ж", u"Я", u"Ω", u"λ"}) {
        SCOPED_TRACE(Utf16ToUtf8(letter));
        const Bitmap drawn = Draw(letter, {0, 0, kWidth, kHeight}, DT_SINGLELINE);
        EXPECT_FALSE(IsBlank(drawn));
        EXPECT_FALSE(SamePixels(drawn, missing));
    }
    EXPECT_TRUE(font_->linkedFaceNames() == std::vector<std::u16string>{u"Droid Sans Fallback"});
    EXPECT_GT(Width(u"Привет, мир"), Width(u"Привет"));
}

TEST_F(DrawTextTest, CjkTextIsDrawnWithTheLinkedFont) {
    // The linked file also has to be added under its own name here, because the test draws with
    // that face directly and compares the result with the linked drawing.
    ASSERT_EQ(Add(kFallback), 1);
    const auto droid = MakeFont(u"Droid Sans Fallback", -20);
    ASSERT_NE(droid, nullptr);
    const Rect box{0, 0, kWidth, kHeight};
    const std::u16string text = u"漢字テスト";

    const Bitmap linked = Draw(text, box, DT_SINGLELINE);
    Bitmap direct(kWidth, kHeight, PixelFormat::Gray8);
    DrawText(direct, droid.get(), text, box, DT_SINGLELINE, kWhite);
    // The same glyphs; only the baseline differs, which is the primary face's.
    EXPECT_TRUE(SamePixels(Crop(linked, InkBox(linked)), Crop(direct, InkBox(direct)))) << Art(linked);

    // The failed request also shows that a face cannot be made by name just because its file
    // exists.
    const auto unlinked = MakeFont(u"DejaVu Serif");  // not added: no font
    EXPECT_EQ(unlinked, nullptr);
    // The link is replaced before a new font is made. The Droid face is still added at this point,
    // so the different picture shows that an added face is not searched for missing characters
    // unless a link names it.
    Link(u"DejaVu Sans", u"");
    const auto alone = MakeFont(u"DejaVu Sans", -20);
    Bitmap boxes(kWidth, kHeight, PixelFormat::Gray8);
    DrawText(boxes, alone.get(), text, box, DT_SINGLELINE, kWhite);
    EXPECT_FALSE(SamePixels(Crop(boxes, InkBox(boxes)), Crop(direct, InkBox(direct))));

    // Latin and CJK mixed on one line share the baseline: the Latin part is drawn as before.
    const Bitmap mixed = Draw(u"Ab漢", box, DT_SINGLELINE);
    const Bitmap latin = Draw(u"Ab", box, DT_SINGLELINE);
    // The crop ends at the advance width of "Ab", which leaves the CJK glyph out. If the linked
    // face moved the baseline of the line, the Latin letters would sit on other rows.
    EXPECT_TRUE(SamePixels(Crop(mixed, {0, 0, Width(u"Ab"), kHeight}), Crop(latin, {0, 0, Width(u"Ab"), kHeight})));
}

// The same letter is drawn in the colour under test and in white on Gray8. White text makes the
// grey value equal to the coverage, so the grey picture tells which pixels must hold the full
// colour and which must be untouched.
TEST_F(DrawTextTest, TextIsBlendedInEveryPixelFormat) {
    struct Case {
        PixelFormat format;
        Color color;
        std::uint32_t full;  // a pixel the glyph covers completely
    };
    // Red on grey gives 0.299 * 255, about 76. In Rgb565 red fills the top five bits and blue the
    // lowest five, hence 0xF800 and 0x001F. In Bgra32 a covered pixel also gets full alpha in the
    // highest byte, above red, green and blue.
    const Case cases[] = {
        {PixelFormat::Gray8, {255, 255, 255}, 0xFF},
        {PixelFormat::Gray8, {255, 0, 0}, 76},  // the colour's luma
        {PixelFormat::Rgb565, {255, 255, 255}, 0xFFFF},
        {PixelFormat::Rgb565, {255, 0, 0}, 0xF800},
        {PixelFormat::Rgb565, {0, 0, 255}, 0x001F},
        {PixelFormat::Bgra32, {255, 255, 255}, 0xFFFFFFFF},
        {PixelFormat::Bgra32, {0x12, 0x34, 0x56}, 0xFF123456},
    };
    // The stem of an 'l' at a large size covers whole pixels.
    const auto big = MakeFont(u"DejaVu Sans", -60);
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.format));
        Bitmap bitmap(60, 70, c.format);
        ASSERT_GT(DrawText(bitmap, big.get(), u"l", {0, 0, 60, 70}, DT_SINGLELINE | DT_CENTER, c.color), 0);
        Bitmap grey(60, 70, PixelFormat::Gray8);
        DrawText(grey, big.get(), u"l", {0, 0, 60, 70}, DT_SINGLELINE | DT_CENTER, kWhite);
        int full = 0;
        for (int y = 0; y < 70; ++y) {
            for (int x = 0; x < 60; ++x) {
                // Partly covered pixels are skipped, as their value depends on rounding. Pixels
                // without coverage must stay 0, which in Bgra32 includes the alpha byte.
                if (grey.Pixel(x, y) == 255) {
                    ++full;
                    EXPECT_EQ(bitmap.Pixel(x, y), c.full) << x << "," << y;
                } else if (grey.Pixel(x, y) == 0) {
                    EXPECT_EQ(bitmap.Pixel(x, y), 0u) << x << "," << y;
                }
            }
        }
        // Without this count the test would pass when the letter had no fully covered pixel and
        // nothing was compared.
        EXPECT_GT(full, 100);
    }
}

// The same text is drawn in blue and then in red on top. Where a glyph covers a pixel completely,
// red replaces blue; at its edges part of the blue must remain below the red.
TEST_F(DrawTextTest, TextBlendsOverWhatTheBitmapHolds) {
    Bitmap bitmap(kWidth, kHeight, PixelFormat::Rgb565);
    const Rect box{0, 0, kWidth, kHeight};
    DrawText(bitmap, font_.get(), u"Over", box, DT_SINGLELINE, {0, 0, 255});
    DrawText(bitmap, font_.get(), u"Over", box, DT_SINGLELINE, {255, 0, 0});
    const Rect ink = InkBox(bitmap);
    bool blended = false;
    for (int y = ink.top; y < ink.bottom; ++y) {
        for (int x = ink.left; x < ink.right; ++x) {
            const std::uint32_t pixel = bitmap.Pixel(x, y);
            // In Rgb565 the lowest five bits are blue and the bits from 11 up are red. Fully
            // covered pixels end as 0xF800 and have no blue, so a pixel with both can come only
            // from blending.
            blended = blended || ((pixel & 0x1F) != 0 && (pixel >> 11) != 0);  // partly covered: blue and red
        }
    }
    EXPECT_TRUE(blended);
}

TEST_F(DrawTextTest, UnderlineAndStrikeoutSpanTheLine) {
    FontRequest request;
    request.face = u"DejaVu Sans";
    request.height = -20;
    const Rect box{10, 10, kWidth, kHeight};
    const Rect plain = InkBox(Draw(u"a b", box, DT_SINGLELINE));
    const LONG width = Width(u"a b");
    for (const bool strikeout : {false, true}) {
        // One style per round, so a full row found below can be put down to that style.
        request.underline = !strikeout;
        request.strikeout = strikeout;
        const auto styled = CreateFont(request);
        Bitmap bitmap(kWidth, kHeight, PixelFormat::Gray8);
        DrawText(bitmap, styled.get(), u"a b", box, DT_SINGLELINE, kWhite);
        int fullRows = 0;
        for (int y = 0; y < kHeight; ++y) {
            bool full = true;
            // The text contains a space, and no glyph has ink there. A row that is white over the
            // whole advance width can therefore come only from the drawn line.
            for (int x = box.left; x < box.left + width; ++x) full = full && bitmap.Pixel(x, y) == 255;
            fullRows += full ? 1 : 0;
        }
        EXPECT_GE(fullRows, 1) << Art(bitmap);
        const Rect ink = InkBox(bitmap);
        // The line starts exactly at the left of the box, while the first letter may start before
        // or after it, so the leftmost ink is the smaller of the two.
        EXPECT_EQ(ink.left, std::min(plain.left, box.left));
        if (!strikeout) {
            // The baseline is at 10 + 19 = 29, and the underline has to reach below it. Strikeout
            // crosses the letters and gets no such check.
            EXPECT_GT(ink.bottom, box.top + font_->metrics().ascent);
        }
    }
}

// Four threads draw with one shared font while a fifth adds and removes another file. The text
// needs both the face itself and the linked one, so both are used by several threads at once.
TEST_F(DrawTextTest, ThreadsShareFontsWhileFilesComeAndGo) {
    const Rect box{0, 0, kWidth, kHeight};
    const UINT format = DT_WORDBREAK | DT_CENTER | DT_END_ELLIPSIS;
    const std::u16string text = u"Shared font, 共享字体, общий шрифт";
    // Drawn before any thread starts, so it is the undisturbed picture and is only read
    // afterwards.
    const Bitmap expected = Draw(text, box, format);
    std::atomic<int> mismatches{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < 20; ++i) {
                // Mismatches are counted in an atomic and checked after the join, so the threads
                // do not share any other mutable state of the test.
                if (!SamePixels(Draw(text, box, format), expected)) ++mismatches;
            }
        });
    }
    threads.emplace_back([] {
        for (int i = 0; i < 20; ++i) {
            AddFontResource(kSerif);
            FontRequest request;
            request.face = u"DejaVu Serif";
            // The height goes from -10 to -29, so each round asks for a size this thread has not
            // used before.
            request.height = -10 - i;
            Bitmap bitmap(kWidth, kHeight, PixelFormat::Bgra32);
            // The font is a temporary that lives until the end of this statement, so the raw
            // pointer stays valid for the whole drawing call.
            DrawText(bitmap, CreateFont(request).get(), u"Serif", {0, 0, kWidth, kHeight}, DT_SINGLELINE, kWhite);
            RemoveFontResource(kSerif);
        }
    });
    // The drawing threads hold references to locals of this function, so they must all have ended
    // before it returns and before the counter is read.
    for (std::thread& thread : threads) thread.join();
    EXPECT_EQ(mismatches, 0);
}

TEST(Bitmap, SidesAndFormats) {
    EXPECT_THROW(Bitmap(-1, 4, PixelFormat::Gray8), std::invalid_argument);
    EXPECT_THROW(Bitmap(4, -1, PixelFormat::Gray8), std::invalid_argument);
    // Both sides are valid on their own, but the pixels would need almost 2^64 bytes. The size
    // must be computed without wrapping round, or a tiny buffer would be allocated for a huge
    // bitmap.
    EXPECT_THROW(Bitmap(INT_MAX, INT_MAX, PixelFormat::Bgra32), std::bad_alloc);
    const Bitmap empty(0, 10, PixelFormat::Bgra32);
    EXPECT_EQ(empty.size(), 0u);
    // A bitmap without pixels has no memory to read, so Pixel answers 0 for a position outside
    // instead of reading.
    EXPECT_EQ(empty.Pixel(0, 0), 0u);
    const Bitmap rgb(3, 2, PixelFormat::Rgb565);
    // Rows are packed: three pixels of two bytes take 6 bytes and are not padded to a multiple of
    // four, so two rows take 12.
    EXPECT_EQ(rgb.stride(), 6u);
    EXPECT_EQ(rgb.size(), 12u);
    const Bitmap bgra(3, 2, PixelFormat::Bgra32);
    EXPECT_EQ(bgra.stride(), 12u);
}

}  // namespace
