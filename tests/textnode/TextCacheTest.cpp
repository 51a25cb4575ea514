// The text cache: key text and hash, least-recently-used eviction by whole seconds, replacing entries, and
// refused copies.

#include "kit/TraceCapture.h"

#include "ondrel/TextCache.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using ondrel::TextCache;

// Sixteen entries of this size fill the cache exactly, so one more byte forces an eviction.
constexpr std::int32_t kMiB = 1 << 20;

// The process's cache, emptied, with a clock the test moves.
class TextCacheTest : public testing::Test {
protected:
    // The cache is one object for the whole process, so each test has to empty it first and must
    // not count on entries from another.
    void SetUp() override {
        cache().Clear();
        cache().SetClock([this] { return now_; });
    }
    void TearDown() override {
        cache().Clear();
        // The clock set in SetUp captures this fixture, so it has to be taken out before the
        // fixture is destroyed.
        cache().SetClock(nullptr);
    }

    static TextCache& cache() { return TextCache::Instance(); }

    bool Add(std::uint32_t hash, std::int32_t length, std::uint8_t fill = 7) {
        const std::vector<std::uint8_t> bytes(static_cast<std::size_t>(length), fill);
        return cache().Add(hash, bytes.data(), length);
    }

    bool Has(std::uint32_t hash) const { return cache().InternalExistEleemnt(hash); }

    // In seconds, and it moves only when a test increments it, so entries added without an
    // increment share one second.
    std::int64_t now_ = 1'700'000'000;
};

// A second implementation of the expected hash over UTF-16 units. The sum wraps at 32 bits, and
// the top bit is cleared only at the end: "A" gives 5381 * 33 + 65 = 177638.
std::uint32_t Djb2(const std::u16string& key) {
    std::uint32_t hash = 5381;
    for (const char16_t unit : key) {
        hash = hash * 33 + unit;
    }
    return hash & 0x7FFFFFFF;
}

TEST(TextCacheKey, HashesTheCommaSeparatedKeyText) {
    struct Case {
        const char16_t* path;
        const char16_t* name;
        int size;
        bool bold, italic, underline, strikeout;
        int width, height;
        unsigned format;
        const char16_t* text;
        std::u16string key;
    };
    // Flags are written as 0 or 1 and the format as an unsigned decimal, so 0x8820 becomes 34848
    // and 0x80000000 does not turn negative. Empty fields keep their commas, and a comma inside
    // the text is not escaped.
    const Case cases[] = {
        {u"\\fonts\\a.ttf", u"", 12, false, false, false, false, 256, 64, 0x8820, u"Hello",
         u"\\fonts\\a.ttf,,12,0,0,0,0,256,64,34848,Hello"},
        {u"F", u"Sans", 20, true, true, true, true, 1024, 512, 0x80000000u, u"Привет, 世界",
         u"F,Sans,20,1,1,1,1,1024,512,2147483648,Привет, 世界"},
        {u"", u"", -3, false, true, false, true, 0, 0, 0, u"", u",,-3,0,1,0,1,0,0,0,"},
    };
    for (const Case& c : cases) {
        const std::uint32_t hash =
            TextCache::MakeHashValue(c.path, c.name, c.size, c.bold, c.italic, c.underline, c.strikeout, c.width,
                                     c.height, c.format, c.text);
        EXPECT_EQ(hash, Djb2(c.key)) << std::string(c.key.begin(), c.key.end());
        EXPECT_LE(hash, 0x7FFFFFFFu);
    }
    // Every part of the key counts.
    EXPECT_NE(TextCache::MakeHashValue(u"F", u"", 12, false, false, false, false, 256, 64, 0x8820, u"A"),
              TextCache::MakeHashValue(u"F", u"", 12, false, false, false, false, 256, 32, 0x8820, u"A"));
}

TEST_F(TextCacheTest, AFullCacheEvictsTheLeastRecentlyUsedFirst) {
    for (std::uint32_t hash = 1; hash <= 16; ++hash) {
        ASSERT_TRUE(Add(hash, kMiB));
    }
    EXPECT_EQ(cache().GetCachedSize(), TextCache::kMaxCachedSize);

    // Entries of one second keep the order they were added in; a use in a later second moves one last.
    ++now_;
    // A null data pointer is allowed: the call then only marks the entry as used, here one second
    // after all the others.
    ASSERT_TRUE(cache().Get(1, nullptr));
    ASSERT_TRUE(Add(100, 1));
    EXPECT_TRUE(Has(1));
    EXPECT_FALSE(Has(2));
    // Whole entries are evicted: one extra byte costs all of entry 2, leaving 15 MiB plus that
    // byte.
    EXPECT_EQ(cache().GetCachedSize(), 15 * kMiB + 1);

    // 15 MiB + 1 plus another MiB is one byte over the budget, so entry 3 goes too. Left are 1, 4
    // to 16, 100 and 101, sixteen in all.
    ASSERT_TRUE(Add(101, kMiB));
    EXPECT_FALSE(Has(3));
    EXPECT_TRUE(Has(4));
    EXPECT_EQ(cache().GetCount(), 16u);
}

TEST_F(TextCacheTest, AUseWithinTheSameSecondKeepsTheOrder) {
    ASSERT_TRUE(Add(1, 10));
    ASSERT_TRUE(Add(2, 10));
    ASSERT_TRUE(cache().Get(1, nullptr));  // same second: stays first
    ASSERT_TRUE(cache().RemoveOldest());
    EXPECT_FALSE(Has(1));
    EXPECT_TRUE(Has(2));
    ASSERT_TRUE(cache().RemoveOldest());
    // An empty cache has nothing to remove and says so by returning false.
    EXPECT_FALSE(cache().RemoveOldest());
    EXPECT_EQ(cache().GetCachedSize(), 0);
}

// A use in a later second puts the entry behind those that already hold that second, not only behind older
// ones, whether the use is a read or a replacement.
TEST_F(TextCacheTest, AUseInALaterSecondGoesBehindEntriesOfThatSecond) {
    const std::vector<std::uint8_t> bytes(10, 4);
    const struct {
        const char* use;
        std::function<bool()> touchFirst;
    } cases[] = {
        {"Get", [] { return cache().Get(1, nullptr); }},
        {"Update", [&bytes] { return cache().Update(1, bytes.data(), 10); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.use);
        cache().Clear();
        ASSERT_TRUE(Add(1, 10));
        ++now_;
        ASSERT_TRUE(Add(2, 10));
        ASSERT_TRUE(Add(3, 10));
        ASSERT_TRUE(c.touchFirst());
        // Entry 1 was added first but must leave last. Were it put only behind older seconds, it
        // would stand before 2 and 3 and go first.
        for (const std::uint32_t evicted : {2u, 3u, 1u}) {
            ASSERT_TRUE(cache().RemoveOldest());
            EXPECT_FALSE(Has(evicted));
        }
    }
}

TEST_F(TextCacheTest, GetGivesTheStoredCopy) {
    std::vector<std::uint8_t> bytes{1, 2, 3, 4};
    ASSERT_TRUE(cache().Add(42, bytes.data(), 4));
    bytes[0] = 9;  // the cache holds its own copy
    const std::uint8_t* data = nullptr;
    ASSERT_TRUE(cache().Get(42, &data));
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(std::vector<std::uint8_t>(data, data + 4), (std::vector<std::uint8_t>{1, 2, 3, 4}));
    // An absent hash makes Get return false, with no exception.
    EXPECT_FALSE(cache().Get(43, &data));
}

TEST_F(TextCacheTest, UpdateReplacesTheBytesAndTheSize) {
    ASSERT_TRUE(Add(5, 2048, 1));
    ASSERT_TRUE(Add(6, 100, 1));
    const std::int32_t before = cache().GetCachedSize();
    const std::vector<std::uint8_t> bigger(4096, 2);
    ASSERT_TRUE(cache().Update(5, bigger.data(), 4096));
    // The total grows by the difference only, 4096 - 2048, so the old size is subtracted before
    // the new one is added.
    EXPECT_EQ(cache().GetCachedSize(), before + 2048);
    const std::uint8_t* data = nullptr;
    ASSERT_TRUE(cache().Get(5, &data));
    EXPECT_EQ(data[4095], 2);
}

TEST_F(TextCacheTest, AnUpdateThatNeedsRoomMayEvictTheEntryItselfAndAddsItAnew) {
    for (std::uint32_t hash = 1; hash <= 16; ++hash) {
        ASSERT_TRUE(Add(hash, kMiB));
    }
    const std::vector<std::uint8_t> bigger(static_cast<std::size_t>(kMiB) + 1, 3);
    // Entry 1 is the oldest: making room takes it first and then entry 2; it comes back as a new entry.
    ASSERT_TRUE(cache().Update(1, bigger.data(), kMiB + 1));
    EXPECT_TRUE(Has(1));
    EXPECT_FALSE(Has(2));
    EXPECT_EQ(cache().GetCachedSize(), 15 * kMiB + 1);
}

TEST_F(TextCacheTest, MisusesAreReportedAndLeaveTheCacheConsistent) {
    ASSERT_TRUE(Add(7, 10));
    // Created after the valid Add, so it holds only the three reports below, in the order of the
    // calls.
    TraceCapture trace;
    EXPECT_FALSE(Add(7, 10));  // present: reported, refused
    EXPECT_FALSE(cache().Update(8, std::vector<std::uint8_t>(4).data(), 4));  // absent: reported, emptied
    EXPECT_FALSE(cache().Get(0, nullptr));
    const std::vector<std::string> lines = trace.Lines();
    const std::vector<std::string> expected{
        "InternalExistEleemnt( nHashValue ) == false in TextCache at line 227",
        "InternalExistEleemnt( nHashValue ) == true in TextCache at line 260",
        "0 != nHashValue in TextCache at line 196",
    };
    // Stops here if the counts differ, since the loop below indexes both lists together.
    ASSERT_EQ(lines.size(), expected.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        EXPECT_NE(lines[i].find(expected[i]), std::string::npos) << lines[i];
    }
    // The failed Update cleared the cache, so entry 7 is gone too and the size is back to 0.
    EXPECT_EQ(cache().GetCount(), 0u);
    EXPECT_EQ(cache().GetCachedSize(), 0);
}

TEST_F(TextCacheTest, RefusedCopiesFailWithBadExceptionAndChangeNothing) {
    // The cache is filled on purpose: a call that made room before checking its arguments would
    // evict entry 1, and the last checks would show it.
    for (std::uint32_t hash = 1; hash <= 16; ++hash) {
        ASSERT_TRUE(Add(hash, kMiB));
    }
    const std::uint8_t byte = 1;
    const auto expectRefused = [](auto call) {
        try {
            call();
            ADD_FAILURE() << "no exception";
        } catch (const std::exception& error) {
            EXPECT_STREQ(error.what(), "bad exception");
        }
    };
    // Three refusals: no source bytes, a length of zero, and a replacement without source bytes
    // for an entry that exists.
    expectRefused([&] { cache().Add(50, nullptr, 10); });
    expectRefused([&] { cache().Add(50, &byte, 0); });
    expectRefused([&] { cache().Update(3, nullptr, kMiB); });
    EXPECT_EQ(cache().GetCount(), 16u);
    EXPECT_EQ(cache().GetCachedSize(), TextCache::kMaxCachedSize);
    EXPECT_TRUE(Has(1));
}

TEST_F(TextCacheTest, AnEntryLargerThanTheBudgetEmptiesTheCacheAndFails) {
    ASSERT_TRUE(Add(1, 10));
    // Eviction goes on as long as room is lacking, and one byte over the whole budget never fits,
    // so entry 1 is lost although the add fails.
    EXPECT_FALSE(Add(2, TextCache::kMaxCachedSize + 1));
    EXPECT_EQ(cache().GetCount(), 0u);
    EXPECT_EQ(cache().GetCachedSize(), 0);
}

}  // namespace
