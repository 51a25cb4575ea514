/*
 * Checks ondrel::List, which stores pointers to elements that the tests own: growth, indexing,
 * sorting, clearing and a failed allocation. Reports of bad indexes and failed growth are read
 * through a TraceCapture that is connected before the list is used. LimitedAllocator makes the
 * failure repeatable by refusing requests above a set size.
 */
#include "kit/TraceCapture.h"

#include "ondrel/List.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstddef>
#include <memory>
#include <new>
#include <vector>

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Gives storage for at most `limit` elements at once and fails larger requests, as an exhausted heap does.
template <class U>
struct LimitedAllocator {
    using value_type = U;
    // Shared by all allocators of one element type and kept between tests, so a test sets it
    // before its list first allocates. At the initial 0, a request for even one element throws.
    static inline std::size_t limit = 0;

    LimitedAllocator() = default;
    // Containers may rebind an allocator to another element type, which needs this conversion.
    // There is no state to carry over.
    template <class V>
    LimitedAllocator(const LimitedAllocator<V>&) {}

    U* allocate(std::size_t n) {
        if (n > limit) {
            throw std::bad_alloc();
        }
        return std::allocator<U>().allocate(n);
    }
    void deallocate(U* p, std::size_t n) { std::allocator<U>().deallocate(p, n); }

    // Instances compare equal because storage from one may be freed through another.
    friend bool operator==(const LimitedAllocator&, const LimitedAllocator&) { return true; }
    friend bool operator!=(const LimitedAllocator&, const LimitedAllocator&) { return false; }
};

std::vector<int> Values(const ondrel::List<int>& list) {
    std::vector<int> values;
    for (const int* item : list) {
        values.push_back(*item);
    }
    return values;
}

TEST(List, GrowsItsCapacityInStepsOfEightAndKeepsOrder) {
    // Sized up front, because the list keeps addresses into this vector and a reallocation would
    // leave them dangling. Seventeen items are just enough to reach the third step of eight.
    std::vector<int> items(17);
    ondrel::List<int> list;
    EXPECT_EQ(list.GetCapacity(), 0);
    std::vector<std::int32_t> capacities;
    for (std::size_t i = 0; i < items.size(); ++i) {
        items[i] = static_cast<int>(i);
        ASSERT_TRUE(list.Add(&items[i]));
        capacities.push_back(list.GetCapacity());
    }
    EXPECT_EQ(capacities[0], 8);
    EXPECT_EQ(capacities[7], 8);
    EXPECT_EQ(capacities[8], 16);
    EXPECT_EQ(capacities[16], 24);
    ASSERT_EQ(list.GetCount(), 17);
    for (int i = 0; i < 17; ++i) {
        EXPECT_EQ(list[i], &items[static_cast<std::size_t>(i)]);
    }
}

TEST(List, IndexOutsideTheListIsReportedAndGivesNull) {
    TraceCapture capture;
    int a = 1;
    ondrel::List<int> list;
    ASSERT_TRUE(list.Add(&a));
    EXPECT_EQ(list[0], &a);
    EXPECT_EQ(list[-1], nullptr);
    EXPECT_EQ(list[1], nullptr);
    const std::string report =
        "ASSERT FAIL! [DISABLE ASSERTS BEFORE SHIP] - value >= 0 && value < m_nSize in List at line 103";
    EXPECT_THAT(capture.Lines(), ElementsAre(report, report));
}

TEST(List, FailureToGrowIsReportedAndLeavesTheListAsItWas) {
    TraceCapture capture;
    // Eight slots let the first growth step succeed, and the larger request for the ninth item
    // throws.
    LimitedAllocator<int*>::limit = 8;
    std::vector<int> items(9);
    ondrel::List<int, LimitedAllocator<int*>> list;
    for (std::size_t i = 0; i < 8; ++i) {
        items[i] = static_cast<int>(i);
        ASSERT_TRUE(list.Add(&items[i]));
    }
    EXPECT_THAT(capture.Lines(), IsEmpty());

    EXPECT_FALSE(list.Add(&items[8]));
    EXPECT_THAT(capture.Lines(), ElementsAre("ASSERT FAIL! [DISABLE ASSERTS BEFORE SHIP] - false in List at line 156"));
    EXPECT_EQ(list.GetCount(), 8);
    EXPECT_EQ(list.GetCapacity(), 8);
    EXPECT_EQ(list[7], &items[7]);
}

TEST(List, SortsAndClears) {
    int values[] = {5, -3, 9, 0};
    ondrel::List<int> list;
    for (int& value : values) {
        ASSERT_TRUE(list.Add(&value));
    }
    // The comparison receives the stored pointers, not the values.
    list.Sort([](const int* a, const int* b) { return *a < *b; });
    EXPECT_THAT(Values(list), ElementsAre(-3, 0, 5, 9));

    list.Clear();
    EXPECT_TRUE(list.IsEmpty());
    // Clearing empties the list but keeps its storage for reuse.
    EXPECT_EQ(list.GetCapacity(), 8);
    ASSERT_TRUE(list.Add(&values[0]));
    // values[0] is still 5 after the sort, so sorting moved the pointers and left the array alone.
    EXPECT_THAT(Values(list), ElementsAre(5));
}

}  // namespace
