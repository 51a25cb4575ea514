// Masks: their two places in the display list, the state they hand down, scissor rectangles placed by the
// enclosing translation and cut to enclosing masks, and what they clip on a headless stage.

#include "SpriteTestKit.h"

#include "ondrel/GLESMask.h"
#include "ondrel/GLESSprite2D.h"
#include "ondrel/Group.h"
#include "ondrel/RenderContext.h"

#include <GLES/gl.h>

#include <array>

namespace sprite_test {
namespace {

using ondrel::GLESMask;
using ondrel::GLESSprite2D;
using ondrel::RenderContext;
using testkit::PixelNear;

// GL reports x, y, width and height, with y measured from the bottom of the window up to the lower
// edge of the box. Expected boxes in these tests are therefore flipped compared with the
// rectangles given to Pixels.
std::array<GLint, 4> ScissorBox() {
    std::array<GLint, 4> box{};
    glGetIntegerv(GL_SCISSOR_BOX, box.data());
    return box;
}

class MaskTest : public SpriteTest {
protected:
    void TearDown() override {
        // The scene is released before the base class tears down, not later with the fixture's
        // members.
        scene_.reset();
        SpriteTest::TearDown();
    }

    GLESMask* AddMask(const ondrel::RectF& rectangle, ondrel::Asset* parent = nullptr) {
        auto* mask = scene_->Add(new GLESMask, parent);
        LoadProperties(*mask, [&](testkit::DocumentNode& object) {
            object.Property(u"Rectangle")
                .Rect(u"Value", rectangle.x, rectangle.y, rectangle.width, rectangle.height);
        });
        return mask;
    }

    // As y counts downwards here, it is negated for the scene's upward axis. The parent has no
    // default, so each call says whether the sprite is under a mask.
    GLESSprite2D* AddSprite(double x, double y, double size, ondrel::Asset* parent) {
        auto* sprite = scene_->Add(new GLESSprite2D, parent);
        sprite->SetSize(ondrel::SizePair{Fx(size), Fx(size)});
        LoadProperties(*sprite, [&](testkit::DocumentNode& object) {
            object.Property(u"Position").Vector3(u"Value", Fx(x), Fx(-y), fixed());
        });
        return sprite;
    }

    // Unlike in AddSprite, y is passed on unchanged, so a group 20 pixels down is given -20. The
    // opacity is a percentage: 50 becomes a render opacity of 32768, where 65536 is full.
    ondrel::Group* AddGroup(double x, double y, double opacity) {
        auto* group = scene_->Add(new ondrel::Group);
        LoadProperties(*group, [&](testkit::DocumentNode& object) {
            object.Property(u"Position").Vector3(u"Value", Fx(x), Fx(y), fixed());
            object.Property(u"Opacity").Fixed(u"Value", Fx(opacity));
        });
        return group;
    }

    std::unique_ptr<Scene> scene_ = std::make_unique<Scene>();
};

TEST_F(MaskTest, StandsInTheDisplayListBeforeAndAfterItsDescendantsAndPassesTheEnclosingStateOn) {
    ondrel::Group* group = AddGroup(10, -20, 50);
    GLESMask* mask = AddMask(Pixels(5, 5, 100, 40), group);
    // The mask's own transform and opacity never apply.
    LoadProperties(*mask, [](testkit::DocumentNode& object) {
        object.Property(u"Position").Vector3(u"Value", Fx(99), Fx(99), fixed());
        object.Property(u"Opacity").Fixed(u"Value", Fx(10));
    });
    GLESSprite2D* inside = AddSprite(0, 0, 10, mask);
    GLESSprite2D* after = AddSprite(0, 0, 10, nullptr);
    scene_->Step();

    // The mask is listed once before its descendants and once after them. Rendering both entries
    // in turn sets the scissor and then takes it back.
    const std::vector<ondrel::Node*> expected{group, mask, inside, mask, after};
    EXPECT_EQ(scene_->DisplayList(), expected);
    EXPECT_EQ(mask->GetWorldTransform(), group->GetWorldTransform());
    EXPECT_EQ(inside->GetWorldTransform(), group->GetWorldTransform());
    // Half of 65536, from the group alone. If the mask's 10 percent counted too, the result would
    // be near 3277.
    EXPECT_EQ(inside->GetRenderOpacity(), 32768);

    ASSERT_TRUE(group->Detach(mask));  // leaves the display list with its descendants
    // Once detached, the mask is no longer the group's to free, so the test deletes it. Neither
    // mask nor inside is used after this.
    delete mask;
    const std::vector<ondrel::Node*> remaining{group, after};
    EXPECT_EQ(scene_->DisplayList(), remaining);
}

TEST_F(MaskTest, AMaskAttachedLaterUnderAStillParentTakesItsTranslation) {
    ondrel::Group* group = AddGroup(30, -40, 100);
    scene_->Step();
    // In the second step the group no longer changes, so the mask added next can't rely on a
    // movement of its parent to receive the translation.
    scene_->Step();
    GLESMask* mask = AddMask(Pixels(0, 0, 10, 10), group);
    scene_->Step();
    EXPECT_EQ(mask->GetWorldTransform(), group->GetWorldTransform());
}

TEST_F(MaskTest, AMaskMovedToAnotherStillParentTakesItsTranslation) {
    ondrel::Group* first = AddGroup(30, -40, 100);
    ondrel::Group* second = AddGroup(-20, 10, 100);
    GLESMask* mask = AddMask(Pixels(0, 0, 10, 10), first);
    scene_->Step();
    scene_->Step();  // from here on neither group moves
    // Makes sure the mask really held the first group's translation, so that the last check proves
    // a change from (30, -40) to (-20, 10).
    ASSERT_EQ(mask->GetWorldTransform(), first->GetWorldTransform());

    // The mask leaves its old parent before it joins the new one. Both calls must succeed, or the
    // final comparison would say nothing about the move.
    ASSERT_TRUE(first->Detach(mask));
    ASSERT_TRUE(second->Attach(mask));
    scene_->Step();
    EXPECT_EQ(mask->GetWorldTransform(), second->GetWorldTransform());
}

TEST_F(MaskTest, ScissorIsPlacedByTheEnclosingTranslationInWindowPixels) {
    ondrel::Group* group = AddGroup(10, -20, 100);
    GLESMask* mask = AddMask(Pixels(5, 5, 100, 40), group);
    scene_->Step();
    // A context of its own, with a surface that is not square, so that a flip using the width
    // instead of the height would give a different y.
    RenderContext context;
    *context.GetSurfaceRect() = {0, 0, 240, 320};

    // The same call does both jobs: the first render pushes the scissor rectangle and the second
    // pops it.
    mask->Render(&context);
    EXPECT_EQ(glIsEnabled(GL_SCISSOR_TEST), GL_TRUE);
    // x is 10 + 5 = 15. The top edge lies 20 + 5 = 25 pixels down and the height is 40, so the
    // lower edge is at 320 - 25 - 40 = 255 from the bottom.
    EXPECT_EQ(ScissorBox(), (std::array<GLint, 4>{15, 255, 100, 40}));
    ASSERT_EQ(context.GetScissorStack().size(), 1u);
    mask->Render(&context);
    EXPECT_EQ(glIsEnabled(GL_SCISSOR_TEST), GL_FALSE);
    EXPECT_TRUE(context.GetScissorStack().empty());
}

TEST_F(MaskTest, NestedMasksClipToTheIntersection) {
    struct Case {
        const char* label;
        ondrel::RectF inner;
        std::array<GLint, 4> expected;
    };
    // The outer mask scissors (10, 60, 50, 40) on the 128-pixel surface.
    const Case cases[] = {
        {"overlapping the lower right", Pixels(30, 30, 50, 50), {30, 60, 30, 38}},
        {"inside", Pixels(20, 40, 10, 10), {20, 78, 10, 10}},
        {"entirely outside", Pixels(100, 100, 10, 10), {100, 18, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Each case gets a new scene, while the stage's context is shared by all of them. The
        // empty stack checked at the end of a case is what the next one starts from.
        scene_ = std::make_unique<Scene>();
        GLESMask* outer = AddMask(Pixels(10, 28, 50, 40));
        GLESMask* inner = AddMask(c.inner, outer);
        scene_->Step();
        RenderContext& context = stage_.context();

        outer->Render(&context);
        inner->Render(&context);
        EXPECT_EQ(ScissorBox(), c.expected);
        // The second render of the inner mask must bring back the outer box and leave the test
        // enabled. Only the outer mask's second render may disable it.
        inner->Render(&context);
        EXPECT_EQ(ScissorBox(), (std::array<GLint, 4>{10, 60, 50, 40})) << "the outer rectangle again";
        EXPECT_EQ(glIsEnabled(GL_SCISSOR_TEST), GL_TRUE);
        outer->Render(&context);
        EXPECT_EQ(glIsEnabled(GL_SCISSOR_TEST), GL_FALSE);
        EXPECT_TRUE(context.GetScissorStack().empty());
    }
}

TEST_F(MaskTest, ClipsWhatItsDescendantsDrawAndNothingAfterIt) {
    GLESMask* outer = AddMask(Pixels(20, 20, 60, 60));
    // The outer mask spans 20 to 80 and the inner one 40 to 100 in both directions, so of the
    // full-surface red sprite only 40 to 80 remains. The inner mask is an argument of the call and
    // so is in the scene before the sprite is attached to it.
    AddSprite(0, 0, 128, AddMask(Pixels(40, 40, 60, 60), outer))->SetColor(ondrel::Color(255, 0, 0));
    // It has no mask above it and is drawn last, at 100 to 120, outside both rectangles. It would
    // vanish if a scissor were left on.
    AddSprite(100, 100, 20, nullptr);
    scene_->Step();
    Draw(scene_->clip());

    EXPECT_TRUE(PixelNear(Pixel(50, 50), kRed)) << "inside both";
    EXPECT_TRUE(PixelNear(Pixel(30, 30), kBlack)) << "inside the outer mask only";
    EXPECT_TRUE(PixelNear(Pixel(90, 90), kBlack)) << "inside the inner mask only";
    EXPECT_TRUE(PixelNear(Pixel(110, 110), kWhite)) << "the sprite after the masks is not clipped";
}

TEST_F(MaskTest, AHiddenMaskSetsNoScissorAndHidesItsDescendants) {
    GLESMask* mask = AddMask(Pixels(0, 0, 10, 10));
    GLESSprite2D* sprite = AddSprite(0, 0, 128, mask);
    mask->SetVisible(false);
    scene_->Step();
    EXPECT_FALSE(mask->GetEffectiveVisible());
    EXPECT_FALSE(sprite->GetEffectiveVisible());
    Draw(scene_->clip());

    // A hidden mask must skip both of its entries in the display list alike. Had only one of them
    // taken effect, the stack or the scissor test would show it here.
    EXPECT_TRUE(stage_.context().GetScissorStack().empty());
    EXPECT_EQ(glIsEnabled(GL_SCISSOR_TEST), GL_FALSE);
    EXPECT_TRUE(PixelNear(Pixel(64, 64), kBlack));
}

}  // namespace
}  // namespace sprite_test
