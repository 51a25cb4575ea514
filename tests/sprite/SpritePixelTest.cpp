// Sprites drawn on a headless stage: placement, texture sub-rectangles, colour and inherited opacity with
// blending, QTC1 textures, failed and deferred loads, and the GL settings a draw leaves.

#include "SpriteTestKit.h"

#include "kit/TraceCapture.h"

#include "ondrel/GLESSprite2D.h"
#include "ondrel/GLESTexture.h"
#include "ondrel/Group.h"

#include <GLES/gl.h>

namespace sprite_test {
namespace {

using ondrel::GLESSprite2D;
using testkit::PixelNear;

bool Reported(const TraceCapture& trace, const std::string& condition, int line) {
    const std::string expected = "- " + condition + " in GLESSprite2D at line " + std::to_string(line);
    for (const std::string& text : trace.Lines()) {
        if (text.find(expected) != std::string::npos) {
            return true;
        }
    }
    return false;
}

class SpritePixelTest : public SpriteTest {
protected:
    // A sprite of the size at (x, y) below the top-left corner.
    GLESSprite2D* AddSprite(double x, double y, double width, double height, ondrel::Asset* parent = nullptr) {
        auto* sprite = scene_->Add(new GLESSprite2D, parent);
        LoadProperties(*sprite, [&](testkit::DocumentNode& object) {
            // y counts downwards from the top edge in the tests but upwards in the scene, hence
            // the minus sign.
            object.Property(u"Position").Vector3(u"Value", Fx(x), Fx(-y), fixed());
            object.Property(u"Size").Size(u"Value", Fx(width), Fx(height));
        });
        return sprite;
    }

    void Frame() {
        // Loading and transforms are settled in the step, so it has to run before the draw.
        scene_->Step();
        Draw(scene_->clip());
    }

    // Torn down while the test's thread is still the UI thread, so the textures are deleted at once.
    void TearDown() override {
        scene_.reset();
        SpriteTest::TearDown();
    }

    std::unique_ptr<Scene> scene_ = std::make_unique<Scene>();
};

TEST_F(SpritePixelTest, UntexturedSpriteCoversItsRectangleBelowAndRightOfItsPosition) {
    GLESSprite2D* sprite = AddSprite(20, 30, 40, 10);
    sprite->SetColor(ondrel::Color(255, 0, 0));
    Frame();

    // The sprite covers columns 20 to 60 and rows 30 to 40. These two samples lie just inside
    // opposite corners, so a shifted or shrunken quad misses one of them.
    EXPECT_TRUE(PixelNear(Pixel(21, 31), kRed));
    EXPECT_TRUE(PixelNear(Pixel(58, 38), kRed));
    // One sample beyond each side, two pixels away, so that the rounding of edges does not decide
    // the result.
    for (const auto& [x, y] : {std::pair{18, 35}, std::pair{62, 35}, std::pair{40, 28}, std::pair{40, 42}}) {
        EXPECT_TRUE(PixelNear(Pixel(x, y), kBlack)) << "outside at " << x << ", " << y;
    }
}

TEST_F(SpritePixelTest, TextureCoordinatesSelectASubRectangle) {
    // Four vertical stripes of two texels each: red, green, blue, white.
    const Rgba stripes[] = {kRed, kGreen, kBlue, kWhite};
    // x / 2 turns the columns 0 to 7 into the stripes 0 to 3, so green fills the columns 2 and 3
    // and blue 4 and 5.
    const std::u16string path =
        WriteFile("stripes.qtc", QtcTexture(8, 8, [&](int x, int) { return stripes[x / 2]; }));
    GLESSprite2D* sprite = AddSprite(0, 0, 80, 20);
    LoadProperties(*sprite, [&](testkit::DocumentNode& object) {
        object.Property(u"Texture Path").String(u"Value", path);
        // From 0.25 to 0.75 of 8 texels are the columns 2 to 5. Over 80 pixels each texel is 20
        // wide, so green and blue meet at pixel 40 and the samples at 20 and 60 lie in the middle
        // of their stripes.
        object.Property(u"UV").Rect(u"Value", Fx(0.25), Fx(0), Fx(0.75), Fx(1.0));
    });
    Frame();

    // The middle half of the texture stretched over 80 pixels: green on the left half, blue on the right.
    EXPECT_TRUE(PixelNear(Pixel(20, 10), kGreen));
    EXPECT_TRUE(PixelNear(Pixel(60, 10), kBlue));
    EXPECT_TRUE(sprite->IsTextureSet());
}

TEST_F(SpritePixelTest, ColourModulatesTheTextureAndOpacityBlendsOverWhatIsBelow) {
    const std::u16string path = SolidTexture("white.qtc", kWhite);
    AddSprite(0, 0, 128, 128)->SetColor(ondrel::Color(0, 0, 255));  // the background
    auto* group = scene_->Add(new ondrel::Group);
    // The opacity is set on the group, not on the sprite, so the result also shows that it is
    // handed down.
    LoadProperties(*group, [](testkit::DocumentNode& object) { object.Property(u"Opacity").Fixed(u"Value", Fx(50)); });
    GLESSprite2D* half = AddSprite(10, 10, 30, 30, group);
    LoadProperties(*half, [&](testkit::DocumentNode& object) {
        object.Property(u"Texture Path").String(u"Value", path);
        object.Property(u"Color").Color(u"Value", 255, 255, 0, 0);  // the colour's own alpha is ignored
    });
    // Added without the group, so it keeps full opacity although it is drawn right after the
    // half-transparent sprite.
    GLESSprite2D* opaque = AddSprite(60, 10, 30, 30);
    LoadProperties(*opaque, [&](testkit::DocumentNode& object) {
        object.Property(u"Texture Path").String(u"Value", path);
        object.Property(u"Color").Color(u"Value", 0, 255, 0, 0);
    });
    Frame();

    EXPECT_EQ(half->GetRenderOpacity(), 32768);
    // Half of yellow (255, 255, 0) plus half of blue (0, 0, 255) makes each channel about 128.
    EXPECT_TRUE(PixelNear(Pixel(25, 25), Rgba{128, 128, 128, 255})) << "yellow at half over blue";
    EXPECT_TRUE(PixelNear(Pixel(75, 25), kGreen)) << "green at full opacity";
    // A pixel in the gap between the two sprites, where only the background may show.
    EXPECT_TRUE(PixelNear(Pixel(50, 25), kBlue));
}

TEST_F(SpritePixelTest, TransparentTexelsShowWhatIsBelow) {
    // The left half of the texture is transparent.
    const std::u16string path = WriteFile(
        "half.qtc", QtcTexture(4, 4, [](int x, int) { return x < 2 ? Rgba{255, 0, 0, 0} : kRed; }));
    AddSprite(0, 0, 128, 128)->SetColor(ondrel::Color(0, 255, 0));
    GLESSprite2D* sprite = AddSprite(0, 0, 64, 64);
    LoadProperties(*sprite,
                   [&](testkit::DocumentNode& object) { object.Property(u"Texture Path").String(u"Value", path); });
    Frame();

    // Each texel is 16 pixels wide and the alpha changes at pixel 32. The samples lie in the
    // middle of the outer texels, where filtering does not mix the two halves.
    EXPECT_TRUE(PixelNear(Pixel(8, 30), kGreen));
    EXPECT_TRUE(PixelNear(Pixel(56, 30), kRed));
}

TEST_F(SpritePixelTest, AFailedLoadIsReportedAndTheSpriteDrawsUntextured) {
    // Set up before the frame, because the texture is loaded by the first draw and the report
    // appears then.
    TraceCapture trace;
    GLESSprite2D* sprite = AddSprite(0, 0, 20, 20);
    LoadProperties(*sprite, [](testkit::DocumentNode& object) {
        object.Property(u"Texture Path").String(u"Value", u"\\missing.qtc");
    });
    Frame();

    // This is the report of a load made by the draw. A path changed on a loaded sprite is reported
    // from another place, which SpriteModelTest checks.
    EXPECT_TRUE(Reported(trace, "loaded", 227));
    EXPECT_FALSE(sprite->IsTextureSet());
    // White is the colour of a sprite whose colour was never set. The failed texture must not keep
    // the quad from being drawn.
    EXPECT_TRUE(PixelNear(Pixel(10, 10), kWhite));
}

TEST_F(SpritePixelTest, KeyframedOpacityDefersTheTextureUntilTheClipHasAFrame) {
    const std::u16string path = SolidTexture("red.qtc", kRed);
    GLESSprite2D* sprite = AddSprite(0, 0, 20, 20);
    LoadProperties(*sprite, [&](testkit::DocumentNode& object) {
        object.Property(u"Texture Path").String(u"Value", path);
        // Only the flag makes the opacity animated. The single keyframe gives 100 at frame 0, so
        // the opacity itself is no reason for the sprite to be missing there.
        testkit::DocumentNode& opacity = object.Property(u"Opacity").Bool(u"Animated", true);
        opacity.Child(u"Keyframes").Child(u"Keyframe").Int(u"Frame", 0).Fixed(u"Value", Fx(100));
    });
    scene_->clip().SetCurrentFrame(0);
    // Stopped, so that the step in Frame does not move the clip away from the frame just set.
    scene_->clip().Stop();
    Frame();
    EXPECT_FALSE(sprite->IsTextureSet());
    EXPECT_TRUE(PixelNear(Pixel(10, 10), kBlack)) << "nothing is drawn at frame 0";

    // The only change between the two draws is the frame number, so the texture appearing now is
    // due to that alone.
    scene_->clip().SetCurrentFrame(1);
    Frame();
    EXPECT_TRUE(sprite->IsTextureSet());
    EXPECT_TRUE(PixelNear(Pixel(10, 10), kRed));
}

TEST_F(SpritePixelTest, OwnTextureExcludesTheTextureEnvironments) {
    GLESSprite2D* sprite = AddSprite(0, 0, 20, 20);
    LoadProperties(*sprite, [&](testkit::DocumentNode& object) {
        object.Property(u"Texture Path").String(u"Value", SolidTexture("green.qtc", kGreen));
    });
    auto* environment = scene_->Add(new ondrel::GLESTexture, sprite);
    environment->SetTexturePath(SolidTexture("red.qtc", kRed).c_str());
    // Makes sure that the environment is really attached. Otherwise the green pixel would prove
    // nothing about which texture takes precedence.
    ASSERT_EQ(sprite->GetTextureEnvironments().size(), 1u);
    Frame();

    EXPECT_TRUE(PixelNear(Pixel(10, 10), kGreen));
    // Its texture would have been loaded on being applied, so a missing texture shows that the
    // draw passed it over.
    EXPECT_FALSE(environment->IsTextureSet()) << "the environment was never applied";
}

TEST_F(SpritePixelTest, DrawSetsItsDepthCullAndBlendSettings) {
    struct Case {
        const char* label;
        std::int32_t depth, cull, source, dest;
    };
    // A 0 for depth or culling means that the test is switched off, not a GL function or face. The
    // rows after the first change all four settings.
    const Case cases[] = {
        {"defaults", 0, 0, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA},
        {"depth test less-equal, back faces culled, additive", GL_LEQUAL, GL_BACK, GL_ONE, GL_ONE},
        {"always, front faces culled", GL_ALWAYS, GL_FRONT, GL_DST_COLOR, GL_ZERO},
    };
    GLESSprite2D* sprite = AddSprite(0, 0, 10, 10);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // All four properties are loaded again in each pass, as the sprite is shared and would
        // otherwise keep those of the case before.
        LoadProperties(*sprite, [&](testkit::DocumentNode& object) {
            object.Property(u"Depth Write").Int(u"Value", c.depth);
            object.Property(u"Cull Face").Int(u"Value", c.cull);
            object.Property(u"Source Blend Factor").Int(u"Value", c.source);
            object.Property(u"Dest Blend Factor").Int(u"Value", c.dest);
        });
        // Left the other way round by whatever drew before.
        glEnable(GL_DEPTH_TEST);
        // Together with the depth test enabled above, this is the opposite of the first case, and
        // culling and blending are the opposite of the later ones too. The draw has to set each
        // state itself and can't rely on finding it right.
        glDisable(GL_CULL_FACE);
        glDisable(GL_BLEND);
        scene_->Step();
        // Rendered directly, so the state read below is what the sprite itself left behind, before
        // other drawing code can change it.
        sprite->Render(&stage_.context());

        GLint value = 0;
        EXPECT_EQ(glIsEnabled(GL_DEPTH_TEST), c.depth != 0 ? GL_TRUE : GL_FALSE);
        // With the test off the sprite need not set a function, so the value is compared only when
        // a function was asked for. Culling is handled the same way.
        if (c.depth != 0) {
            glGetIntegerv(GL_DEPTH_FUNC, &value);
            EXPECT_EQ(value, c.depth);
        }
        EXPECT_EQ(glIsEnabled(GL_CULL_FACE), c.cull != 0 ? GL_TRUE : GL_FALSE);
        if (c.cull != 0) {
            glGetIntegerv(GL_CULL_FACE_MODE, &value);
            EXPECT_EQ(value, c.cull);
        }
        // Blending is expected in every case, even for factors that would allow it to be off, so
        // this check has no condition.
        EXPECT_EQ(glIsEnabled(GL_BLEND), GL_TRUE);
        glGetIntegerv(GL_BLEND_SRC, &value);
        EXPECT_EQ(value, c.source);
        glGetIntegerv(GL_BLEND_DST, &value);
        EXPECT_EQ(value, c.dest);
    }
}

TEST_F(SpritePixelTest, CullFaceActsOnTheQuadsCounterClockwiseFront) {
    GLESSprite2D* sprite = AddSprite(0, 0, 20, 20);
    // The corners run from the top left down to the bottom left and then to the top right, which
    // is counter-clockwise with y pointing up and so GL's default front. Culling the front removes
    // the quad, and culling the back leaves it white.
    for (const auto& [cull, expected] : {std::pair{GL_FRONT, kBlack}, std::pair{GL_BACK, kWhite}}) {
        // The binding is copied into a variable of the lambda, because C++17 does not let a lambda
        // capture a structured binding by its name alone.
        LoadProperties(*sprite, [cull = cull](testkit::DocumentNode& object) {
            object.Property(u"Cull Face").Int(u"Value", cull);
        });
        Frame();
        EXPECT_TRUE(PixelNear(Pixel(10, 10), expected)) << "culling " << cull;
    }
}

}  // namespace
}  // namespace sprite_test
