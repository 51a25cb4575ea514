// VectorNotify: one event per operation, fired after the change; reported no-ops out of range; items that
// stay in place for the handles scripts hold; deletion with the last reference.

#include "EventLog.h"
#include "kit/TraceCapture.h"

#include "Bstrlib/BString.h"
#include "ondrel/lists/VectorNotify.h"

#include <gtest/gtest.h>

#include <boost/intrusive_ptr.hpp>

#include <functional>
#include <string>
#include <vector>

namespace {

using lists_test::EventLog;
using ondrel::VectorNotify;

// Dereferences GetItem without a null check, which holds because i stays below the count; an index
// at or past the count gives null.
std::vector<int> Contents(VectorNotify<int>& vector) {
    std::vector<int> values;
    for (std::uint32_t i = 0; i < vector.GetCount(); ++i) {
        values.push_back(*vector.GetItem(i));
    }
    return values;
}

// Puts the case's starting items in before anybody listens, so that the log holds only the operation's events.
void Fill(VectorNotify<int>& vector, const std::vector<int>& values) {
    for (int value : values) {
        vector.push_back(value);
    }
}

// One table row: the operation runs on a vector filled with before, which must then equal after,
// with exactly the listed events logged. The operation returns whether it was carried out;
// push_back cannot be refused here, so its lambdas return true themselves.
struct OperationCase {
    const char* name;
    std::vector<int> before;
    std::function<bool(VectorNotify<int>&)> operation;
    std::vector<int> after;
    std::vector<std::string> events;
};

// A removal event carries the index the item had before it went: pop_back on three items reports
// index 2, although only two items remain when the handler runs.
TEST(VectorNotify, EachOperationFiresTheEventThatDescribesIt) {
    const std::vector<OperationCase> cases = {
        {"push_back on empty", {}, [](auto& v) { v.push_back(7); return true; }, {7}, {"added 0 1"}},
        {"second push_back", {7}, [](auto& v) { v.push_back(8); return true; }, {7, 8}, {"added 1 1"}},
        {"pop_back of three", {1, 2, 3}, [](auto& v) { return v.pop_back(); }, {1, 2}, {"removed 2 1"}},
        {"insert at 0 of two", {1, 2}, [](auto& v) { return v.insert(0, 9); }, {9, 1, 2}, {"added 0 1"}},
        {"insert at the end", {1, 2}, [](auto& v) { return v.insert(2, 9); }, {1, 2, 9}, {"added 2 1"}},
        {"remove 1 of three", {1, 2, 3}, [](auto& v) { return v.remove(1); }, {1, 3}, {"removed 1 1"}},
    };
    for (const OperationCase& c : cases) {
        SCOPED_TRACE(c.name);
        VectorNotify<int> vector;
        Fill(vector, c.before);
        // Declared after the vector, so it is destroyed first and can still disconnect from it.
        EventLog log(vector);
        EXPECT_TRUE(c.operation(vector));
        EXPECT_EQ(Contents(vector), c.after);
        EXPECT_EQ(log.lines, c.events);
        // Handlers see the collection in its new state.
        for (std::uint32_t count : log.counts) {
            // Comparing with the final size works because each row fires a single event; an
            // operation with several events would show intermediate counts.
            EXPECT_EQ(count, c.after.size());
        }
    }
}

// The limits differ by one: insert accepts an index equal to the count, as an append, while remove
// does not. So with one item insert fails from index 2, and with two items remove already fails at
// 2. The largest 32-bit index would slip through a check that read it as the signed value -1.
TEST(VectorNotify, OutOfRangeIsAReportedNoOpWithoutEvent) {
    const std::vector<OperationCase> cases = {
        {"pop_back on empty", {}, [](auto& v) { return v.pop_back(); }, {}, {}},
        {"insert beyond the end", {1}, [](auto& v) { return v.insert(2, 9); }, {1}, {}},
        {"remove at the count", {1, 2}, [](auto& v) { return v.remove(2); }, {1, 2}, {}},
        {"remove far out", {1}, [](auto& v) { return v.remove(0xFFFFFFFFu); }, {1}, {}},
    };
    for (const OperationCase& c : cases) {
        SCOPED_TRACE(c.name);
        VectorNotify<int> vector;
        Fill(vector, c.before);
        EventLog log(vector);
        // Starts after Fill, so the report looked for below comes from the operation itself.
        TraceCapture trace;
        EXPECT_FALSE(c.operation(vector));
        EXPECT_EQ(Contents(vector), c.after);
        EXPECT_TRUE(log.lines.empty());
        EXPECT_TRUE(HasLine(trace, "ASSERT FAIL!")) << c.name;
    }
}

TEST(VectorNotify, GetItemOutOfRangeReportsAndGivesNull) {
    VectorNotify<int> vector;
    vector.push_back(1);
    TraceCapture trace;
    EXPECT_EQ(vector.GetItem(1), nullptr);
    EXPECT_EQ(vector.GetItemHandle(5), nullptr);
    // Matches the text of the asserted condition, so rewording that condition in the collection
    // breaks this test.
    EXPECT_TRUE(HasLine(trace, "Index < (unsigned int) m_Vector.size() && Index >= 0 in NotifyCollection"));
}

TEST(VectorNotify, ItemsStayInPlaceAndHandlesOutliveRemoval) {
    VectorNotify<Bstrlib::BString> vector;
    vector.push_back(Bstrlib::BString(u"first"));
    Bstrlib::BString* first = vector.GetItem(0);
    const std::shared_ptr<Bstrlib::BString> handle = vector.GetItemHandle(0);
    // Each pass adds one item behind the first and one in front of it, so after 1000 passes it
    // sits at index 1000 of 2001. Growth and shifting on this scale would change its address if
    // the values lay directly in a vector's storage.
    for (int i = 0; i < 1000; ++i) {
        vector.push_back(Bstrlib::BString(u"more"));
        vector.insert(0, Bstrlib::BString(u"front"));
    }
    EXPECT_EQ(vector.GetItem(1000), first);
    EXPECT_EQ(handle.get(), first);
    // Stops the test on failure, since the checks after it only make sense once the item is out.
    ASSERT_TRUE(vector.remove(1000));
    // The removed item is gone from the collection, not from the handle.
    EXPECT_EQ(*handle, Bstrlib::BString(u"first"));
    // Index 1000 is still valid with 2000 items left; it now holds the item that followed the
    // removed one.
    EXPECT_NE(vector.GetItem(1000), first);
}

TEST(VectorNotify, LastReferenceDeletesTheCollectionWithItsItems) {
    // Counts its living instances through a shared int. Declaring the copy constructor suppresses
    // the implicit move, so every new instance is counted, and with assignment deleted the
    // collection can only construct items, not overwrite them.
    struct Tracked {
        explicit Tracked(int& live) : live(&live) { ++live; }
        Tracked(const Tracked& other) : live(other.live) { ++*live; }
        Tracked& operator=(const Tracked&) = delete;
        ~Tracked() { --*live; }
        int* live;
    };
    int live = 0;
    {
        boost::intrusive_ptr<ondrel::ICollection<Tracked>> holder(new VectorNotify<Tracked>());
        auto* vector = static_cast<VectorNotify<Tracked>*>(holder.get());
        vector->push_back(Tracked(live));
        vector->push_back(Tracked(live));
        boost::intrusive_ptr<ondrel::ICollection<Tracked>> second = holder;
        holder.reset();
        // The temporaries passed to push_back are gone by now, so the two instances left are the
        // collection's own.
        EXPECT_EQ(live, 2);
        EXPECT_EQ(second->GetReferenceCount(), 1);
    }
    // Checked after the block, once the second pointer has released the last reference.
    EXPECT_EQ(live, 0);
}

}  // namespace
