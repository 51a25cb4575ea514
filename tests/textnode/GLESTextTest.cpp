// Text nodes: texture geometry, alignment, wrapping and ellipsis in the drawn pixels, linked fonts,
// localisation, the render triggers, the text cache, and the coloured quad on a headless stage.

#include "TextNodeKit.h"

#include "kit/TraceCapture.h"

#include "ondrel/RenderContext.h"
#include "platform/TextDraw.h"

#include <GLES/gl.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using namespace textnode_test;
using platform::DT_BOTTOM;
using platform::DT_CENTER;
using platform::DT_END_ELLIPSIS;
using platform::DT_NOPREFIX;
using platform::DT_RIGHT;
using platform::DT_SINGLELINE;
using platform::DT_VCENTER;
using platform::DT_WORD_ELLIPSIS;
using platform::DT_WORDBREAK;

// The base flags of single-line and multiline text. The tests add trimming and alignment flags to
// them to name the full format a node draws with, because that format is part of the cache key.
constexpr std::uint32_t kSingle = DT_NOPREFIX | DT_SINGLELINE;
constexpr std::uint32_t kMulti = DT_NOPREFIX | DT_WORDBREAK;

// Converts to 16.16 fixed point, where 65536 stands for 1.0, and drops what is left after that:
// 100.5 becomes 6586368.
std::int32_t Fx(double value) { return static_cast<std::int32_t>(value * 65536); }

TEST(TextOptions, AlignmentAndTrimmingListTheirDrawFlagsByName) {
    TextProbe text;
    struct Case {
        const char* property;
        const ondrel::OptionIntProperty& option;
        std::vector<std::u16string> names;
        std::vector<std::int32_t> values;
        std::int32_t initial;
    };
    // Names and values are compared as ordered lists, so moving an option within its table fails
    // the test just as a wrong flag does. Trimming is the one property whose initial value is not
    // 0, which is why later tests expect DT_END_ELLIPSIS on untouched nodes.
    const Case cases[] = {
        {"Horizontal Alignment", text.HorizontalAlignment(), {u"Left", u"Center", u"Right"},
         {0, static_cast<std::int32_t>(DT_CENTER), static_cast<std::int32_t>(DT_RIGHT)}, 0},
        {"Vertical Alignment", text.VerticalAlignment(), {u"Top", u"Center", u"Bottom"},
         {0, static_cast<std::int32_t>(DT_VCENTER), static_cast<std::int32_t>(DT_BOTTOM)}, 0},
        {"Trimming", text.Trimming(), {u"Clip", u"End Ellipsis", u"Word Ellipsis"},
         {0, static_cast<std::int32_t>(DT_END_ELLIPSIS), static_cast<std::int32_t>(DT_WORD_ELLIPSIS)},
         static_cast<std::int32_t>(DT_END_ELLIPSIS)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.property);
        std::vector<std::u16string> names;
        std::vector<std::int32_t> values;
        for (const ondrel::NamedOption& option : c.option.GetOptions()) {
            names.emplace_back(option.name);
            values.push_back(option.value);
        }
        EXPECT_EQ(names, c.names);
        EXPECT_EQ(values, c.values);
        EXPECT_EQ(c.option.Get(), c.initial);
    }
    EXPECT_EQ(&text.Trimming().GetOptions(), &ondrel::GLESText::TrimmingOptions()) << "one shared table";
}

// Texture sides come from the whole pixels of the box, rounded up to a power of two, and U and V
// are the used share of each side in 16.16. A 200 x 50 box gets 256 x 64, and 200 * 65536 / 256
// and 50 * 65536 / 64 are both 51200. A width of 100.5 counts as 100 here.
TEST_F(TextNodeTest, TheTextureIsTheSmallestPowerOfTwoThatHoldsTheBox) {
    struct Case {
        double width, height;
        int textureWidth, textureHeight;
        std::int32_t u, v;
    };
    const Case cases[] = {
        {200, 50, 256, 64, 51200, 51200},
        {100.5, 20, 128, 32, 100 * 65536 / 128, 20 * 65536 / 32},
        {1, 1, 1, 1, 65536, 65536},
        // Boxes under one pixel have no texture and draw nothing.
        {0.5, 20, 0, 32, 0, 20 * 65536 / 32},
        {30, 0.75, 32, 0, 30 * 65536 / 32, 0},
        {-10, 20, 0, 32, 0, 20 * 65536 / 32},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        TextProbe* text = AddText(c.width, c.height);
        Step();
        EXPECT_EQ(text->GetTextureWidth(), c.textureWidth);
        EXPECT_EQ(text->GetTextureHeight(), c.textureHeight);
        EXPECT_EQ(text->GetTextureU().raw(), c.u);
        EXPECT_EQ(text->GetTextureV().raw(), c.v);
        // A texture name needs both sides to be non-zero; 0.5 x 20 still reports a height of 32
        // but owns no texture.
        EXPECT_EQ(text->GetTextureName() != 0, c.textureWidth != 0 && c.textureHeight != 0);
        ondrel::Vector3 corners[4];
        text->GetBounds(corners);
        // The bounds keep the fraction that the texture size drops, so 100.5 stays 100.5 here. Y
        // is negative because the box hangs down from its origin.
        EXPECT_EQ(corners[3].GetX().raw(), Fx(c.width));
        EXPECT_EQ(corners[3].GetY().raw(), -Fx(c.height));
        ondrel::RectF bounds;
        text->GetBounds(bounds);
        EXPECT_EQ(bounds.height.raw(), -Fx(c.height));
        text->SetVisible(false);
        Step();
    }
}

// Tries all nine pairs of horizontal and vertical alignment, and checks each axis on its own
// against the 200 x 50 box rather than the larger 256 x 64 texture.
TEST_F(TextNodeTest, EachAlignmentPlacesTheTextInsideItsBox) {
    enum Place { Start, Middle, End };
    struct Axis {
        std::int32_t flag;
        Place place;
    };
    const Axis horizontal[] = {{0, Start}, {static_cast<std::int32_t>(DT_CENTER), Middle},
                               {static_cast<std::int32_t>(DT_RIGHT), End}};
    const Axis vertical[] = {{0, Start}, {static_cast<std::int32_t>(DT_VCENTER), Middle},
                             {static_cast<std::int32_t>(DT_BOTTOM), End}};
    // low and high are the first and last inked positions, both inclusive. For Middle, low + high
    // + 1 - size is twice the distance between the centres, so a limit of 8 allows 4 pixels: ink
    // at 80..119 in 200 gives 0. The slack covers the empty space around the glyphs.
    const auto expectPlace = [](int low, int high, int size, Place place) {
        EXPECT_GE(low, 0);
        EXPECT_LT(high, size);
        switch (place) {
            case Start: EXPECT_LE(low, 6); break;
            case Middle: EXPECT_LE(std::abs(low + high + 1 - size), 8) << low << ".." << high; break;
            case End: EXPECT_GE(high, size - 7); break;
        }
    };
    for (const Axis& h : horizontal) {
        for (const Axis& v : vertical) {
            SCOPED_TRACE(testing::Message() << "alignment " << h.flag << " | " << v.flag);
            TextProbe* text = AddText(200, 50);
            text->SetString(u"Mix");
            text->Cache().Set(true);
            text->SetHorizontalAlignment(h.flag);
            text->SetVerticalAlignment(v.flag);
            Step();
            // Has to repeat the node's own flags, including the end ellipsis it starts with, since
            // the pixels are looked up by format and string.
            const std::uint32_t format =
                static_cast<std::uint32_t>(h.flag | v.flag) | DT_END_ELLIPSIS | kSingle;
            // The cached picture covers the whole texture, so its size is 256 x 64 and not that of
            // the box.
            const Ink ink = InkOf(CachedPixels(*text, format, u"Mix"), 256, 64, 0, 256);
            ASSERT_GT(ink.count, 0);
            expectPlace(ink.left, ink.right, 200, h.place);
            expectPlace(ink.top, ink.bottom, 50, v.place);
            text->SetVisible(false);
        }
    }
}

// The same words go into two equal boxes that differ only in Multiline, so the difference in ink
// height comes from wrapping alone.
TEST_F(TextNodeTest, MultilineWrapsWordsAndSingleLineKeepsOneLine) {
    const Bstrlib::BString words(u"one two three four five six");
    TextProbe* wrapped = AddText(100, 120);
    wrapped->SetString(words);
    wrapped->Cache().Set(true);
    wrapped->Multiline().Set(true);
    TextProbe* single = AddText(100, 120);
    single->SetString(words);
    single->Cache().Set(true);
    Step();

    const Ink lines = InkOf(CachedPixels(*wrapped, DT_END_ELLIPSIS | kMulti, words), 128, 128);
    const Ink line = InkOf(CachedPixels(*single, DT_END_ELLIPSIS | kSingle, words), 128, 128);
    EXPECT_GT(lines.bottom - lines.top, 60);  // at least three lines of 20-pixel text
    // The texture is 128 wide but the box only 100, so this shows that lines break at the box and
    // not at the texture edge.
    EXPECT_LT(lines.right, 100);
    EXPECT_LT(line.bottom - line.top, 25);
    EXPECT_LT(line.right, 100);
}

TEST_F(TextNodeTest, EndEllipsisCutsTheLineAndAddsDotsWhereClippingCutsTheGlyphs) {
    const Bstrlib::BString wide(u"HHHHHHHHHHHHHHHHHHHH");
    TextProbe* ellipsis = AddText(120, 30);
    ellipsis->SetString(wide);
    ellipsis->Cache().Set(true);
    TextProbe* clipped = AddText(120, 30);
    clipped->SetString(wide);
    clipped->Cache().Set(true);
    clipped->Trimming().Set(0);
    Step();

    // The two nodes share string and size but not format, so each has its own cache entry.
    // Trimming 0 adds no flag, which leaves plain kSingle for the clipped one.
    const std::vector<std::uint16_t> dots = CachedPixels(*ellipsis, DT_END_ELLIPSIS | kSingle, wide);
    const std::vector<std::uint16_t> cut = CachedPixels(*clipped, kSingle, wide);
    const Ink all = InkOf(dots, 128, 32);
    // The last few inked columns: only the dots on the baseline with an ellipsis, full letters without.
    const Ink dotsEnd = InkOf(dots, 128, 32, all.right - 4, all.right + 1);
    // Clipped letters run up to the box edge, so the window is the last five columns of the
    // 120-pixel box. The ellipsis may end earlier, so its window is measured back from its own
    // last inked column.
    const Ink cutEnd = InkOf(cut, 128, 32, 115, 120);
    EXPECT_LT(dotsEnd.bottom - dotsEnd.top, 5);
    EXPECT_GT(cutEnd.bottom - cutEnd.top, 10);
    EXPECT_LT(InkOf(cut, 128, 32).right, 120);
}

TEST_F(TextNodeTest, MultilineVerticalCentreCentresTheBlockAndATallBlockStartsAtTheTop) {
    const Bstrlib::BString few(u"one two");
    TextProbe* centred = AddText(60, 120);
    centred->SetString(few);
    centred->Cache().Set(true);
    centred->Multiline().Set(true);
    centred->SetVerticalAlignment(static_cast<std::int32_t>(DT_VCENTER));

    const Bstrlib::BString many(u"one two three four five six seven eight nine ten");
    TextProbe* tall = AddText(60, 40);
    tall->SetString(many);
    tall->Cache().Set(true);
    tall->Multiline().Set(true);
    // Ten words wrapped at 60 pixels are taller than this 40-pixel box. Centring such a block
    // would push its first line above the box, so it has to start at the top instead.
    tall->SetVerticalAlignment(static_cast<std::int32_t>(DT_VCENTER));
    TextProbe* top = AddText(60, 40);
    top->SetString(many);
    top->Cache().Set(true);
    top->Multiline().Set(true);
    Step();

    const Ink block = InkOf(CachedPixels(*centred, DT_END_ELLIPSIS | DT_VCENTER | kMulti, few), 64, 128);
    EXPECT_GT(block.bottom - block.top, 30);  // two lines
    // The same doubled centre distance as in the alignment test: at most 10 here, so the block's
    // middle may be 5 pixels away from the middle of the 120-pixel box.
    EXPECT_LE(std::abs(block.top + block.bottom + 1 - 120), 10) << block.top << ".." << block.bottom;
    // The formats differ by DT_VCENTER, so these are two separately drawn entries, and equal
    // pixels are not just one entry read twice.
    EXPECT_EQ(CachedPixels(*tall, DT_END_ELLIPSIS | DT_VCENTER | kMulti, many),
              CachedPixels(*top, DT_END_ELLIPSIS | kMulti, many));
}

TEST_F(TextNodeTest, CyrillicAndCjkTextRendersThroughTheLinkedFont) {
    // Cyrillic alone, CJK alone, and both in one line, where the two scripts have to be drawn
    // within a single string.
    for (const char16_t* sample : {u"Привет", u"你好世界", u"Привет 你好"}) {
        TextProbe* text = AddText(200, 50);
        text->SetString(sample);
        text->Cache().Set(true);
        Step();
        const Ink ink = InkOf(CachedPixels(*text, DT_END_ELLIPSIS | kSingle, sample), 256, 64);
        // The message is the sample's length in UTF-16 units, 6, 4 or 9, which tells which sample
        // failed.
        EXPECT_GT(ink.count, 100) << std::u16string(sample).size();
        EXPECT_GT(ink.right - ink.left, 40);
        text->SetVisible(false);
    }
}

TEST_F(TextNodeTest, LocalisedStringsAreExpandedBeforeDrawing) {
    ondrel::Locale locale;
    ASSERT_TRUE(locale.AddString(u"greet", u"Hello"));
    TextProbe* localised = AddText(200, 50);
    // The locale has to be set before Step, since that is when the string is expanded and drawn.
    localised->locale = &locale;
    localised->SetString(u"[[greet]], Ann");
    localised->Cache().Set(true);
    TextProbe* plain = AddText(200, 50);
    plain->SetString(u"Hello, Ann");
    plain->Cache().Set(false);
    Step();

    // Both texts share the key of the expanded string: the cached pixels are those of "Hello, Ann".
    EXPECT_EQ(ondrel::TextCache::Instance().GetCount(), 1u);
    // Looks the pixels up under the expanded text; a key made from "[[greet]], Ann" would not
    // match this one.
    const Ink ink = InkOf(CachedPixels(*localised, DT_END_ELLIPSIS | kSingle, u"Hello, Ann"), 256, 64);
    EXPECT_GT(ink.right, 60);
}

// Each case starts from a fresh node that has rendered once, applies one change, and counts the
// renders of the next Step. The changes therefore never add up from one case to the next.
TEST_F(TextNodeTest, OnlyChangesThatAffectThePictureRenderAgain) {
    struct Case {
        const char* what;
        void (*change)(TextProbe&);
        int renders;
    };
    // Colour costs no render because it is not part of the texture's picture: it is applied when
    // the quad is drawn, and the cache key has no field for it. Setting an equal string is also
    // free, so the setter has to compare before it asks for a render.
    const Case cases[] = {
        {"horizontal alignment", [](TextProbe& t) { t.SetHorizontalAlignment(static_cast<int>(DT_RIGHT)); }, 1},
        {"vertical alignment", [](TextProbe& t) { t.SetVerticalAlignment(static_cast<int>(DT_BOTTOM)); }, 1},
        {"trimming", [](TextProbe& t) { t.Trimming().Set(0); }, 1},
        {"multiline", [](TextProbe& t) { t.Multiline().Set(true); }, 1},
        {"string", [](TextProbe& t) { t.SetString(u"Other"); }, 1},
        {"the same string", [](TextProbe& t) { t.SetString(t.GetString()); }, 0},
        {"font size", [](TextProbe& t) { t.SetFontSize(30); }, 0},  // a new font, drawn at the next trigger
        {"size", [](TextProbe& t) { t.SetBox(120, 30); }, 1},
        {"colour", [](TextProbe& t) { t.SetColor(ondrel::Color(1, 2, 3)); }, 0},
        {"nothing", [](TextProbe&) {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TextProbe* text = AddText(200, 50);
        Step();
        // Fixes the starting count at one; without it, a missing first render could be mistaken
        // for a change that had no effect.
        ASSERT_EQ(text->renders, 1);
        c.change(*text);
        Step();
        EXPECT_EQ(text->renders, 1 + c.renders);
        // Even a change that renders nothing must leave the node with its texture.
        EXPECT_NE(text->GetTextureName(), 0u);
        text->SetVisible(false);
    }
}

// A node without visible text gives up its texture, so showing it again has to draw anew although
// neither its string nor its font has changed.
TEST_F(TextNodeTest, EmptyAndHiddenTextsHoldNoTextureAndRenderWhenShownAgain) {
    TextProbe* text = AddText(200, 50);
    text->SetString(u"");
    Step();
    EXPECT_EQ(text->GetTextureName(), 0u);
    text->SetString(u"Now");
    Step();
    EXPECT_NE(text->GetTextureName(), 0u);

    text->SetVisible(false);
    Step();
    EXPECT_EQ(text->GetTextureName(), 0u);
    // Read after the hidden Step, so the one extra render expected below belongs to showing the
    // text again.
    const int before = text->renders;
    text->SetVisible(true);
    Step();
    EXPECT_NE(text->GetTextureName(), 0u);
    EXPECT_EQ(text->renders, before + 1);
}

TEST_F(TextNodeTest, AFontThatCannotBeLoadedIsTraced) {
    // Has to exist before Step, because the error is traced while the node renders.
    TraceCapture trace;
    TextProbe* text = AddText(200, 50);
    text->SetFontPath(kMissingFont);
    text->SetString(u"Oops");
    Step();
    EXPECT_EQ(trace.Lines(), (std::vector<std::string>{"ERROR - Invalid font path: \\fonts\\missing.ttf String: Oops"}));
    // The failed attempt counts as a render, which is what keeps the second Step from trying, and
    // tracing, again.
    EXPECT_EQ(text->renders, 1);
    Step();
    EXPECT_EQ(trace.Lines().size(), 1u);  // no retry until a font property changes
}

TEST_F(TextNodeTest, CachedTextsUpToOneMebibyteAreStoredAndLargerOnesAreNot) {
    struct Case {
        double width, height;
        bool cached;
    };
    // At two bytes a pixel, 1000 x 500 takes a 1024 x 512 texture of exactly 1048576 bytes, which
    // is still stored. 1000 x 1000 takes 1024 x 1024, twice the limit. The limit applies to the
    // texture's bytes, not to those of the box.
    for (const Case& c : {Case{1000, 500, true}, Case{1000, 1000, false}}) {
        ondrel::TextCache::Instance().Clear();
        TextProbe* text = AddText(c.width, c.height);
        text->Cache().Set(true);
        Step();
        EXPECT_EQ(ondrel::TextCache::Instance().GetCount(), c.cached ? 1u : 0u) << c.height;
        // Being too large for the cache must not stop the text from getting its own texture.
        EXPECT_NE(text->GetTextureName(), 0u);
        text->SetVisible(false);
        Step();
    }
}

// Draws one frame with the texts over a grey background, with the text box filling the stage.
void DrawFrame(testkit::HeadlessStage& stage, const std::vector<TextProbe*>& texts) {
    stage.RenderFrame([&] {
        // Fixed-point colour: 0x8000 is one half, which reads back as about 128, the grey the
        // colour test expects beside the glyphs.
        glClearColorx(0x8000, 0x8000, 0x8000, 0x10000);
        glClear(GL_COLOR_BUFFER_BIT);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        // One unit is one pixel. Y runs from -50 at the bottom to 0 at the top, matching node
        // bounds that hang down from the origin, so a 200 x 50 box covers the view exactly.
        glOrthof(0, 200, -50, 0, -1, 1);
        for (TextProbe* text : texts) {
            text->Render(&stage.context());
        }
        // Leaves texturing and the texture coordinate array off at the end of the frame, whatever
        // state the nodes left behind.
        glDisable(GL_TEXTURE_2D);
        glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    });
}

TEST_F(TextNodeTest, TheGlyphsTakeTheNodesColourOverTheBackground) {
    struct Case {
        ondrel::Color colour;
        testkit::Rgba expected;
    };
    // Black, white and red over grey: black shows that the glyphs cover the background rather than
    // add to it, and red shows that the channels keep their order.
    const Case cases[] = {
        {ondrel::Color(0, 0, 0), {0, 0, 0, 255}},
        {ondrel::Color(255, 255, 255, 0), {255, 255, 255, 255}},  // the alpha byte never matters
        {ondrel::Color(255, 0, 0), {255, 0, 0, 255}},
    };
    const testkit::Rgba grey{128, 128, 128, 255};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.expected);
        TextProbe* text = AddText(200, 50);
        text->SetFontSize(40);
        text->SetString(u"\u2588");  // a full block: solid coverage
        text->SetColor(c.colour);
        Step();
        // Step draws the glyph into the texture, and only this call puts the coloured quad on the
        // stage, so the order matters.
        DrawFrame(*stage_, {text});
        // Inside the block (GL counts rows from the bottom), and beside it.
        EXPECT_TRUE(testkit::PixelNear(stage_->PixelAt(8, 30), c.expected));
        // Still the background grey, so the empty part of the texture is transparent and the
        // node's colour does not fill the whole box.
        EXPECT_TRUE(testkit::PixelNear(stage_->PixelAt(150, 10), grey));
        text->SetVisible(false);
        Step();
    }
}

TEST_F(TextNodeTest, ASecondEqualTextUploadsTheCachedPixelsInsteadOfDrawing) {
    TextProbe* first = AddText(200, 50);
    first->Cache().Set(true);
    first->SetString(u"Same");
    Step();
    // Mark the cached pixels: a text that draws for itself would not show them.
    const std::uint32_t hash = ondrel::TextCache::MakeHashValue(kSans, u"", 20, false, false, false, false, 256, 64,
                                                                DT_END_ELLIPSIS | kSingle, u"Same");
    // As many bytes as the 256 x 64 texture holds at two per pixel, 32768, so the entry keeps its
    // size and only its content changes.
    const std::vector<std::uint8_t> white(256 * 64 * 2, 0xFF);
    // Also proves the key built above: Update returns false for an absent hash, so a key that
    // differs from the node's stops the test here.
    ASSERT_TRUE(ondrel::TextCache::Instance().Update(hash, white.data(), static_cast<std::int32_t>(white.size())));

    TextProbe* second = AddText(200, 50);
    second->Cache().Set(true);
    second->SetString(u"Same");
    // Hidden so that only the second node is left to use the entry.
    first->SetVisible(false);
    Step();
    DrawFrame(*stage_, {second});
    // Far to the right of a short word, where drawn text would leave the grey background. White
    // here can only come from the marked bytes.
    EXPECT_TRUE(testkit::PixelNear(stage_->PixelAt(150, 10), testkit::Rgba{255, 255, 255, 255}));
    EXPECT_EQ(ondrel::TextCache::Instance().GetCount(), 1u);
}

}  // namespace
