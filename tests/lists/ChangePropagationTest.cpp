// Collection changes reach the generator through its view: realized items shift, go or stay, the generator
// re-fires the change in list indices, and the selection follows its entry.

#include "GeneratorFixture.h"

#include "kit/TraceCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lists_test {
namespace {

using Lines = std::vector<std::string>;
using Indexed = std::map<std::uint32_t, int>;
using ChangePropagationTest = GeneratorTest;

// Realize(0, 7) covers list indices 0 to 6: the extra entry, shown as -1, and the values 0 to 5.
// The three new entries get no items of their own, which leaves a gap at indices 3 to 5 after the
// change.
TEST_F(ChangePropagationTest, AddingShiftsRealizedItemsAndTheSelection) {
    Make(Iota(8), true);
    Realize(0, 7);
    generator->SelectIndex(5);
    ondrel::IListItem* selected = generator->GetItem(5);
    events->Take();
    collection->Add(2, {100, 101, 102});
    // Collection position 2 is list index 3: indices from 3 on move up by 3.
    EXPECT_EQ(events->changes.lines, Lines{"added 3 3"});
    EXPECT_EQ(events->Take(), Lines{"selection 5 8"});
    EXPECT_EQ(Realized(), (Indexed{{0, -1}, {1, 0}, {2, 1}, {6, 2}, {7, 3}, {8, 4}, {9, 5}}));
    // Comparing pointers shows that the selected item was moved from index 5 to 8 and not made
    // again, so its mark came along with it.
    EXPECT_EQ(generator->GetItem(8), selected);
    EXPECT_TRUE(selected->GetSelected());
}

TEST_F(ChangePropagationTest, RemovingDestroysAndShifts) {
    struct Case {
        const char* name;
        int size;
        std::int32_t selectedBefore;
        Lines events;
        std::int32_t selectedAfter;
    };
    // Each case removes positions 0 and 1. A selection at 3 lies above the range and drops by 2 to
    // 1. A selection at 1 loses its entry and lands on 0, where the range began and the first
    // survivor now stands. With no entry left it becomes -1. The expected lines also fix the
    // order: items are destroyed before the selection is reported.
    const std::vector<Case> cases = {
        {"selection on a removed item", 5, 1, {"destroyed 0", "destroyed 1", "selection 1 0"}, 0},
        {"selection above the range", 5, 3, {"destroyed 0", "destroyed 1", "selection 3 1"}, 1},
        {"the list empties", 2, 1, {"destroyed 0", "destroyed 1", "selection 1 -1"}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Make(Iota(c.size));
        Realize(0, static_cast<std::uint32_t>(c.size));
        generator->SelectIndex(c.selectedBefore);
        events->Take();
        collection->Remove(0, 2);
        EXPECT_EQ(events->changes.lines, Lines{"removed 0 2"});
        EXPECT_EQ(events->Take(), c.events);
        EXPECT_EQ(generator->GetSelectedIndex(), c.selectedAfter);
        // Survivors keep their values and move down by two: for size 5, the values 2, 3 and 4 end
        // at indices 0, 1 and 2. For size 2 the map stays empty.
        Indexed expected;
        for (int value = 2; value < c.size; ++value) {
            expected[static_cast<std::uint32_t>(value - 2)] = value;
        }
        EXPECT_EQ(Realized(), expected);
        // The item at the selected index carries the mark, and no other one does.
        for (const ondrel::ItemRecord& record : generator->GetRecords()) {
            EXPECT_EQ(record.item->GetSelected(), static_cast<std::int32_t>(record.index) == c.selectedAfter);
        }
        // Counts the item objects themselves, so a removed item that was dropped from the records
        // but kept alive would fail here.
        EXPECT_EQ(generator->items.live, c.size - 2);
        generator->Reset();
        generator->Finalize();
    }
}

TEST_F(ChangePropagationTest, RemovingTheSelectedEntryMarksTheItemThatTakesItsIndex) {
    Make(Iota(5));
    Realize(0, 5);
    generator->SelectIndex(2);
    events->Take();
    // The entry with value 3 slides from index 3 to 2. The mark must be set on its item although
    // the selected index stays 2, so code that marks items only when the index changes would leave
    // none marked.
    collection->Remove(2, 1);
    EXPECT_EQ(generator->GetSelectedIndex(), 2);
    ASSERT_NE(generator->GetItem(2), nullptr);
    EXPECT_TRUE(generator->GetItem(2)->GetSelected());
    // The index did not change: no selection event.
    EXPECT_EQ(events->Take(), Lines{"destroyed 2"});
}

TEST_F(ChangePropagationTest, PendingIndicesFollowTheirItems) {
    Make(Iota(10));
    Realize(0, 10);
    // Items handed to VirtualizeItem are listed by Pending() under their current index, so that
    // list has to be shifted along with the records.
    for (std::uint32_t index : {1u, 4u, 5u, 8u}) {
        generator->VirtualizeItem(index);
    }
    // Two entries go in at 3: index 1 lies below and stays, while 4, 5 and 8 become 6, 7 and 10.
    collection->Add(3, {50, 51});
    EXPECT_EQ(Pending(), (std::vector<std::uint32_t>{1, 6, 7, 10}));
    // Indices 5 to 7 go, taking the pending 6 and 7 with them; the pending 10 drops by 3 to 7. It
    // still stands for the value 8, as the data check below confirms.
    collection->Remove(5, 3);
    EXPECT_EQ(Pending(), (std::vector<std::uint32_t>{1, 7}));
    EXPECT_EQ(generator->GetItem(7), generator->GetChildNodeFromObject(generator->GetItem(7)));
    EXPECT_EQ(*generator->GetData(7), 8);
}

TEST_F(ChangePropagationTest, ReplacingDestroysAndTheNewItemTakesTheMark) {
    Make(Iota(4));
    Realize(0, 4);
    generator->SelectIndex(1);
    events->Take();
    const int created = generator->items.created;
    const int live = generator->items.live;
    collection->Replace(1, {77});
    EXPECT_EQ(events->changes.lines, Lines{"replaced 1 1"});
    EXPECT_EQ(events->Take(), Lines{"destroyed 1"});
    EXPECT_EQ(generator->items.live, live - 1) << "the old item is gone";
    // A replaced index stays without an item until RealizeItem is called for it. The selection
    // stays on the index meanwhile, which is how the new item comes to be marked.
    EXPECT_EQ(generator->GetItem(1), nullptr);
    EXPECT_EQ(generator->GetSelectedIndex(), 1);
    // The new item is one made now (its address may well be the old one's, which the allocator reuses).
    ondrel::IListItem* renewed = generator->RealizeItem(1, nullptr);
    EXPECT_EQ(generator->items.created, created + 1);
    EXPECT_EQ(generator->items.live, live);
    EXPECT_EQ(events->data[renewed], 77);
    EXPECT_TRUE(renewed->GetSelected());
    // The selected index was 1 throughout, so marking the new item adds no selection line.
    EXPECT_EQ(events->Take(), Lines{"created 77"});
}

TEST_F(ChangePropagationTest, MovesAreRelayedButLeaveItemsInPlace) {
    Make(Iota(5), true);
    Realize(0, 6);
    const Indexed before = Realized();
    TraceCapture trace;
    collection->Move(0, 3, 2);
    // The extra entry in front shifts the two positions, 0 and 3, to list indices 1 and 4; the
    // count of 2 is not an index and stays as it is.
    EXPECT_EQ(events->changes.lines, Lines{"moved 1 4 2"});
    EXPECT_TRUE(HasLine(trace, "false in ListGenerator"));
    EXPECT_EQ(Realized(), before);
}

TEST_F(ChangePropagationTest, ACollectionResetResetsTheGenerator) {
    Make(Iota(3));
    Realize(0, 3);
    generator->SelectIndex(0);
    events->Take();
    collection->ResetTo(Iota(2, 10));
    // The order differs from a removal: here the selection is given up first, while the items
    // still exist, and then they are destroyed.
    EXPECT_EQ(events->Take(), (Lines{"selection 0 -1", "destroyed 0", "destroyed 1", "destroyed 2"}));
    EXPECT_EQ(generator->GetCount(), 2u);
    // The reset makes no items for the new entries; they appear only once realized.
    Realize(0, 2);
    EXPECT_EQ(Realized(), (Indexed{{0, 10}, {1, 11}}));
}

TEST_F(ChangePropagationTest, ANewCollectionResetsAndAddsEverything) {
    Make(Iota(3));
    Realize(0, 3);
    boost::intrusive_ptr<Collection> other(new Collection(Iota(4, 20)));
    events->Take();
    generator->SetCollection(other.get());
    // Listeners are told to forget the old entries before the four new ones are announced from
    // index 0.
    EXPECT_EQ(events->changes.lines, (Lines{"reset", "added 0 4"}));
    EXPECT_EQ(generator->items.live, 0);
    EXPECT_EQ(generator->GetCollection(), other);
    // The old collection is down to a single reference, so the generator no longer holds it; the
    // new one has the pointer in this test and one more.
    EXPECT_EQ(collection->GetReferenceCount(), 1);
    EXPECT_EQ(other->GetReferenceCount(), 2);
}

TEST_F(ChangePropagationTest, APredicateResetsTheGeneratorIntoTheNewOrder) {
    Make({3, 1, 2});
    Realize(0, 3);
    events->Take();
    // The predicate is a three-way comparison, negative when `a` goes first, and not a less-than
    // returning bool.
    generator->SetSortPredicate([](const int& a, const int& b) { return a - b; });
    EXPECT_EQ(generator->items.live, 0);
    // These lines name values, not indices: the items go in their old order, in which index 0 held
    // 3. No selection line appears, as nothing was selected.
    EXPECT_EQ(events->Take(), (Lines{"destroyed 3", "destroyed 1", "destroyed 2"}));
    Realize(0, 3);
    EXPECT_EQ(Realized(), (Indexed{{0, 1}, {1, 2}, {2, 3}}));
}

}  // namespace
}  // namespace lists_test
