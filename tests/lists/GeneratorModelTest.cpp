// A model-based random test: a generator and a mirror of its collection go through realizing, virtualising,
// clean-up on the fake clock, selection, recycling, head and tail items and collection changes, through a plain
// and a sorted view, and after every step the generator must agree with the mirror and with itself.

#include "GeneratorFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace lists_test {
namespace {

// Step applies one random operation to the generator and, when the collection changes, the same
// change to mirror; CheckInvariants then derives what the records, the host and the live counts
// must be from mirror and the generator's own answers. A new operation that changes the collection
// has to update mirror too, or the next check fails.
class GeneratorModelTest : public GeneratorTest {
protected:
    // Uniform in 0 to bound - 1. A bound of 0 returns 0 without drawing, because bound - 1 would
    // wrap to the largest 32-bit value. The standard fixes the output of mt19937 but not of the
    // distribution, so a seed can give another sequence with another standard library.
    std::uint32_t Pick(std::uint32_t bound) {
        return bound == 0 ? 0 : std::uniform_int_distribution<std::uint32_t>(0, bound - 1)(random);
    }

    // nextValue only grows, also across seeds and shapes, so no value occurs twice in the test and
    // a value on an item identifies one entry.
    std::vector<int> Fresh(std::uint32_t count) {
        std::vector<int> values;
        for (std::uint32_t i = 0; i < count; ++i) {
            values.push_back(nextValue++);
        }
        return values;
    }

    // One random operation; its name for the failure trace.
    std::string Step() {
        // Read before the operation, and it counts the head and tail items. The cases that take a
        // generator index draw from it; those that change the collection draw from mirror.size().
        const std::uint32_t count = generator->GetCount();
        // Fifteen equally likely draws: realizing and adding have two each, the other numbered
        // cases one each, and the last draw, 14, goes to the default case.
        switch (Pick(15)) {
            case 0:
            case 1: {
                // first may equal count, which leaves an empty range at the end. The length is cut
                // to what remains: with count 5, first 3 and n 6 realize 2 items, and first 5
                // realizes 0.
                const std::uint32_t first = Pick(count + 1);
                const std::uint32_t n = Pick(6) + 1;
                generator->RealizeItems(first, first + n <= count ? n : count - first);
                return "realize " + std::to_string(first);
            }
            case 2: {
                // Can be count itself, one past the last index, so the out-of-range call is
                // exercised as well; the two cases below draw the same way.
                const std::uint32_t index = Pick(count + 1);
                generator->VirtualizeItem(index);
                return "virtualize " + std::to_string(index);
            }
            case 3: {
                const std::uint32_t index = Pick(count + 1);
                generator->VirtualizeItemsBefore(index);
                return "virtualize before " + std::to_string(index);
            }
            case 4: {
                const std::uint32_t index = Pick(count + 1);
                generator->VirtualizeItemsFrom(index);
                return "virtualize from " + std::to_string(index);
            }
            case 5: {
                // One time in three the clock jumps 1001 to 1500 ms, otherwise 0 to 39 ms, so
                // frames run both shortly after an item was virtualised and long after.
                const std::uint32_t milliseconds = Pick(3) == 0 ? 1001 + Pick(500) : Pick(40);
                clock.AdvanceMilliseconds(milliseconds);
                host.RunFrame();
                return "frame after " + std::to_string(milliseconds);
            }
            case 6:
                // delays counts the delay hints still open, so an enable hint is only given to
                // match an earlier delay. With none open the second Pick is not drawn and a delay
                // follows.
                if (delays > 0 && Pick(2) == 0) {
                    --delays;
                    generator->HintEnableVirtualization();
                    return "enable";
                }
                ++delays;
                generator->HintDelayVirtualization();
                return "delay";
            case 7: {
                // Runs from -1, which clears the selection, to count, which is out of range: with
                // count 4, Pick(6) gives 0 to 5 and so index -1 to 4.
                const std::int32_t index = static_cast<std::int32_t>(Pick(count + 2)) - 1;
                generator->SelectIndex(index);
                return "select " + std::to_string(index);
            }
            case 8:
                generator->SetRecycleItems(!generator->GetRecycleItems());
                return "recycle";
            case 9:
                // On for one draw in four and off for the rest, so that most virtualising leaves
                // pending indices for a later frame.
                generator->SetForceImmediateCleanup(Pick(4) == 0);
                return "force";
            case 10:
            case 11: {
                // A position in the collection, not a generator index: a head item does not shift
                // it. The extra 1 allows appending at the end.
                const std::uint32_t at = Pick(static_cast<std::uint32_t>(mirror.size()) + 1);
                const std::vector<int> values = Fresh(Pick(4) + 1);
                mirror.insert(mirror.begin() + at, values.begin(), values.end());
                collection->Add(at, values);
                return "add " + std::to_string(at);
            }
            case 12: {
                if (mirror.empty()) {
                    return "nothing to remove";
                }
                const std::uint32_t at = Pick(static_cast<std::uint32_t>(mirror.size()));
                // Removes 1 to 3 entries without passing the end: with 5 entries and at 4, the
                // bound is min(3, 1) = 1 and n is 1.
                const std::uint32_t n = Pick(std::min<std::uint32_t>(3, static_cast<std::uint32_t>(mirror.size()) - at)) + 1;
                mirror.erase(mirror.begin() + at, mirror.begin() + at + n);
                collection->Remove(at, n);
                return "remove " + std::to_string(at) + " " + std::to_string(n);
            }
            case 13: {
                if (mirror.empty()) {
                    return "nothing to replace";
                }
                const std::uint32_t at = Pick(static_cast<std::uint32_t>(mirror.size()));
                const std::vector<int> values = Fresh(1);
                // In the sorted view the replacement also moves, since its new value is the
                // highest so far.
                mirror[at] = values.front();
                collection->Replace(at, values);
                return "replace " + std::to_string(at);
            }
            default:
                if (Pick(4) == 0) {
                    // 0 to 29 new entries, so a reset can also leave the collection empty.
                    mirror = Fresh(Pick(30));
                    collection->ResetTo(mirror);
                    return "collection reset";
                }
                // Drops the items but not the entries, so mirror stays as it is.
                generator->Reset();
                return "reset";
        }
    }

    // The collection as the generator's view orders it: as it is, or (sorted) by descending value, so that new
    // items, which have the highest values, come first.
    std::vector<int> Expected() const {
        std::vector<int> view = mirror;
        // Sorts the copy only: mirror must keep the collection's order, because Step uses its
        // positions for Add, Remove and Replace. A mirror of 3, 12, 5 is expected as 12, 5, 3.
        if (sorted) {
            std::sort(view.begin(), view.end(), std::greater<int>());
        }
        return view;
    }

    // The expected view and the realized items, for a failure message.
    std::string Describe(const std::vector<int>& expected) {
        std::string text = "expected:";
        for (int value : expected) {
            text += " " + std::to_string(value);
        }
        text += "; realized:";
        for (const auto& [index, value] : Realized()) {
            text += " " + std::to_string(index) + "=" + std::to_string(value);
        }
        return text;
    }

    // A failed ASSERT returns from this function only, so the caller has to look at
    // HasFatalFailure before it goes on.
    void CheckInvariants(bool head, bool tail) {
        const std::uint32_t count = generator->GetCount();
        const std::vector<int> expected = Expected();
        ASSERT_EQ(count, mirror.size() + (head ? 1 : 0) + (tail ? 1 : 0));
        std::set<ondrel::Node*> nodes;
        int normal = 0;
        int heads = 0;
        int tails = 0;
        int marked = 0;
        const std::int32_t selected = generator->GetSelectedIndex();
        for (const ondrel::ItemRecord& record : generator->GetRecords()) {
            ASSERT_LT(record.index, count);
            nodes.insert(record.node);
            switch (record.kind) {
                case ondrel::ItemKind::Head:
                    ++heads;
                    ASSERT_EQ(record.index, 0u);
                    break;
                case ondrel::ItemKind::Tail:
                    ++tails;
                    ASSERT_EQ(record.index, count - 1);
                    break;
                case ondrel::ItemKind::Normal:
                    ++normal;
                    // With a head item, index 3 shows entry 2 of the view. A normal record at the
                    // head's index 0 would wrap to a huge position, and one at the tail's index
                    // would be one past the end; at() throws for both, which fails the test.
                    ASSERT_EQ(events->data.at(record.item), expected.at(record.index - (head ? 1 : 0)))
                        << "item at " << record.index << "; " << Describe(expected);
                    break;
            }
            // The mark is on the item at the selected index, and only there.
            ASSERT_EQ(record.item->GetSelected(), static_cast<std::int32_t>(record.index) == selected)
                << "item at " << record.index << ", selected " << selected;
            marked += record.item->GetSelected() ? 1 : 0;
        }
        // The check per record would accept two records with the same selected index; this one
        // does not. The sum is 0 when nothing is selected or the selected index is not realized.
        ASSERT_LE(marked, 1);
        ASSERT_EQ(host.hosted, nodes);
        // Pooled items are alive but have neither a record nor a place in the host, so they are
        // added here. Head and tail items are not pooled, and their live counts must equal their
        // records.
        ASSERT_EQ(generator->items.live, normal + static_cast<int>(generator->GetPooledCount()));
        ASSERT_EQ(generator->heads.live, heads);
        ASSERT_EQ(generator->tails.live, tails);
        // Pending indices need no item: virtualising an index without one notes it too, and the clean-up passes
        // over it.
    }

    std::mt19937 random;
    std::vector<int> mirror;
    int nextValue = 0;
    int delays = 0;
    bool sorted = false;
};

TEST_F(GeneratorModelTest, GeneratorAgreesWithItsMirrorAfterEveryStep) {
    constexpr int kSteps = 1000;
    for (std::uint32_t seed : {1u, 2u, 3u, 4u}) {
        // The bits of shape are head (1), tail (2) and sorted (4): shape 5 is a sorted view with a
        // head and no tail. Four seeds times eight shapes make 32 runs.
        for (int shape = 0; shape < 8; ++shape) {
            const bool head = (shape & 1) != 0;
            const bool tail = (shape & 2) != 0;
            sorted = (shape & 4) != 0;
            // Seeded anew for each shape, so a failing pair of seed and shape repeats the same
            // draws whatever ran before it.
            random.seed(seed);
            mirror = Fresh(10);
            delays = 0;
            Make(mirror, head, tail);
            if (sorted) {
                // Positive when b is larger, which puts larger values first; it has to agree with
                // std::greater in Expected.
                generator->SetSortPredicate([](const int& a, const int& b) { return b - a; });
            }
            std::vector<std::string> history;
            for (int step = 0; step < kSteps; ++step) {
                history.push_back(Step());
                CheckInvariants(head, tail);
                if (HasFatalFailure()) {
                    std::string recent;
                    // The last eight steps: with 20 in the history it starts at 12. The comparison
                    // comes first because the unsigned subtraction would wrap for a shorter
                    // history.
                    for (std::size_t i = history.size() > 8 ? history.size() - 8 : 0; i < history.size(); ++i) {
                        recent += history[i] + "; ";
                    }
                    FAIL() << "seed " << seed << ", shape " << shape << ", step " << step << ": " << recent;
                }
            }
            // The run may end with pooled items, pending indices and open delays; even so no item
            // may be left.
            generator->Reset();
            generator->Finalize();
            EXPECT_EQ(generator->items.live + generator->heads.live + generator->tails.live, 0);
        }
    }
}

}  // namespace
}  // namespace lists_test
