// Sharing of records between copies, copy-on-write, growth of the record, and copies across threads.

#include "StringTestSupport.h"

#include "kit/DebugOutputCapture.h"

#include <gtest/gtest.h>

#include <functional>
#include <thread>
#include <vector>

using Bstrlib::BString;
using stringtest::Utf8;

// Equal data pointers show that no units were copied, whether by construction or by assignment.
// Strings without a record are expected to point at one common empty text.
TEST(BStringSharing, CopiesShareTheRecord) {
    const BString original(u"shared text");
    const BString copy(original);
    BString assigned;
    assigned = original;
    EXPECT_EQ(copy.data(), original.data());
    EXPECT_EQ(assigned.data(), original.data());
    EXPECT_EQ(BString().data(), BString(BString()).data()) << "an empty copy stays without record";
}

// Each operation that writes has to give the copy a record of its own first. That includes
// shortening, and alloc, which leaves the text as it is but changes the record's capacity.
TEST(BStringSharing, ChangingACopyLeavesTheOriginalUnchanged) {
    const std::pair<const char*, std::function<void(BString&)>> changes[] = {
        {"append text", [](BString& s) { s += u"!"; }},
        {"append unit", [](BString& s) { s += u'!'; }},
        {"toupper", [](BString& s) { s.toupper(); }},
        {"trunc", [](BString& s) { s.trunc(2); }},
        {"insert", [](BString& s) { s.insert(1, u"--"); }},
        {"replace", [](BString& s) { s.replace(0, 1, u"X"); }},
        {"remove", [](BString& s) { s.remove(0, 2); }},
        {"ltrim", [](BString& s) { s.ltrim(u"s"); }},
        {"rtrim", [](BString& s) { s.rtrim(u"e"); }},
        {"findreplace", [](BString& s) { s.findreplace(u"a", u"b"); }},
        {"at", [](BString& s) { s.at(0) = u'Z'; }},
        {"format", [](BString& s) { s.format(u"%d", 7); }},
        {"alloc", [](BString& s) { s.alloc(100); }},
    };
    for (const auto& [name, change] : changes) {
        const BString original(u"shared value");
        BString copy(original);
        change(copy);
        EXPECT_EQ(Utf8(original), "shared value") << name;
        // The pointer check proves the separation itself, which the unchanged original alone would
        // not show for alloc.
        EXPECT_NE(copy.data(), original.data()) << name;
    }
}

TEST(BStringSharing, UnshareCopiesIntoAGrownRecord) {
    const BString original(u"abcdefg");  // capacity 8, length 7
    BString copy(original);
    // The old record stays with the original, so the copy ends up in a different one even though
    // its text is not changed.
    copy.MakeUnique();
    EXPECT_NE(copy.data(), original.data());
    EXPECT_EQ(Utf8(copy), "abcdefg");
    EXPECT_EQ(copy.capacity(), 16) << "a fresh record of 8, grown for length + 1 = 8";

    BString sole(u"abc");
    const char16_t* before = sole.data();
    sole.MakeUnique();
    EXPECT_EQ(sole.data(), before) << "the only holder keeps its record";
}

// A record's first block shares the record's allocation: growing out of it (by a copy, never a reallocation) and
// on through blocks of their own keeps every unit, also in a copy made before; ASan checks each block is freed
// once and only blocks of their own are freed alone.
TEST(BStringGrowth, GrowingOutOfTheRecordsFirstBlockKeepsTheText) {
    // Three units and the terminator fill the capacity of 4, so the very first append has to move
    // the text.
    BString text(u"abc");
    ASSERT_EQ(text.capacity(), 4);
    // This share makes the first append copy the text as well as grow, and the original units must
    // survive for this holder.
    const BString before(text);
    std::u16string expected = u"abc";
    for (int i = 0; i < 300; ++i) {
        const char16_t unit = static_cast<char16_t>(u'a' + i % 26);
        text += unit;
        expected += unit;
    }
    EXPECT_EQ(View(text), expected);
    EXPECT_EQ(View(before), u"abc");
    text.trunc(2);
    // Growing after a truncation must carry over the two remaining units, not the earlier length.
    text.alloc(1000);
    EXPECT_EQ(View(text), u"ab");
}

// Growth asks for length + 1 and takes a power of two strictly above that, so it comes one unit
// before the record is full: at length 7 the request is 8, which gives 16.
TEST(BStringGrowth, AppendingOneUnitAtATimeDoublesFromEight) {
    BString text;
    std::vector<std::pair<std::int32_t, std::int32_t>> changes;  // (length, new capacity)
    std::int32_t capacity = 0;
    for (int i = 0; i < 70; ++i) {
        text += u'x';
        // Only changes are recorded, so an unexpected reallocation or a different step shows up as
        // an extra or altered pair.
        if (text.capacity() != capacity) {
            capacity = text.capacity();
            changes.emplace_back(text.length(), capacity);
        }
    }
    const std::vector<std::pair<std::int32_t, std::int32_t>> expected = {{1, 8}, {7, 16}, {15, 32}, {31, 64},
                                                                         {63, 128}};
    EXPECT_EQ(changes, expected);
}

TEST(BStringGrowth, ConstructorSizesExactlyAndTheFirstAppendRoundsUp) {
    BString text(u"abcdefghij");  // 10 units
    EXPECT_EQ(text.capacity(), 11);
    text += u"k";
    EXPECT_EQ(text.capacity(), 16) << "asks for 12, the next power of two above";
    text += u"lmn";  // length 14: fits
    EXPECT_EQ(text.capacity(), 16);
}

// The result is the smallest power of two strictly greater than the request, but at least 8: 7
// gives 8, while 8 already gives 16. Reserving room does not change the length.
TEST(BStringGrowth, AllocRoundsAboveTheRequest) {
    struct Case {
        std::int32_t request;
        std::int32_t capacity;
    };
    for (const Case c : {Case{1, 8}, Case{7, 8}, Case{8, 16}, Case{9, 16}, Case{16, 32}, Case{1000, 1024}}) {
        BString text;
        text.alloc(c.request);
        EXPECT_EQ(text.capacity(), c.capacity) << c.request;
        EXPECT_EQ(text.length(), 0);
    }
}

// A request below one unit could not even hold the terminator. It is reported, and the existing
// text stays.
TEST(BStringGrowth, AllocBelowOneFails) {
    testkit::DebugOutputCapture capture;
    BString text(u"abc");
    text.alloc(0);
    EXPECT_EQ(capture.utf8(), "BString::Failure in alloc\n");
    EXPECT_EQ(Utf8(text), "abc");
}

TEST(BStringSharing, CopiesMadeAndDroppedOnManyThreads) {
    // Every thread copies, reads, changes its own copy and drops it; the share count must stay exact
    // (a lost update shows as a leak or a double free under the sanitizers).
    const BString shared(u"text shared by all threads");
    constexpr int kThreads = 8;
    constexpr int kRounds = 2000;
    std::vector<std::thread> threads;
    // The vector has its full size before the threads start and each thread writes only its own
    // element, so the counters need no lock.
    std::vector<int> mismatches(kThreads, 0);
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&shared, &mismatches, t] {
            std::vector<BString> held;
            for (int round = 0; round < kRounds; ++round) {
                BString copy(shared);
                // The held copy shares the record with the local one, so the append below always
                // has to separate first.
                held.push_back(copy);
                if (round % 3 == 0) {
                    copy += u'!';
                    if (copy.length() != shared.length() + 1) ++mismatches[t];
                }
                // Clearing at 17 held copies drops many shares at once while other threads are
                // adding theirs.
                if (held.size() > 16) held.clear();
            }
        });
    }
    // The counters may be read only after all threads have ended, and the threads use the shared
    // string by reference until then.
    for (std::thread& thread : threads) thread.join();
    EXPECT_EQ(mismatches, std::vector<int>(kThreads, 0));
    EXPECT_EQ(Utf8(shared), "text shared by all threads");
    // With the threads gone, only two holders should remain. If the count had dropped too low,
    // MakeUnique would take this copy for the sole holder and keep the record.
    BString last(shared);
    last.MakeUnique();
    EXPECT_NE(last.data(), shared.data()) << "a lost share would let the copy write into the original";
}
