/*
 * Runs the volume and table calls against small volumes on disk and checks their results, their
 * last errors and the order of their walks. The fixture builds a volume of six known records
 * before each test; a test mounts it, opens the table with or without a sort order, seeks, and
 * then reads through the fixture's helpers. Tests that delete from the front of a table build a
 * volume for each case, because a case leaves its volume changed. Handles are closed before their
 * volume is unmounted, and a flag in the fixture tells TearDown whether an unmount is still due. A
 * last error is checked right after the call that failed, before another call can replace it.
 */
#include "kit/TempDeviceRoot.h"

#include "platform/Edb.h"
#include "platform/VolumeBuilder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <vector>

using namespace platform;

namespace {

constexpr const char16_t* kVolume = u"\\Vol\\test.vol";
constexpr CEPROPID kName = MakePropertyId(0, CEVT_LPWSTR);
constexpr CEPROPID kGroup = MakePropertyId(1, CEVT_I4);
constexpr CEPROPID kTag = MakePropertyId(2, CEVT_LPWSTR);

// Builds a sort order from its properties, most significant first. A property without a flag of
// its own gets 0, which sorts ascending; keyFlags apply to the order as a whole, as
// CEDB_SORT_UNIQUE does. The ids must fit the arrays of the structure.
SORTORDERSPECEX Order(std::vector<CEPROPID> ids, std::vector<DWORD> flags = {}, WORD keyFlags = 0) {
    SORTORDERSPECEX order;
    order.wKeyFlags = keyFlags;
    for (std::size_t i = 0; i < ids.size(); ++i) {
        order.rgPropID[i] = ids[i];
        order.rgdwFlags[i] = i < flags.size() ? flags[i] : 0;
    }
    order.wNumProps = static_cast<WORD>(ids.size());
    return order;
}

CEPROPVAL Int(CEPROPID id, LONG value) {
    CEPROPVAL v;
    v.propid = id;
    v.val.iVal = value;
    return v;
}

// Holds the pointer and not a copy, so the text must outlive the call that takes the value. The
// test on repeated texts uses this to change a buffer between writes, and passes null as well.
CEPROPVAL Str(CEPROPID id, const char16_t* text) {
    CEPROPVAL v;
    v.propid = id;
    v.val.lpwstr = text;
    return v;
}

// One record as read back: the name, and the group or -1 when absent.
struct Row {
    std::u16string name;
    LONG group;
    bool operator==(const Row& other) const { return name == other.name && group == other.group; }
};

class EdbTest : public TempDeviceRoot {
protected:
    void SetUp() override {
        TempDeviceRoot::SetUp();
        // Runs before the volume is built and again in TearDown, so injected failures and the
        // journal of one test don't reach the next.
        ResetEdbSimulation();
        build(kVolume);
    }
    void TearDown() override {
        // A test that unmounts the volume itself must set mounted_ to false, or this would unmount
        // it a second time.
        if (mounted_) CeUnmountDBVol(&volume_);
        ResetEdbSimulation();
        TempDeviceRoot::TearDown();
    }

    // A volume with the table "items" of six records.
    static void build(const char16_t* path) {
        VolumeBuilder builder(path);
        // Sort orders: 0 name unique; 1 group descending, tag, name.
        builder.createTable(u"items", {kName, kGroup, kTag},
                            {Order({kName}, {}, CEDB_SORT_UNIQUE),
                             Order({kGroup, kTag, kName}, {CEDB_SORT_DESCENDING, 0, 0})});
        // An absent group or tag is left out of the record altogether, which is not the same as
        // storing an empty text or a 0.
        const auto add = [&](const char16_t* name, std::optional<LONG> group, std::optional<std::u16string> tag) {
            std::vector<VolumeBuilder::Value> values{{kName, std::u16string(name)}};
            if (group) values.push_back({kGroup, *group});
            if (tag) values.push_back({kTag, *tag});
            builder.addRecord(u"items", values);
        };
        // "b" is written before "a" so that a walk in write order can be told from a walk by name.
        add(u"b", 1, u"x");
        add(u"a", 2, std::nullopt);
        add(u"c", 1, std::nullopt);
        add(u"d", 1, u"x");
        // In UTF-16 this name begins with the unit 0xD83D, which is below 0xE000. Walks by name
        // therefore return it before the next record, although its code point is the higher one.
        add(u"\U0001F600", std::nullopt, u"y");  // a surrogate pair sorts above U+E000 in code-unit order
        add(u"\uE000", 3, u"y");
    }

    // A failed assertion leaves this helper but not the test that called it; mounted_ then stays
    // false, so TearDown unmounts nothing.
    void mount(const char16_t* path = kVolume) {
        CEVOLUMEOPTIONS options;
        ASSERT_TRUE(CeMountDBVolEx(&volume_, path, &options, OPEN_EXISTING)) << GetLastError();
        mounted_ = true;
    }

    // Null when the open fails. A null order is allowed and gives the records in the order they
    // were written.
    CEHANDLE open(const SORTORDERSPECEX* order) {
        return CeOpenDatabaseInSession(nullptr, &volume_, nullptr, u"items", order, 0, nullptr);
    }

    // Reads the walk from the current record on, moving with `next` (CURRENT or VALUENEXTEQUAL).
    std::vector<Row> walk(CEHANDLE table, DWORD next) {
        // Reads first and moves afterwards, so the caller must already have sought to a record.
        // The walk ends at the first read or move that fails, and the handle is then no longer on
        // a record of the walk.
        std::vector<Row> rows;
        BYTE* buffer = nullptr;
        DWORD size = 0;
        const CEPROPID ids[] = {kName, kGroup};
        for (;;) {
            // The count is passed by pointer and may be changed by the call, so it is set again
            // for each read.
            WORD count = 2;
            if (!CeReadRecordProps(table, CEDB_ALLOWREALLOC, &count, ids, &buffer, &size)) break;
            const auto* values = reinterpret_cast<const CEPROPVAL*>(buffer);
            // Row copies the name out of the block, which the next read reuses. The values come in
            // the order of ids, so the group is values[1].
            rows.push_back({values[0].val.lpwstr,
                            (values[1].wFlags & CEDB_PROPNOTFOUND) ? -1 : values[1].val.iVal});
            // A step needs the distance 1, while the move to the next equal record takes no
            // distance.
            if (!CeSeekDatabaseEx(table, next, next == CEDB_SEEK_CURRENT ? 1 : 0, 0, nullptr)) break;
        }
        LocalFree(buffer);
        return rows;
    }

    // The name of the record the handle stands on; empty when the read fails.
    static std::u16string nameAt(CEHANDLE table) {
        BYTE* buffer = nullptr;
        DWORD size = 0;
        WORD count = 1;
        const CEPROPID ids[] = {kName};
        std::u16string name;
        if (CeReadRecordProps(table, CEDB_ALLOWREALLOC, &count, ids, &buffer, &size)) {
            // Copied into the string before the block that holds the text is freed.
            name = reinterpret_cast<const CEPROPVAL*>(buffer)->val.lpwstr;
        }
        LocalFree(buffer);
        return name;
    }

    CEGUID volume_;
    bool mounted_ = false;
};

TEST_F(EdbTest, MountNeverCreatesAVolume) {
    CEGUID volume;
    CEVOLUMEOPTIONS options;
    EXPECT_FALSE(CeMountDBVolEx(&volume, u"\\Vol\\missing.vol", &options, OPEN_EXISTING));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
    // The failed mount must not leave an empty file behind, which a later mount might take for a
    // volume.
    EXPECT_FALSE(std::filesystem::exists(root() / "Vol" / "missing.vol"));
    // A file that exists but holds no database gives another error than a missing one, so callers
    // can tell the two apart.
    MakeHostFile("Vol/junk.vol", "not a volume at all, just some bytes that are no database");
    EXPECT_FALSE(CeMountDBVolEx(&volume, u"\\Vol\\junk.vol", &options, OPEN_EXISTING));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_GEN_FAILURE));

    mount();
    CEGUID again;
    // The path differs from the mounted one in case alone, and must lead to the same volume.
    ASSERT_TRUE(CeMountDBVolEx(&again, u"\\vol\\TEST.vol", &options, OPEN_EXISTING));
    EXPECT_EQ(again.Data1, volume_.Data1) << "one mount table: the same file is the same volume";
    // Each mount needs an unmount of its own: two were made, so two unmounts succeed and the third
    // finds nothing mounted.
    EXPECT_TRUE(CeUnmountDBVol(&again));
    EXPECT_TRUE(CeUnmountDBVol(&volume_));
    mounted_ = false;
    EXPECT_FALSE(CeUnmountDBVol(&volume_));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
}

TEST_F(EdbTest, OpenFailsForUnknownNamesAndUndeclaredOrders) {
    mount();
    EXPECT_EQ(CeOpenDatabaseInSession(nullptr, &volume_, nullptr, u"nothing", nullptr, 0, nullptr), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
    // An order must match a declared one in its properties, in the flags of each property and in
    // its key flags. The first of these names a property no order starts with, and the other two
    // differ from declared orders by their flags alone.
    const SORTORDERSPECEX undeclared[] = {Order({kTag}), Order({kName}) /* unique flag missing */,
                                          Order({kGroup, kTag, kName}) /* ascending */};
    for (const SORTORDERSPECEX& order : undeclared) {
        EXPECT_EQ(open(&order), nullptr);
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    }
    const SORTORDERSPECEX declared = Order({kName}, {}, CEDB_SORT_UNIQUE);
    CEHANDLE table = open(&declared);
    ASSERT_NE(table, nullptr);
    EXPECT_TRUE(CloseHandle(table));
}

TEST_F(EdbTest, WalksFollowTheSortOrderInCodeUnitOrder) {
    mount();
    const SORTORDERSPECEX byName = Order({kName}, {}, CEDB_SORT_UNIQUE);
    CEHANDLE table = open(&byName);
    // Puts the handle on the first record, which walk() expects.
    ASSERT_TRUE(CeSeekDatabaseEx(table, CEDB_SEEK_BEGINNING, 0, 0, nullptr));
    EXPECT_EQ(walk(table, CEDB_SEEK_CURRENT),
              (std::vector<Row>{{u"a", 2}, {u"b", 1}, {u"c", 1}, {u"d", 1}, {u"\U0001F600", -1}, {u"\uE000", 3}}));
    CloseHandle(table);

    // Descending group (absent last), then tag ascending (absent first), then name.
    const SORTORDERSPECEX byGroup = Order({kGroup, kTag, kName}, {CEDB_SORT_DESCENDING, 0, 0});
    table = open(&byGroup);
    ASSERT_TRUE(CeSeekDatabaseEx(table, CEDB_SEEK_BEGINNING, 0, 0, nullptr));
    EXPECT_EQ(walk(table, CEDB_SEEK_CURRENT),
              (std::vector<Row>{{u"\uE000", 3}, {u"a", 2}, {u"c", 1}, {u"b", 1}, {u"d", 1}, {u"\U0001F600", -1}}));
    CloseHandle(table);
}

// Threads share a mounted volume's one connection: every call holds the volume for its whole use of it, so that
// walks, reads, writes, deletes and closes made on several threads at once each see whole records.
TEST_F(EdbTest, ThreadsShareOneVolume) {
    mount();
    const SORTORDERSPECEX byName = Order({kName}, {}, CEDB_SORT_UNIQUE);
    const std::vector<Row> originals{{u"a", 2}, {u"b", 1}, {u"c", 1}, {u"d", 1}, {u"\U0001F600", -1}, {u"\uE000", 3}};
    // Counted and checked after the join instead of asserted on the threads, where a failed
    // assertion would leave just the function it stands in.
    std::atomic<int> failures{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&, t] {
            for (int round = 0; round < 40; ++round) {
                CEHANDLE table = open(&byName);
                if (!table || !CeSeekDatabaseEx(table, CEDB_SEEK_BEGINNING, 0, 0, nullptr)) {
                    ++failures;
                    continue;
                }
                // Other threads' records come and go; the six written before are each seen once, whole.
                std::vector<Row> seen;
                for (const Row& row : walk(table, CEDB_SEEK_CURRENT)) {
                    // Compares name and group together, so a record read half from another one
                    // matches none of the originals. It would be missing from seen, and the
                    // comparison below would count a failure.
                    if (std::find(originals.begin(), originals.end(), row) != originals.end()) seen.push_back(row);
                }
                if (seen != originals) ++failures;
                // Thread 2 in round 2 writes "t2-C". The digit keeps the threads apart and the
                // letter the rounds, so no write breaks the unique order by name.
                const std::u16string name = u"t" + std::u16string(1, static_cast<char16_t>(u'0' + t)) + u"-" +
                                            std::u16string(1, static_cast<char16_t>(u'A' + round));
                const CEPROPVAL values[] = {Str(kName, name.c_str()), Int(kGroup, t)};
                const CEOID oid = CeWriteRecordProps(table, 0, 2, values);
                // Each thread removes what it wrote, so that the walk after the join must find the
                // six originals again.
                if (oid == 0 || !CeDeleteRecord(table, oid)) ++failures;
                if (!CloseHandle(table)) ++failures;
            }
        });
    }
    // All threads must have ended before the count is read and the table is walked for the last
    // time.
    for (std::thread& thread : threads) thread.join();
    EXPECT_EQ(failures.load(), 0);
    CEHANDLE table = open(&byName);
    ASSERT_TRUE(CeSeekDatabaseEx(table, CEDB_SEEK_BEGINNING, 0, 0, nullptr));
    EXPECT_EQ(walk(table, CEDB_SEEK_CURRENT), originals);
    CloseHandle(table);
}

TEST_F(EdbTest, EqualSeeksFindTheMatchesAndStopAfterTheLast) {
    mount();
    const SORTORDERSPECEX byName = Order({kName}, {}, CEDB_SORT_UNIQUE);
    const SORTORDERSPECEX byGroup = Order({kGroup, kTag, kName}, {CEDB_SORT_DESCENDING, 0, 0});
    struct Case {
        const SORTORDERSPECEX* order;
        // Values for the leading properties of the order, from one up to all of them. For the
        // group order, group 1 alone matches three records, adding the tag "x" leaves two and
        // adding the name "d" leaves one.
        std::vector<CEPROPVAL> key;
        std::vector<Row> expected;
    };
    const Case cases[] = {
        {&byName, {Str(kName, u"c")}, {{u"c", 1}}},
        {&byName, {Str(kName, u"C")}, {}},
        {&byGroup, {Int(kGroup, 1)}, {{u"c", 1}, {u"b", 1}, {u"d", 1}}},
        {&byGroup, {Int(kGroup, 1), Str(kTag, u"x")}, {{u"b", 1}, {u"d", 1}}},
        {&byGroup, {Int(kGroup, 1), Str(kTag, u"x"), Str(kName, u"d")}, {{u"d", 1}}},
        {&byGroup, {Int(kGroup, 4)}, {}},
    };
    for (const Case& c : cases) {
        CEHANDLE table = open(c.order);
        ASSERT_NE(table, nullptr);
        // The key travels as a pointer cast to an integer, with the number of its values beside
        // it. The values are matched to the order's properties from the first on.
        const CEOID first = CeSeekDatabaseEx(table, CEDB_SEEK_VALUEFIRSTEQUAL,
                                             reinterpret_cast<DWORD_PTR>(c.key.data()),
                                             static_cast<WORD>(c.key.size()), nullptr);
        // An empty expectation means no match at all. The name "C" is such a case, so equality
        // takes account of case.
        if (c.expected.empty()) {
            EXPECT_EQ(first, 0u);
            EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_MORE_ITEMS));
        } else {
            EXPECT_NE(first, 0u);
            // The walk must stop at the last match though the table goes on: after "d" in group 1
            // comes the record without a group.
            EXPECT_EQ(walk(table, CEDB_SEEK_VALUENEXTEQUAL), c.expected);
            EXPECT_EQ(CeSeekDatabaseEx(table, CEDB_SEEK_VALUENEXTEQUAL, 0, 0, nullptr), 0u) << "past the last match";
            EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_MORE_ITEMS));
        }
        CloseHandle(table);
    }
}

TEST_F(EdbTest, CreateWriteDeleteAndUniqueKeys) {
    mount();
    CEDBASEINFOEX info;
    // Says which members of the structure are filled in: the name and the sort orders.
    info.dwFlags = CEDB_VALIDNAME | CEDB_VALIDSORTSPEC;
    // Six units: the five letters and the terminating zero.
    std::char_traits<char16_t>::copy(info.szDbaseName, u"fresh", 6);
    info.wNumSortOrder = 1;
    // The unique order is on the group here, not on the name, so a repeated group is what the
    // second write below fails on.
    info.rgSortSpecs[0] = Order({kGroup}, {}, CEDB_SORT_UNIQUE);
    const CEPROPSPEC properties[] = {{CEPROPSPEC_VERSION, kGroup, 0, nullptr}, {CEPROPSPEC_VERSION, kName, 0, nullptr}};
    EXPECT_NE(CeCreateDatabaseWithProps(&volume_, &info, 2, properties), 0u);
    // The same call again must fail because the name is taken, and must leave the existing table
    // usable, as the writes below show.
    EXPECT_EQ(CeCreateDatabaseWithProps(&volume_, &info, 2, properties), 0u);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));

    CEHANDLE table = CeOpenDatabaseInSession(nullptr, &volume_, nullptr, u"fresh", nullptr, 0, nullptr);
    ASSERT_NE(table, nullptr);
    const CEPROPVAL first[] = {Int(kGroup, 7), Str(kName, u"seven")};
    const CEOID oid = CeWriteRecordProps(table, 0, 2, first);
    EXPECT_NE(oid, 0u);
    EXPECT_EQ(CeWriteRecordProps(table, 0, 2, first), 0u);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
    // kTag was not among the two properties the table was created with, so the write is refused
    // with an error other than that for a duplicate.
    const CEPROPVAL undeclared[] = {Str(kTag, u"x")};
    EXPECT_EQ(CeWriteRecordProps(table, 0, 1, undeclared), 0u);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));

    EXPECT_TRUE(CeDeleteRecord(table, oid));
    // The record deleted was the only one, so the seek finds nothing.
    EXPECT_EQ(CeSeekDatabaseEx(table, CEDB_SEEK_BEGINNING, 0, 0, nullptr), 0u);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_MORE_ITEMS));
    WORD count = 0;
    BYTE* buffer = nullptr;
    DWORD size = 0;
    // With no record to stand on the read returns 0. The block and its size start out empty.
    EXPECT_EQ(CeReadRecordProps(table, CEDB_ALLOWREALLOC, &count, nullptr, &buffer, &size), 0u) << "empty table";
    LocalFree(buffer);
    CloseHandle(table);
}

// A handle's writes keep a text bound while the next record's text equals it: every record must still hold its
// own texts, whether the caller's buffer was rewritten in place, grew, shrank or emptied, a write failed between
// two, the property ids changed, or a new handle wrote the text the last one ended with.
TEST_F(EdbTest, WritesStoreEachRecordsTextsWhenTextsRepeat) {
    mount();
    // Eight units hold the longest text used, "failed", with its terminating zero.
    char16_t tag[8] = u"same";
    // Rewrites the buffer in place. The address passed to each write stays the same, so a write
    // that compared addresses instead of texts would store an old text.
    const auto set = [&tag](const char16_t* text) {
        std::char_traits<char16_t>::copy(tag, text, std::char_traits<char16_t>::length(text) + 1);
    };
    struct Step {
        const char16_t* name;
        // Runs just before the record is written and may change the shared buffer; an empty
        // function leaves the last text in place.
        std::function<void()> before;
        const char16_t* tag;   // what the record must hold; null: the write must fail
        bool withGroup = false;
    };
    std::vector<Step> steps{
        {u"r1", [] {}, u"same"},
        {u"r2", [] {}, u"same"},
        {u"r3", [&] { set(u"sane"); }, u"sane"},  // the same buffer, rewritten in place
        {u"r4", [&] { set(u"san"); }, u"san"},
        {u"r5", [&] { set(u"sane!"); }, u"sane!"},
        {u"r6", [&] { set(u""); }, u""},
        {u"r7", [] {}, u""},
        {u"r1", [&] { set(u"failed"); }, nullptr},  // a unique violation after binding the text
        {u"r8", [] {}, u"failed"},
        {u"r9", [] {}, u"failed", true},  // other property ids: another statement
        {u"r10", [] {}, u"failed"},
    };
    CEHANDLE table = open(nullptr);
    for (const Step& step : steps) {
        // Must come before the values are built and written, since they point into the buffer this
        // may change.
        step.before();
        const std::vector<CEPROPVAL> values = step.withGroup
                                                  ? std::vector<CEPROPVAL>{Str(kName, step.name), Int(kGroup, 5),
                                                                           Str(kTag, tag)}
                                                  : std::vector<CEPROPVAL>{Str(kName, step.name), Str(kTag, tag)};
        const CEOID oid = CeWriteRecordProps(table, 0, static_cast<WORD>(values.size()), values.data());
        // The write must succeed exactly when the step names a text to be found later. The
        // difference of the pointers gives the step's index for the message.
        EXPECT_EQ(oid != 0, step.tag != nullptr) << "step " << (&step - steps.data());
    }
    CloseHandle(table);
    // A new handle, which must bind the text itself even though the buffer still holds the
    // "failed" of the last write.
    table = open(nullptr);
    const CEPROPVAL again[] = {Str(kName, u"r11"), Str(kTag, tag)};  // the text the last handle bound
    EXPECT_NE(CeWriteRecordProps(table, 0, 2, again), 0u);
    // A null text is stored as an empty one: the record is expected below with "" and the property
    // must count as present.
    const CEPROPVAL none[] = {Str(kName, u"r12"), Str(kTag, nullptr)};
    EXPECT_NE(CeWriteRecordProps(table, 0, 2, none), 0u);

    std::vector<std::pair<std::u16string, std::u16string>> expected;
    for (const Step& step : steps) {
        // Leaves out the step whose write had to fail. "r1" is thus expected once, with the text
        // "same" of its first write.
        if (step.tag) expected.emplace_back(step.name, step.tag);
    }
    expected.emplace_back(u"r11", u"failed");
    expected.emplace_back(u"r12", u"");
    std::vector<std::pair<std::u16string, std::u16string>> written;
    const CEPROPID ids[] = {kName, kTag};
    BYTE* buffer = nullptr;
    DWORD size = 0;
    // The handle has no sort order, so the records come back as written, and that is the order of
    // the expected list.
    for (CEOID oid = CeSeekDatabaseEx(table, CEDB_SEEK_BEGINNING, 0, 0, nullptr); oid != 0;
         oid = CeSeekDatabaseEx(table, CEDB_SEEK_CURRENT, 1, 0, nullptr)) {
        WORD count = 2;
        ASSERT_NE(CeReadRecordProps(table, CEDB_ALLOWREALLOC, &count, ids, &buffer, &size), 0u);
        const auto* values = reinterpret_cast<const CEPROPVAL*>(buffer);
        // The six records of the fixture have no name that starts with "r", so this passes over
        // them.
        if (std::u16string(values[0].val.lpwstr).rfind(u"r", 0) != 0) continue;  // the volume's own records
        ASSERT_FALSE(values[1].wFlags & CEDB_PROPNOTFOUND) << "an empty text is present";
        written.emplace_back(values[0].val.lpwstr, values[1].val.lpwstr);
    }
    LocalFree(buffer);
    CloseHandle(table);
    EXPECT_EQ(written, expected);
}

TEST_F(EdbTest, ReadsGrowTheirBlockAndMarkAbsentProperties) {
    mount();
    {
        // Adds a record of its own to the volume that is already mounted. The block ends the
        // builder before the table is opened.
        VolumeBuilder builder(kVolume);
        builder.addRecord(u"items", {{kName, std::u16string(3000, u'z')}, {kGroup, LONG{9}}});
    }
    const SORTORDERSPECEX byName = Order({kName}, {}, CEDB_SORT_UNIQUE);
    CEHANDLE table = open(&byName);
    const CEPROPID ids[] = {kName, kTag, kGroup};
    BYTE* buffer = static_cast<BYTE*>(std::malloc(4));
    DWORD size = 4;
    WORD count = 3;
    // Four bytes can't hold even the three values, and without CEDB_ALLOWREALLOC the call must
    // fail and not enlarge the block.
    EXPECT_EQ(CeReadRecordProps(table, 0, &count, ids, &buffer, &size), 0u) << "a short block without realloc";
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
    ASSERT_NE(CeSeekDatabaseEx(table, CEDB_SEEK_BEGINNING, 0, 0, nullptr), 0u);
    ASSERT_NE(CeReadRecordProps(table, CEDB_ALLOWREALLOC, &count, ids, &buffer, &size), 0u);
    const DWORD small = size;
    // Room for three values and for the text "a": two units with the terminating zero, which makes
    // 4 bytes.
    EXPECT_GE(small, 3 * sizeof(CEPROPVAL) + 4);
    const auto* values = reinterpret_cast<const CEPROPVAL*>(buffer);
    EXPECT_EQ(std::u16string(values[0].val.lpwstr), u"a");
    // The values follow the ids asked for, not the stored order. For "a" the tag at index 1 is
    // absent and is marked, and the group at index 2 is 2.
    EXPECT_TRUE(values[1].wFlags & CEDB_PROPNOTFOUND);
    EXPECT_EQ(values[2].val.iVal, 2);
    while (CeSeekDatabaseEx(table, CEDB_SEEK_CURRENT, 1, 0, nullptr)) {
        ASSERT_NE(CeReadRecordProps(table, CEDB_ALLOWREALLOC, &count, ids, &buffer, &size), 0u);
        // Taken again after every read, because growing the block may have moved it.
        values = reinterpret_cast<const CEPROPVAL*>(buffer);
        // Group 9 belongs to the long record alone.
        if (values[2].val.iVal == 9) {
            EXPECT_EQ(std::u16string(values[0].val.lpwstr).size(), 3000u);
        }
    }
    // 3000 units and the terminating zero are 3001 units, or 6002 bytes. The size is not reduced
    // by the shorter records read after the long one.
    EXPECT_GE(size, 3 * sizeof(CEPROPVAL) + 6002) << "the block grew to the long text";
    LocalFree(buffer);
    CloseHandle(table);
}

// A clear seeks to the beginning and deletes what it found, record by record. Whatever happens between a
// delete of the first record and the next call, that call sees the table as it is then. From its second seek on,
// a clear's handle stands on each record without a walk: calls made there find it where a walk would.
TEST_F(EdbTest, CallsAfterDeletingTheFirstRecordSeeTheTableAsItIsNow) {
    const SORTORDERSPECEX byName = Order({kName}, {}, CEDB_SORT_UNIQUE);
    const CEPROPVAL zero[] = {Str(kName, u"0")};  // sorts before every name
    // The steps common to all cases are to delete "a", run act, run next, and compare the name the
    // handle then stands on. next must return something other than 0.
    struct Case {
        const char* between;
        std::function<void(CEHANDLE table, CEHANDLE other)> act;
        std::function<CEOID(CEHANDLE table)> next;
        std::u16string expected;
    };
    const auto seekBeginning = [](CEHANDLE table) { return CeSeekDatabaseEx(table, CEDB_SEEK_BEGINNING, 0, 0, nullptr); };
    const auto seekCurrent = [](CEHANDLE table) { return CeSeekDatabaseEx(table, CEDB_SEEK_CURRENT, 1, 0, nullptr); };
    // Gives 1 or 0 in place of a record id, so that a read can serve as the next call like a seek.
    const auto read = [](CEHANDLE table) -> CEOID { return nameAt(table).empty() ? 0 : 1; };
    const auto nothing = [](CEHANDLE, CEHANDLE) {};
    // Shared by the cases through the lambdas. A case that uses it must call secondSeek first,
    // since the id belongs to that case's volume.
    CEOID standing = 0;  // the record the clear's second seek found
    const auto secondSeek = [&](CEHANDLE table) { standing = seekBeginning(table); };
    // With "a" already gone this finds "b" and deletes it, which leaves "c" as the first record.
    const auto secondDelete = [&](CEHANDLE table) { CeDeleteRecord(table, seekBeginning(table)); };
    // After a delete the handle stands on the record that followed: with "a" gone a read gives "b"
    // and a step gives "c"; with "b" gone as well they give "c" and "d".
    const std::vector<Case> cases{
        {"nothing", nothing, seekBeginning, u"b"},
        {"another handle adds a first record", [&](CEHANDLE, CEHANDLE other) { CeWriteRecordProps(other, 0, 1, zero); },
         seekBeginning, u"0"},
        {"this handle adds a first record", [&](CEHANDLE table, CEHANDLE) { CeWriteRecordProps(table, 0, 1, zero); },
         seekBeginning, u"0"},
        {"another handle deletes the next record",
         [&](CEHANDLE, CEHANDLE other) { CeDeleteRecord(other, seekBeginning(other)); }, seekBeginning, u"c"},
        {"nothing, then a read", nothing, read, u"b"},
        {"nothing, then a step", nothing, seekCurrent, u"c"},
        {"a second delete", [&](CEHANDLE table, CEHANDLE) { secondDelete(table); }, seekBeginning, u"c"},
        {"a second delete, then another handle adds a first record",
         [&](CEHANDLE table, CEHANDLE other) {
             secondDelete(table);
             CeWriteRecordProps(other, 0, 1, zero);
         },
         seekBeginning, u"0"},
        {"a second delete, then a read", [&](CEHANDLE table, CEHANDLE) { secondDelete(table); }, read, u"c"},
        {"a second delete, then a step", [&](CEHANDLE table, CEHANDLE) { secondDelete(table); }, seekCurrent, u"d"},
        {"standing on the second, a read", [&](CEHANDLE table, CEHANDLE) { secondSeek(table); }, read, u"b"},
        {"standing on the second, a step", [&](CEHANDLE table, CEHANDLE) { secondSeek(table); }, seekCurrent, u"c"},
        {"standing on the second, this handle adds a first record, then a read",
         [&](CEHANDLE table, CEHANDLE) {
             secondSeek(table);
             CeWriteRecordProps(table, 0, 1, zero);
         },
         read, u"b"},
        {"standing on the second, another handle adds a first record, then a step",
         [&](CEHANDLE table, CEHANDLE other) {
             // The new record "0" comes before "b", where the handle stands, and must not shift
             // it: the step still leads to "c".
             secondSeek(table);
             CeWriteRecordProps(other, 0, 1, zero);
         },
         seekCurrent, u"c"},
        {"standing on the second, another handle deletes it",
         [&](CEHANDLE table, CEHANDLE other) {
             // Deletes the very record the first handle stands on, so its next seek must not
             // return "b" from memory.
             secondSeek(table);
             CeDeleteRecord(other, standing);
         },
         seekBeginning, u"c"},
        {"standing on the second, another handle adds a first record, then the second is deleted",
         [&](CEHANDLE table, CEHANDLE other) {
             // The delete that follows goes by the id of "b". It must remove that record and not
             // "0", which has meanwhile become the first, so "0" is what the seek finds.
             secondSeek(table);
             CeWriteRecordProps(other, 0, 1, zero);
         },
         [&](CEHANDLE table) { return CeDeleteRecord(table, standing) ? seekBeginning(table) : 0; }, u"0"},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case& test = cases[i];
        SCOPED_TRACE(test.between);
        // One letter for each case, from "casea" on, so no case finds the changes of another.
        const std::u16string path = u"\\Vol\\case" + std::u16string(1, static_cast<char16_t>(u'a' + i)) + u".vol";
        build(path.c_str());
        mount(path.c_str());
        CEHANDLE table = open(&byName);
        CEHANDLE other = open(&byName);
        // The name is checked before the delete, to make sure that each case starts from a clear
        // that has reached "a".
        const CEOID first = seekBeginning(table);
        ASSERT_EQ(nameAt(table), u"a");
        ASSERT_TRUE(CeDeleteRecord(table, first));
        test.act(table, other);
        EXPECT_NE(test.next(table), 0u);
        EXPECT_EQ(nameAt(table), test.expected);
        CloseHandle(other);
        CloseHandle(table);
        // Unmounted here because the next round mounts another volume into the same member. The
        // flag is cleared so that TearDown doesn't repeat it.
        CeUnmountDBVol(&volume_);
        mounted_ = false;
    }
}

TEST_F(EdbTest, AClearDeletesEveryRecordInItsWalkOrder) {
    const SORTORDERSPECEX byName = Order({kName}, {}, CEDB_SORT_UNIQUE);
    const std::vector<std::pair<const SORTORDERSPECEX*, std::vector<std::u16string>>> walks{
        {&byName, {u"a", u"b", u"c", u"d", u"\U0001F600", u"\uE000"}},
        {nullptr, {u"b", u"a", u"c", u"d", u"\U0001F600", u"\uE000"}},  // write order
    };
    for (std::size_t i = 0; i < walks.size(); ++i) {
        const std::u16string path = u"\\Vol\\clear" + std::u16string(1, static_cast<char16_t>(u'0' + i)) + u".vol";
        build(path.c_str());
        mount(path.c_str());
        CEHANDLE table = open(walks[i].first);
        std::vector<std::u16string> deleted;
        CEOID last = 0;
        // The step of the loop saves the id, so after the seek that returns 0 last still holds the
        // id of the final record deleted.
        for (CEOID oid; (oid = CeSeekDatabaseEx(table, CEDB_SEEK_BEGINNING, 0, 0, nullptr)) != 0; last = oid) {
            deleted.push_back(nameAt(table));
            ASSERT_TRUE(CeDeleteRecord(table, oid));
        }
        // Nothing is called between the last seek and this line, so the error is the one that
        // ended the loop.
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_MORE_ITEMS));
        EXPECT_EQ(deleted, walks[i].second);
        // An id whose record is gone is refused with an error, not passed over as already done.
        EXPECT_FALSE(CeDeleteRecord(table, last)) << "deleted twice";
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
        CloseHandle(table);
        // Opened anew, so the empty table is seen by a handle that took no part in the deletes.
        table = open(nullptr);
        EXPECT_EQ(CeSeekDatabaseEx(table, CEDB_SEEK_BEGINNING, 0, 0, nullptr), 0u) << "the clear was committed";
        CloseHandle(table);
        CeUnmountDBVol(&volume_);
        mounted_ = false;
    }
}

// A clear's deletes after its first wait for the clear's end, but whatever else comes first sees them made:
// here the clear stops after the second record, or after the last before seeking again.
TEST_F(EdbTest, AStoppedClearsDeletesAreMadeBeforeAnythingElse) {
    const SORTORDERSPECEX byName = Order({kName}, {}, CEDB_SORT_UNIQUE);
    // "b" is among the deleted names whether two or all six records go. The order by name is
    // unique, so writing it again can succeed only once its delete has been made.
    const CEPROPVAL deletedName[] = {Str(kName, u"b")};
    const auto names = [&](CEHANDLE table) {
        std::vector<std::u16string> result;
        // No first record means an empty table, and an empty list is the answer.
        if (CeSeekDatabaseEx(table, CEDB_SEEK_BEGINNING, 0, 0, nullptr) == 0) return result;
        for (const Row& row : walk(table, CEDB_SEEK_CURRENT)) result.push_back(row.name);
        return result;
    };
    using Remaining = std::vector<std::u16string>;
    struct Case {
        const char* then;
        // Answers whether it wrote the deleted name "b" again.
        std::function<bool(CEHANDLE& table, CEHANDLE other, const Remaining& remaining)> act;
    };
    const std::vector<Case> cases{
        {"the handle closes",
         [](CEHANDLE& table, CEHANDLE, const Remaining&) {
             // The case closes the handle itself and sets it to null through the reference, so the
             // cleanup below doesn't close it again.
             CloseHandle(table);
             table = nullptr;
             return false;
         }},
        {"the handle reads",
         [](CEHANDLE& table, CEHANDLE, const Remaining& remaining) {
             // With two records deleted the handle reads "c"; with all six deleted there is
             // nothing to read and the name is empty.
             EXPECT_EQ(nameAt(table), remaining.empty() ? u"" : remaining.front());
             return false;
         }},
        {"another handle walks",
         [&](CEHANDLE&, CEHANDLE other, const Remaining& remaining) {
             // The other handle must see the deletes made through the first, though the first is
             // still open.
             EXPECT_EQ(names(other), remaining);
             return false;
         }},
        {"the handle writes a deleted name",
         [&](CEHANDLE& table, CEHANDLE, const Remaining&) {
             EXPECT_NE(CeWriteRecordProps(table, 0, 1, deletedName), 0u) << GetLastError();
             return true;
         }},
        {"another handle writes a deleted name",
         [&](CEHANDLE&, CEHANDLE other, const Remaining&) {
             EXPECT_NE(CeWriteRecordProps(other, 0, 1, deletedName), 0u) << GetLastError();
             return true;
         }},
    };
    const Remaining all{u"a", u"b", u"c", u"d", u"\U0001F600", u"\uE000"};
    int volumes = 0;
    // Stops the clear halfway and after the last record. With five cases each, that makes ten
    // volumes, named with the letters a to j.
    for (std::size_t deleted : {2u, 6u}) {
        for (const Case& test : cases) {
            SCOPED_TRACE(testing::Message() << deleted << " deleted, then " << test.then);
            const std::u16string path =
                u"\\Vol\\stop" + std::u16string(1, static_cast<char16_t>(u'a' + volumes++)) + u".vol";
            build(path.c_str());
            mount(path.c_str());
            CEHANDLE table = open(&byName);
            CEHANDLE other = open(&byName);
            // Seeks and deletes only, as a clear does: a read between them would end the clear.
            for (std::size_t i = 0; i < deleted; ++i) {
                ASSERT_TRUE(CeDeleteRecord(table, CeSeekDatabaseEx(table, CEDB_SEEK_BEGINNING, 0, 0, nullptr)));
            }
            // What is left in order of name: after two deletes "c", "d" and the two names beyond
            // them; after six, nothing.
            Remaining expected(all.begin() + static_cast<std::ptrdiff_t>(deleted), all.end());
            // A rewritten "b" sorts before all that can be left, so its place is at the front.
            if (test.act(table, other, expected)) expected.insert(expected.begin(), u"b");
            if (table) CloseHandle(table);
            CloseHandle(other);
            // A third handle, opened after the others are closed, checks what the table holds in
            // the end.
            table = open(&byName);
            EXPECT_EQ(names(table), expected);
            CloseHandle(table);
            CeUnmountDBVol(&volume_);
            mounted_ = false;
        }
    }
}

TEST_F(EdbTest, InjectedFailuresFailOnceAndAreJournaled) {
    RecordEdbCalls(true);
    // Meant for the next mount alone: the same volume mounts without trouble a few lines below.
    InjectEdbFailure(EdbCall::Mount, ERROR_ACCESS_DENIED);
    CEGUID volume;
    CEVOLUMEOPTIONS options;
    EXPECT_FALSE(CeMountDBVolEx(&volume, kVolume, &options, OPEN_EXISTING));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    mount();
    const SORTORDERSPECEX byName = Order({kName}, {}, CEDB_SORT_UNIQUE);
    CEHANDLE table = open(&byName);
    // The last argument lets one seek pass before the failure: the first succeeds, the second
    // fails and the third works again.
    InjectEdbFailure(EdbCall::Seek, ERROR_GEN_FAILURE, 1);
    EXPECT_NE(CeSeekDatabaseEx(table, CEDB_SEEK_BEGINNING, 0, 0, nullptr), 0u);
    EXPECT_EQ(CeSeekDatabaseEx(table, CEDB_SEEK_CURRENT, 1, 0, nullptr), 0u);
    EXPECT_NE(CeSeekDatabaseEx(table, CEDB_SEEK_CURRENT, 1, 0, nullptr), 0u);
    EXPECT_TRUE(CloseHandle(table));
    const std::vector<EdbJournalEntry> journal = EdbJournal();
    // Seven calls in order: the failed mount, the mount, the open, the three seeks and the close.
    // The failed seek is therefore entry 4. The assertion also guards the indexes used below.
    ASSERT_EQ(journal.size(), 7u);
    EXPECT_EQ(journal[0].call, EdbCall::Mount);
    EXPECT_FALSE(journal[0].succeeded);
    EXPECT_EQ(journal[0].error, static_cast<DWORD>(ERROR_ACCESS_DENIED));
    EXPECT_TRUE(journal[1].succeeded);
    EXPECT_EQ(journal[4].call, EdbCall::Seek);
    EXPECT_FALSE(journal[4].succeeded);
    EXPECT_EQ(journal[6].call, EdbCall::Close);
}

}  // namespace
