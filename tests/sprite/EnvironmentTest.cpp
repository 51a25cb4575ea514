// Texture environments: units set up from their properties, combined textures on a headless stage, units
// that no environment sets up, and draws after a multi-texture draw.

#include "SpriteTestKit.h"

#include "kit/TraceCapture.h"

#include "ondrel/GLESSprite2D.h"
#include "ondrel/GLESTexture.h"

#include <GLES/gl.h>

namespace sprite_test {
namespace {

using ondrel::GLESSprite2D;
using ondrel::GLESTexture;
using testkit::PixelNear;

// Texture environment state belongs to the active unit, so the unit is selected before the query
// and unit 0 is put back afterwards, because the GL calls in the tests expect unit 0 to be
// selected. The value starts at 0, which is what comes back if GL rejects the name and writes
// nothing.
GLint TexEnv(unsigned unit, GLenum name) {
    glActiveTexture(GL_TEXTURE0 + unit);
    GLint value = 0;
    glGetTexEnviv(GL_TEXTURE_ENV, name, &value);
    glActiveTexture(GL_TEXTURE0);
    return value;
}

// GL_TEXTURE_2D is enabled for each unit separately, so this needs the same select, ask and
// restore as TexEnv.
bool TexturingOn(unsigned unit) {
    glActiveTexture(GL_TEXTURE0 + unit);
    const bool on = glIsEnabled(GL_TEXTURE_2D) == GL_TRUE;
    glActiveTexture(GL_TEXTURE0);
    return on;
}

class EnvironmentTest : public SpriteTest {
protected:
    void TearDown() override {
        // The scene goes before the base class tears down. As a member it would otherwise live
        // until the fixture is destroyed, after SpriteTest::TearDown has run.
        scene_.reset();
        SpriteTest::TearDown();
    }

    // y counts pixels downwards from the top edge and is negated for the scene, whose y axis
    // points up. AddSprite(0, 40, 30) gets the position (0, -40) and covers the rows from 40 to
    // 70.
    GLESSprite2D* AddSprite(double x, double y, double size) {
        auto* sprite = scene_->Add(new GLESSprite2D);
        sprite->SetSize(ondrel::SizePair{Fx(size), Fx(size)});
        LoadProperties(*sprite, [&](testkit::DocumentNode& object) {
            object.Property(u"Position").Vector3(u"Value", Fx(x), Fx(-y), fixed());
        });
        return sprite;
    }

    // An environment of a one-colour texture and the mode (plus further settings) under the sprite.
    template <class Fill>
    GLESTexture* AddEnvironment(GLESSprite2D* sprite, const std::string& file, Rgba colour, Fill fill) {
        // The sprite is the parent, so the environment joins the sprite's list. The order of the
        // calls is the order in that list, and tests rely on it to know which texture lies on
        // which unit.
        auto* environment = scene_->Add(new GLESTexture, sprite);
        const std::u16string path = SolidTexture(file, colour);
        LoadProperties(*environment, [&](testkit::DocumentNode& object) {
            object.Property(u"Texture Path").String(u"Value", path);
            fill(object);
        });
        return environment;
    }
    // The GL mode macros are plain int literals, so this overload and the template match equally
    // well and the non-template one wins. A mode held in a GLenum would pick the template instead
    // and fail to compile, since a number can't be called to fill the node.
    GLESTexture* AddEnvironment(GLESSprite2D* sprite, const std::string& file, Rgba colour, GLint mode) {
        return AddEnvironment(sprite, file, colour, [mode](testkit::DocumentNode& object) {
            object.Property(u"Environment Mode").Int(u"Value", mode);
        });
    }

    void Frame() {
        // The step comes first because it loads the sprites and brings their transforms up to
        // date, which the draw then uses.
        scene_->Step();
        Draw(scene_->clip());
    }

    std::unique_ptr<Scene> scene_ = std::make_unique<Scene>();
};

TEST_F(EnvironmentTest, UnitsAreSetUpFromTheEnvironmentsProperties) {
    GLESSprite2D* sprite = AddSprite(0, 0, 10);
    AddEnvironment(sprite, "a.qtc", kWhite, GL_REPLACE);
    // The five RGB settings all differ from GL's initial values, so one that is not passed on
    // shows up. Each also differs from its alpha counterpart, so a mix-up between the two groups
    // shows as well.
    AddEnvironment(sprite, "b.qtc", kWhite, [](testkit::DocumentNode& object) {
        object.Property(u"Environment Mode").Int(u"Value", GL_COMBINE);
        object.Property(u"Combine RGB").Int(u"Value", GL_INTERPOLATE);
        object.Property(u"Source 0 RGB").Int(u"Value", GL_PREVIOUS);
        object.Property(u"Source 1 RGB").Int(u"Value", GL_CONSTANT);
        object.Property(u"Source 2 RGB").Int(u"Value", GL_PRIMARY_COLOR);
        object.Property(u"Operand 0 RGB").Int(u"Value", GL_ONE_MINUS_SRC_COLOR);
        object.Property(u"Combine Alpha").Int(u"Value", GL_MODULATE);
        object.Property(u"Source 0 Alpha").Int(u"Value", GL_PRIMARY_COLOR);
        object.Property(u"Source 1 Alpha").Int(u"Value", GL_PREVIOUS);
        object.Property(u"Source 2 Alpha").Int(u"Value", GL_CONSTANT);
        object.Property(u"Operand 0 Alpha").Int(u"Value", GL_ONE_MINUS_SRC_ALPHA);
    });
    scene_->Step();
    // Index 1 is the environment added second. The first one is there only to push it off index 0.
    GLESTexture* second = sprite->GetTextureEnvironments().at(1);
    // Apply is called directly instead of drawing a frame, because a finished draw switches the
    // units off again and there would be less left to read.
    ASSERT_TRUE(second->Apply(&stage_.context(), 1));

    const std::pair<GLenum, GLint> expected[] = {
        {GL_TEXTURE_ENV_MODE, GL_COMBINE}, {GL_COMBINE_RGB, GL_INTERPOLATE},
        {GL_SRC0_RGB, GL_PREVIOUS},        {GL_SRC1_RGB, GL_CONSTANT},
        {GL_SRC2_RGB, GL_PRIMARY_COLOR},   {GL_OPERAND0_RGB, GL_ONE_MINUS_SRC_COLOR},
        {GL_COMBINE_ALPHA, GL_MODULATE},   {GL_SRC0_ALPHA, GL_PRIMARY_COLOR},
        {GL_SRC1_ALPHA, GL_PREVIOUS},      {GL_SRC2_ALPHA, GL_CONSTANT},
        {GL_OPERAND0_ALPHA, GL_ONE_MINUS_SRC_ALPHA},
    };
    for (const auto& [name, value] : expected) {
        // Printed in hexadecimal, the form in which the GL headers list these names.
        EXPECT_EQ(TexEnv(1, name), value) << "setting 0x" << std::hex << name;
    }
    EXPECT_TRUE(TexturingOn(1));
}

TEST_F(EnvironmentTest, EnvironmentsCombineTheirTexturesOnSuccessiveUnits) {
    GLESSprite2D* modulated = AddSprite(0, 0, 40);
    AddEnvironment(modulated, "orange.qtc", Rgba{255, 128, 0, 255}, GL_REPLACE);
    // The first unit replaces the primary colour with orange and the second multiplies that by
    // cyan: 255*128/255 = 128, 128*255/255 = 128 and 0*255/255 = 0, which gives the (128, 128, 0)
    // expected below.
    AddEnvironment(modulated, "cyan.qtc", Rgba{128, 255, 255, 255}, GL_MODULATE);
    // Primary colour times the texture through the combiner.
    GLESSprite2D* combined = AddSprite(60, 0, 40);
    // Cyan (0, 255, 255) times the yellow texture (255, 255, 0) leaves only green. A combiner that
    // ignored the primary colour would show yellow.
    combined->SetColor(ondrel::Color(0, 255, 255));
    AddEnvironment(combined, "yellow.qtc", Rgba{255, 255, 0, 255}, [](testkit::DocumentNode& object) {
        object.Property(u"Environment Mode").Int(u"Value", GL_COMBINE);
        object.Property(u"Combine RGB").Int(u"Value", GL_MODULATE);
        object.Property(u"Source 1 RGB").Int(u"Value", GL_PRIMARY_COLOR);
    });
    Frame();

    // Both samples are the centres of 40-pixel sprites, which start at x = 0 and x = 60.
    EXPECT_TRUE(PixelNear(Pixel(20, 20), Rgba{128, 128, 0, 255}));
    EXPECT_TRUE(PixelNear(Pixel(80, 20), kGreen));
}

TEST_F(EnvironmentTest, HiddenOrUntexturedEnvironmentsLeaveTheirUnitsOff) {
    TraceCapture trace;
    GLESSprite2D* sprite = AddSprite(0, 0, 40);
    AddEnvironment(sprite, "red.qtc", kRed, GL_REPLACE);
    // If this hidden environment were applied, adding blue to red would give magenta at the
    // sampled pixel.
    AddEnvironment(sprite, "blue.qtc", kBlue, GL_ADD)->SetVisible(false);
    GLESTexture* missing = scene_->Add(new GLESTexture, sprite);
    missing->SetTexturePath(u"\\missing.qtc");
    // Whatever an earlier draw left on the units these environments would use.
    for (unsigned unit : {1u, 2u}) {
        glActiveTexture(GL_TEXTURE0 + unit);
        glEnable(GL_TEXTURE_2D);
    }
    // The frame starts with unit 0 selected, so the only thing left over from the loop is the
    // texturing enabled on units 1 and 2.
    glActiveTexture(GL_TEXTURE0);
    Frame();

    EXPECT_TRUE(PixelNear(Pixel(20, 20), kRed));
    EXPECT_FALSE(missing->IsTextureSet());
    const std::vector<std::string> lines = trace.Lines();
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& line) {
        // The number is part of the text searched for, so the same condition reported from another
        // place does not count.
        return line.find("- bLoaded in GLESTexture at line 158") != std::string::npos;
    }));
}

TEST_F(EnvironmentTest, DrawsAfterAMultiTextureDrawAreUnaffected) {
    // The multi-texture sprite is added first and so drawn first. The three after it would show
    // whatever it left on the units.
    GLESSprite2D* multi = AddSprite(0, 0, 30);
    AddEnvironment(multi, "white.qtc", kWhite, GL_REPLACE);
    AddEnvironment(multi, "half.qtc", Rgba{128, 128, 128, 255}, GL_MODULATE);
    GLESSprite2D* textured = AddSprite(40, 0, 30);
    LoadProperties(*textured, [&](testkit::DocumentNode& object) {
        object.Property(u"Texture Path").String(u"Value", SolidTexture("green.qtc", kGreen));
    });
    GLESSprite2D* single = AddSprite(80, 0, 30);
    AddEnvironment(single, "red.qtc", kRed, GL_REPLACE);
    GLESSprite2D* plain = AddSprite(0, 40, 30);
    plain->SetColor(ondrel::Color(0, 0, 255));
    Frame();

    // White replaced on unit 0, then multiplied by 128 on unit 1, stays at 128.
    EXPECT_TRUE(PixelNear(Pixel(15, 15), Rgba{128, 128, 128, 255}));
    EXPECT_TRUE(PixelNear(Pixel(55, 15), kGreen)) << "the own texture alone, modulated by white";
    EXPECT_TRUE(PixelNear(Pixel(95, 15), kRed)) << "no unit of an earlier draw adds to it";
    EXPECT_TRUE(PixelNear(Pixel(15, 55), kBlue)) << "untextured";

    GLint active = 0;
    // Read before the TexturingOn calls, which select unit 0 themselves and would hide a wrong
    // selection. The client selection checked next is separate GL state, the one that decides
    // which unit's coordinate array is addressed.
    glGetIntegerv(GL_ACTIVE_TEXTURE, &active);
    EXPECT_EQ(active, GL_TEXTURE0);
    glGetIntegerv(GL_CLIENT_ACTIVE_TEXTURE, &active);
    EXPECT_EQ(active, GL_TEXTURE0);
    // The last sprite drawn has no texture, so even unit 0 must be off.
    EXPECT_FALSE(TexturingOn(0));
    EXPECT_FALSE(TexturingOn(1));
}

}  // namespace
}  // namespace sprite_test
