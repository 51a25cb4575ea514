/*
 * Runs the song tables against small volumes written beforehand, from mounting through reading and
 * inserting to clearing, and checks results together with the debug lines. A test mostly writes
 * its volume in an inner block, calls mounted() and then queries. The capture collects lines from
 * SetUp() on, so clearLog() comes before a step whose lines are compared as a whole. The buffers
 * that carry records are also tried alone, without a volume.
 */
#include "SongTablesFixture.h"

#include "songs/MvdbTrace.h"
#include "songs/TableAccess.h"

namespace media_test {
namespace {

using platform::EdbCall;

// A songs table "device" with the given songs, and the other library tables.
void DeviceSongs(VolumeBuilder& builder, const std::vector<VolumeBuilder::Song>& songs) {
    builder.songTable(u"device");
    builder.libraryTables();
    for (const VolumeBuilder::Song& song : songs) builder.addSong(u"device", song);
}

// The prefix takes 6 units, so 249 units of text make a line of 255, which goes out whole. With
// 250 the line would have 256, and the bare format string comes out instead, here "%s".
TEST_F(SongTablesTest, TraceLinesCarryThePrefixUnlessTooLong) {
    MvdbTrace(u"value %u of %s", 7u, u"x");
    const std::u16string long250(250, u'a');
    MvdbTrace(u"%s", long250);
    const std::u16string long249(249, u'b');
    MvdbTrace(u"%s", long249);
    EXPECT_EQ(lines(), (std::vector<std::string>{"MVDB: value 7 of x", "%s", "MVDB: " + std::string(249, 'b')}));
}

TEST_F(SongTablesTest, MountFailsWithoutVolumeAndIsRetried) {
    SongTables& songs = tables();
    EXPECT_FALSE(songs.init());
    EXPECT_EQ(songs.isReady(), kNotReady);
    EXPECT_TRUE(logged("MVDB: CeMountDBVolEx Failed:2")) << log();
    EXPECT_TRUE(logged("MVDB: Failed to mount \\Application Data\\Orvo\\Melvane_Eng\\Melvane_Eng.vol !"));
    EXPECT_FALSE(std::filesystem::exists(root() / "Application Data")) << "never created";

    { VolumeBuilder builder = build(); DeviceSongs(builder, {}); }
    EXPECT_TRUE(songs.init()) << log();
    EXPECT_EQ(songs.isReady(), kSuccess);

    // "nowplaying" exists now; a second init unmounts, mounts again and keeps it.
    clearLog();
    // Error 183 means "already exists": the first successful init() made the table, so creating it
    // again fails in the trace while init() still returns true.
    EXPECT_TRUE(songs.init());
    EXPECT_EQ(lines(), (std::vector<std::string>{
                           "MVDB: Database::init()", "MVDB: \\Application Data\\Orvo\\Melvane_Eng\\Melvane_Eng.vol",
                           "MVDB: Volume::mount()", "MVDB: Volume::unmount()",
                           "MVDB: Volume::createDatabase() : CeCreateDatabaseWithProps Failed : 183"}));
    InsertRequest request;
    request.tableId = kNowPlayingTable;
    EXPECT_EQ(songs.insert(request), kSuccess);
}

TEST_F(SongTablesTest, TextsReadAsCopiesWithEmptyForAbsentAndLongTextsKept) {
    // Each title but two names the length of its album. The sort by title puts the 5000-unit text
    // first, so a read that stopped there would lose the records after it.
    const std::u16string t503(503, u'c'), t504(504, u'd'), t5000(5000, u'e');
    {
        VolumeBuilder builder = build();
        DeviceSongs(builder, {Song(u"\\a", std::nullopt, u"absent album"), Song(u"\\b", t503, u"503"),
                              Song(u"\\c", t504, u"504"), Song(u"\\d", t5000, u"5000"), Song(u"\\e", u"E", u"after")});
    }
    SongTables& songs = mounted();
    SongQuery query(1, SongField::Path | SongField::Album | SongField::Title);
    ASSERT_EQ(songs.query(query), kSuccess);
    // By title: "5000", "503", "504", "absent album", "after".
    ASSERT_EQ(query.recordCount, 5u) << "a long text no longer ends the read";
    EXPECT_EQ(query.recordSize, 3 * sizeof(void*));
    // Fields lie in a record in the order of their mask bits, so the path pointer takes the first
    // slot and the album pointer the second.
    const std::uint32_t album = sizeof(void*);
    EXPECT_EQ(Texts(query, album), (std::vector<std::u16string>{t5000, t503, t504, u"", u"E"}));
    // The fourth record has no album stored. RecordText() must still give an empty text and not
    // null, since Texts() builds a string straight from it.
    ASSERT_NE(RecordText(query.records[3], album), nullptr);

    // Run again: the segments are reused and the long blocks freed and made anew.
    ASSERT_EQ(songs.query(query), kSuccess);
    EXPECT_EQ(Texts(query, album)[0], t5000);
}

TEST_F(SongTablesTest, ReadsRefuseMasksTheTableDoesNotHave) {
    { VolumeBuilder builder = build(); DeviceSongs(builder, {Song(u"\\a", u"A", u"T")}); }
    SongTables& songs = mounted();
    const SongTableSpec spec;
    // The third mask, 2050, joins a known field with an unknown one: a single unknown bit refuses
    // the whole mask, and no record is begun.
    for (std::uint32_t mask : {1u, 2048u, 2u | 2048u}) {
        TableAccess table(spec, songs.volume());
        ASSERT_TRUE(table.open(u"device", nullptr));
        ContinuousBuffer pointers;
        SegmentedBuffer segments;
        clearLog();
        EXPECT_FALSE(table.readRecords(mask, pointers, segments));
        EXPECT_EQ(lines(), (std::vector<std::string>{"MVDB: TableAccess::readRecords(): Illegal external field IDs ! " +
                                                     std::to_string(mask)}));
        EXPECT_EQ(pointers.count(), 0u);
    }
    TableAccess missing(spec, songs.volume());
    clearLog();
    EXPECT_FALSE(missing.open(u"nothing", nullptr));
    EXPECT_EQ(lines(), (std::vector<std::string>{"MVDB: CeOpenDatabaseInSession Failed:2"}));
    ContinuousBuffer pointers;
    SegmentedBuffer segments;
    EXPECT_FALSE(missing.readRecords(2, pointers, segments));
    EXPECT_TRUE(logged("MVDB: TableAccess::readRecords(): Database not opened !"));
    EXPECT_EQ(spec.getEDBPropertyID(2048), 0u);
    EXPECT_TRUE(logged("MVDB: TableSpec::getEDBPropertyID(): Illegal external field id:2048 ."));
}

TEST_F(SongTablesTest, DistinctValuesOverTwoStoragesKeepCaseOnlyNames) {
    setCards(u"SD;");
    {
        VolumeBuilder builder = build();
        DeviceSongs(builder, {Song(u"\\1", u"Shared", u"a"), Song(u"\\2", u"Own", u"b"), Song(u"\\3", u"shared", u"c")});
        builder.songTable(u"SD");
        builder.addSong(u"SD", Song(u"\\SD\\1", u"Shared", u"d"));
        builder.addSong(u"SD", Song(u"\\SD\\2", u"Card", u"e"));
    }
    SongTables& songs = mounted();
    // query() would refuse view id 0. The view is executed directly here, so the id plays no part,
    // and the records are read from query.pointers.
    SongQuery query(0, SongField::Album);
    ASSERT_EQ(songs.valuesOfField(SongField::Album)->execute(query), kSuccess);
    std::vector<std::u16string> values;
    for (const void* record : query.pointers) values.emplace_back(RecordText(record, 0));
    // Five rows give four values: "Shared" stands in both storages and comes once, while "shared"
    // differs in case and stays. The order is by code unit, so S (0x53) precedes s (0x73).
    EXPECT_EQ(values, (std::vector<std::u16string>{u"Card", u"Own", u"Shared", u"shared"}));

    // A mask of two fields is refused by the gather.
    SongQuery two(0, SongField::Album | SongField::Title);
    clearLog();
    songs.valuesOfField(SongField::Album)->execute(two);
    EXPECT_EQ(two.pointers.count(), 0u);
    EXPECT_TRUE(logged("MVDB: TableAccess::gatherStringFieldValuesSet(): Only one external field id is required ! 12"));
}

// A failure while reading cuts the result short but query() still returns kSuccess, so the trace
// tells of it. A failed clear or mount does reach the caller.
TEST_F(SongTablesTest, InjectedFailuresAreTracedWithTheirLines) {
    { VolumeBuilder builder = build(); DeviceSongs(builder, {Song(u"\\a", u"A", u"T", 1), Song(u"\\b", u"A", u"U", 2)}); }
    SongTables& songs = mounted();
    struct Case {
        EdbCall call;
        unsigned skip;
        std::vector<std::string> expected;
        std::uint32_t records;  // what view 11 still returns
    };
    // The skip count lets that many calls through first: with one skipped, the first record is
    // read, the second read fails and one record is kept. A failed open leaves nothing; a failed
    // close comes after both records were read.
    const Case cases[] = {
        {EdbCall::Open, 0, {"MVDB: CeOpenDatabaseInSession Failed:31"}, 0},
        {EdbCall::Read, 1, {"MVDB: CeReadRecordProps Failed:31"}, 1},
        {EdbCall::Close, 0, {"MVDB: Failed to close edb database !"}, 2},
    };
    for (const Case& c : cases) {
        platform::InjectEdbFailure(c.call, platform::ERROR_GEN_FAILURE, c.skip);
        SongQuery query(11, SongField::Album | SongField::Title | SongField::Track);
        query.conditions[0].setString(u"A");
        clearLog();
        EXPECT_EQ(songs.query(query), kSuccess);
        EXPECT_EQ(lines(), c.expected);
        EXPECT_EQ(query.recordCount, c.records);
    }

    clearLog();
    platform::InjectEdbFailure(EdbCall::Delete, platform::ERROR_GEN_FAILURE);
    InsertRequest request;
    std::int32_t position = 0;
    request.tableId = kNowPlayingTable;
    request.mask = 2;
    request.recordCount = 1;
    request.records = &position;
    ASSERT_EQ(songs.insert(request), kSuccess);
    EXPECT_EQ(songs.clearTable(kNowPlayingTable), kFailed);
    EXPECT_EQ(lines(), (std::vector<std::string>{"MVDB: Database::clearRecords(): CeDeleteRecord Failed : 31"}));
    // The injected failure was used up by the first clear, so the same call now succeeds.
    EXPECT_EQ(songs.clearTable(kNowPlayingTable), kSuccess);

    // The old tables go first, so that tables() makes a new, unmounted object and the injected
    // failure hits its first mount.
    tables_.reset();
    clearLog();
    platform::InjectEdbFailure(EdbCall::Mount, platform::ERROR_ACCESS_DENIED);
    EXPECT_FALSE(tables().init());
    EXPECT_TRUE(logged("MVDB: CeMountDBVolEx Failed:5")) << log();
    EXPECT_TRUE(tables().init()) << "the next operation tries again";
}

TEST_F(SongTablesTest, BuffersHandOutBlocksWithinSegments) {
    // Of 16 bytes, 10 are taken and 6 remain, so a block of 8 opens a second segment: a block does
    // not span two.
    SegmentedBuffer segments(16);
    void* a = segments.appendData("0123456789", 10);
    void* b = segments.appendData(nullptr, 8);  // does not fit the rest of the first segment
    EXPECT_NE(a, nullptr);
    EXPECT_NE(b, nullptr);
    EXPECT_NE(static_cast<char*>(b), static_cast<char*>(a) + 10);
    EXPECT_EQ(segments.appendData(nullptr, 17), nullptr);
    EXPECT_TRUE(logged("MVDB: SegmentedBuffer::appendData(): Required size:17 > Segment size:16"));
    segments.reset(false);
    EXPECT_EQ(segments.appendData(nullptr, 4), a) << "segments are reused after a reset";

    ContinuousBuffer pointers;
    for (int i = 0; i < 40; ++i) pointers.appendData(&pointers, ContinuousBuffer::kReadGrowth);
    EXPECT_EQ(pointers.count(), 40u);
    // Capacity counts bytes, count() entries. Forty entries outgrow the first 33 slots once, which
    // gives 66 slots.
    EXPECT_EQ(pointers.capacity(), 33 * sizeof(void*) + 33 * sizeof(void*)) << "grown by 32 entries at a time";
}

}  // namespace
}  // namespace media_test
