#include "TextureTestSupport.h"

#include "kit/DebugOutputCapture.h"
#include "kit/TraceCapture.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <thread>

namespace imagetest {
namespace {

using ondrel::Image;
using testkit::PixelNear;
using Texture = boost::shared_ptr<ondrel::TextureResource>;

Rgba ToRgba(const Colour& colour) { return {colour.r, colour.g, colour.b, colour.a}; }

// An image holding a bitmap made by FreeImage (through a lossless encoding).
void Load(Image& image, FIBITMAP* bitmap) {
    const Bytes png = Encode(bitmap, FIF_PNG);
    ASSERT_TRUE(image.LoadMemory(png.data(), png.size()));
}

TEST_F(TextureTest, ExtremeColoursSurviveTheDitherExactly) {
    struct Case {
        const char* what;
        int bpp;
        Colour colour;
    };
    const Case cases[] = {
        {"24-bit red", 24, {255, 0, 0}},    {"24-bit white", 24, {255, 255, 255}},
        {"24-bit black", 24, {0, 0, 0}},    {"32-bit opaque white", 32, {255, 255, 255, 255}},
        {"32-bit clear black", 32, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Image image;
        // Opaque 32-bit pictures are kept 32-bit by giving one pixel outside the checked block a little alpha.
        Load(image, MakeBitmap(17, 16, c.bpp, [&](int x, int) {
                        return x == 16 ? Colour{0, 0, 0, 1} : c.colour;
                    }).get());
        Texture texture;
        ASSERT_TRUE(image.GetTexture(texture));
        const std::vector<Rgba> texels = Texels(texture, 16, 16);
        for (const Rgba& texel : texels) {
            ASSERT_EQ(texel, ToRgba(c.colour));
        }
    }
}

TEST_F(TextureTest, TheDitherKeepsTheAverageOfMidTones) {
    for (const std::uint8_t grey : {std::uint8_t{37}, std::uint8_t{100}, std::uint8_t{201}}) {
        SCOPED_TRACE(int{grey});
        Image image;
        Load(image, MakeBitmap(16, 16, 24, [&](int, int) { return Colour{grey, grey, grey}; }).get());
        Texture texture;
        ASSERT_TRUE(image.GetTexture(texture));
        const std::vector<Rgba> texels = Texels(texture, 16, 16);
        ASSERT_EQ(texels.size(), 256u);
        // The mean quantised level equals the grey's own fraction of a level: the dither adds no bias.
        const auto meanLevel = [&](std::uint8_t Rgba::*channel, int bits) {
            double sum = 0;
            for (const Rgba& texel : texels) {
                sum += texel.*channel >> (8 - bits);
            }
            return sum / 256.0;
        };
        EXPECT_NEAR(meanLevel(&Rgba::r, 5), grey / 8.0, 0.05);
        EXPECT_NEAR(meanLevel(&Rgba::g, 6), grey / 4.0, 0.05);
        EXPECT_NEAR(meanLevel(&Rgba::b, 5), grey / 8.0, 0.05);
        // Dithered, not flat: more than one level appears.
        EXPECT_TRUE(std::any_of(texels.begin(), texels.end(), [&](const Rgba& t) { return t.r != texels[0].r; }));
    }
}

TEST_F(TextureTest, PicturesAreResampledToPowerOfTwoSidesOfAtMost512WithTheTopRowFirst) {
    struct Case {
        int width, height, textureWidth, textureHeight;
    };
    for (const Case& c : {Case{100, 60, 128, 64}, Case{600, 300, 512, 512}, Case{32, 8, 32, 8}}) {
        SCOPED_TRACE(::testing::Message() << c.width << "x" << c.height);
        Image image;
        Load(image, QuadrantBitmap(c.width, c.height).get());
        Texture texture;
        ASSERT_TRUE(image.GetTexture(texture));
        const std::vector<Rgba> texels = Texels(texture, c.textureWidth, c.textureHeight);
        ASSERT_FALSE(texels.empty());
        const auto at = [&](int x, int y) { return texels[static_cast<std::size_t>(y * c.textureWidth + x)]; };
        const int right = c.textureWidth - 2;
        const int bottom = c.textureHeight - 2;
        EXPECT_TRUE(PixelNear(at(1, 1), {255, 0, 0, 255}));
        EXPECT_TRUE(PixelNear(at(right, 1), {0, 255, 0, 255}));
        EXPECT_TRUE(PixelNear(at(1, bottom), {0, 0, 255, 255}));
        EXPECT_TRUE(PixelNear(at(right, bottom), {255, 255, 255, 255}));
        // The bitmap keeps its own size for later edits.
        EXPECT_EQ(image.GetWidth(), c.width);
    }
}

TEST_F(TextureTest, TransparentPicturesBecomeTexturesWithAlpha) {
    Image image;
    Load(image, MakeBitmap(8, 8, 32, [](int x, int) {
             return x < 4 ? Colour{255, 0, 0, 255} : Colour{0, 0, 255, 0};
         }).get());
    Texture texture;
    ASSERT_TRUE(image.GetTexture(texture));
    const std::vector<Rgba> texels = Texels(texture, 8, 8);
    ASSERT_EQ(texels.size(), 64u);
    EXPECT_EQ(texels[8 * 3 + 1], (Rgba{255, 0, 0, 255}));
    EXPECT_EQ(texels[8 * 3 + 6], (Rgba{0, 0, 255, 0}));
}

// Every PNG colour type (grey, paletted, 16-bit, alpha, transparency key, interlaced) becomes a texture,
// with alpha when the picture has it.
TEST_F(TextureTest, EveryColourTypeBecomesATexture) {
    const std::pair<const char*, bool> files[] = {
        {"basn0g01.png", false}, {"basn0g16.png", false}, {"basn2c08.png", false},
        {"basn2c16.png", false}, {"basn3p04.png", false}, {"basn4a16.png", true},
        {"basn6a08.png", true},  {"ibasn6a08.png", true}, {"ftbrn2c08.png", true},
    };
    for (const auto& [name, alpha] : files) {
        SCOPED_TRACE(name);
        std::ifstream file(std::string(PARVEL_TEST_DATA) + "/pngsuite/" + name, std::ios::binary);
        const Bytes png{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
        Image image;
        ASSERT_TRUE(image.LoadMemory(png.data(), png.size()));
        EXPECT_EQ(image.GetWidth(), 32);
        Texture texture;
        ASSERT_TRUE(image.GetTexture(texture));
        const std::vector<Rgba> texels = Texels(texture, 32, 32);
        EXPECT_EQ(std::any_of(texels.begin(), texels.end(), [](const Rgba& t) { return t.a != 255; }), alpha);
        EXPECT_TRUE(std::any_of(texels.begin(), texels.end(), [&](const Rgba& t) { return !(t == texels[0]); }));
    }
}

TEST_F(TextureTest, SixteenBitGreyLevelsKeepTheirHighByte) {
    const Bitmap grey(FreeImage_AllocateT(FIT_UINT16, 16, 16));
    for (int y = 0; y < 16; ++y) {
        auto* row = reinterpret_cast<WORD*>(FreeImage_GetScanLine(grey.get(), y));
        for (int x = 0; x < 16; ++x) {
            row[x] = x < 8 ? 0x0000 : 0x7FFF;
        }
    }
    Image image;
    Load(image, grey.get());
    Texture texture;
    ASSERT_TRUE(image.GetTexture(texture));
    const std::vector<Rgba> texels = Texels(texture, 16, 16);
    ASSERT_EQ(texels.size(), 256u);
    EXPECT_TRUE(PixelNear(texels[8 * 16 + 12], Rgba{127, 127, 127, 255})) << int{texels[8 * 16 + 12].r};
    EXPECT_EQ(texels[8 * 16 + 3], (Rgba{0, 0, 0, 255}));
}

TEST_F(TextureTest, OnePixelWidePicturesKeepTheirRows) {
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    const Colour rows[] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}};
    Image image;
    Load(image, MakeBitmap(1, 4, 24, [&](int, int y) { return rows[y]; }).get());
    Texture texture;
    ASSERT_TRUE(image.GetTexture(texture));
    const std::vector<Rgba> texels = Texels(texture, 1, 4);
    ASSERT_EQ(texels.size(), 4u);
    for (int y = 0; y < 4; ++y) {
        EXPECT_EQ(texels[static_cast<std::size_t>(y)], ToRgba(rows[y])) << y;
    }

    // The same through a bitmap's own padded rows.
    const Bitmap bitmap(FreeImage_ConvertTo16Bits565(MakeBitmap(1, 4, 24, [&](int, int y) { return rows[y]; }).get()));
    Texture fromBitmap;
    ASSERT_TRUE(Image::CreateTexture(GL_RGB, GL_RGB, GL_UNSIGNED_SHORT_5_6_5, bitmap.get(), fromBitmap));
    const std::vector<Rgba> bitmapTexels = Texels(fromBitmap, 1, 4);
    ASSERT_EQ(bitmapTexels.size(), 4u);
    // A bitmap's memory holds its bottom row first.
    EXPECT_EQ(bitmapTexels[0], ToRgba(rows[3]));
    EXPECT_EQ(bitmapTexels[3], ToRgba(rows[0]));
}

TEST_F(TextureTest, TheTextureIsSharedUntilAnEditDropsIt) {
    Image image;
    Load(image, QuadrantBitmap(8, 8).get());
    Texture first;
    ASSERT_TRUE(image.GetTexture(first));
    Texture again;
    ASSERT_TRUE(image.GetTexture(again));
    EXPECT_EQ(again, first);
    EXPECT_EQ(image.ScriptGetTexture(), first);

    ASSERT_TRUE(image.FlipHorizontal());
    Texture flipped;
    ASSERT_TRUE(image.GetTexture(flipped));
    EXPECT_NE(flipped, first);
    // A holder of the old texture keeps a working texture.
    EXPECT_TRUE(glIsTexture(first->GetName()));
    EXPECT_EQ(Texels(flipped, 8, 8)[0], (Rgba{0, 255, 0, 255}));
    EXPECT_EQ(Texels(first, 8, 8)[0], (Rgba{255, 0, 0, 255}));
}

TEST_F(TextureTest, WithoutAPictureThereIsNoTexture) {
    Image image;
    Texture texture(new ondrel::TextureResource(0));
    EXPECT_FALSE(image.GetTexture(texture));
    EXPECT_TRUE(texture);  // untouched
    EXPECT_FALSE(image.ScriptGetTexture());
}

TEST_F(TextureTest, TexturesAreMadeOnlyOnTheUiThread) {
    Image image;
    Load(image, QuadrantBitmap(4, 4).get());
    const Bytes pixels(4 * 4 * 2, 0xFF);
    testkit::DebugOutputCapture output;
    std::thread worker([&] {
        Texture texture;
        EXPECT_FALSE(image.GetTexture(texture));
        EXPECT_FALSE(image.ScriptGetTexture());
        EXPECT_FALSE(Image::CreateTexture(GL_RGB, 4, 4, GL_RGB, GL_UNSIGNED_SHORT_5_6_5, pixels.data(), texture));
    });
    worker.join();
    EXPECT_EQ(output.text(),
              u"[Parvel][Error] GetTexture isn't in UI Thread\n"
              u"[Parvel][Error] ScriptGetTexture isn't in UI Thread\n"
              u"[Parvel][Error] GetTexture isn't in UI Thread\n"
              u"[Parvel][Error] CreateTexture isn't in UI Thread\n");

    // Once made on the UI thread, the texture is handed out anywhere.
    Texture made;
    ASSERT_TRUE(image.GetTexture(made));
    std::thread reader([&] {
        Texture texture;
        EXPECT_TRUE(image.GetTexture(texture));
        EXPECT_EQ(texture, made);
    });
    reader.join();
}

TEST_F(TextureTest, AnUploadTheGlRefusesIsReportedAndMakesNoTexture) {
    TraceCapture trace;
    const Bytes pixels(16, 0);
    Texture texture;
    EXPECT_FALSE(Image::CreateTexture(GL_RGB, 2, 2, GL_RGB, GL_UNSIGNED_SHORT_4_4_4_4, pixels.data(), texture));
    EXPECT_FALSE(texture);
    ASSERT_EQ(trace.Lines().size(), 1u);
    EXPECT_EQ(trace.Lines()[0], "ASSERT FAIL! [DISABLE ASSERTS BEFORE SHIP] - false in Image at line 810");
    EXPECT_FALSE(Image::CreateTexture(GL_RGB, GL_RGB, GL_UNSIGNED_SHORT_5_6_5, nullptr, texture));
}

TEST_F(TextureTest, TexturesReleasedOffTheUiThreadWaitForIt) {
    Image image;
    Load(image, QuadrantBitmap(4, 4).get());
    Texture texture;
    ASSERT_TRUE(image.GetTexture(texture));
    const GLuint name = texture->GetName();
    image.Clear();

    testkit::DebugOutputCapture output;
    std::thread worker([moved = std::move(texture)]() mutable { moved.reset(); });
    worker.join();
    EXPECT_EQ(output.text(), u"[Parvel] Delete texture in difference thread\n");
    {
        const std::lock_guard<std::mutex> guard(ondrel::Movie::g_csLocker);
        ASSERT_EQ(ondrel::Movie::g_FreeTexture, std::vector<std::uint32_t>{name});
        ondrel::Movie::g_FreeTexture.clear();
    }
    EXPECT_TRUE(glIsTexture(name));
    glDeleteTextures(1, &name);

    // On the UI thread the name goes at once.
    Image other;
    Load(other, QuadrantBitmap(4, 4).get());
    Texture direct;
    ASSERT_TRUE(other.GetTexture(direct));
    const GLuint directName = direct->GetName();
    direct.reset();
    other.Clear();
    EXPECT_FALSE(glIsTexture(directName));
}

TEST_F(TextureTest, LoadFromDesktopCopiesWhatTheScreenShows) {
    // The top half of the 64 x 64 screen red, the bottom half blue.
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0, 0, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, 32, 64, 32);
    glClearColor(1, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);

    Image image;
    Load(image, QuadrantBitmap(4, 4).get());
    // x 8, y 24, 16 x 16: rows 24...31 red, 32...39 blue.
    const ondrel::RectF rect{tarnwell::fixed::FromInt(8), tarnwell::fixed::FromInt(24), tarnwell::fixed::FromInt(16),
                             tarnwell::fixed::FromInt(16)};
    ASSERT_TRUE(image.LoadFromDesktop(rect));
    EXPECT_FALSE(image.CanModify());
    EXPECT_EQ(image.GetWidth(), 4);  // the bitmap is not touched
    EXPECT_FALSE(image.FlipVertical());
    Texture texture;
    ASSERT_TRUE(image.GetTexture(texture));
    const std::vector<Rgba> texels = Texels(texture, 16, 16);
    ASSERT_EQ(texels.size(), 256u);
    EXPECT_EQ(texels[16 * 2 + 5], (Rgba{255, 0, 0, 255}));   // top row first
    EXPECT_EQ(texels[16 * 13 + 5], (Rgba{0, 0, 255, 255}));

    // Partly off the screen: clipped to 10 x 64, a 16 x 64 texture.
    const ondrel::RectF overhanging{tarnwell::fixed::FromInt(54), tarnwell::fixed::FromInt(-8),
                                    tarnwell::fixed::FromInt(40), tarnwell::fixed::FromInt(100)};
    ASSERT_TRUE(image.LoadFromDesktop(overhanging));
    ASSERT_TRUE(image.GetTexture(texture));
    EXPECT_EQ(Texels(texture, 16, 64)[0], (Rgba{255, 0, 0, 255}));

    const ondrel::RectF leftOfScreen{tarnwell::fixed::FromInt(-40), tarnwell::fixed::FromInt(0),
                                     tarnwell::fixed::FromInt(30), tarnwell::fixed::FromInt(10)};
    EXPECT_FALSE(image.LoadFromDesktop(leftOfScreen));
    const ondrel::RectF belowScreen{tarnwell::fixed::FromInt(0), tarnwell::fixed::FromInt(64),
                                    tarnwell::fixed::FromInt(30), tarnwell::fixed::FromInt(10)};
    EXPECT_FALSE(image.LoadFromDesktop(belowScreen));
}

TEST_F(TextureTest, LoadFromDesktopWithoutAScreenFails) {
    const EGLDisplay display = eglGetCurrentDisplay();
    const EGLSurface draw = eglGetCurrentSurface(EGL_DRAW);
    const EGLSurface read = eglGetCurrentSurface(EGL_READ);
    const EGLContext context = eglGetCurrentContext();
    ASSERT_TRUE(eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT));
    Image image;
    const ondrel::RectF rect{tarnwell::fixed::FromInt(0), tarnwell::fixed::FromInt(0), tarnwell::fixed::FromInt(8),
                             tarnwell::fixed::FromInt(8)};
    EXPECT_FALSE(image.LoadFromDesktop(rect));
    Texture texture;
    EXPECT_FALSE(image.GetTexture(texture));
    ASSERT_TRUE(eglMakeCurrent(display, draw, read, context));
}

}  // namespace
}  // namespace imagetest
