// Random volumes against a reference written from the views' rules: every view's records must equal what the
// reference derives from the songs as written, exactly where the order is fixed and as multisets where it is not.

#include "SongTablesFixture.h"

#include "songs/RecordOrder.h"

#include <map>
#include <random>
#include <tuple>

namespace media_test {
namespace {

using Text = std::optional<std::u16string>;

// The song does not know its storage, yet matching() needs it to rebuild the storage order.
struct ModelSong {
    std::u16string storage;
    VolumeBuilder::Song song;
};

// The title is drawn independently of the song at the path, so it may differ from the song's own
// and shows up only when no song is found.
struct ModelEntry {
    platform::LONG playlist, position;
    std::u16string path, title;
};

// Fields of a song by external id (texts only).
const Text& Field(const VolumeBuilder::Song& song, std::uint32_t field) {
    // The result refers into the song and lives as long as it does. A field without a case of its
    // own, Track included, ends up as the composer, so callers must pass text fields.
    switch (field) {
    case SongField::Path: return song.path;
    case SongField::Album: return song.album;
    case SongField::Title: return song.title;
    case SongField::Artist: return song.artist;
    case SongField::Genre: return song.genre;
    default: return song.composer;
    }
}

// What a query returns for one song with the mask path|album|title|track.
using Row = std::tuple<std::u16string, std::u16string, std::u16string, platform::LONG>;
// An absent text becomes an empty one, since a record gives back empty text for a missing
// property. Matching still tells the two apart, as it works on the song itself.
Row RowOf(const VolumeBuilder::Song& song) {
    return {song.path.value_or(u""), song.album.value_or(u""), song.title.value_or(u""), song.track};
}
constexpr std::uint32_t kRowMask = SongField::Path | SongField::Album | SongField::Title | SongField::Track;
std::vector<Row> Rows(const SongQuery& query) {
    // A record holds the masked fields one after another, three text pointers and then the track,
    // so with 8-byte pointers the offsets are 0, 8, 16 and 24. A change to kRowMask has to be
    // followed here.
    const std::uint32_t p = 0, a = sizeof(void*), t = 2 * sizeof(void*), k = 3 * sizeof(void*);
    std::vector<Row> rows;
    for (std::uint32_t i = 0; i < query.recordCount; ++i) {
        const void* r = query.records[i];
        rows.emplace_back(RecordText(r, p), RecordText(r, a), RecordText(r, t), RecordInteger(r, k));
    }
    return rows;
}

// The part of a row that the album, track, title order fixes: ties beyond it come in any order.
std::tuple<bool, std::u16string, platform::LONG, std::u16string> OrderKey(const Row& row) {
    // False sorts before true, so songs without an album come last. They are ordered by title,
    // with the track blanked to 0. Songs with an album have the title blanked instead: track 2 of
    // Blue titled a and track 2 of Blue titled b get the same key, so either may come first.
    const bool noAlbum = std::get<1>(row).empty();
    return {noAlbum, std::get<1>(row), noAlbum ? 0 : std::get<3>(row), noAlbum ? std::get<2>(row) : u""};
}

class ModelTest : public SongTablesTest {
protected:
    // A fixed seed makes a failing run repeatable. The distributions are left to the standard
    // library, so another library may draw other volumes from the same seed.
    std::mt19937 random_{20261214};

    template <class T>
    const T& pick(const std::vector<T>& pool) {
        // The pool must not be empty, or size() - 1 wraps round to a huge bound. The result refers
        // into the pool.
        return pool[std::uniform_int_distribution<std::size_t>(0, pool.size() - 1)(random_)];
    }
    Text maybe(const std::vector<std::u16string>& pool) {
        // The range 0 to 5 includes both ends, so one draw in six leaves the property absent.
        return std::uniform_int_distribution<int>(0, 5)(random_) == 0 ? Text() : Text(pick(pool));
    }

    // The order counts: matching() walks the storages in this order, and the test names the cards
    // to the tables in the same one.
    const std::vector<std::u16string> storages_{u"device", u"CardA", u"CardB"};
    // Chosen to separate kinds of comparison. Blue and blue differ only in case. U+1F600 is stored
    // as a surrogate pair starting with 0xD83D, so by code units it sorts before U+E000, though by
    // code point it would come after.
    const std::vector<std::u16string> albums_{u"Blue", u"blue", u"Red", u"\u00C4ther", u"\U0001F600x", u"\uE000"};
    const std::vector<std::u16string> artists_{u"Ann", u"ann", u"Bob"};
    const std::vector<std::u16string> genres_{u"Pop", u"Rock"};
    const std::vector<std::u16string> composers_{u"C1", u"C2"};
    // By code units B sorts before a, and the full-width letter U+FF21 after them all.
    const std::vector<std::u16string> titles_{u"a", u"b", u"B", u"c", u"\uFF21"};

    std::vector<ModelSong> songs_;
    std::vector<ModelEntry> entries_;

    // Needs at least one song, as the playlist draws from the paths written. It deletes the files
    // of the previous volume, so the caller has to drop the tables open on them first.
    void makeVolume(int songs) {
        songs_.clear();
        entries_.clear();
        std::filesystem::remove_all(root() / "Application Data");  // the last round's volume
        VolumeBuilder builder = build();
        for (const std::u16string& storage : storages_) builder.songTable(storage);
        builder.libraryTables();
        std::vector<std::u16string> paths;
        for (int i = 0; i < songs; ++i) {
            ModelSong model;
            model.storage = pick(storages_);
            // Some paths repeat on another storage (a card copy of a song).
            std::u16string path = u"\\p" + std::u16string(1, static_cast<char16_t>(u'A' + i % 20));
            // Paths must be unique within a storage, but may repeat across storages. Songs 3 and
            // 23 both start as \pD; if they share a storage, the second becomes \pD-b, since 23 /
            // 20 is 1. Songs with the same letter have different quotients, so the suffix cannot
            // clash.
            bool taken = false;
            for (const ModelSong& other : songs_) taken |= other.storage == model.storage && *other.song.path == path;
            if (taken) path += u"-" + std::u16string(1, static_cast<char16_t>(u'a' + i / 20));
            model.song.path = path;
            model.song.album = maybe(albums_);
            model.song.title = maybe(titles_);
            model.song.artist = maybe(artists_);
            model.song.genre = maybe(genres_);
            model.song.composer = maybe(composers_);
            model.song.track = std::uniform_int_distribution<platform::LONG>(0, 3)(random_);
            builder.addSong(model.storage, model.song);
            songs_.push_back(model);
            paths.push_back(path);
        }
        for (platform::LONG position = 0; position < 6; ++position) {
            // Position 2 gets a path that no song has, so each round covers an entry without a
            // song. The other entries may draw the same path twice.
            const bool missing = position == 2;
            ModelEntry entry{1, position, missing ? u"\\nowhere" : pick(paths), pick(titles_)};
            builder.addPlaylistEntry(entry.playlist, entry.position, entry.path, entry.title);
            entries_.push_back(entry);
        }
    }

    // The songs in storage order (list order, then write order) that match every key field.
    std::vector<const VolumeBuilder::Song*> matching(const std::vector<std::uint32_t>& keys,
                                                     const std::vector<std::u16string>& values) const {
        // The pointers lead into songs_ and hold until makeVolume fills it again.
        std::vector<const VolumeBuilder::Song*> found;
        for (const std::u16string& storage : storages_) {
            for (const ModelSong& model : songs_) {
                if (model.storage != storage) continue;
                // Stays true when there are no keys, so an empty key list matches every song.
                bool equal = true;
                for (std::size_t i = 0; i < keys.size(); ++i) {
                    // An absent property equals no value, not even the empty text.
                    const Text& value = Field(model.song, keys[i]);
                    equal &= value.has_value() && *value == values[i];
                }
                if (equal) found.push_back(&model.song);
            }
        }
        return found;
    }

    void checkSongsView(SongTables& tables, std::uint32_t view, const std::vector<std::uint32_t>& keys) {
        std::vector<std::u16string> values;
        SongQuery query(view, kRowMask);
        for (std::size_t i = 0; i < keys.size(); ++i) {
            // A path is taken from the first song and so has at least one match. The other values
            // come from the pools and may match nothing, in which case an empty result is
            // expected.
            const std::vector<std::u16string>& pool = keys[i] == SongField::Album    ? albums_
                                                      : keys[i] == SongField::Artist ? artists_
                                                      : keys[i] == SongField::Genre  ? genres_
                                                      : keys[i] == SongField::Path   ? std::vector<std::u16string>{*songs_[0].song.path}
                                                                                     : composers_;
            values.push_back(pick(pool));
            query.conditions[i].setString(values.back().c_str());
        }
        // A failed ASSERT leaves only this helper; the test goes on with the next view.
        ASSERT_EQ(tables.query(query), kSuccess);
        std::vector<Row> expected;
        for (const VolumeBuilder::Song* song : matching(keys, values)) expected.push_back(RowOf(*song));
        const std::vector<Row> actual = Rows(query);
        std::vector<Row> sortedActual = actual, sortedExpected = expected;
        std::sort(sortedActual.begin(), sortedActual.end());
        std::sort(sortedExpected.begin(), sortedExpected.end());
        // Sorting both sides compares them as multisets: it finds missing, extra and doubled rows
        // but says nothing about order, which the loop below checks on the unsorted rows.
        ASSERT_EQ(sortedActual, sortedExpected) << "view " << view;
        // Starting at 1 compares neighbours and skips results of no or one row.
        for (std::size_t i = 1; i < actual.size(); ++i) {
            ASSERT_LE(OrderKey(actual[i - 1]), OrderKey(actual[i])) << "view " << view << " at " << i;
        }
    }

    // The view's texts are compared as they come, so they must be distinct and already sorted by
    // code unit. Songs with the albums Red, none, blue and Red call for the empty text, Red, blue.
    // The pools run parallel to the keys.
    void checkValuesView(SongTables& tables, std::uint32_t view, std::uint32_t value,
                         const std::vector<std::uint32_t>& keys, const std::vector<std::vector<std::u16string>*>& pools) {
        std::vector<std::u16string> values;
        SongQuery query(view, value);
        for (std::size_t i = 0; i < keys.size(); ++i) {
            values.push_back(pick(*pools[i]));
            query.conditions[i].setString(values.back().c_str());
        }
        ASSERT_EQ(tables.query(query), kSuccess);
        std::vector<std::u16string> expected;
        for (const VolumeBuilder::Song* song : matching(keys, values)) {
            const std::u16string text = Field(*song, value).value_or(u"");
            // Exact comparison keeps texts that differ only in case as separate values.
            if (std::find(expected.begin(), expected.end(), text) == expected.end()) expected.push_back(text);
        }
        std::sort(expected.begin(), expected.end());
        ASSERT_EQ(Texts(query), expected) << "view " << view;
    }
};

TEST_F(ModelTest, EveryViewMatchesTheReference) {
    setCards(u"CardA;CardB;");
    // Copies, because checkValuesView takes pointers to non-const vectors and the pools are const
    // members.
    std::vector<std::u16string> albums = albums_, artists = artists_, genres = genres_, composers = composers_;
    for (int round = 0; round < 4; ++round) {
        // The tables go before makeVolume deletes their files, and are mounted again only once the
        // new volume is written.
        tables_.reset();
        // The rounds have 12, 26, 40 and 54 songs. From the second on, the 20 path letters run
        // out, so paths repeat.
        makeVolume(12 + round * 14);
        SongTables& tables = mounted();
        using namespace SongField;

        // View 1: every song by title; equal titles in any order.
        SongQuery all(1, kRowMask);
        ASSERT_EQ(tables.query(all), kSuccess);
        std::vector<Row> rows = Rows(all), expectedAll;
        for (const ModelSong& model : songs_) expectedAll.push_back(RowOf(model.song));
        // Has to come before the sort below, which would wipe out the order being checked.
        for (std::size_t i = 1; i < rows.size(); ++i) ASSERT_LE(std::get<2>(rows[i - 1]), std::get<2>(rows[i]));
        std::sort(rows.begin(), rows.end());
        std::sort(expectedAll.begin(), expectedAll.end());
        ASSERT_EQ(rows, expectedAll);

        // Each pass draws new condition values for the same volume.
        for (int repeat = 0; repeat < 3; ++repeat) {
            checkSongsView(tables, 5, {Path});
            checkSongsView(tables, 10, {Artist});
            checkSongsView(tables, 11, {Album});
            checkSongsView(tables, 12, {Genre});
            checkSongsView(tables, 13, {Composer});
            checkSongsView(tables, 20, {Artist, Album});
            checkSongsView(tables, 21, {Genre, Artist});
            checkSongsView(tables, 22, {Genre, Album});
            checkSongsView(tables, 23, {Composer, Artist});
            checkSongsView(tables, 24, {Composer, Album});
            checkSongsView(tables, 26, {Genre, Artist, Album});
            checkValuesView(tables, 15, Album, {Artist}, {&artists});
            checkValuesView(tables, 16, Artist, {Genre}, {&genres});
            checkValuesView(tables, 17, Artist, {Composer}, {&composers});
            checkValuesView(tables, 18, Album, {Composer}, {&composers});
            checkValuesView(tables, 19, Album, {Genre}, {&genres});
            checkValuesView(tables, 25, Album, {Genre, Artist}, {&genres, &artists});
        }
        // These run on the whole volume without conditions, so each song counts, and songs lacking
        // the field add one empty text.
        for (std::uint32_t field : {Album, Artist, Genre, Composer}) {
            SongQuery distinct(0, field);
            ASSERT_EQ(tables.valuesOfField(field)->execute(distinct), kSuccess);
            std::vector<std::u16string> expected;
            for (const ModelSong& model : songs_) {
                const std::u16string text = Field(model.song, field).value_or(u"");
                if (std::find(expected.begin(), expected.end(), text) == expected.end()) expected.push_back(text);
            }
            std::sort(expected.begin(), expected.end());
            std::vector<std::u16string> actual;
            // The mask is a single field, so its text sits at offset 0 of the record.
            for (const void* record : distinct.pointers) actual.emplace_back(RecordText(record, 0));
            ASSERT_EQ(actual, expected);
        }

        // View 28: entries in position order; each song found on every storage that holds it, else a stand-in.
        SongQuery playlist(28, kRowMask);
        // makeVolume files all its entries under playlist 1.
        playlist.conditions[0].setInteger(1);
        ASSERT_EQ(tables.query(playlist), kSuccess);
        std::vector<Row> expectedPlaylist;
        for (const ModelEntry& entry : entries_) {
            // A path held by the device and CardB yields two rows, in storage order. The missing
            // path yields one row made from the entry: its path, no album, its title and track 0.
            const std::vector<const VolumeBuilder::Song*> found = matching({Path}, {entry.path});
            for (const VolumeBuilder::Song* song : found) expectedPlaylist.push_back(RowOf(*song));
            if (found.empty()) expectedPlaylist.emplace_back(entry.path, u"", entry.title, 0);
        }
        // Compared without sorting, since the entries and the storages fix the order completely.
        ASSERT_EQ(Rows(playlist), expectedPlaylist);
    }
}

}  // namespace
}  // namespace media_test
