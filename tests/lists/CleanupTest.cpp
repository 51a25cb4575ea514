// When virtualised items are destroyed: after the idle delay, in slices of 20 ms, at once past the maximum of
// pending items or when forced, and never while a momentum scroll delays it (up to the maximum).

#include "GeneratorFixture.h"

#include "kit/TraceCapture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace lists_test {
namespace {

using CleanupTest = GeneratorTest;

TEST_F(CleanupTest, RealizingAPendingIndexRevivesItsItem) {
    Make(Iota(5));
    Realize(0, 3);
    ondrel::IListItem* item = generator->GetItem(1);
    events->Take();
    generator->VirtualizeItem(1);
    bool created = true;
    EXPECT_EQ(generator->RealizeItem(1, &created), item);
    EXPECT_FALSE(created);
    EXPECT_TRUE(Pending().empty());
    EXPECT_TRUE(events->Take().empty());
    clock.AdvanceMilliseconds(5000);
    host.RunFrame();
    EXPECT_EQ(generator->GetItem(1), item);
    EXPECT_EQ(generator->items.live, 3);
}

// One virtualised item and nothing else: requests stay posted frame after frame, and the first one that runs
// more than the idle delay after the virtualisation destroys the item.
TEST_F(CleanupTest, AnIdleItemGoesAfterTheIdleDelay) {
    struct Case {
        std::uint32_t waitMilliseconds;
        bool destroyed;
    };
    const std::vector<Case> cases = {{0, false}, {999, false}, {1000, false}, {1001, true}, {5000, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.waitMilliseconds);
        Make(Iota(3));
        Realize(0, 3);
        generator->VirtualizeItem(2);
        EXPECT_TRUE(generator->IsCleanupPosted());
        host.RunFrame();
        clock.AdvanceMilliseconds(c.waitMilliseconds);
        host.RunFrame();
        EXPECT_EQ(generator->GetItem(2) == nullptr, c.destroyed);
        EXPECT_EQ(generator->IsCleanupPosted(), !c.destroyed);
        EXPECT_EQ(host.Queued(), c.destroyed ? 0u : 1u);
        generator->Reset();
        generator->Finalize();
    }
}

// Virtualising an index that has no item still notes it pending and counts as activity: the idle delay of an
// item virtualised before starts again, and the clean-up passes over the empty index. Forced, it does nothing.
TEST_F(CleanupTest, AnIndexWithoutAnItemIsPendingAndRestartsTheIdleDelay) {
    Make(Iota(10));
    Realize(0, 3);
    generator->VirtualizeItem(2);
    clock.AdvanceMilliseconds(900);
    generator->VirtualizeItem(7);
    EXPECT_EQ(Pending(), (std::vector<std::uint32_t>{2, 7}));
    EXPECT_EQ(generator->GetItem(7), nullptr);
    clock.AdvanceMilliseconds(200);
    host.RunFrame();
    EXPECT_NE(generator->GetItem(2), nullptr) << "1100 ms after its virtualisation, 200 ms after the last";
    clock.AdvanceMilliseconds(801);
    host.RunFrame();
    EXPECT_EQ(generator->GetItem(2), nullptr);
    EXPECT_TRUE(Pending().empty());
    EXPECT_FALSE(generator->IsCleanupPosted());
    EXPECT_EQ(generator->items.live, 2);

    generator->SetForceImmediateCleanup(true);
    generator->VirtualizeItem(8);
    EXPECT_TRUE(Pending().empty());
    EXPECT_EQ(generator->items.live, 2);
}

TEST_F(CleanupTest, IdleTimeIsCountedAcrossTheTickCountWrap) {
    // The tick count (milliseconds, 32 bits) wraps 300 ms after the virtualisation.
    const std::int64_t wrapTicks = (std::int64_t{1} << 32) * testkit::FakeClock::kDefaultFrequency / 1000;
    testkit::FakeClock nearWrap(testkit::FakeClock::kDefaultFrequency,
                                wrapTicks - 300 * testkit::FakeClock::kDefaultFrequency / 1000);
    Make(Iota(3));
    Realize(0, 3);
    generator->VirtualizeItem(0);
    nearWrap.AdvanceMilliseconds(600);
    host.RunFrame();
    EXPECT_NE(generator->GetItem(0), nullptr);
    nearWrap.AdvanceMilliseconds(500);
    host.RunFrame();
    EXPECT_EQ(generator->GetItem(0), nullptr);
}

// While a momentum scroll delays the clean-up, a request is posted only when more than the maximum (10) of
// items are pending; it destroys lowest first for its slice, and always until no more than 10 remain.
TEST_F(CleanupTest, DelayedCleanupRunsOnlyPastTheMaximum) {
    struct Case {
        const char* name;
        std::uint32_t virtualised;
        std::uint32_t millisecondsPerDestruction;
        bool posted;
        std::vector<std::uint32_t> pendingAfterRun;
    };
    const std::vector<Case> cases = {
        {"ten stay pending", 10, 0, false, Iota32(0, 10)},
        // No time passes while destroying: the slice empties the set.
        {"the eleventh posts", 11, 0, true, {}},
        // 5 ms per item: the slice ends at 20 ms, after four items, with 7 left.
        {"the slice ends at 20 ms", 11, 5, true, Iota32(4, 11)},
        // 10 ms per item: two items in the slice, but never more than 10 left.
        {"never more than the maximum", 14, 10, true, Iota32(4, 14)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Make(Iota(20));
        Realize(0, 20);
        struct Ticker {
            testkit::FakeClock* clock;
            std::uint32_t step;
            void Destroyed(ondrel::IListItem*) { clock->AdvanceMilliseconds(step); }
        } ticker{&clock, c.millisecondsPerDestruction};
        generator->ItemDestroyed.Connect(&ticker, &Ticker::Destroyed);
        generator->HintDelayVirtualization();
        for (std::uint32_t index = 0; index < c.virtualised; ++index) {
            generator->VirtualizeItem(index);
        }
        EXPECT_EQ(generator->IsCleanupPosted(), c.posted);
        host.RunFrame();
        EXPECT_EQ(Pending(), c.pendingAfterRun);
        // What is left waits for the end of the delay, then for the idle delay.
        EXPECT_FALSE(generator->IsCleanupPosted());
        generator->HintEnableVirtualization();
        EXPECT_TRUE(generator->IsCleanupPosted());
        clock.AdvanceMilliseconds(1001);
        // One slice per frame until none is left.
        for (int frame = 0; frame < 5 && host.Queued() != 0; ++frame) {
            host.RunFrame();
        }
        EXPECT_TRUE(Pending().empty());
        EXPECT_EQ(generator->items.live, static_cast<int>(20 - c.virtualised));
        generator->ItemDestroyed.Disconnect(&ticker, &Ticker::Destroyed);
        generator->Reset();
        generator->Finalize();
    }
}

TEST_F(CleanupTest, UnmatchedEnableIsReportedAndTheCountStaysZero) {
    Make(Iota(3));
    TraceCapture trace;
    generator->HintEnableVirtualization();
    EXPECT_TRUE(HasLine(trace, "m_HintDelayVirtualization > 0 in ListGenerator"));
    Realize(0, 1);
    generator->VirtualizeItem(0);
    // Not delayed: the request is posted at once.
    EXPECT_TRUE(generator->IsCleanupPosted());
}

TEST_F(CleanupTest, ForcedCleanupDestroysAtOnce) {
    Make(Iota(6));
    Realize(0, 6);
    generator->VirtualizeItem(4);
    generator->VirtualizeItem(1);
    generator->VirtualizeItem(3);
    ASSERT_TRUE(generator->IsCleanupPosted());
    events->Take();

    // Switching it on destroys the pending items in ascending order and cancels the request.
    generator->SetForceImmediateCleanup(true);
    EXPECT_EQ(events->Take(), (std::vector<std::string>{"destroyed 1", "destroyed 3", "destroyed 4"}));
    EXPECT_FALSE(generator->IsCleanupPosted());
    clock.AdvanceMilliseconds(2000);
    host.RunFrame();
    EXPECT_TRUE(events->Take().empty());

    // From then on VirtualizeItem destroys before it returns; the walks restart after each item.
    generator->VirtualizeItem(0);
    EXPECT_EQ(events->Take(), std::vector<std::string>{"destroyed 0"});
    Realize(0, 6);
    events->Take();
    generator->VirtualizeItemsBefore(2);
    generator->VirtualizeItemsFrom(4);
    EXPECT_EQ(events->Take(), (std::vector<std::string>{"destroyed 0", "destroyed 1", "destroyed 2", "destroyed 5",
                                                         "destroyed 4"}));
    EXPECT_EQ(Realized(), (std::map<std::uint32_t, int>{{3, 3}}));
}

TEST_F(CleanupTest, VirtualizeBeforeAndFromTakeTheirLimits) {
    Make(Iota(10));
    Realize(2, 6);
    generator->VirtualizeItemsBefore(3);
    generator->VirtualizeItemsFrom(6);
    EXPECT_EQ(Pending(), (std::vector<std::uint32_t>{2, 3, 6, 7}));
}

}  // namespace
}  // namespace lists_test
