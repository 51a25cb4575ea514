// The sequential generator's window moves, header rule and collection changes, case by case.

#include "kit/ListDoubles.h"
#include "kit/TraceCapture.h"
#include "ondrel/lists/SequentialItemGeneratorBase.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

using ondrel::IListItem;

// Makes counted items and headers and keeps the two counts apart. The headers_ flag is the
// generator's whole answer to whether headers are possible, so with false no group function brings
// any in.
class HeaderGenerator : public ondrel::SequentialItemGeneratorBase<int> {
public:
    HeaderGenerator(ondrel::ICollection<int>* collection, bool headers)
        : SequentialItemGeneratorBase(collection), headers_(headers) {}
    tarnwell::SwigScriptObject GetScriptObject() override { return {}; }
    using SequentialItemGeneratorBase::GetRun;

    testkit::ItemCounter items;
    testkit::ItemCounter headers;

protected:
    bool CanCreateHeaders() override { return headers_; }
    IListItem* CreateItem(const int&) override { return new testkit::CountedItem(items); }
    IListItem* CreateHeader(const int&) override { return new testkit::CountedItem(headers); }

private:
    bool headers_;
};

// A generator of counted items and headers over the values, groups starting where the tens digit changes.
struct SequentialFixture {
    explicit SequentialFixture(std::vector<int> values, bool headers = true)
        : collection(new testkit::ScriptedCollection<int>(std::move(values))), generator(collection.get(), headers) {
        // Integer division gives the tens: 2 and 11 give 0 and 1 and so split, while 11 and 12
        // both give 1 and stay together.
        generator.SetNativeGroupFunction([](const int& data, const int& previous) { return data / 10 != previous / 10; });
        generator.Initialize(&host, nullptr, nullptr);
        generator.ItemDestroyed.Connect(this, &SequentialFixture::ItemGone);
        generator.HeaderDestroyed.Connect(this, &SequentialFixture::HeaderGone);
        generator.ItemsAdded.Connect(this, &SequentialFixture::Added);
        generator.ItemsRemoved.Connect(this, &SequentialFixture::Removed);
    }
    // Finalizing reports destroyed nodes through ItemGone and HeaderGone, so it has to run in the
    // body, while the counters still exist.
    ~SequentialFixture() { generator.Finalize(); }

    // The run as "H3" for a header and "3" for an item, with the collection index.
    std::vector<std::string> Run() {
        // Lists the whole run, pending entries included; Window tells which part of it is in use.
        std::vector<std::string> run;
        for (std::uint32_t p = 0; p < generator.GetRealizedItemCount(); ++p) {
            run.push_back((generator.IsRealizedItemAHeader(p) ? "H" : "") +
                          std::to_string(generator.RealizedIndexToCollectionIndex(p)));
        }
        return run;
    }
    std::pair<std::uint32_t, std::uint32_t> Window() { return {generator.GetHeadIndex(), generator.GetTailIndex()}; }

    void ItemGone(IListItem*) { ++itemsDestroyed; }
    void HeaderGone(IListItem*) { ++headersDestroyed; }
    void Added(std::uint32_t index, std::uint32_t count) {
        changes.push_back("added " + std::to_string(index) + " " + std::to_string(count));
    }
    void Removed(std::uint32_t index, std::uint32_t count) {
        changes.push_back("removed " + std::to_string(index) + " " + std::to_string(count));
    }
    // Grows the window over the whole list and realizes every entry.
    void RealizeAll() {
        // The moves only add entries. GetItem is what makes the node, so without the second loop
        // there would be nothing to destroy or to count.
        generator.SetStartIndex(0);
        while (generator.MoveNextTail()) {
        }
        for (std::uint32_t p = 0; p < generator.GetRealizedItemCount(); ++p) {
            generator.GetItem(p);
        }
    }
    std::vector<std::string> TakeChanges() { return std::exchange(changes, {}); }

    testkit::FakeItemHost host;
    boost::intrusive_ptr<testkit::ScriptedCollection<int>> collection;
    HeaderGenerator generator;
    int itemsDestroyed = 0;
    int headersDestroyed = 0;
    std::vector<std::string> changes;
};

using Entries = std::vector<std::string>;

TEST(SequentialGeneratorTest, HeadersStandBeforeTheItemsThatStartAGroup) {
    SequentialFixture f({1, 2, 11, 12});
    f.generator.SetStartIndex(0);
    EXPECT_EQ(f.Run(), (Entries{"H0"}));
    while (f.generator.MoveNextTail()) {
    }
    EXPECT_EQ(f.Run(), (Entries{"H0", "0", "1", "H2", "2", "3"}));
    EXPECT_FALSE(f.generator.HasItemsAfterTail());

    // A new start drops the old run. Item 2 holds 11 and follows a 2, so it starts a group and the
    // run again begins with a header.
    f.generator.SetStartIndex(2);
    EXPECT_EQ(f.Run(), (Entries{"H2"}));
    EXPECT_TRUE(f.generator.HasItemsBeforeHead());
    while (f.generator.MovePreviousHead()) {
    }
    EXPECT_EQ(f.Run(), (Entries{"H0", "0", "1", "H2"}));
    EXPECT_EQ(f.Window(), std::make_pair(0u, 3u));
}

TEST(SequentialGeneratorTest, TheStartOfTheListEndsTheHeadWithOrWithoutHeaders) {
    SequentialFixture without({1, 2}, false);
    without.generator.SetStartIndex(0);
    EXPECT_FALSE(without.generator.MovePreviousHead());
    EXPECT_FALSE(without.generator.HasItemsBeforeHead());

    SequentialFixture with({1, 2});
    // Value 2 shares its group with value 1, so the run starts with the bare item 1 and no header.
    // After one step back the head is on item 0, and there is still its header before it.
    with.generator.SetStartIndex(1);
    with.generator.MovePreviousHead();
    EXPECT_EQ(with.Run(), (Entries{"0", "1"}));
    EXPECT_TRUE(with.generator.HasItemsBeforeHead());
    EXPECT_TRUE(with.generator.MovePreviousHead());
    EXPECT_EQ(with.Run(), (Entries{"H0", "0", "1"}));
    EXPECT_FALSE(with.generator.MovePreviousHead());
}

TEST(SequentialGeneratorTest, AWindowOfOneDoesNotShrinkAndARevivedEntryKeepsItsNode) {
    SequentialFixture f({1, 2, 3}, false);
    f.generator.SetStartIndex(0);
    EXPECT_FALSE(f.generator.MoveNextHead());
    EXPECT_FALSE(f.generator.MovePreviousTail());
    f.generator.MoveNextTail();
    IListItem* first = f.generator.GetItem(0);
    const int created = f.generator.items.created;
    // The head moves off entry 0, which stays in the run as pending; that is why the window reads
    // 1 to 1 and not 0 to 0. Moving back takes the same entry into the window, node included, so
    // the count of created items stands still.
    EXPECT_TRUE(f.generator.MoveNextHead());
    EXPECT_EQ(f.Window(), std::make_pair(1u, 1u));
    EXPECT_TRUE(f.generator.MovePreviousHead());
    EXPECT_EQ(f.generator.GetItem(0), first);
    EXPECT_EQ(f.generator.items.created, created);
    EXPECT_EQ(f.itemsDestroyed, 0);
}

TEST(SequentialGeneratorTest, ItemsAddedBeforeAHeaderInItsGroupTakeItsPlace) {
    SequentialFixture f({1, 11, 12});
    f.generator.SetStartIndex(1);
    f.generator.MoveNextTail();
    // Only a realized header has a node to destroy; this call makes the one that headersDestroyed
    // counts below.
    f.generator.GetItem(0);
    EXPECT_EQ(f.Run(), (Entries{"H1", "1"}));
    // The 10 lands at index 1 and pushes 11 to index 2. Now 11 follows a value of its own group,
    // so its header goes. The new item lies before the first entry left and is not taken into the
    // run.
    f.collection->Add(1, {10});
    EXPECT_EQ(f.Run(), (Entries{"2"}));
    EXPECT_EQ(f.headersDestroyed, 1);
    EXPECT_EQ(f.Window(), std::make_pair(0u, 0u));
}

// The header was the only entry of the window, the item behind it pending: the window restarts on the item
// rather than wrapping its tail below its head.
TEST(SequentialGeneratorTest, RemovingTheWindowsOnlyHeaderRestartsTheWindow) {
    SequentialFixture f({1, 11, 12});
    f.generator.SetStartIndex(1);
    f.generator.MoveNextTail();
    f.generator.MovePreviousTail();
    ASSERT_EQ(f.Window(), std::make_pair(0u, 0u));
    f.collection->Add(1, {10});
    EXPECT_EQ(f.Run(), (Entries{"2"}));
    EXPECT_EQ(f.Window(), std::make_pair(0u, 0u));
    EXPECT_TRUE(f.generator.MoveNextTail());
    EXPECT_EQ(f.Run(), (Entries{"2", "3"}));
}

TEST(SequentialGeneratorTest, RemovalsDropPendingEntriesFirstAndShiftTheRest) {
    SequentialFixture f({1, 2, 3, 4, 5, 6}, false);
    f.generator.SetStartIndex(0);
    for (int i = 0; i < 5; ++i) {
        f.generator.MoveNextTail();
    }
    f.generator.MoveNextHead();
    f.generator.MovePreviousTail();
    ASSERT_EQ(f.Window(), std::make_pair(1u, 4u));
    // Positions 0 and 5 are pending and are dropped along with the removed indexes 2 and 3.
    // Indexes 1 and 4 remain; 4 moves down by two to 2, and the window closes up to 0 to 1.
    f.collection->Remove(2, 2);
    EXPECT_EQ(f.Run(), (Entries{"1", "2"}));
    EXPECT_EQ(f.Window(), std::make_pair(0u, 1u));
}

TEST(SequentialGeneratorTest, TheSelectionStaysOnItsEntryThroughAdditionsAndGoesWithIt) {
    SequentialFixture f({1, 2, 3, 4}, false);
    f.generator.SetStartIndex(0);
    f.generator.MoveNextTail();
    f.generator.MoveNextTail();
    f.generator.SelectRealizedIndex(2);
    IListItem* selected = f.generator.GetItem(2);
    ASSERT_TRUE(selected->GetSelected());
    // Both new entries go in ahead of the selected one, so position 2 becomes 4. Taking out the
    // first entry makes it 3, and removing index 3 then hits the selected entry itself.
    f.collection->Add(1, {7, 8});
    EXPECT_EQ(f.generator.GetSelectedIndex(), 4);
    EXPECT_EQ(f.generator.GetItem(4), selected);
    f.collection->Remove(0, 1);
    EXPECT_EQ(f.generator.GetSelectedIndex(), 3);
    f.collection->Remove(3, 1);
    EXPECT_EQ(f.generator.GetSelectedIndex(), -1);
    for (std::uint32_t p = 0; p < f.generator.GetRealizedItemCount(); ++p) {
        EXPECT_FALSE(f.generator.GetItem(p)->GetSelected());
    }
}

TEST(SequentialGeneratorTest, ReplacingMovingOrResettingTheCollectionDestroysEveryNode) {
    for (int change = 0; change < 3; ++change) {
        SequentialFixture f({1, 2, 11});
        f.generator.SetStartIndex(0);
        // Values 1, 2 and 11 make the run H0 0 1 H2 2. Each entry is realized below, so three
        // items and two headers can be reported destroyed.
        while (f.generator.MoveNextTail()) {
        }
        for (std::uint32_t p = 0; p < f.generator.GetRealizedItemCount(); ++p) {
            f.generator.GetItem(p);
        }
        f.generator.SelectRealizedIndex(1);
        if (change == 0) {
            f.collection->Replace(0, {3});
        } else if (change == 1) {
            f.collection->Move(0, 1, 1);
        } else {
            f.collection->ResetTo({5});
        }
        EXPECT_EQ(f.generator.GetRealizedItemCount(), 0u);
        EXPECT_EQ(f.itemsDestroyed, 3);
        EXPECT_EQ(f.headersDestroyed, 2);
        EXPECT_TRUE(f.host.hosted.empty());
        EXPECT_EQ(f.generator.GetSelectedIndex(), -1);
    }
}

ondrel::GroupAnswer ScriptStyleGroup(const int& data, const int& previous) { return data / 10 != previous / 10; }

TEST(SequentialGeneratorTest, TheGroupEventDecidesWhenNoNativeFunctionIsSet) {
    SequentialFixture f({1, 11});
    f.generator.SetNativeGroupFunction(nullptr);
    TraceCapture trace;
    // The fixture allows headers, but with neither a native function nor a listener nobody decides
    // on groups, and the generator works without headers.
    EXPECT_FALSE(f.generator.UsesHeaders());
    f.generator.GroupFunction.Connect(&ScriptStyleGroup);
    f.generator.SetStartIndex(0);
    while (f.generator.MoveNextTail()) {
    }
    EXPECT_EQ(f.Run(), (Entries{"H0", "0", "H1", "1"}));
    EXPECT_TRUE(trace.Lines().empty());
}

// The window's ends may be dropped only outside the window; a selection behind a dropped first entry follows it.
TEST(SequentialGeneratorTest, OnlyEntriesOutsideTheWindowAreDropped) {
    SequentialFixture f({1, 2, 3, 4}, false);
    f.RealizeAll();
    f.generator.SelectRealizedIndex(2);
    // The window still covers all four entries, so neither end may go. The two moves below make
    // positions 0 and 3 pending.
    EXPECT_FALSE(f.generator.DropFirstEntry());
    EXPECT_FALSE(f.generator.DropLastEntry());
    f.generator.MoveNextHead();
    f.generator.MovePreviousTail();
    EXPECT_TRUE(f.generator.DropFirstEntry());
    EXPECT_TRUE(f.generator.DropLastEntry());
    EXPECT_EQ(f.Run(), (Entries{"1", "2"}));
    EXPECT_EQ(f.Window(), std::make_pair(0u, 1u));
    EXPECT_EQ(f.generator.GetSelectedIndex(), 1);
    EXPECT_EQ(f.itemsDestroyed, 2);

    f.generator.SetEntryPending(1, true);
    EXPECT_TRUE(f.generator.GetRun()[1].pending);
    f.generator.SetEntryPending(1, false);
    EXPECT_FALSE(f.generator.GetRun()[1].pending);
}

// Collection changes that handlers make while the generator handles another wait for the dispatcher; two of
// them run there in the order they were made, both in one frame.
TEST(SequentialGeneratorTest, ChangesFromHandlersDuringAChangeWaitAndRunInOrder) {
    SequentialFixture f({1, 2, 3, 4}, false);
    f.RealizeAll();
    bool firing = false;
    bool done = false;
    std::function<void(IListItem*)> handler = [&](IListItem*) {
        // Acts on the first destroyed item only; later ones make no further additions.
        if (!std::exchange(done, true)) {
            firing = f.generator.IsFiring();
            f.collection->Add(0, {90});
            f.collection->Add(0, {91});
        }
    };
    // Connect is given an object and a member function here, so this passes the call on to the
    // local function object. It holds just a pointer, so the handler must stay alive as long as
    // the relay is connected.
    struct Relay {
        std::function<void(IListItem*)>* handler;
        void Run(IListItem* item) { (*handler)(item); }
    } relay{&handler};
    f.generator.ItemDestroyed.Connect(&relay, &Relay::Run);
    f.TakeChanges();

    f.collection->Remove(1, 1);
    EXPECT_TRUE(firing);
    EXPECT_EQ(f.TakeChanges(), (std::vector<std::string>{"removed 1 1"}));
    // The collection already holds 91, 90, 1, 3, 4, but the run still has the indexes it got from
    // the removal alone, because both additions are waiting.
    EXPECT_EQ(f.Run(), (Entries{"0", "1", "2"}));
    f.host.RunFrame();
    EXPECT_EQ(f.TakeChanges(), (std::vector<std::string>{"added 0 1", "added 0 1"}));
    EXPECT_EQ(f.host.Queued(), 0u);
    // Two additions of one value each at index 0 push every entry up by two. The values 91 and 90
    // lie before the run and stay out of it, so position 0 is now index 2, value 1.
    EXPECT_EQ(f.Run(), (Entries{"2", "3", "4"}));
    EXPECT_EQ(*f.generator.GetDataByRealizedIndex(0), 1);
    EXPECT_FALSE(f.generator.IsFiring());
    // The relay is declared after the fixture and dies before it, while the fixture's finalization
    // still reports destroyed items. A connection left in place would reach a dead object.
    f.generator.ItemDestroyed.Disconnect(&relay, &Relay::Run);
}

// An item whose selection handler removes its own entry is deleted from the dispatcher, once the handler is over.
TEST(SequentialGeneratorTest, AnItemRemovedFromItsOwnEventIsDeletedAfterwards) {
    SequentialFixture f({1, 2, 3}, false);
    f.RealizeAll();
    struct RemoveOwnEntry {
        testkit::ScriptedCollection<int>* collection;
        void Run(IListItem*) { collection->Remove(1, 1); }
    } remover{f.collection.get()};
    f.generator.GetItem(1)->OnSelected.Connect(&remover, &RemoveOwnEntry::Run);
    f.generator.SelectRealizedIndex(1);
    EXPECT_EQ(f.Run(), (Entries{"0", "1"}));
    EXPECT_EQ(f.generator.GetSelectedIndex(), -1);
    // The entry has left the run, but its node is still live, since the item's own event was on
    // the call stack when it was removed. The next frame deletes it.
    EXPECT_EQ(f.generator.items.live, 3);
    f.host.RunFrame();
    EXPECT_EQ(f.generator.items.live, 2);
}

// A handler that finalizes the generator while an entry is being realized (a finalization cannot wait) leaves
// no node behind: the new node is destroyed with the rest.
TEST(SequentialGeneratorTest, AFinalizationDuringARealizationTakesTheNewNodeToo) {
    SequentialFixture f({1, 2}, false);
    f.generator.SetStartIndex(0);
    struct Finalizer {
        HeaderGenerator* generator;
        void Run(const int&, IListItem*) {
            if (generator->IsInitialized()) {
                generator->Finalize();
            }
        }
    } finalizer{&f.generator};
    f.generator.ItemCreated.Connect(&finalizer, &Finalizer::Run);
    // The caller gets null instead of a pointer to the node that the finalization destroyed.
    EXPECT_EQ(f.generator.GetItem(0), nullptr);
    EXPECT_EQ(f.generator.items.live, 0);
    EXPECT_EQ(f.itemsDestroyed, 1);
    EXPECT_TRUE(f.host.hosted.empty());
    // The fixture's destructor finalizes once more, so the generator is initialized again for it.
    f.generator.Initialize(&f.host, nullptr, nullptr);
}

}  // namespace
