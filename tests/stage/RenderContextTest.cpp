/*
 * Checks that a RenderContext starts empty and that its copies stand apart from their source. Copy
 * construction and assignment carry over the scissor stack and the surface rectangle by value,
 * while GL tracking stays behind, so a copy is not tracking even when its source is.
 */
#include "ondrel/RenderContext.h"

#include <gtest/gtest.h>

namespace {

using ondrel::RenderContext;

// The four-iterator std::equal also compares lengths, so a stack with an extra or missing
// rectangle is unequal.
bool SameRects(const std::vector<RenderContext::ScissorRect>& a, const std::vector<RenderContext::ScissorRect>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const auto& x, const auto& y) {
        return x.x == y.x && x.y == y.y && x.width == y.width && x.height == y.height;
    });
}

TEST(RenderContextTest, StartsEmptyAndMeasuresItsSurfaceByTheRectanglesFarEdges) {
    RenderContext context;
    EXPECT_TRUE(context.GetScissorStack().empty());
    EXPECT_EQ(context.GetWidth(), 0);
    EXPECT_EQ(context.GetHeight(), 0);

    *context.GetSurfaceRect() = {0, 0, 480, 640};
    EXPECT_EQ(context.GetWidth(), 480);
    EXPECT_EQ(context.GetHeight(), 640);
}

TEST(RenderContextTest, CopiesHoldTheirOwnScissorStack) {
    RenderContext original;
    *original.GetSurfaceRect() = {0, 0, 240, 320};
    original.GetScissorStack().push_back({15, 255, 100, 40});

    RenderContext copied(original);
    RenderContext assigned;
    assigned = original;
    // Changed only after both copies exist: shared storage would show them two rectangles or a
    // width of 10.
    original.GetScissorStack().push_back({0, 0, 1, 1});
    original.GetSurfaceRect()->right = 10;

    for (const RenderContext* copy : {&copied, &assigned}) {
        EXPECT_TRUE(SameRects(copy->GetScissorStack(), {{15, 255, 100, 40}}));
        EXPECT_EQ(copy->GetWidth(), 240);
        EXPECT_EQ(copy->GetHeight(), 320);
    }
    EXPECT_EQ(original.GetScissorStack().size(), 2u);
}

TEST(RenderContextTest, CopiesHoldARecordThatKnowsNothingOfGl) {
    // Only the context the stage began a pass with may speak for GL: a copy passes every request on.
    RenderContext original;
    original.GetGLState().Track();
    RenderContext copied(original);
    RenderContext assigned;
    // Tracking is on before the assignment, so the assignment itself has to switch it off.
    assigned.GetGLState().Track();
    assigned = original;

    EXPECT_TRUE(original.GetGLState().IsTracking());
    EXPECT_FALSE(copied.GetGLState().IsTracking());
    EXPECT_FALSE(assigned.GetGLState().IsTracking());
}

}  // namespace
