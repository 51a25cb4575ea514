// The tile layout over a generator of counted items in a 480 × 600 viewport with 160 × 100 tiles (three
// columns): the grid and its limits, the rows realized for an offset, drags, momentum, springs and the
// virtualisation hold, jumps, hit tests, arrow keys in both behaviours and the selection node.

#include "TileFixture.h"

#include "kit/TraceCapture.h"
#include "ondrel/Node.h"
#include "ondrel/lists/TileGrid.h"

#include <gtest/gtest.h>

namespace {

using listviews_test::Indices;
using ondrel::ListAlignment;
using ondrel::ListAlignmentOptions;
using ondrel::TileGrid;
using ondrel::Vector3F;
using TileLayoutFixture = listviews_test::TileFixture<>;

// Counts the momentum-finish events of a layout. The tests declare it after the fixture, so it
// dies first and has to be disconnected by hand before the scope ends.
struct MomentumFinishCounter {
    void OnFinish() { ++count; }
    int count = 0;
};

// The number of columns is the viewport's width over the tile's, 480 / 160 = 3, and the content's
// height is the number of rows, rounded up, times the tile height. 20 items make 7 rows and 700,
// so scrolling ends at 700 - 600 = 100; 10 items make 400, less than the viewport, and cannot
// scroll.
TEST(TileLayoutTest, TheGridFitsColumnsToTheViewportAndLimitsScrolling) {
    const struct {
        std::uint32_t count;
        Vector3F itemSize;
        std::uint32_t columns;
        Vector3F content;
        float maxY;
    } cases[] = {
        {10, {160.0f, 100.0f, 0.0f}, 3, {480.0f, 400.0f, 0.0f}, 0.0f},
        {20, {160.0f, 100.0f, 0.0f}, 3, {480.0f, 700.0f, 0.0f}, 100.0f},
        // A zero width makes one column as wide as the viewport.
        {8, {0.0f, 100.0f, 0.0f}, 1, {480.0f, 800.0f, 0.0f}, 200.0f},
        {0, {160.0f, 100.0f, 0.0f}, 3, {0.0f, 0.0f, 0.0f}, 0.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.count);
        TileLayoutFixture f(c.count, c.itemSize);
        const Vector3F viewport(480.0f, 600.0f, 0.0f);
        // The item size goes through EffectiveItemSize before Make sees it, so a width of 0 has
        // become 480 and gives 480 / 480 = 1 column.
        EXPECT_EQ(TileGrid::Make(TileGrid::EffectiveItemSize(c.itemSize, viewport), viewport, c.count).columns,
                  c.columns);
        EXPECT_EQ(f.layout.GetContentSize(viewport), c.content);
        // 1000 lies beyond the largest limit in the table, 200, so every case runs into its end.
        // The 50 sideways has to vanish, since no content here is wider than the viewport.
        f.layout.ApplyScrollDelta(Vector3F(50.0f, 1000.0f, 0.0f));
        EXPECT_EQ(f.Offset(), Vector3F(0.0f, c.maxY, 0.0f)) << "a drag stops exactly at the end";
        f.layout.ApplyScrollDelta(Vector3F(-100.0f, -2000.0f, 0.0f));
        EXPECT_EQ(f.Offset(), Vector3F()) << "and at the start";
    }
}

// A row is realized when part of it lies inside the viewport. At offset 0 the viewport ends at
// 600, exactly where row 6 begins, so row 6 stays out and items 0 to 17 remain. With 25 items row
// 8 holds item 24 alone, which cuts the range short at 25.
TEST(TileLayoutTest, OnlyTheRowsThatMeetTheViewportAreRealized) {
    const struct {
        std::uint32_t count;
        float offset;
        std::vector<std::uint32_t> shown;
    } cases[] = {
        {100, 0.0f, Indices(0, 18)},
        // Rows 2 to 8 at offset 250.
        {100, 250.0f, Indices(6, 27)},
        {25, 250.0f, Indices(6, 25)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.count);
        TileLayoutFixture f(c.count);
        f.ScrollTo(0.0f, c.offset);
        f.layout.Arrange();
        EXPECT_EQ(f.Shown(), c.shown);
    }
    TileLayoutFixture f(100);
    f.ScrollTo(0.0f, 250.0f);
    f.layout.Arrange();
    // Positions are measured upwards from the viewport's top, so y is the offset less the row's
    // top: row 2 gives 250 - 200 = 50, partly above the edge, and row 3 gives 250 - 300 = -50.
    EXPECT_EQ(f.PositionOf(6), Vector3F(0.0f, 50.0f, 0.0f));
    EXPECT_EQ(f.PositionOf(8), Vector3F(320.0f, 50.0f, 0.0f));
    EXPECT_EQ(f.PositionOf(9), Vector3F(0.0f, -50.0f, 0.0f));
}

// Turning clamping off lets the offset start at -50, above the first row. The realized range must
// still begin at index 0 and not at a row before it.
TEST(TileLayoutTest, AnOverscrollAboveTheTopKeepsTheFirstRowsWhileItSpringsBack) {
    TileLayoutFixture f(100);
    f.layout.SetDisableScrollClamping(true);
    f.ScrollTo(0.0f, -50.0f);
    f.layout.Arrange();
    EXPECT_EQ(f.Shown(), Indices(0, 18));
    // The pass has pulled 30 % of 50, cut to 35 % so close to the target: 5.25.
    EXPECT_EQ(f.PositionOf(0), Vector3F(0.0f, -44.75f, 0.0f));
    f.Settle();
    EXPECT_EQ(f.Offset(), Vector3F());
    EXPECT_EQ(f.Shown(), Indices(0, 18));
}

// 20 items can scroll to 100. A drag beyond the limits is kept whole at first; with momentum the
// passes then pull it back to the nearest limit on each axis, and without momentum it stays where
// it was dropped.
TEST(TileLayoutTest, UnclampedDragsSpringBackOnlyWithMomentum) {
    const struct {
        Vector3F drag;
        bool momentum;
        Vector3F rest;
    } cases[] = {
        {{0.0f, -30.0f, 0.0f}, true, {0.0f, 0.0f, 0.0f}},
        {{0.0f, 340.0f, 0.0f}, true, {0.0f, 100.0f, 0.0f}},
        {{-40.0f, 140.0f, 0.0f}, true, {0.0f, 100.0f, 0.0f}},
        {{0.0f, -30.0f, 0.0f}, false, {0.0f, -30.0f, 0.0f}},
        {{25.0f, 340.0f, 0.0f}, false, {25.0f, 340.0f, 0.0f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.drag.x << ", " << c.drag.y << (c.momentum ? " momentum" : ""));
        TileLayoutFixture f(20);
        MomentumFinishCounter finished;
        f.layout.onMomentumFinish.Connect(&finished, &MomentumFinishCounter::OnFinish);
        // Momentum is on unless it is disabled, so just the cases without it need a call, made
        // before the drag.
        if (!c.momentum) {
            f.layout.DisableMomentum();
        }
        f.layout.SetDisableScrollClamping(true);
        f.layout.ApplyScrollDelta(c.drag);
        // Checked before any pass, so it sees the drag alone without any pull from the spring.
        EXPECT_EQ(f.Offset(), c.drag);
        EXPECT_LT(f.Settle(), 2000);
        EXPECT_EQ(f.Offset(), c.rest) << "a spring lands exactly on its target";
        EXPECT_FALSE(f.layout.IsScrolling());
        // A spring that comes to rest counts as one finished momentum; with momentum disabled the
        // event must not come at all.
        EXPECT_EQ(finished.count, c.momentum ? 1 : 0);
        // Holds for both kinds of case: each delay needs its enable, or the generator would go on
        // holding back virtualisation after the list has stopped.
        EXPECT_EQ(f.generator.delays, f.generator.enables);
        f.layout.onMomentumFinish.Disconnect(&finished, &MomentumFinishCounter::OnFinish);
    }
}

// Follows one fling from its start to rest. The generator must be told to delay once when movement
// starts, not once a pass, and to enable once when the list stands still.
TEST(TileLayoutTest, AFlingHoldsVirtualisationOnceAndReleasesItAtRest) {
    const struct {
        std::uint32_t count;
        float momentum;
        float rest;  // < 0: anywhere inside the content
    } cases[] = {
        {100, 30.0f, -1.0f},
        // Past the end the spring pulls the list back onto its last full screen.
        {20, 60.0f, 100.0f},
        {20, -60.0f, 0.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.momentum);
        TileLayoutFixture f(c.count);
        MomentumFinishCounter finished;
        f.layout.onMomentumFinish.Connect(&finished, &MomentumFinishCounter::OnFinish);
        f.layout.Arrange();
        // Drops whatever the first pass may have raised, so that the count below belongs to the
        // fling alone.
        finished.count = 0;
        f.layout.ApplyMomentum(Vector3F(0.0f, c.momentum, 0.0f));
        // The hint comes from a pass and not from ApplyMomentum alone, so one pass runs before the
        // checks for a list in motion.
        f.layout.Arrange();
        EXPECT_TRUE(f.layout.IsScrolling());
        EXPECT_EQ(f.generator.delays, 1);
        EXPECT_EQ(f.generator.enables, 0);
        EXPECT_LT(f.Settle(), 2000);
        EXPECT_FALSE(f.layout.IsScrolling());
        EXPECT_EQ(f.generator.delays, 1) << "one delay while moving";
        EXPECT_EQ(f.generator.enables, 1) << "one enable at rest";
        EXPECT_EQ(finished.count, 1);
        // The two short lists are flung past an end, so their resting place is exactly the limit,
        // 100 or 0. The long list stops somewhere on its way, and the test asks just that it moved
        // down.
        if (c.rest >= 0.0f) {
            EXPECT_EQ(f.Offset().y, c.rest);
        } else {
            EXPECT_GT(f.Offset().y, 0.0f);
        }
        f.layout.onMomentumFinish.Disconnect(&finished, &MomentumFinishCounter::OnFinish);
    }
}

// Floats between 2,097,152 and 4,194,304 lie 0.25 apart, so a step of less than 0.125 added to the
// offset rounds away. A spring that waited for such steps to arrive would keep the layout dirty
// until Settle hits its limit.
TEST(TileLayoutTest, ASpringFarFromTheOriginStillComesToRest) {
    // 100,000 items: the end lies at 33,334 × 100 - 600, where a float step is 0.25 and the spring's last
    // steps are too small to move the offset.
    TileLayoutFixture f(100000);
    const float end = 3332800.0f;
    f.ScrollTo(0.0f, end);
    // Lets the jump to the end come to rest first, so that the fling starts from a still list on
    // its limit.
    f.Settle();
    f.layout.ApplyMomentum(Vector3F(0.0f, 60.0f, 0.0f));
    EXPECT_LT(f.Settle(), 2000) << "the list rests";
    EXPECT_EQ(f.Offset().y, end);
    EXPECT_FALSE(f.layout.IsScrolling());
}

// Top puts the item's top at the viewport's top; Bottom gives 1100 - 600 = 500. ClosestVertical
// picks the edge that needs the shorter way: item 30 seen from 0 lies below and gets 500, item 2
// seen from 1000 lies above and gets 0, and item 31 at 700 is already in view and moves nothing.
// Item 99 would want 3300 and is cut to 2800.
TEST(TileLayoutTest, JumpsSnapOrGlideToTheAlignedEdge) {
    // Item 30 is row 10: top 1000, bottom 1100; the list may scroll to 34 × 100 - 600 = 2800.
    const struct {
        std::int32_t index;
        std::int32_t alignment;
        float from;
        float to;
    } cases[] = {
        {30, ListAlignment::ClosestVertical, 0.0f, 500.0f},
        {30, ListAlignment::Top, 0.0f, 1000.0f},
        {30, ListAlignment::Bottom, 0.0f, 500.0f},
        {2, ListAlignment::ClosestVertical, 1000.0f, 0.0f},
        {31, ListAlignment::ClosestVertical, 700.0f, 700.0f},
        {99, ListAlignment::Top, 0.0f, 2800.0f},
    };
    for (const auto& c : cases) {
        for (const bool animate : {false, true}) {
            SCOPED_TRACE(testing::Message() << c.index << " alignment " << c.alignment << (animate ? " animated" : ""));
            TileLayoutFixture f(100);
            f.ScrollTo(0.0f, c.from);
            // Finishes whatever the scroll started, so that only the jump can move the offset
            // afterwards.
            f.Settle();
            f.layout.JumpToIndex(c.index, c.alignment,
                                 animate ? ListAlignmentOptions::Animate : ListAlignmentOptions::Snap);
            // A snap writes the offset during the call. An animated jump only sets a goal, which
            // the passes of Settle then reach; both must end on the same value.
            EXPECT_EQ(f.Offset().y, animate ? c.from : c.to) << "an animated jump leaves the offset at first";
            EXPECT_LT(f.Settle(), 2000);
            EXPECT_EQ(f.Offset().y, c.to);
        }
    }
    TileLayoutFixture f(100);
    // 100 is one past the last index of 99, so this checks the bound itself and not some distant
    // value.
    f.layout.JumpToIndex(100, ListAlignment::Top, ListAlignmentOptions::Snap);
    f.layout.JumpToIndex(-1, ListAlignment::Top, ListAlignmentOptions::Snap);
    EXPECT_EQ(f.Offset(), Vector3F()) << "indices outside the list do nothing";
}

// Points start at the viewport's top-left corner with y negative downwards. The column is x / 160
// and the row is (offset - y) / 100: (479, -299) is column 2, row 2, hence 2 × 3 + 2 = 8. The
// point (200, -350) works out as index 10, which a list of 10 does not have.
TEST(TileLayoutTest, HitTestsFindTheTileUnderThePoint) {
    const struct {
        float viewportWidth;
        float x, y;
        std::int32_t index;
    } cases[] = {
        {480.0f, 10.0f, -10.0f, 0},
        {480.0f, 170.0f, -10.0f, 1},
        {480.0f, 479.0f, -299.0f, 8},
        {480.0f, 10.0f, -310.0f, 9},
        // The empty part of the last row.
        {480.0f, 200.0f, -350.0f, -1},
        {480.0f, -1.0f, -10.0f, -1},
        {480.0f, 481.0f, -10.0f, -1},
        {480.0f, 10.0f, 10.0f, -1},
        {480.0f, 10.0f, -601.0f, -1},
        // Right of the last column of a viewport 500 wide: no tile, not the next row's first.
        {500.0f, 490.0f, -10.0f, -1},
        {500.0f, 470.0f, -10.0f, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
        TileLayoutFixture f(10);
        // Changes the width after the layout was initialized, and no pass runs before the hit
        // test, so the answer has to come from the viewport as it is at the call and not from
        // realized items.
        f.host.viewport.x = c.viewportWidth;
        EXPECT_EQ(f.layout.GetIndexAtPoint(c.x, c.y), c.index);
    }
    TileLayoutFixture f(100);
    f.ScrollTo(0.0f, 250.0f);
    // The point lies 10 below the viewport's top, at 260 in the content, which is row 2.
    EXPECT_EQ(f.layout.GetIndexAtPoint(10.0f, -10.0f), 6);
    TileLayoutFixture empty(0);
    EXPECT_EQ(empty.layout.GetIndexAtPoint(10.0f, -10.0f), -1);
}

// 21 items make 7 rows of 3, of which rows 0 to 5 are realized at offset 0. With nothing selected,
// Up therefore enters at 17, the last item shown, and not at 20. In the grid a vertical key moves
// by 3 and a horizontal one by 1 without wrapping: 4 goes down to 7, but 18 would need 21, which
// does not exist. Key 229 moves like the down arrow in the grid and is not taken in snake.
TEST(TileLayoutTest, ArrowKeysMoveTheFocusInAGridOrRowAfterRow) {
    const struct {
        ondrel::ScrollBehavior behavior;
        std::int32_t selected;
        std::uint32_t key;
        bool handled;
        std::int32_t focused;
    } cases[] = {
        {ondrel::ScrollBehavior_Normal, -1, ondrel::kKeyDown, true, 0},
        {ondrel::ScrollBehavior_Normal, -1, ondrel::kKeyUp, true, 17},
        {ondrel::ScrollBehavior_Normal, -1, ondrel::kKeyRight, true, 0},
        {ondrel::ScrollBehavior_Normal, 4, ondrel::kKeyUp, true, 1},
        {ondrel::ScrollBehavior_Normal, 4, ondrel::kKeyDown, true, 7},
        {ondrel::ScrollBehavior_Normal, 4, 229, true, 7},
        {ondrel::ScrollBehavior_Normal, 4, ondrel::kKeyLeft, true, 3},
        {ondrel::ScrollBehavior_Normal, 4, 231, true, 5},
        // The edges of the grid.
        {ondrel::ScrollBehavior_Normal, 2, ondrel::kKeyRight, false, -1},
        {ondrel::ScrollBehavior_Normal, 3, ondrel::kKeyLeft, false, -1},
        {ondrel::ScrollBehavior_Normal, 1, ondrel::kKeyUp, false, -1},
        {ondrel::ScrollBehavior_Normal, 18, ondrel::kKeyDown, false, -1},
        {ondrel::ScrollBehavior_Normal, 4, 13, false, -1},
        // Snake: the down arrow goes from the end of one row to the start of the next.
        {ondrel::ScrollBehavior_Snake, 2, ondrel::kKeyDown, true, 3},
        {ondrel::ScrollBehavior_Snake, 3, ondrel::kKeyUp, true, 2},
        {ondrel::ScrollBehavior_Snake, -1, ondrel::kKeyDown, true, 0},
        {ondrel::ScrollBehavior_Snake, -1, ondrel::kKeyUp, true, 17},
        {ondrel::ScrollBehavior_Snake, 20, ondrel::kKeyDown, false, -1},
        {ondrel::ScrollBehavior_Snake, 4, ondrel::kKeyRight, false, -1},
        {ondrel::ScrollBehavior_Snake, 4, 229, false, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "behaviour " << c.behavior << " from " << c.selected << " key " << c.key);
        TileLayoutFixture f(21);
        f.layout.SetScrollBehavior(c.behavior);
        f.layout.Arrange();
        // Selecting must not focus anything by itself: the cases that expect -1 rely on no item
        // having been asked for the focus before the key arrives.
        f.generator.SelectIndex(c.selected);
        ondrel::Key key;
        key.code = c.key;
        // Key-up is sent first and must be refused even for keys that are handled on the way down,
        // otherwise one press would move the focus twice.
        EXPECT_FALSE(f.layout.ProcessKeyPreFocus(ondrel::KeyboardEvent::Up, key));
        EXPECT_EQ(f.layout.ProcessKeyPreFocus(ondrel::KeyboardEvent::Down, key), c.handled);
        EXPECT_EQ(f.generator.LastFocusedIndex(), c.focused);
    }
}

// At offset 250 items 6 to 26 are shown, the first and last rows only in part. Focus moving down
// or right enters at the first of them and focus moving up or left at the last, whatever is
// selected. Without a direction the selection wins, even item 40, which lies outside the viewport.
TEST(TileLayoutTest, FocusEntersAtTheSelectionOrTheVisibleEdge) {
    const struct {
        ondrel::FocusMovedDirection::Value direction;
        std::int32_t selected;
        std::int32_t focused;
    } cases[] = {
        // With nothing selected, no direction means index 0, even above the viewport.
        {ondrel::FocusMovedDirection::None, -1, 0},
        {ondrel::FocusMovedDirection::None, 40, 40},
        {ondrel::FocusMovedDirection::Down, -1, 6},
        {ondrel::FocusMovedDirection::Right, 40, 6},
        {ondrel::FocusMovedDirection::Up, -1, 26},
        {ondrel::FocusMovedDirection::Left, -1, 26},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "direction " << c.direction);
        TileLayoutFixture f(100);
        f.ScrollTo(0.0f, 250.0f);
        f.layout.Arrange();
        f.generator.SelectIndex(c.selected);
        EXPECT_TRUE(f.layout.AcceptFocus(c.direction));
        EXPECT_EQ(f.generator.LastFocusedIndex(), c.focused);
    }
}

// Gives the focus to an item below the viewport and expects the layout to select it at once but to
// scroll over the following passes.
TEST(TileLayoutTest, AFocusedItemIsSelectedAndGlidesIntoView) {
    TileLayoutFixture f(100);
    f.layout.Arrange();
    // Item 20 sits in row 6, just below the realized items 0 to 17, so the test has to have it
    // made before it can pass it on.
    ondrel::IListItem* item = f.generator.RealizeItem(20, nullptr);
    f.layout.NotifyChildHasFocus(item);
    EXPECT_EQ(f.generator.GetSelectedIndex(), 20);
    // The offset has not moved yet although the selection has: the glide needs passes.
    EXPECT_EQ(f.Offset().y, 0.0f);
    f.Settle();
    EXPECT_EQ(f.Offset().y, 100.0f) << "row 6 ends at 700: its bottom edge glides to the viewport's bottom";
}

// Handlers for showing and hiding the selection node. With `takeOver` set they mark the event as
// handled, which tells the layout to leave the node's visibility alone.
struct SelectorLog {
    void Show(tarnwell::SwigScriptObject, ondrel::OutBool* handled) {
        ++shows;
        if (takeOver) {
            handled->Set(nullptr, true);
        }
    }
    void Hide(tarnwell::SwigScriptObject, ondrel::OutBool* handled) {
        ++hides;
        if (takeOver) {
            handled->Set(nullptr, true);
        }
    }
    int shows = 0;
    int hides = 0;
    bool takeOver = false;
};

// Runs the same steps with the layout in charge of visibility and with the handlers in charge. The
// handlers never touch the node, so when they take over it stays visible throughout, which is why
// the checks after a hide compare with `takeOver`.
TEST(TileLayoutTest, TheSelectionNodeFollowsTheSelectedTile) {
    for (const bool takeOver : {false, true}) {
        SCOPED_TRACE(takeOver ? "handlers take over" : "layout shows and hides");
        // Declared before the fixture so that it outlives the layout, which keeps a pointer to it.
        ondrel::Node selector;
        TileLayoutFixture f(100);
        SelectorLog log;
        log.takeOver = takeOver;
        f.layout.ExtendShowSelector.Connect(&log, &SelectorLog::Show);
        f.layout.ExtendHideSelector.Connect(&log, &SelectorLog::Hide);
        f.layout.SetSelectionNode(&selector);
        EXPECT_EQ(selector.GetParent(), &f.host.hostObject) << "the host hosts the selection node";
        // Nothing is selected yet, so setting the node hides it straight away, without waiting for
        // a pass.
        EXPECT_EQ(log.hides, 1);
        EXPECT_EQ(selector.GetVisible(), takeOver);

        f.generator.SelectIndex(4);
        // The show event comes with the selection itself; the pass below is needed for the node's
        // position.
        EXPECT_EQ(log.shows, 1);
        f.layout.Arrange();
        EXPECT_TRUE(selector.GetVisible()) << "a pass puts the node on its tile";
        EXPECT_EQ(Vector3F(selector.GetPosition()), f.PositionOf(4));

        // Scrolled away, the selected item is not realized: the node hides.
        f.generator.SetForceImmediateCleanup(true);
        f.ScrollTo(0.0f, 1000.0f);
        f.layout.Arrange();
        EXPECT_EQ(log.hides, 2);
        EXPECT_EQ(selector.GetVisible(), takeOver);

        // The log dies before the fixture, so its handlers have to go now.
        f.layout.ExtendShowSelector.Disconnect(&log, &SelectorLog::Show);
        f.layout.ExtendHideSelector.Disconnect(&log, &SelectorLog::Hide);
        // Lets go of the node while it still exists. The fixture's destructor then finds the
        // layout uninitialized and does not finalize it a second time.
        f.layout.Finalize();
    }
}

// Raises the generator's events directly while the collection keeps its 30 items, so the test sees
// only how the layout reacts. An added, removed or replaced item leaves the realized ones standing
// until the next pass; a move or a reset drops them at once.
TEST(TileLayoutTest, GeneratorChangesInvalidateOrRebuildTheGrid) {
    enum class Change { Added, Removed, Replaced, Moved, Reset };
    const struct {
        Change change;
        bool rebuilt;
    } cases[] = {
        {Change::Added, false}, {Change::Removed, false}, {Change::Replaced, false},
        {Change::Moved, true},  {Change::Reset, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.change));
        TileLayoutFixture f(30);
        f.layout.Arrange();
        // The layout has to be clean at this point, or finding it dirty after the event would
        // prove nothing.
        ASSERT_FALSE(f.layout.IsLayoutDirty());
        switch (c.change) {
        case Change::Added: f.generator.ItemsAdded.Invoke(3, 1); break;
        case Change::Removed: f.generator.ItemsRemoved.Invoke(3, 1); break;
        case Change::Replaced: f.generator.ItemsReplaced.Invoke(3, 1); break;
        case Change::Moved: f.generator.ItemsMoved.Invoke(3, 5, 1); break;
        case Change::Reset: f.generator.CollectionReset.Invoke(); break;
        }
        EXPECT_TRUE(f.layout.IsLayoutDirty());
        EXPECT_EQ(f.Shown().empty(), c.rebuilt) << "moves and resets make every item anew";
        f.layout.Arrange();
        // The collection never changed, so one pass brings back the same first six rows in every
        // case.
        EXPECT_EQ(f.Shown(), Indices(0, 18));
    }
}

// Goes through the wrong orders one after another: no generator, Finalize without Initialize, use
// while unbound, and a second Initialize. Each of the wrong Initialize and Finalize calls must
// leave a message in the trace and the layout in the state it had.
TEST(TileLayoutTest, BrokenCallOrdersAreReportedAndANullGeneratorLeavesItUnbound) {
    TraceCapture trace;
    testkit::FakeItemHost host;
    ondrel::TileLayout layout;
    layout.Initialize(nullptr, &host);
    EXPECT_FALSE(layout.IsInitialized());
    EXPECT_TRUE(HasLine(trace, "pGenerator != NULL in ListTileLayout at line 68"));
    layout.Finalize();
    EXPECT_TRUE(HasLine(trace, "m_Initialized in ListTileLayout at line 88"));
    // An unbound layout must get through these calls without a generator to ask: a hit test finds
    // no tile and the focus is refused.
    layout.Arrange();
    EXPECT_EQ(layout.GetIndexAtPoint(1.0f, -1.0f), -1);
    EXPECT_FALSE(layout.AcceptsFocus());
    EXPECT_FALSE(layout.AcceptFocus(ondrel::FocusMovedDirection::None));

    TileLayoutFixture f(5);
    // The second call is reported and ignored, so the first binding stays and the fixture's
    // destructor can still finalize the layout as usual.
    f.layout.Initialize(&f.generator, &f.host);
    EXPECT_TRUE(HasLine(trace, "!m_Initialized in ListTileLayout at line 61"));
    EXPECT_TRUE(f.layout.IsInitialized());
}

}  // namespace
