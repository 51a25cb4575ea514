// Sorted and grouped views: every item is in the view, in predicate order or in groups; additions and
// removals are relayed one item at a time at their view positions; what cannot be followed item by item
// makes the view rebuild.

#include "EventLog.h"

#include "kit/ListDoubles.h"
#include "kit/TraceCapture.h"

#include "ondrel/lists/CollectionView.h"

#include <gtest/gtest.h>

#include <boost/intrusive_ptr.hpp>

#include <string>
#include <vector>

namespace lists_test {
namespace {

using Collection = testkit::ScriptedCollection<int>;
using Lines = std::vector<std::string>;
using View = ondrel::CollectionView<int>;

int Ascending(const int& a, const int& b) { return a - b; }
// Same group when the tens digit agrees.
int ByTens(const int& a, const int& b) { return a / 10 - b / 10; }

std::vector<int> Contents(View& view) {
    std::vector<int> values;
    for (std::uint32_t position = 0; position < view.GetCount(); ++position) {
        const int* value = view.GetItem(position);
        values.push_back(value != nullptr ? *value : -1);
    }
    return values;
}

struct ViewFixture {
    explicit ViewFixture(std::vector<int> values) : collection(new Collection(std::move(values))) {
        view.SetSource(collection.get());
    }
    boost::intrusive_ptr<Collection> collection;
    View view;
};

TEST(CollectionView, PlainViewRelaysUnchanged) {
    ViewFixture f({3, 1, 2});
    EventLog log(f.view);
    f.collection->Add(1, {7, 8});
    f.collection->Remove(0, 2);
    f.collection->Replace(0, {9});
    f.collection->Move(0, 1, 1);
    EXPECT_EQ(log.lines, (Lines{"added 1 2", "removed 0 2", "replaced 0 1", "moved 0 1 1"}));
    EXPECT_EQ(Contents(f.view), f.collection->values());
}

TEST(CollectionView, SortedViewKeepsPredicateOrderAndRelaysEachItem) {
    ViewFixture f({30, 10, 20, 10});
    EventLog log(f.view);
    f.view.SetSortPredicate(&Ascending);
    // The rebuild: a reset, then each item at its sorted position; equal items keep collection order.
    EXPECT_EQ(log.Take(), (Lines{"reset", "added 0 1", "added 0 1", "added 1 1", "added 1 1"}));
    EXPECT_EQ(Contents(f.view), (std::vector<int>{10, 10, 20, 30}));

    f.collection->Add(1, {25});
    EXPECT_EQ(log.Take(), Lines{"added 3 1"});
    f.collection->Add(0, {5, 40, 15});
    EXPECT_EQ(log.Take(), (Lines{"added 0 1", "added 6 1", "added 3 1"}));
    EXPECT_EQ(Contents(f.view), (std::vector<int>{5, 10, 10, 15, 20, 25, 30, 40}));
    // Removing three adjacent items removes exactly those, one event each.
    f.collection->Remove(1, 3);  // 40, 15, 30
    EXPECT_EQ(log.Take(), (Lines{"removed 7 1", "removed 3 1", "removed 5 1"}));
    EXPECT_EQ(Contents(f.view), (std::vector<int>{5, 10, 10, 20, 25}));
}

TEST(CollectionView, GroupedViewMakesGroupsInOrderOfAppearance) {
    ViewFixture f({21, 11, 25, 12});
    EventLog log(f.view);
    f.view.SetGroupPredicate(&ByTens);
    EXPECT_EQ(Contents(f.view), (std::vector<int>{21, 25, 11, 12}));
    log.Take();
    // A new tens digit makes a new group at the end; a known one joins its group at its end.
    f.collection->Add(4, {35, 28});
    EXPECT_EQ(log.Take(), (Lines{"added 4 1", "added 2 1"}));
    EXPECT_EQ(Contents(f.view), (std::vector<int>{21, 25, 28, 11, 12, 35}));
    // Removing the last member of a group removes the group.
    f.collection->Remove(4, 1);  // 35
    f.collection->Remove(1, 1);  // 11
    f.collection->Remove(2, 1);  // 12
    EXPECT_EQ(log.Take(), (Lines{"removed 5 1", "removed 3 1", "removed 3 1"}));
    EXPECT_EQ(Contents(f.view), (std::vector<int>{21, 25, 28}));
    f.collection->Add(0, {13});
    EXPECT_EQ(Contents(f.view), (std::vector<int>{21, 25, 28, 13}));
}

// Several items added at once are placed by their own data: the members behind them have moved first.
TEST(CollectionView, SeveralAdditionsAtOnceArePlacedByTheirOwnData) {
    ViewFixture grouped({11, 21});
    grouped.view.SetGroupPredicate(&ByTens);
    EventLog groupedLog(grouped.view);
    grouped.collection->Add(0, {22, 12});
    EXPECT_EQ(groupedLog.lines, (Lines{"added 2 1", "added 1 1"}));
    EXPECT_EQ(Contents(grouped.view), (std::vector<int>{11, 12, 21, 22}));

    ViewFixture sorted({10, 30});
    sorted.view.SetSortPredicate(&Ascending);
    EventLog sortedLog(sorted.view);
    sorted.collection->Add(1, {5, 20, 40});
    EXPECT_EQ(sortedLog.lines, (Lines{"added 0 1", "added 2 1", "added 4 1"}));
    EXPECT_EQ(Contents(sorted.view), (std::vector<int>{5, 10, 20, 30, 40}));
}

TEST(CollectionView, HandlersMidRelaySeeTheRelayedCount) {
    ViewFixture f({});
    f.view.SetSortPredicate(&Ascending);
    EventLog log(f.view);
    f.collection->Add(0, {3, 2, 1});
    EXPECT_EQ(log.counts, (std::vector<std::uint32_t>{1, 2, 3}));
    log.counts.clear();
    f.collection->Remove(0, 3);
    EXPECT_EQ(log.counts, (std::vector<std::uint32_t>{2, 1, 0}));
}

TEST(CollectionView, ReplacementsAndMovesRebuildSortedAndGroupedViews) {
    for (bool grouped : {false, true}) {
        SCOPED_TRACE(grouped ? "grouped" : "sorted");
        ViewFixture f({10, 20, 30});
        if (grouped) {
            f.view.SetGroupPredicate(&ByTens);
        } else {
            f.view.SetSortPredicate(&Ascending);
        }
        EventLog log(f.view);
        f.collection->Replace(0, {40});
        EXPECT_EQ(log.Take(), grouped ? (Lines{"reset", "added 0 1", "added 1 1", "added 2 1"})
                                      : (Lines{"reset", "added 0 1", "added 0 1", "added 1 1"}));
        EXPECT_EQ(Contents(f.view), grouped ? (std::vector<int>{40, 20, 30}) : (std::vector<int>{20, 30, 40}));
        f.collection->Move(0, 2, 1);
        EXPECT_EQ(log.Take().front(), "reset");
        EXPECT_EQ(Contents(f.view), (std::vector<int>{20, 30, 40}));
    }
}

TEST(CollectionView, PositionsPastTheLastGroupAreReportedAndNull) {
    ViewFixture f({1, 2});
    f.view.SetGroupPredicate(&ByTens);
    TraceCapture trace;
    EXPECT_EQ(f.view.GetItem(2), nullptr);
    EXPECT_TRUE(HasLine(trace, "false in ListGenerator"));
}

TEST(CollectionView, ViewsWithoutSourceAreEmpty) {
    View view;
    EXPECT_EQ(view.GetCount(), 0u);
    EXPECT_EQ(view.GetItem(0), nullptr);
    boost::intrusive_ptr<Collection> collection(new Collection({1}));
    view.SetSource(collection.get());
    EXPECT_EQ(collection->GetReferenceCount(), 2);
    view.SetSource(nullptr);
    EXPECT_EQ(collection->GetReferenceCount(), 1);
    // No longer subscribed: changes of the old source reach nobody.
    EventLog log(view);
    collection->Add(0, {2});
    EXPECT_TRUE(log.lines.empty());
}

}  // namespace
}  // namespace lists_test
