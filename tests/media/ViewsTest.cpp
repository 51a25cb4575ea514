/*
 * Queries the views by number over two song storages and the library tables, and checks order,
 * record layout, result codes and trace lines. ViewsTest::SetUp() writes one volume for the view
 * tests, which then mount it through mounted(). A record is a packed row of pointers and 4-byte
 * integers, so texts are read at offsets worked out from the mask. The last two tests need no
 * volume: they call the comparison and the sort directly on hand-made records.
 */
#include "SongTablesFixture.h"

#include "songs/RecordOrder.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <string>
#include <vector>

namespace media_test {
namespace {

using platform::EdbCall;
// The order of the names here does not matter: fields follow their bits, so a view's records hold
// album, title, track.
constexpr std::uint32_t kAlbumTrackTitle = SongField::Album | SongField::Track | SongField::Title;

// Songs go in out of order and Ann's are spread over both storages, so a sorted result cannot come
// from the order of insertion or from reading one table after the other. The card value is set
// before the first tables() call, which reads it.
class ViewsTest : public SongTablesTest {
protected:
    // Two storages: "device" and the card "SD".
    void SetUp() override {
        SongTablesTest::SetUp();
        setCards(u"SD;");
        VolumeBuilder builder = build();
        builder.songTable(u"device");
        builder.songTable(u"SD");
        builder.libraryTables();
        builder.addSong(u"device", Song(u"\\d\\2", u"Blue", u"Second", 2, u"Ann"));
        builder.addSong(u"device", Song(u"\\d\\x", std::nullopt, u"Loose", 0, u"Ann"));
        builder.addSong(u"device", Song(u"\\d\\o", u"Other", u"Else", 1, u"Bob"));
        builder.addSong(u"SD", Song(u"\\s\\1", u"Blue", u"First", 1, u"Ann"));
        builder.addSong(u"SD", Song(u"\\s\\3", u"Red", u"Third", 3, u"Ann"));
        builder.addGroup(1, u"Bob");
        builder.addGroup(1, u"Ann");
        builder.addGroup(0, u"Blue");
        builder.addPlaylist(u"Mix", 1, 7, u"\\mix.wpl");
        builder.addPlaylistEntry(7, 0, u"\\d\\2", u"Second");
        // No storage has a song with this path, so only the entry itself can supply its texts.
        builder.addPlaylistEntry(7, 1, u"\\gone\\card.mp3", u"Gone");
        builder.addPlaylistEntry(7, 2, u"\\s\\1", u"First");
        builder.addPlaylistEntry(8, 0, u"\\d\\o", u"Else");
    }
};

TEST_F(ViewsTest, ResultCodesAndTheirLines) {
    struct Case {
        std::uint32_t view, mask;
        std::uint32_t result;
        std::vector<std::string> lines;
    };
    // Ids 0 and 29 have no view. In 8 | 2048 one of two fields is known, hence 1/2. The last two
    // masks hold known fields, but none that the view sorts by.
    const Case cases[] = {
        {0, 8, kInvalidId, {"MVDB: Database::findView(): Error TABLE_ID:0", "MVDB: Database::query(): View not found !"}},
        {29, 8, kInvalidId, {"MVDB: Database::findView(): Error TABLE_ID:29", "MVDB: Database::query(): View not found !"}},
        {11, 8 | 2048, kFieldsMismatch, {"MVDB: Valid Fields Count = 1/2"}},
        {6, 4, kNoSortingField, {"MVDB: View_GroupsOfType::checkSortingFields(): Error Field ID:4",
                                 "MVDB: No sorting fields in queried fields !"}},
        {1, 2, kNoSortingField, {"MVDB: No sorting fields in queried fields !"}},
    };
    // This is the object that mounted() initializes later, so the same tables go from refusing to
    // answering. Before the mount, query() and clearTable() return kNotReady but insert() returns
    // kFailed.
    SongTables& songs = tables();
    SongQuery unmounted(1, 8);
    EXPECT_EQ(songs.query(unmounted), kNotReady);
    EXPECT_EQ(lines().back(), "MVDB: Database::query(): EDB not ready !");
    EXPECT_EQ(songs.clearTable(kNowPlayingTable), kNotReady);
    EXPECT_EQ(lines().back(), "MVDB: Database::clearTable(): EDB not ready !");
    InsertRequest request;
    request.tableId = kNowPlayingTable;
    EXPECT_EQ(songs.insert(request), kFailed);
    EXPECT_EQ(lines().back(), "MVDB: EDB unmounted !");

    mounted();
    for (const Case& c : cases) {
        SongQuery query(c.view, c.mask);
        clearLog();
        EXPECT_EQ(songs.query(query), c.result) << c.view;
        EXPECT_EQ(lines(), c.lines) << c.view;
        EXPECT_EQ(query.recordCount, 0u);
    }
    clearLog();
    EXPECT_EQ(songs.clearTable(5), kInvalidId);
    EXPECT_EQ(lines(), (std::vector<std::string>{"MVDB: Database::findTableSpec(): Error TABLE_ID:5",
                                                 "MVDB: Error Table ID:5"}));
    clearLog();
    request.tableId = 1;
    EXPECT_EQ(songs.insert(request), kInvalidId);
    EXPECT_EQ(lines(), (std::vector<std::string>{"MVDB: Database::findTableSpec(): Error TABLE_ID:1",
                                                 "MVDB: Database::insert(): Error table id !"}));
}

TEST_F(ViewsTest, SongViewsReadEveryStorageInTheirOrder) {
    SongTables& songs = mounted();
    const std::uint32_t title = sizeof(void*);  // after the album in album|title|track records

    SongQuery all(1, SongField::Title);
    ASSERT_EQ(songs.query(all), kSuccess);
    EXPECT_EQ(Texts(all), (std::vector<std::u16string>{u"Else", u"First", u"Loose", u"Second", u"Third"}));

    SongQuery album(11, kAlbumTrackTitle);
    album.conditions[0].setString(u"Blue");
    ASSERT_EQ(songs.query(album), kSuccess);
    EXPECT_EQ(album.recordSize, 2 * sizeof(void*) + 4);
    EXPECT_EQ(Texts(album, title), (std::vector<std::u16string>{u"First", u"Second"})) << "by track over storages";

    // Blue 1, Blue 2 and Red 3 follow by album and track. "Loose" reads as an empty album, which
    // plain text order would put first.
    SongQuery artist(10, kAlbumTrackTitle);
    artist.conditions[0].setString(u"Ann");
    ASSERT_EQ(songs.query(artist), kSuccess);
    EXPECT_EQ(Texts(artist, title), (std::vector<std::u16string>{u"First", u"Second", u"Third", u"Loose"}))
        << "albums first, then the songs without album";

    SongQuery pair(20, SongField::Title);
    pair.conditions[0].setString(u"Ann");
    pair.conditions[1].setString(u"Red");
    ASSERT_EQ(songs.query(pair), kSuccess);
    EXPECT_EQ(Texts(pair), (std::vector<std::u16string>{u"Third"}));

    // Even Ann's "Loose" is not found: an album that was never stored does not equal the empty
    // text, though it reads back as one.
    SongQuery unset(20, SongField::Title);  // conditions not set match the empty text only
    unset.conditions[0].setString(u"Ann");
    ASSERT_EQ(songs.query(unset), kSuccess);
    EXPECT_EQ(unset.recordCount, 0u);

    SongQuery byPath(5, SongField::Path);
    byPath.conditions[0].setString(u"\\s\\3");
    ASSERT_EQ(songs.query(byPath), kSuccess);
    EXPECT_EQ(Texts(byPath), (std::vector<std::u16string>{u"\\s\\3"}));

    SongQuery albums(15, SongField::Album);
    albums.conditions[0].setString(u"Ann");
    ASSERT_EQ(songs.query(albums), kSuccess);
    EXPECT_EQ(Texts(albums), (std::vector<std::u16string>{u"", u"Blue", u"Red"})) << "Blue once";

    // Error 87, invalid parameter, comes once for "device" and once for "SD". A failed open only
    // leaves that table out, so the query succeeds with nothing.
    SongQuery selector(14, SongField::Title);  // its order is declared by no table
    selector.conditions[0].setInteger(49);
    clearLog();
    ASSERT_EQ(songs.query(selector), kSuccess);
    EXPECT_EQ(selector.recordCount, 0u);
    EXPECT_EQ(lines(), (std::vector<std::string>{"MVDB: CeOpenDatabaseInSession Failed:87",
                                                 "MVDB: CeOpenDatabaseInSession Failed:87"}));
}

TEST_F(ViewsTest, TableAndGroupViews) {
    SongTables& songs = mounted();
    SongQuery artists(6, SongField::Artist);
    ASSERT_EQ(songs.query(artists), kSuccess);
    EXPECT_EQ(artists.recordSize, sizeof(void*));
    EXPECT_EQ(artists.mask, SongField::Artist) << "the caller's mask is restored";
    EXPECT_EQ(Texts(artists), (std::vector<std::u16string>{u"Ann", u"Bob"}));

    SongQuery playlists(3, 2 | 8);
    ASSERT_EQ(songs.query(playlists), kSuccess);
    ASSERT_EQ(playlists.recordCount, 1u);
    EXPECT_EQ(RecordInteger(playlists.records[0], sizeof(void*)), 7);

    // The order is by position, 0, 1, 2; by title it would be First, Gone, Second. The entry of
    // list 8 stays out.
    SongQuery entries(27, 16);
    entries.conditions[0].setInteger(7);
    ASSERT_EQ(songs.query(entries), kSuccess);
    EXPECT_EQ(Texts(entries), (std::vector<std::u16string>{u"Second", u"Gone", u"First"}));
}

TEST_F(ViewsTest, PlaylistSongsStandInForSongsOnARemovedCard) {
    SongTables& songs = mounted();
    // The first and third entries have their songs in different storages. The second has none: its
    // record takes path and title from the entry, gets an empty album and keeps its place, so the
    // list stays complete and in order.
    SongQuery query(28, SongField::Path | SongField::Album | SongField::Title);
    query.conditions[0].setInteger(7);
    ASSERT_EQ(songs.query(query), kSuccess);
    ASSERT_EQ(query.recordCount, 3u);
    const std::uint32_t album = sizeof(void*), title = 2 * sizeof(void*);
    EXPECT_EQ(Texts(query), (std::vector<std::u16string>{u"\\d\\2", u"\\gone\\card.mp3", u"\\s\\1"}));
    EXPECT_EQ(Texts(query, album), (std::vector<std::u16string>{u"Blue", u"", u"Blue"}));
    EXPECT_EQ(Texts(query, title), (std::vector<std::u16string>{u"Second", u"Gone", u"First"}));
}

TEST_F(ViewsTest, AMissingCardTableIsSkippedAndChangesAreSeen) {
    SongTables& songs = mounted();
    SongQuery query(1, SongField::Title);
    ASSERT_EQ(songs.query(query), kSuccess);
    EXPECT_EQ(query.recordCount, 5u);
    {
        VolumeBuilder other = build();  // the audio program, while the volume stays mounted
        other.dropTable(u"SD");
        other.addSong(u"device", Song(u"\\d\\new", u"New", u"Newest"));
    }
    clearLog();
    // The card value still names "SD", so its table is tried, the open fails with 2, not found,
    // and the device is read all the same. No init() lies between the queries: the new row is seen
    // without a remount.
    ASSERT_EQ(songs.query(query), kSuccess);
    EXPECT_EQ(Texts(query), (std::vector<std::u16string>{u"Else", u"Loose", u"Newest", u"Second"}));
    EXPECT_EQ(lines(), (std::vector<std::string>{"MVDB: CeOpenDatabaseInSession Failed:2"}));
}

TEST_F(ViewsTest, InsertStopsAtTheFirstRefusedRecordAndClearEmptiesTheTable) {
    SongTables& songs = mounted();
    // A record for mask 2 | 4 is a 4-byte number and then a path pointer, without padding. With
    // 8-byte pointers that makes 12 bytes and can leave the pointer unaligned, hence memcpy.
    unsigned char records[3][4 + sizeof(void*)];
    const char16_t* paths[] = {u"\\a", u"\\b", u"\\c"};
    for (int i = 0; i < 3; ++i) {
        std::memcpy(records[i], &i, 4);
        std::memcpy(records[i] + 4, &paths[i], sizeof(void*));
    }
    platform::InjectEdbFailure(EdbCall::Write, platform::ERROR_GEN_FAILURE, 1);
    InsertRequest request;
    request.tableId = kNowPlayingTable;
    request.mask = 2 | 4;
    request.recordCount = 3;
    request.records = records;
    clearLog();
    EXPECT_EQ(songs.insert(request), kFailed);
    EXPECT_EQ(request.inserted, 1u);
    EXPECT_EQ(lines(), (std::vector<std::string>{"MVDB: ::CeWriteRecordProps() Failed: 31",
                                                 "MVDB: EDB database write record failed !"}));
    SongQuery nowPlaying(2, 2 | 4);
    ASSERT_EQ(songs.query(nowPlaying), kSuccess);
    EXPECT_EQ(Texts(nowPlaying, 4), (std::vector<std::u16string>{u"\\a"}));

    // A caller can go on from inserted: with 1 stored, the other 2 start at records[1]. The rows
    // lie back to back at exactly the record size, so one pointer covers both.
    request.recordCount = 2;
    request.records = records[1];
    EXPECT_EQ(songs.insert(request), kSuccess);
    EXPECT_EQ(songs.clearTable(kNowPlayingTable), kSuccess);
    ASSERT_EQ(songs.query(nowPlaying), kSuccess);
    EXPECT_EQ(nowPlaying.recordCount, 0u);
}

TEST(AlbumTrackTitleOrder, TracksCompareWithoutOverflow) {
    // Records of album, track, title.
    struct Record {
        // The track stands between the pointers here, unlike in a view's records; the offsets tell
        // the comparison where each field is. Only pointers are stored, so the texts must outlive
        // the record, as literals do.
        unsigned char bytes[2 * sizeof(void*) + 4];
        Record(const char16_t* album, std::int32_t track, const char16_t* title) {
            std::memcpy(bytes, &album, sizeof(void*));
            std::memcpy(bytes + sizeof(void*), &track, 4);
            std::memcpy(bytes + sizeof(void*) + 4, &title, sizeof(void*));
        }
    };
    const AlbumTrackTitleOffsets offsets{0, sizeof(void*), sizeof(void*) + 4};
    // INT32_MAX - (-1) is 2147483648, one past the range; wrapped, it would be negative and put
    // the high track first.
    const Record high(u"A", INT32_MAX, u"x"), low(u"A", -1, u"y"), none(u"", 0, u"a"), other(u"B", 0, u"b");
    EXPECT_GT(compareAlbumTrackTitle(high.bytes, low.bytes, offsets), 0) << "a subtraction would wrap";
    EXPECT_LT(compareAlbumTrackTitle(low.bytes, high.bytes, offsets), 0);
    EXPECT_LT(compareAlbumTrackTitle(other.bytes, none.bytes, offsets), 0) << "an album comes first";
    EXPECT_LT(compareAlbumTrackTitle(high.bytes, other.bytes, offsets), 0);
}

// Text order is the order of the 16-bit units, a prefix first, whatever part of their texts the records share.
TEST(TextOrder, SortByTextOrdersByUnitsWhateverTheTextsShare) {
    // In the fourth case the surrogate pair starts with 0xD800 and so comes before 0xFF21 and
    // 0xFFFF; by code point, U+10000, it would be last. The first two cases mix prefixes with
    // texts that differ only in their last unit.
    const std::vector<std::vector<std::u16string>> cases = {
        {u"Title 10", u"Title 1", u"Title 100", u"Title 10001", u"Title 10000", u"Title 2", u"Title "},
        {u"b", u"", u"ab", u"a", u"abcde", u"abcd", u"abcc", u"abcdf"},
        {u"same", u"same", u"same"},
        {u"\xFFFF", u"\x0001", u"z", u"\xD800\xDC00", u"\xFF21"},
        {u"only"},
        {},
    };
    for (const std::vector<std::u16string>& texts : cases) {
        // Each record is one slot holding its text's pointer.
        std::vector<const char16_t*> slots;
        // All slots are in place before the next loop takes their addresses; a later push_back
        // could move them and leave the records pointing at freed memory.
        for (const std::u16string& text : texts) slots.push_back(text.c_str());
        ContinuousBuffer records;
        for (const char16_t*& slot : slots) records.appendData(&slot, ContinuousBuffer::kReadGrowth);
        SortByText(records, 0);
        std::vector<std::u16string> sorted;
        for (void* record : records) sorted.emplace_back(RecordText(record, 0));
        std::vector<std::u16string> expected = texts;
        // std::u16string also compares unit by unit, and equal texts are interchangeable here, so
        // the check does not depend on the sort being stable.
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(sorted, expected);
    }
}

}  // namespace
}  // namespace media_test
