// The item generator: realizing with head and tail items, recycling, selection, Reset and Finalize orders,
// and the reported no-ops of misuse.

#include "GeneratorFixture.h"

#include "kit/TraceCapture.h"

#include "ondrel/lists/LibraryGenerator.h"
#include "ondrel/lists/VectorNotify.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lists_test {
namespace {

using Lines = std::vector<std::string>;
using Indexed = std::map<std::uint32_t, int>;

// Each row realizes every index in one call and compares the log. The head takes index 0, the tail
// the last index, and the count is the size plus one for each of them.
TEST_F(GeneratorTest, HeadAndTailItemsFrameTheCollection) {
    struct Case {
        const char* name;
        int size;
        bool head;
        bool tail;
        std::uint32_t count;
        Lines realizeAll;
    };
    // The numbers in the log are collection entries, not generator indices: with head and tail
    // around two, indices 1 and 2 log as "created 0" and "created 1", and the count is 4.
    const std::vector<Case> cases = {
        {"head, empty", 0, true, false, 1, {"head created"}},
        {"head and tail, empty", 0, true, true, 2, {"head created", "tail created"}},
        {"head and tail around two", 2, true, true, 4, {"head created", "created 0", "created 1", "tail created"}},
        {"tail only", 1, false, true, 2, {"created 0", "tail created"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Make(Iota(c.size), c.head, c.tail);
        EXPECT_EQ(generator->GetCount(), c.count);
        Realize(0, c.count);
        EXPECT_EQ(events->Take(), c.realizeAll);
        EXPECT_EQ(host.hosted.size(), c.count);
        if (c.head) {
            // Behind a head, index 1 is the first entry. In an empty collection it is the tail or
            // past the end, and both give null.
            EXPECT_EQ(generator->GetData(1) != nullptr, c.size > 0);
        }
        if (c.tail) {
            // The tail item has no data, and asking for it is no fault.
            TraceCapture trace;
            EXPECT_EQ(generator->GetData(c.count - 1), nullptr);
            EXPECT_TRUE(trace.Lines().empty());
        }
        generator->Reset();
        // Taken before Finalize, so it shows that Reset alone deletes the items.
        EXPECT_EQ(generator->heads.live + generator->tails.live + generator->items.live, 0);
        generator->Finalize();
    }
}

// Asking for the head's data returns null and leaves a line in the trace, unlike the tail's data,
// which is null without a report. The first entry, 10, sits at index 1.
TEST_F(GeneratorTest, DataOfTheHeadIndexIsReported) {
    Make(Iota(3, 10), true);
    TraceCapture trace;
    EXPECT_EQ(generator->GetData(0), nullptr);
    EXPECT_TRUE(HasLine(trace, "Index > 0 in ListGenerator"));
    EXPECT_EQ(*generator->GetData(1), 10);
}

// The pool works as a stack: items 1 and 2 go in, index 7 takes the item of 2 and index 8 the item
// of 1. The created count stays at 3, yet the log has a "created" line for each reuse, because the
// events follow realizing and not construction.
TEST_F(GeneratorTest, RecyclingReusesTheMostRecentlyPooledItem) {
    Make(Iota(10));
    generator->SetRecycleItems(true);
    // Makes VirtualizeItem pool the item within the call; otherwise the index would stay pending
    // until a clean-up in a later frame.
    generator->SetForceImmediateCleanup(true);
    Realize(0, 3);
    ondrel::IListItem* second = generator->GetItem(1);
    ondrel::IListItem* third = generator->GetItem(2);
    generator->VirtualizeItem(1);
    generator->VirtualizeItem(2);
    EXPECT_EQ(generator->GetPooledCount(), 2u);
    EXPECT_EQ(generator->RealizeItem(7, nullptr), third);
    EXPECT_EQ(generator->RealizeItem(8, nullptr), second);
    EXPECT_EQ(generator->items.created, 3);
    EXPECT_EQ(events->Take(),
              (Lines{"created 0", "created 1", "created 2", "destroyed 1", "destroyed 2", "created 7", "created 8"}));

    // Reset never pools: realized and pooled items alike are deleted.
    generator->VirtualizeItem(8);
    // At this point one item is pooled and two are realized.
    generator->Reset();
    EXPECT_EQ(generator->items.live, 0);
    EXPECT_EQ(generator->GetPooledCount(), 0u);
}

TEST_F(GeneratorTest, RecyclingOffEmptiesThePool) {
    Make(Iota(4));
    generator->SetRecycleItems(true);
    generator->SetForceImmediateCleanup(true);
    Realize(0, 4);
    generator->VirtualizeItemsFrom(0);
    // No item is realized any more; the four still alive are all in the pool, and switching
    // recycling off has to delete them.
    EXPECT_EQ(generator->items.live, 4);
    generator->SetRecycleItems(false);
    EXPECT_EQ(generator->items.live, 0);
}

// Of the four realized items only the two normal ones reach the pool; the head and the tail are
// deleted even with recycling on.
TEST_F(GeneratorTest, HeadAndTailItemsAreNeverPooled) {
    Make(Iota(2), true, true);
    generator->SetRecycleItems(true);
    generator->SetForceImmediateCleanup(true);
    Realize(0, 4);
    generator->VirtualizeItemsFrom(0);
    EXPECT_EQ(generator->heads.live, 0);
    EXPECT_EQ(generator->tails.live, 0);
    EXPECT_EQ(generator->GetPooledCount(), 2u);
}

TEST_F(GeneratorTest, SelectionFollowsTheIndexAndMarksRealizedItems) {
    Make(Iota(6));
    Realize(0, 2);
    // An index that is not realized is stored without an item; realizing it marks the new item.
    generator->SelectIndex(4);
    EXPECT_EQ(generator->GetSelectedIndex(), 4);
    ondrel::IListItem* item = generator->RealizeItem(4, nullptr);
    EXPECT_TRUE(item->GetSelected());
    // Selecting a realized index moves the mark.
    generator->SelectIndex(1);
    EXPECT_FALSE(item->GetSelected());
    EXPECT_TRUE(generator->GetItem(1)->GetSelected());
    // A selection line gives the old index, then the new one. "selection -1 4" stands before
    // "created 4" because the change fires when the index is stored, without waiting for an item.
    EXPECT_EQ(events->Take(), (Lines{"created 0", "created 1", "selection -1 4", "created 4", "selection 4 1"}));

    // The current index, one below -1 and one at the count change nothing.
    for (std::int32_t ignored : {1, -2, 6, 100}) {
        generator->SelectIndex(ignored);
    }
    EXPECT_TRUE(events->Take().empty());
    EXPECT_EQ(generator->GetSelectedIndex(), 1);
}

// The lookups start from a node inside an item and must arrive at the item that holds it, as they
// would for a node hit in the scene.
TEST_F(GeneratorTest, ScenesNodesFindTheirItems) {
    Make(Iota(4));
    Realize(0, 3);
    ondrel::IListItem* item = generator->GetItem(2);
    auto* inner = new ondrel::Node();
    ASSERT_TRUE(item->Attach(inner));
    // One call returns the item as a Node and the next as an IListItem; the cast to the Node base
    // makes the addresses comparable.
    EXPECT_EQ(generator->FindItemNode(inner), static_cast<ondrel::Node*>(item));
    EXPECT_EQ(generator->GetChildNodeFromObject(inner), item);
    EXPECT_EQ(generator->GetIndexForItem(inner), 2);
    EXPECT_EQ(*generator->GetDataForItem(inner), 2);
    EXPECT_TRUE(generator->SelectObject(inner));
    EXPECT_EQ(generator->GetSelectedIndex(), 2);

    // A node outside the list: no item, index -1, and the selection stays.
    ondrel::Node stranger;
    EXPECT_EQ(generator->FindItemNode(&stranger), nullptr);
    EXPECT_EQ(generator->GetIndexForItem(&stranger), -1);
    EXPECT_EQ(generator->GetDataForItem(&stranger), nullptr);
    // The result is true although nothing changes, so it does not tell whether the selection
    // moved. A null object, in contrast, clears the selection.
    EXPECT_TRUE(generator->SelectObject(&stranger));
    EXPECT_EQ(generator->GetSelectedIndex(), 2);
    EXPECT_TRUE(generator->SelectObject(nullptr));
    EXPECT_EQ(generator->GetSelectedIndex(), -1);
}

// Reset: the selection goes first, then every item, pending ones included, in index order; nothing is left.
TEST_F(GeneratorTest, ResetFiresTheSelectionChangeBeforeAnyDestruction) {
    // The indices are head 0, entries 1 to 3 and tail 4. Index 2 is therefore entry 1, and the
    // virtualised index 3 is entry 2, which must still appear in its place in the log.
    Make(Iota(3), true, true);
    Realize(0, 5);
    generator->SelectIndex(2);
    generator->VirtualizeItem(3);
    // Take empties the log, so the comparison below sees only what Reset fires.
    events->Take();
    generator->Reset();
    EXPECT_EQ(events->Take(), (Lines{"selection 2 -1", "head destroyed", "destroyed 0", "destroyed 1",
                                      "destroyed 2", "tail destroyed"}));
    EXPECT_TRUE(host.hosted.empty());
    EXPECT_TRUE(Pending().empty());
    EXPECT_FALSE(generator->IsCleanupPosted());
}

// Finalize resets, cancels the posted clean-up and unbinds: no destruction runs later and nothing is realized.
TEST_F(GeneratorTest, FinalizeCancelsThePostedCleanup) {
    Make(Iota(5));
    Realize(0, 5);
    generator->VirtualizeItem(0);
    generator->VirtualizeItem(1);
    // Without a posted clean-up the rest would pass with nothing to cancel, so the test stops here
    // if there is none.
    ASSERT_TRUE(generator->IsCleanupPosted());
    generator->Finalize();
    EXPECT_FALSE(generator->IsInitialized());
    EXPECT_EQ(generator->items.live, 0);
    // Drops the destructions that Finalize itself fired; anything logged after this would come
    // from a clean-up that still ran.
    events->Take();
    clock.AdvanceMilliseconds(2000);
    host.RunFrame();
    EXPECT_TRUE(events->Take().empty());
    EXPECT_EQ(generator->RealizeItem(0, nullptr), nullptr);
}

// Every row starts from an initialized generator over three entries, so index 3 is the first
// invalid one. The report is a fragment to be found in a trace line, and afterwards no item may be
// alive.
TEST_F(GeneratorTest, MisuseIsReportedAndHarmless) {
    struct Case {
        const char* name;
        std::function<void(GeneratorTest&)> misuse;
        const char* report;
    };
    const std::vector<Case> cases = {
        {"initialize twice", [](GeneratorTest& t) { t.generator->Initialize(&t.host, platform(), library()); },
         "!m_Initialized"},
        {"finalize twice", [](GeneratorTest& t) { t.generator->Finalize(), t.generator->Finalize(); },
         "m_Initialized in"},
        {"realize past the end", [](GeneratorTest& t) { EXPECT_EQ(t.generator->RealizeItem(3, nullptr), nullptr); },
         "Index >= 0 && Index < GetCount()"},
        {"get past the end", [](GeneratorTest& t) { EXPECT_EQ(t.generator->GetItem(3), nullptr); },
         "Index >= 0 && Index < GetCount()"},
        {"no item made",
         [](GeneratorTest& t) {
             // Simulates a generator that fails to make an item. The call has to return null and
             // must not leave a record without an item.
             t.generator->failCreate = true;
             EXPECT_EQ(t.generator->RealizeItem(0, nullptr), nullptr);
             EXPECT_TRUE(t.generator->GetRecords().empty());
         },
         "Item != NULL"},
        {"initialize without a host",
         [](GeneratorTest& t) {
             // Needed first, because initializing an initialized generator is reported by a
             // different check, as the first row shows.
             t.generator->Finalize();
             t.generator->Initialize(nullptr, nullptr, nullptr);
             // Starts as true, so that false afterwards proves RealizeItem wrote it even though it
             // failed.
             bool created = true;
             EXPECT_EQ(t.generator->RealizeItem(0, &created), nullptr);
             EXPECT_FALSE(created);
             t.generator->VirtualizeItem(0);
             EXPECT_FALSE(t.generator->IsCleanupPosted());
         },
         "pHost != NULL"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Make(Iota(3));
        // Made after Make, so the trace holds only lines from the misuse and what follows it.
        TraceCapture trace;
        c.misuse(*this);
        EXPECT_TRUE(HasLine(trace, c.report)) << c.name;
        EXPECT_EQ(generator->items.live, 0);
        // Some rows leave the generator finalized or without a host, and finalizing it again would
        // be one more misuse.
        if (generator->IsInitialized()) {
            generator->Finalize();
        }
    }
}

// Index 2 is virtualised but only pending, so its item still exists and both visitors must get it.
TEST_F(GeneratorTest, VisitorsSeeRealizedItemsInIndexOrder) {
    Make(Iota(6));
    Realize(1, 3);
    generator->VirtualizeItem(2);
    struct Recorder : ondrel::IRealizedItemVisitor {
        void Visit(std::uint32_t index, ondrel::IListItem*) override { indices.push_back(index); }
        std::vector<std::uint32_t> indices;
    };
    Recorder forward;
    Recorder backward;
    generator->VisitRealizedItems(forward);
    generator->VisitRealizedItemsReverse(backward);
    EXPECT_EQ(forward.indices, (std::vector<std::uint32_t>{1, 2, 3}));
    EXPECT_EQ(backward.indices, (std::vector<std::uint32_t>{3, 2, 1}));
}

// A library generator whose component is not found makes items without a character, with the view's Duration.
TEST(LibraryGenerator, MakesComponentItemsWithTheHostsDuration) {
    testkit::FakeClock clock;
    testkit::FakeItemHost host;
    // The item made below must carry this same value.
    host.hostObject.SetDuration(42);
    // Held here for the whole test, since the generator is given a plain pointer; declared
    // earlier, it is also released after the generator is destroyed.
    boost::intrusive_ptr<ondrel::VectorNotify<int>> numbers(new ondrel::VectorNotify<int>());
    numbers->push_back(5);
    ondrel::LibraryGenerator<int> generator(numbers.get(), nullptr, Bstrlib::BString(u"missing"), 3);
    EXPECT_FALSE(generator.HasHeadItem());
    // A head component that is not found adds no head item, so the count stays at the one number
    // in the collection.
    generator.SetHeadItemComponent(nullptr, Bstrlib::BString(u"missing"), 1);
    EXPECT_FALSE(generator.HasHeadItem());
    EXPECT_EQ(generator.GetCount(), 1u);
    // Its address only serves as a non-null value for the platform and the library. Nothing may
    // read through these pointers, so this works only while the items need neither of them.
    int dummy = 0;
    generator.Initialize(&host, reinterpret_cast<ondrel::Platform*>(&dummy), reinterpret_cast<ondrel::Library*>(&dummy));
    ondrel::IListItem* item = generator.RealizeItem(0, nullptr);
    auto* component = dynamic_cast<ondrel::ComponentListItem*>(item);
    ASSERT_NE(component, nullptr);
    EXPECT_EQ(component->GetCharacter(), nullptr);
    EXPECT_EQ(component->GetDuration(), 42);
    generator.Reset();
    generator.Finalize();
}

}  // namespace
}  // namespace lists_test
