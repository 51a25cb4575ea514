// A model-based test of the sequential generator: random window moves, realizations, selections, additions,
// removals and clean-up frames against a mirror of the collection, with a random group function. After every
// step the run must have the shape the header rule gives the mirror, and the window, the pending flags, the
// hosted nodes, the data, the size cache and the selection must agree with it.

#include "kit/FakeClock.h"
#include "kit/ListDoubles.h"
#include "ondrel/lists/SequentialItemGeneratorBase.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <algorithm>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <vector>

namespace {

using ondrel::IListItem;
using ondrel::Vector3F;

// An item or header that remembers the data it was made for.
class DataItem : public IListItem {
public:
    // Counts itself in through a reference to the generator's counter and out again in the
    // destructor, so the counter shows the nodes that exist, whoever deletes them. The counter has
    // to outlive the item.
    DataItem(int data, bool header, int& live) : data(data), header(header), live_(live) { ++live_; }
    ~DataItem() override { --live_; }
    bool GetSelected() const override { return selected; }
    void SetSelected(bool value) override { selected = value; }

    int data;
    bool header;
    bool selected = false;

private:
    int& live_;
};

class ModelGenerator : public ondrel::SequentialItemGeneratorBase<int> {
public:
    using SequentialItemGeneratorBase::SequentialItemGeneratorBase;
    tarnwell::SwigScriptObject GetScriptObject() override { return {}; }

    using SequentialItemGeneratorBase::GetRun;

    int live = 0;
    int sizeQueries = 0;

protected:
    bool CanCreateHeaders() override { return true; }
    IListItem* CreateItem(const int& data) override { return new DataItem(data, false, live); }
    IListItem* CreateHeader(const int& data) override { return new DataItem(data, true, live); }
    Vector3F QueryItemSize(const Vector3F&, const Vector3F& itemSize, const Vector3F&, std::uint32_t) override {
        ++sizeQueries;
        return itemSize;
    }
    Vector3F QueryHeaderSize(const Vector3F&, const Vector3F&, const Vector3F& headerSize, std::uint32_t) override {
        ++sizeQueries;
        return headerSize;
    }
};

// The collection's own values serve as the mirror, so the expected run is worked out from them and
// from Group alone. Beyond that the model remembers one expectation, the selected item.
class SequentialModel {
public:
    explicit SequentialModel(unsigned seed) : random_(seed), collection_(new testkit::ScriptedCollection<int>()) {
        std::vector<int> values;
        for (int i = 0; i < 30; ++i) {
            values.push_back(next_++);
        }
        collection_->ResetTo(values);
        generator_.emplace(collection_.get());
        // The generator and HasHeader ask the same Group, so both get one answer for a pair. The
        // function holds this, which rules out copying or moving the model while the generator
        // uses it.
        generator_->SetNativeGroupFunction([this](const int& data, const int& previous) { return Group(data, previous); });
        generator_->Initialize(&host_, nullptr, nullptr);
        generator_->SetCleanupIdleDelay(50);
    }
    // Ends the generator in the body, while the host, the collection and the group map still
    // exist. Left to member destruction, groups_ would go before generator_, since it is declared
    // after it.
    ~SequentialModel() {
        generator_->Finalize();
        generator_.reset();
    }

    // Draws one of eleven changes, tests its precondition and then checks the whole state. The
    // size is read before the change, so it serves for choosing the change and not for judging its
    // result.
    void Step() {
        ModelGenerator& g = *generator_;
        const std::uint32_t size = g.GetRealizedItemCount();
        switch (Pick(11)) {
        case 0:
            if (size == 0 || Pick(8) == 0) {
                if (!Mirror().empty()) {
                    g.SetStartIndex(static_cast<std::uint32_t>(Pick(Mirror().size())));
                }
            }
            break;
        case 1:
        case 2:
            if (size != 0) {
                g.MoveNextTail();
            }
            break;
        case 3:
            if (size != 0) {
                g.MovePreviousHead();
            }
            break;
        case 4:
            g.MoveNextHead();
            break;
        case 5:
            g.MovePreviousTail();
            break;
        case 6:
            if (size != 0) {
                // Picks inside the window with both ends included: head 2 and tail 5 give Pick(4),
                // 0 to 3, and so positions 2 to 5.
                const std::uint32_t position = g.GetHeadIndex() + static_cast<std::uint32_t>(
                                                                      Pick(g.GetTailIndex() - g.GetHeadIndex() + 1));
                g.GetItem(position);
            }
            break;
        case 7:
            if (size != 0) {
                const auto position = static_cast<std::int32_t>(Pick(size));
                g.SelectRealizedIndex(position);
                selected_ = g.GetItem(static_cast<std::uint32_t>(position));
            }
            break;
        case 8: {
            std::vector<int> values(1 + Pick(3));
            for (int& value : values) {
                // Values are never reused, so a value names one entry of the collection, and
                // comparing data is enough to tell whether a node belongs to its entry.
                value = next_++;
            }
            collection_->Add(static_cast<std::uint32_t>(Pick(Mirror().size() + 1)), values);
            break;
        }
        case 9:
            // Removing at most 3 from at least 5 leaves two or more values, so the mirror never
            // hands Pick a bound of zero.
            if (Mirror().size() > 4) {
                const std::size_t index = Pick(Mirror().size());
                const std::size_t count = std::min<std::size_t>(1 + Pick(3), Mirror().size() - index);
                collection_->Remove(static_cast<std::uint32_t>(index), static_cast<std::uint32_t>(count));
            }
            break;
        case 10:
            clock_.AdvanceMilliseconds(static_cast<platform::DWORD>(Pick(120)));
            host_.RunFrame();
            break;
        }
        Check();
    }

private:
    // The bound must be at least 1, because 0 - 1 wraps to the largest size. Group draws from the
    // same engine, so the order in which pairs are first asked about is part of a seed's sequence.
    std::size_t Pick(std::size_t bound) { return std::uniform_int_distribution<std::size_t>(0, bound - 1)(random_); }
    const std::vector<int>& Mirror() const { return collection_->values(); }

    // A fixed pseudo-random answer per pair of data.
    int Group(int data, int previous) {
        auto found = groups_.find({data, previous});
        if (found == groups_.end()) {
            // A new pair starts a group one time in three. Later calls get the stored answer, so
            // asking again costs no draw.
            found = groups_.emplace(std::make_pair(data, previous), Pick(3) == 0 ? 1 : 0).first;
        }
        return found->second;
    }
    // Index 0 is tested first because index - 1 would wrap there.
    bool HasHeader(std::uint32_t index) {
        return index == 0 || Group(Mirror()[index], Mirror()[index - 1]) != 0;
    }

    void Check() {
        ModelGenerator& g = *generator_;
        const std::uint32_t size = g.GetRealizedItemCount();
        std::set<ondrel::Node*> realized;
        if (size != 0) {
            ASSERT_LE(g.GetHeadIndex(), g.GetTailIndex());
            ASSERT_LT(g.GetTailIndex(), size);
        }
        // Compares each entry with the one before it. A run H2 2 3 H4 4 has the collection indexes
        // 2, 2, 3, 4, 4: the index stands still from a header to its item and goes up by one
        // otherwise.
        for (std::uint32_t p = 0; p < size; ++p) {
            const std::uint32_t index = g.RealizedIndexToCollectionIndex(p);
            ASSERT_LT(index, Mirror().size());
            ASSERT_EQ(*g.GetDataByRealizedIndex(p), Mirror()[index]);
            const bool header = g.IsRealizedItemAHeader(p);
            if (p > 0) {
                const std::uint32_t before = g.RealizedIndexToCollectionIndex(p - 1);
                const bool beforeHeader = g.IsRealizedItemAHeader(p - 1);
                // The entry after a header is its item; after an item comes the next item's header when the
                // rule gives it one, else the next item.
                if (beforeHeader) {
                    ASSERT_FALSE(header) << p;
                    ASSERT_EQ(index, before) << p;
                } else {
                    ASSERT_EQ(index, before + 1) << p;
                    ASSERT_EQ(header, HasHeader(index)) << p;
                }
            } else if (header) {
                // A run may begin with an item whose header is not in it yet, so only a header in
                // first place can be held against the rule.
                ASSERT_TRUE(HasHeader(index));
            }
        }
        // Realizing every entry makes nodes for exactly the run, and each carries its entry's data.
        for (std::uint32_t p = 0; p < size; ++p) {
            auto* item = dynamic_cast<DataItem*>(g.GetItem(p));
            ASSERT_NE(item, nullptr);
            ASSERT_EQ(item->data, Mirror()[g.RealizedIndexToCollectionIndex(p)]);
            ASSERT_EQ(item->header, g.IsRealizedItemAHeader(p));
            ASSERT_EQ(g.GetRealizedIndexForItem(item), static_cast<std::int32_t>(p));
            realized.insert(item);
        }
        ASSERT_EQ(host_.hosted, realized);
        // The live count also covers nodes that were taken off the host but not deleted, which the
        // comparison of hosted nodes cannot see.
        ASSERT_EQ(g.live, static_cast<int>(size));
        // Sizes are asked once per entry and then cached.
        for (std::uint32_t p = 0; p < size; ++p) {
            // This pass fills the cache for entries without a size. How many those are depends on
            // earlier steps, so only the second pass is held to a count.
            g.GetRealizedItemSize(p, Vector3F(), Vector3F(1, 2, 0), Vector3F(1, 1, 0));
        }
        const int queries = g.sizeQueries;
        for (std::uint32_t p = 0; p < size; ++p) {
            g.GetRealizedItemSize(p, Vector3F(), Vector3F(1, 2, 0), Vector3F(1, 1, 0));
        }
        ASSERT_EQ(g.sizeQueries, queries);
        // The selection stays on its entry's item, or is gone with it.
        const std::int32_t selected = g.GetSelectedIndex();
        if (selected >= 0) {
            ASSERT_EQ(g.GetItem(static_cast<std::uint32_t>(selected)), selected_);
            ASSERT_TRUE(dynamic_cast<DataItem*>(selected_)->selected);
        } else {
            // The old pointer may name a deleted item by now. With it cleared, the loop below
            // requires every node to be unselected.
            selected_ = nullptr;
        }
        for (ondrel::Node* node : realized) {
            if (node != selected_) {
                ASSERT_FALSE(dynamic_cast<DataItem*>(node)->selected);
            }
        }
        // Exactly the entries outside the window are pending.
        for (std::uint32_t p = 0; p < size; ++p) {
            ASSERT_EQ(g.GetRun()[p].pending, p < g.GetHeadIndex() || p > g.GetTailIndex()) << p;
        }
    }

    std::mt19937 random_;
    testkit::FakeClock clock_;
    testkit::FakeItemHost host_;
    boost::intrusive_ptr<testkit::ScriptedCollection<int>> collection_;
    std::optional<ModelGenerator> generator_;
    std::map<std::pair<int, int>, int> groups_;
    // Not owned. It is compared with what the generator returns before it is dereferenced.
    IListItem* selected_ = nullptr;
    int next_ = 100;
};

TEST(SequentialGeneratorModelTest, RandomMovesAndChangesKeepTheRunInShape) {
    for (unsigned seed : {1u, 7u, 42u, 2024u}) {
        SCOPED_TRACE(seed);
        SequentialModel model(seed);
        for (int step = 0; step < 1500; ++step) {
            model.Step();
            // A failed ASSERT only leaves Check, so without this test the steps would go on from a
            // state already known to be wrong.
            if (::testing::Test::HasFatalFailure()) {
                return;
            }
        }
    }
}

}  // namespace
