// The path layout over the tile fixture: without flags it places like a tile layout; handlers that do not
// answer leave the defaults; existing items glide towards their path targets while new ones are put there at
// once; smoothing of opacity; points in viewport units; the realized area a handler widens.

#include "TileFixture.h"

#include "ondrel/lists/PathLayout.h"

#include <gtest/gtest.h>

#include <map>

namespace {

using listviews_test::Indices;
using ondrel::OutBool;
using ondrel::OutFloat;
using ondrel::OutVector3F;
using ondrel::Vector3F;
using Fixture = listviews_test::TileFixture<ondrel::PathLayout>;
using TileFixture = listviews_test::TileFixture<>;

// Handlers for every path event. With `answer` clear they leave handled alone.
struct Paths {
    // Connects before any pass runs in the tests, so no placement goes uncounted. The handlers
    // hold a bare `this` and the layout is kept by reference, so a Paths has to be declared after
    // the fixture that owns the layout.
    explicit Paths(ondrel::PathLayout& layout) : layout(layout) {
        layout.ExtendGetPositionAtPoint.Connect(this, &Paths::Position);
        layout.ExtendGetOpacityAtPoint.Connect(this, &Paths::Opacity);
        layout.ExtendGetScaleAtPoint.Connect(this, &Paths::Scale);
        layout.ExtendGetRotationAtPoint.Connect(this, &Paths::Rotation);
        layout.ExtendGetRealizedViewport.Connect(this, &Paths::Realized);
        layout.OnItemArranged.Connect(this, &Paths::Arranged);
    }
    // Runs before the fixture's destructor, because locals are destroyed in reverse order. Without
    // these calls the layout would keep handlers bound to a dead object.
    ~Paths() {
        layout.ExtendGetPositionAtPoint.Disconnect(this, &Paths::Position);
        layout.ExtendGetOpacityAtPoint.Disconnect(this, &Paths::Opacity);
        layout.ExtendGetScaleAtPoint.Disconnect(this, &Paths::Scale);
        layout.ExtendGetRotationAtPoint.Disconnect(this, &Paths::Rotation);
        layout.ExtendGetRealizedViewport.Disconnect(this, &Paths::Realized);
        layout.OnItemArranged.Disconnect(this, &Paths::Arranged);
    }
    // A copy would never have connected its own `this`, yet its destructor would disconnect it.
    Paths(const Paths&) = delete;
    Paths& operator=(const Paths&) = delete;

    // The incoming position is the tile's own place and a by-value copy, so adding the shift
    // changes nothing in the layout until `value` is set. Tile 4 comes in at (160, -100) and is
    // answered with (260, -100).
    void Position(std::int32_t, Vector3F position, Vector3F, OutVector3F* value, OutBool* handled) {
        if (answer) {
            position += shift;
            value->Set(nullptr, position);
            handled->Set(nullptr, true);
        }
    }
    // Gives the same opacity whatever the index and point, so a test can expect one number for
    // every item it looks at.
    void Opacity(std::int32_t, Vector3F, Vector3F, OutFloat* value, OutBool* handled) {
        if (answer) {
            value->Set(nullptr, opacity);
            handled->Set(nullptr, true);
        }
    }
    void Scale(std::int32_t, Vector3F, Vector3F, OutVector3F* value, OutBool* handled) {
        if (answer) {
            value->Set(nullptr, Vector3F(2.0f, 2.0f, 1.0f));
            handled->Set(nullptr, true);
        }
    }
    void Rotation(std::int32_t, Vector3F, Vector3F, OutVector3F* value, OutBool* handled) {
        if (answer) {
            value->Set(nullptr, Vector3F(0.0f, 0.0f, 45.0f));
            handled->Set(nullptr, true);
        }
    }
    // Reads the size it is handed and grows it: 600 high from 0 becomes 800 high from -100, which
    // is 100 more at either end. It leaves `handled` alone even when it widens, and the last test
    // still expects the new area to count.
    void Realized(OutVector3F* origin, OutVector3F* size, OutBool*) {
        if (widen) {
            origin->Set(nullptr, Vector3F(0.0f, -100.0f, 0.0f));
            Vector3F grown = size->Get(nullptr);
            grown.y += 200.0f;
            size->Set(nullptr, grown);
        }
    }
    // Counts each placement but keeps just the latest position and point per index, so an item
    // placed twice in a pass shows its second placement here.
    void Arranged(std::int32_t index, tarnwell::SwigScriptObject, Vector3F position, Vector3F point) {
        ++arranged;
        positions[index] = position;
        points[index] = point;
    }

    ondrel::PathLayout& layout;
    bool answer = false;
    bool widen = false;
    // Shifts x alone, so any change in y during a test comes from scrolling or gliding and not
    // from the handler.
    Vector3F shift{100.0f, 0.0f, 0.0f};
    float opacity = 40.0f;
    int arranged = 0;
    std::map<std::int32_t, Vector3F> positions;
    std::map<std::int32_t, Vector3F> points;
};

// Nodes hand out their own number type; these helpers turn it into floats so that the tests can
// compare with plain literals.
Vector3F ScaleOf(ondrel::Node* node) { return Vector3F(node->GetScale()); }
Vector3F RotationOf(ondrel::Node* node) { return Vector3F(node->GetRotation()); }
float OpacityOf(ondrel::Node* node) { return node->GetOpacity().ToFloat(); }

// Runs a path layout and a tile layout side by side at the same offset and compares them item by
// item. The handlers are connected but no path flag is set, so whatever differs would come from
// the path layout itself.
TEST(PathLayoutTest, WithoutFlagsItPlacesLikeATileLayout) {
    Fixture path(100);
    TileFixture tile(100);
    Paths paths(path.layout);
    path.ScrollTo(0.0f, 250.0f);
    tile.ScrollTo(0.0f, 250.0f);
    path.layout.Arrange();
    tile.layout.Arrange();
    // An assertion, not an expectation: the loop looks up the same indices in both generators,
    // which makes sense only when both have realized them.
    ASSERT_EQ(path.Shown(), tile.Shown());
    for (const std::uint32_t index : path.Shown()) {
        EXPECT_EQ(path.PositionOf(index), tile.PositionOf(index)) << index;
        EXPECT_EQ(paths.positions[static_cast<std::int32_t>(index)], tile.PositionOf(index));
    }
    // At offset 250 rows 2 to 8 are realized, 7 × 3 = 21 items, and two placements for each make
    // 42.
    EXPECT_EQ(paths.arranged, 42) << "items made in the pass are placed when made and when visited";
    paths.arranged = 0;
    path.layout.NotifyPathChanged();
    path.layout.Arrange();
    EXPECT_EQ(paths.arranged, 21) << "then once a pass for each realized item";
    ondrel::Node* item = path.generator.GetItem(10);
    // 50 differs from the default of 100, so a pass that wrote opacity without its flag would show
    // up, whichever way it went.
    item->SetOpacity(tarnwell::fixed::FromInt(50));
    path.layout.NotifyPathChanged();
    path.layout.Arrange();
    EXPECT_EQ(OpacityOf(item), 50.0f) << "opacity, scale and rotation are left alone";
    EXPECT_EQ(ScaleOf(item), Vector3F(1.0f, 1.0f, 1.0f));
    EXPECT_EQ(RotationOf(item), Vector3F());
}

// Turns on all four paths and runs once with silent handlers and once with answering ones, so the
// same expectations show both the default and the override.
TEST(PathLayoutTest, HandlersThatDoNotAnswerLeaveTheDefaults) {
    for (const bool answer : {false, true}) {
        SCOPED_TRACE(answer ? "answered" : "unanswered");
        Fixture f(20);
        Paths paths(f.layout);
        paths.answer = answer;
        f.layout.SetUsePositionPath(true);
        f.layout.SetUseOpacityPath(true);
        f.layout.SetUseScalePath(true);
        f.layout.SetUseRotationPath(true);
        f.layout.Arrange();
        ondrel::Node* item = f.generator.GetItem(4);
        // Item 4 is row 1, column 1, hence x 160 and y -100; the answer adds 100 to x. One pass is
        // enough because the item is new and is not smoothed into place.
        EXPECT_EQ(f.PositionOf(4), answer ? Vector3F(260.0f, -100.0f, 0.0f) : Vector3F(160.0f, -100.0f, 0.0f));
        EXPECT_EQ(OpacityOf(item), answer ? 40.0f : 100.0f);
        EXPECT_EQ(ScaleOf(item), answer ? Vector3F(2.0f, 2.0f, 1.0f) : Vector3F(1.0f, 1.0f, 1.0f));
        EXPECT_EQ(RotationOf(item), answer ? Vector3F(0.0f, 0.0f, 45.0f) : Vector3F());
    }
}

// Checks the two ways an item reaches its path position, then the end of a glide, then factors
// that switch smoothing off. Item 3 is realized throughout; item 18 first appears after the
// scroll.
TEST(PathLayoutTest, ExistingItemsGlideToThePathWhileNewItemsArePutThereAtOnce) {
    Fixture f(100);
    Paths paths(f.layout);
    paths.answer = true;
    f.layout.SetUsePositionPath(true);
    f.layout.Arrange();
    EXPECT_EQ(f.PositionOf(3), Vector3F(100.0f, -100.0f, 0.0f)) << "a new item stands on its path at once";
    EXPECT_FALSE(f.layout.IsLayoutDirty());

    // Moves the realized rows from 0–5 to 1–6. Item 3 in row 1 survives and has to glide, while
    // row 6 has no earlier place to glide from.
    f.ScrollTo(0.0f, 100.0f);
    f.layout.Arrange();
    // Item 3's tile moved from -100 to 0: it covers a twelfth of the way in this pass.
    EXPECT_NEAR(f.PositionOf(3).y, -100.0f + 100.0f / 12.0f, 1e-4);
    // Row 6 has its top at 600; less the offset of 100 that is y -500, and x is column 0 plus the
    // shift of 100.
    EXPECT_EQ(f.PositionOf(18), Vector3F(100.0f, -500.0f, 0.0f)) << "row 6 is new: placed at once";
    EXPECT_TRUE(f.layout.IsLayoutDirty()) << "gliding asks for another pass";
    // Settle gives up at 2000 passes, so a smaller count means that the layout became clean by
    // itself.
    EXPECT_LT(f.Settle(), 2000);
    EXPECT_EQ(f.PositionOf(3), Vector3F(100.0f, 0.0f, 0.0f));

    // A factor of 0 or less cannot divide the way: the item goes straight to its target.
    for (const float factor : {0.0f, -3.0f}) {
        f.layout.SetPositionSmoothFactor(factor);
        f.layout.SetOpacitySmoothFactor(factor);
        f.layout.SetSmoothOpacity(true);
        f.layout.SetUseOpacityPath(true);
        // Ties the shift to the factor so that each round has a new target, x -50 and then x -53.
        // With a fixed shift the second round would pass without moving anything.
        paths.shift = Vector3F(factor - 50.0f, 0.0f, 0.0f);
        // The shift lives in the handler, where the layout cannot see it change, so the test has
        // to announce it.
        f.layout.NotifyPathChanged();
        f.layout.Arrange();
        EXPECT_EQ(f.PositionOf(3), Vector3F(factor - 50.0f, 0.0f, 0.0f));
        EXPECT_EQ(OpacityOf(f.generator.GetItem(3)), 40.0f);
        EXPECT_FALSE(f.layout.IsLayoutDirty());
    }
}

// Smooths opacity towards 40 by a twelfth of what is left at each placement: 60 / 12 = 5, then 55
// / 12 = 4.58. Unlike position, opacity starts from the node's default of 100 even for a new item.
TEST(PathLayoutTest, ANewItemFadesTowardsThePathOpacityWhileItsPlaceSnaps) {
    Fixture f(20);
    Paths paths(f.layout);
    paths.answer = true;
    f.layout.SetUseOpacityPath(true);
    f.layout.SetSmoothOpacity(true);
    f.layout.SetUseScalePath(true);
    f.layout.Arrange();
    ondrel::Node* item = f.generator.GetItem(0);
    // Placed twice in its first pass (made, then visited): 100 → 95 → 90.41…
    EXPECT_NEAR(OpacityOf(item), 95.0f - 55.0f / 12.0f, 1e-4);
    EXPECT_EQ(ScaleOf(item), Vector3F(2.0f, 2.0f, 1.0f)) << "scale is not smoothed: it snaps";
    EXPECT_TRUE(f.layout.IsLayoutDirty());
    EXPECT_LT(f.Settle(), 2000);
    // A twelfth of the remaining way would only ever come near 40, so the exact comparison demands
    // that the fade closes the last bit and stops.
    EXPECT_EQ(OpacityOf(item), 40.0f);
}

// Expects a point to be the tile's top-left corner less the scroll offset, divided by the
// viewport's size, with y growing downwards. Item 4 at (160, 100) in 480 × 600 gives 1/3 and 1/6.
// In the second case two columns fit, item 1 starts at x 160, and the offset of (-160, -200) moves
// it to (320, 200), which is (1, 1).
TEST(PathLayoutTest, PointsAreTilePositionsInViewportUnits) {
    const struct {
        Vector3F viewport;
        Vector3F offset;
        std::int32_t index;
        Vector3F point;
    } cases[] = {
        {{480.0f, 600.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, 4, {1.0f / 3.0f, 1.0f / 6.0f, 0.0f}},
        // The tile at the viewport's bottom-right corner.
        {{320.0f, 200.0f, 0.0f}, {-160.0f, -200.0f, 0.0f}, 1, {1.0f, 1.0f, 0.0f}},
        // A viewport of zero height gives point y 0.
        {{320.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, 1, {0.5f, 0.0f, 0.0f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        Fixture f(20);
        Paths paths(f.layout);
        f.host.viewport = c.viewport;
        // The second case needs an offset outside the content. Clamping would cut it back to the
        // limits and momentum would spring it back during the pass, so both are off before the
        // offset is set.
        f.layout.DisableMomentum();
        f.layout.SetDisableScrollClamping(true);
        f.layout.SetScrollOffset(c.offset);
        f.layout.Arrange();
        // Looks for the key first, because operator[] on the map would insert a zero vector for an
        // item that was never arranged.
        ASSERT_EQ(paths.points.count(c.index), 1u);
        EXPECT_EQ(paths.points[c.index], c.point);
    }
}

// At offset 250 the viewport covers 250 to 850, which meets rows 2 to 8, items 6 to 26. Widened by
// 100 at both ends it covers 150 to 950, rows 1 to 9, items 3 to 29; Indices leaves out its end
// value.
TEST(PathLayoutTest, AHandlerWidensTheRealizedArea) {
    Fixture f(100);
    Paths paths(f.layout);
    f.ScrollTo(0.0f, 250.0f);
    f.layout.Arrange();
    EXPECT_EQ(f.Shown(), Indices(6, 27));
    paths.widen = true;
    f.layout.NotifyPathChanged();
    f.layout.Arrange();
    EXPECT_EQ(f.Shown(), Indices(3, 30)) << "rows within 100 above and below the viewport";
}

}  // namespace
