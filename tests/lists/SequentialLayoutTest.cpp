// The sequential layout over a fake sequential generator: which entries the window holds for an offset, where
// they stand, how momentum, springs and clamping move the offset, hit tests, jumps, arrow keys and focus, and
// how collection changes rebuild the window. Passes are counted; nothing depends on a clock.

#include "kit/ListDoubles.h"
#include "kit/SequentialDoubles.h"
#include "kit/TraceCapture.h"
#include "ondrel/UpdateContext.h"
#include "ondrel/lists/SequentialLayout.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

using ondrel::ListAlignment;
using ondrel::SequentialLayout;
using ondrel::Vector3F;
using testkit::FakeSequentialGenerator;

// A layout on a generator of `count` entries of height 100 in a 480 × 600 viewport.
struct LayoutFixture {
    explicit LayoutFixture(std::uint32_t count, std::vector<float> heights = {})
        : generator(heights.empty() ? std::vector<float>(count, 100.0f) : std::move(heights)) {
        host.viewport = Vector3F(480.0f, 600.0f, 0.0f);
        generator.Initialize(&host, nullptr, nullptr);
        layout.Initialize(&generator, &host);
    }
    ~LayoutFixture() {
        if (layout.IsInitialized()) {
            layout.Finalize();
        }
    }

    // Arranges until the layout is clean; the number of passes that ran.
    int Settle(int limit = 1000) {
        int passes = 0;
        while (layout.IsLayoutDirty() && passes < limit) {
            layout.Arrange();
            ++passes;
        }
        return passes;
    }
    void ScrollTo(float y) { layout.SetScrollOffset(Vector3F(0.0f, y, 0.0f)); }

    // The collection indices of the window, head to tail.
    std::vector<std::uint32_t> Window() {
        std::vector<std::uint32_t> window;
        for (std::uint32_t i = generator.head; i <= generator.tail && i < generator.run.size(); ++i) {
            window.push_back(generator.run[i].index);
        }
        return window;
    }
    // The y position the item of the entry at the realized index stands at.
    float PositionOf(std::uint32_t realizedIndex) {
        return generator.GetItem(realizedIndex)->GetPosition().GetY().ToFloat();
    }

    testkit::FakeItemHost host;
    FakeSequentialGenerator generator;
    SequentialLayout layout;
};

std::vector<std::uint32_t> Range(std::uint32_t first, std::uint32_t last) {
    std::vector<std::uint32_t> values;
    for (std::uint32_t i = first; i <= last; ++i) {
        values.push_back(i);
    }
    return values;
}

TEST(SequentialLayoutTest, TheWindowCoversTheViewportAndFollowsTheOffset) {
    LayoutFixture f(20);
    f.layout.Arrange();
    EXPECT_EQ(f.Window(), Range(0, 5));
    EXPECT_EQ(f.PositionOf(0), 0.0f);
    EXPECT_EQ(f.PositionOf(5), -500.0f);

    f.ScrollTo(250.0f);
    f.layout.Arrange();
    EXPECT_EQ(f.Window(), Range(2, 8));
    EXPECT_EQ(f.generator.head, 2u);
    // Items stand where their list y lies relative to the viewport's top; released ones keep being placed.
    EXPECT_EQ(f.PositionOf(2), 50.0f);
    EXPECT_EQ(f.PositionOf(8), -550.0f);
    EXPECT_EQ(f.PositionOf(0), 250.0f);
    EXPECT_FALSE(f.layout.IsLayoutDirty());
}

// Every entry of the run gets the view's update, the ones before the window too, from the last to the first.
TEST(SequentialLayoutTest, UpdateItemsPassesTheUpdateToEveryEntryFromTheLast) {
    LayoutFixture f(20);
    ondrel::UpdateContext context;
    f.layout.Arrange();
    f.ScrollTo(250.0f);
    f.layout.Arrange();
    ASSERT_EQ(f.Window(), Range(2, 8));
    f.layout.UpdateItems(context);
    EXPECT_EQ(f.generator.updated, (std::vector<std::uint32_t>{8, 7, 6, 5, 4, 3, 2, 1, 0}));
}

TEST(SequentialLayoutTest, AZeroItemSizeMakesEveryItemAsLargeAsTheViewport) {
    LayoutFixture f(5, std::vector<float>(5, 0.0f));
    f.layout.SetItemSize(Vector3F());
    f.layout.Arrange();
    EXPECT_EQ(f.Window(), Range(0, 0));
    f.ScrollTo(900.0f);
    f.layout.Arrange();
    EXPECT_EQ(f.Window(), Range(1, 2));
    EXPECT_EQ(f.PositionOf(2), -300.0f);
}

TEST(SequentialLayoutTest, MomentumCoastsForAPinnedNumberOfPassesAndThenAsksForNoFrame) {
    LayoutFixture f(100);
    f.Settle();
    f.layout.ApplyMomentum(Vector3F(0.0f, 20.0f, 0.0f));
    EXPECT_TRUE(f.layout.IsScrolling());
    f.layout.Arrange();
    EXPECT_FLOAT_EQ(f.layout.GetScrollOffset().y, 20.0f);
    EXPECT_FLOAT_EQ(f.layout.GetMomentum().y, 18.0f);
    EXPECT_EQ(1 + f.Settle(), 73);
    EXPECT_FALSE(f.layout.IsScrolling());
    const int requests = f.host.updateRequests;
    f.layout.Arrange();
    EXPECT_EQ(f.host.updateRequests, requests);
}

TEST(SequentialLayoutTest, PastAnEndTheSpringPullsTheOffsetBackAndRestsExactly) {
    struct Case {
        float offset;
        bool allowScrollToEnd;
        float rest;
    };
    // 10 entries of 100 in a viewport of 600: the end is at 400, or at 900 (the last item's top) when the
    // list may scroll to its end; the start is at 0.
    const Case cases[] = {{700.0f, false, 400.0f}, {1300.0f, true, 900.0f}, {-150.0f, false, 0.0f}};
    for (const Case& c : cases) {
        LayoutFixture f(10);
        f.layout.SetAllowScrollToEnd(c.allowScrollToEnd);
        f.ScrollTo(c.offset);
        const int passes = f.Settle();
        EXPECT_LT(passes, 150) << c.offset;
        EXPECT_EQ(f.layout.GetScrollOffset().y, c.rest) << c.offset;
        EXPECT_FALSE(f.layout.IsScrolling()) << c.offset;
    }
}

TEST(SequentialLayoutTest, AShortListSpringsBackToItsStart) {
    LayoutFixture f(3);
    f.ScrollTo(120.0f);
    f.Settle();
    EXPECT_EQ(f.layout.GetScrollOffset().y, 0.0f);
}

TEST(SequentialLayoutTest, WithMomentumOffAnOffsetPastTheEndIsClampedUnlessClampingIsOff) {
    struct Case {
        bool allowScrollToEnd;
        bool disableClamping;
        float after;
    };
    const Case cases[] = {{false, false, 400.0f}, {true, false, 900.0f}, {false, true, 1300.0f}};
    for (const Case& c : cases) {
        LayoutFixture f(10);
        f.layout.DisableMomentum();
        f.layout.SetAllowScrollToEnd(c.allowScrollToEnd);
        f.layout.SetDisableScrollClamping(c.disableClamping);
        f.ScrollTo(1300.0f);
        f.layout.Arrange();
        EXPECT_EQ(f.layout.GetScrollOffset().y, c.after);
        f.Settle();
        EXPECT_EQ(f.layout.GetScrollOffset().y, c.after);
        EXPECT_FALSE(f.layout.IsScrolling());
    }
}

TEST(SequentialLayoutTest, HitTestsFindTheEntryUnderThePoint) {
    LayoutFixture f(20);
    f.ScrollTo(250.0f);
    f.layout.Arrange();
    struct Case {
        float y;
        std::int32_t index;
    };
    // y points up: item 2 spans 50 above the top edge to 50 below it, the released item 1 lies above that;
    // above item 0 and below item 8 nothing is found.
    const Case cases[] = {{-40.0f, 2}, {50.0f, 2}, {-50.0f, 3}, {60.0f, 1}, {-649.0f, 8}, {300.0f, -1},
                          {-650.0f, -1}};
    for (const Case& c : cases) {
        EXPECT_EQ(f.layout.GetRealizedIndexAtPoint(0.0f, c.y), c.index) << c.y;
    }
}

TEST(SequentialLayoutTest, JumpingStartsTheWindowAtTheIndexAlignedAsAsked) {
    LayoutFixture f(20);
    f.layout.Arrange();
    f.layout.JumpToIndex(7, ListAlignment::Bottom, 0);
    EXPECT_EQ(f.layout.GetScrollOffset().y, -500.0f);
    f.Settle();
    // Item 7's bottom is at the viewport's bottom: its top 500 below the top edge.
    EXPECT_EQ(f.Window(), Range(2, 7));
    EXPECT_EQ(f.PositionOf(f.generator.head + 5), -500.0f);

    f.layout.JumpToIndex(7, ListAlignment::Top + ListAlignment::Left, 0);
    f.Settle();
    EXPECT_EQ(f.layout.GetScrollOffset().y, 0.0f);
    EXPECT_EQ(f.Window(), Range(7, 12));
    EXPECT_EQ(f.PositionOf(0), 0.0f);

    const int resets = f.generator.resets;
    f.layout.JumpToIndex(20);
    f.layout.JumpToIndex(-1);
    EXPECT_EQ(f.generator.resets, resets);
}

TEST(SequentialLayoutTest, ArrowsMoveTheFocusAndStartAtTheWindowsEndsWithoutASelection) {
    ondrel::Key down{ondrel::kKeyDown, {}, false};
    ondrel::Key up{ondrel::kKeyUp, {}, false};
    {
        LayoutFixture f(20);
        f.ScrollTo(250.0f);
        f.layout.Arrange();
        EXPECT_TRUE(f.layout.ProcessKeyPreFocus(ondrel::KeyboardEvent::Down, down));
        EXPECT_EQ(f.generator.run[2].item->focusCalls, 1);
        EXPECT_TRUE(f.layout.ProcessKeyPreFocus(ondrel::KeyboardEvent::Down, up));
        EXPECT_EQ(f.generator.run[8].item->focusCalls, 1);
        EXPECT_FALSE(f.layout.ProcessKeyPreFocus(ondrel::KeyboardEvent::Up, up));
    }
    {
        // With the selection on item 7 of 9 (the window 2 to 8 at the list's end), down focuses item 8, which
        // is realized although its realized index exceeds the window's length.
        LayoutFixture f(9);
        f.ScrollTo(300.0f);
        f.layout.Arrange();
        ASSERT_EQ(f.Window(), Range(2, 8));
        f.layout.NotifyChildHasFocus(f.generator.GetItem(7));
        EXPECT_TRUE(f.layout.ProcessKeyPreFocus(ondrel::KeyboardEvent::Down, down));
        EXPECT_EQ(f.generator.run[8].item->focusCalls, 1);
    }
    {
        // Items that refuse the focus are passed over; at the end of the list nothing takes it.
        LayoutFixture f(9);
        f.generator.focusable = false;
        f.layout.Arrange();
        EXPECT_FALSE(f.layout.ProcessKeyPreFocus(ondrel::KeyboardEvent::Down, down));
        EXPECT_EQ(f.generator.run.size(), 9u);
    }
}

// An arrow that realizes an entry before the window must not shift the entries already shown.
TEST(SequentialLayoutTest, AFocusMoveThatGrowsTheWindowKeepsTheItemsInPlace) {
    LayoutFixture f(20);
    f.layout.JumpToIndex(5);
    f.layout.Arrange();
    ASSERT_EQ(f.Window(), Range(5, 10));
    f.layout.NotifyChildHasFocus(f.generator.GetItem(0));
    ondrel::Key up{ondrel::kKeyUp, {}, false};
    EXPECT_TRUE(f.layout.ProcessKeyPreFocus(ondrel::KeyboardEvent::Down, up));
    EXPECT_EQ(f.generator.run[0].item->index, 4u);
    EXPECT_EQ(f.generator.run[0].item->focusCalls, 1);
    f.layout.Arrange();
    EXPECT_EQ(f.PositionOf(0), 100.0f);
    EXPECT_EQ(f.PositionOf(1), 0.0f);
    EXPECT_EQ(f.PositionOf(6), -500.0f);
}

TEST(SequentialLayoutTest, FocusEntersAtTheHeadGoingDownAndAtTheTailGoingUp) {
    LayoutFixture f(20);
    f.ScrollTo(250.0f);
    f.layout.Arrange();
    EXPECT_TRUE(f.layout.AcceptFocus(ondrel::FocusMovedDirection::Right));
    EXPECT_EQ(f.generator.run[2].item->focusCalls, 1);
    EXPECT_TRUE(f.layout.AcceptFocus(ondrel::FocusMovedDirection::Up));
    EXPECT_EQ(f.generator.run[8].item->focusCalls, 1);
    EXPECT_FALSE(f.layout.AcceptFocus(static_cast<ondrel::FocusMovedDirection::Value>(9)));
}

TEST(SequentialLayoutTest, AFocusedItemOutsideTheViewportIsBroughtIntoView) {
    LayoutFixture f(20);
    f.ScrollTo(250.0f);
    f.layout.Arrange();
    // Item 8 spans 800 to 900: the offset springs to 300 to show its bottom.
    f.layout.NotifyChildHasFocus(f.generator.GetItem(8));
    EXPECT_TRUE(f.layout.IsScrolling());
    f.Settle();
    EXPECT_EQ(f.layout.GetScrollOffset().y, 300.0f);
    // Item 3 (300 to 400) is wholly shown: nothing moves.
    f.layout.NotifyChildHasFocus(f.generator.GetItem(3));
    EXPECT_FALSE(f.layout.IsScrolling());
    // Scrolled on to 350, the head item 3 is cut at the top: the offset springs back to its top.
    f.ScrollTo(350.0f);
    f.layout.Arrange();
    ASSERT_EQ(f.generator.head, 3u);
    f.layout.NotifyChildHasFocus(f.generator.GetItem(3));
    f.Settle();
    EXPECT_EQ(f.layout.GetScrollOffset().y, 300.0f);
    EXPECT_EQ(f.generator.GetSelectedIndex(), 3);
}

TEST(SequentialLayoutTest, ReplacingMovingOrResettingRebuildsTheWindowFromTheStartAtTheSameOffset) {
    enum class Change { Replace, Move, Reset };
    for (Change change : {Change::Replace, Change::Move, Change::Reset}) {
        LayoutFixture f(20);
        f.ScrollTo(250.0f);
        f.layout.Arrange();
        const int unhosted = f.host.unhostCalls;
        switch (change) {
        case Change::Replace:
            f.generator.ItemsReplaced.Invoke(3, 1);
            break;
        case Change::Move:
            f.generator.ItemsMoved.Invoke(3, 5, 1);
            break;
        case Change::Reset:
            f.generator.CollectionReset.Invoke();
            break;
        }
        EXPECT_TRUE(f.generator.run.empty());
        // Every realized item goes, the released items 0 and 1 with the window's seven.
        EXPECT_EQ(f.host.unhostCalls - unhosted, 9);
        EXPECT_TRUE(f.layout.IsLayoutDirty());
        f.layout.Arrange();
        EXPECT_EQ(f.layout.GetScrollOffset().y, 250.0f);
        EXPECT_EQ(f.Window(), Range(2, 8));
        EXPECT_EQ(f.PositionOf(f.generator.head), 50.0f);
    }
}

TEST(SequentialLayoutTest, InitializeReportsBrokenCallOrdersAndANullGeneratorLeavesItUninitialized) {
    TraceCapture trace;
    testkit::FakeItemHost host;
    SequentialLayout layout;
    layout.Initialize(nullptr, &host);
    EXPECT_FALSE(layout.IsInitialized());
    EXPECT_TRUE(HasLine(trace, "pGenerator != NULL in ListSequentialLayout at line 63"));
    layout.Finalize();
    EXPECT_TRUE(HasLine(trace, "m_Initialized in ListSequentialLayout at line 78"));
    layout.Arrange();
    EXPECT_EQ(layout.GetRealizedIndexAtPoint(0.0f, 0.0f), -1);
    EXPECT_FALSE(layout.AcceptsFocus());

    FakeSequentialGenerator generator(std::vector<float>(4, 100.0f));
    generator.Initialize(&host, nullptr, nullptr);
    layout.Initialize(&generator, &host);
    layout.Initialize(&generator, &host);
    EXPECT_TRUE(HasLine(trace, "!m_Initialized in ListSequentialLayout at line 56"));
    EXPECT_TRUE(layout.IsInitialized());
    layout.Finalize();
    EXPECT_FALSE(layout.IsInitialized());
    // Finalized, the layout no longer listens to the generator.
    layout.Arrange();
    generator.CollectionReset.Invoke();
    EXPECT_FALSE(layout.IsLayoutDirty());
}

}  // namespace
