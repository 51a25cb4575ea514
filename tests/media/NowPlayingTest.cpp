/*
 * Checks the list of songs being played: how it is written to its table and read back, how
 * shuffling reorders it, and how neighbouring songs with the same album art form runs. The fixture
 * builds a volume of numbered songs and playlists, then opens a MusicDatabase on it. A test
 * selects a playlist as the current list, acts on it, and often opens a second MusicDatabase to
 * see what reached the table and not just memory. Album art answers depend on order:
 * GetCurAlbumArtList builds the runs that GetAlbumArtIndex and CheckGroupMusics use afterwards.
 * Shuffles draw from one shared random source, so the tests seed it first.
 */
#include "SongTablesFixture.h"

#include "library/MusicDatabase.h"
#include "library/MusicRandom.h"

#include <algorithm>
#include <numeric>

namespace media_test {
namespace {

using Parvel::database::MusicDatabase;
using Parvel::database::MusicInfo;
using Parvel::database::MusicWhereConditions;
using Parvel::database::SeedMusicRandom;

constexpr int kSongs = 50;

std::u16string Numbered(const char16_t* format, int number) { return platform::Format(format, number); }

// 50 songs on the device; playlist n (0 to 50) holds the first n of them, so Select(28, "ID<n>") gives a list of
// n songs. The first four carry the album art A, A, B, A; the rest runs of varied length.
class NowPlayingTest : public SongTablesTest {
protected:
    // The volume is committed before the database is opened on its tables, so the songs and
    // playlists are there from the first Select.
    void SetUp() override {
        SongTablesTest::SetUp();
        VolumeBuilder builder = build();
        builder.songTable(u"device");
        builder.libraryTables();
        const char16_t* firstArt[] = {u"\\A.jpg", u"\\A.jpg", u"\\B.jpg", u"\\A.jpg"};
        for (int i = 0; i < kSongs; ++i) {
            // Three songs in a row share an album: i / 3 puts songs 0 to 2 into "Album 0", 3 to 5
            // into "Album 1".
            VolumeBuilder::Song song = Song(path(i), Numbered(u"Album %d", i / 3), Numbered(u"T%02d", i), 1, u"Ann");
            song.genre = u"Jazz";
            // From song 4 on, i * i % 7 is 0, 1, 2 or 4, and dividing by 3 leaves 0 or 1, so two
            // pictures alternate unevenly: song 4 has art0, 5 has art1, 6 to 8 have art0, 9 has
            // art1.
            song.albumArt = i < 4 ? std::u16string(firstArt[i]) : Numbered(u"\\art%d.jpg", (i * i % 7) / 3);
            builder.addSong(u"device", song);
        }
        // Runs up to and including kSongs, so there is an empty playlist 0 as well as a full one.
        // The entries use n as the playlist's id, and selectFirst relies on that when it asks for
        // "ID<n>".
        for (int n = 0; n <= kSongs; ++n) {
            builder.addPlaylist(Numbered(u"P%02d", n), 0, n, u"\\p.m3u");
            for (int i = 0; i < n; ++i) builder.addPlaylistEntry(n, i, path(i), Numbered(u"T%02d", i));
        }
        builder.commit();
        database_.emplace(tables());
    }
    void TearDown() override {
        // Closed before the base fixture takes down the tables it works on.
        database_.reset();
        SongTablesTest::TearDown();
    }

    static std::u16string path(int i) { return Numbered(u"\\s%02d.mp3", i); }

    // Makes the current list the first n songs.
    void selectFirst(MusicDatabase& database, int n) {
        MusicWhereConditions playlist;
        playlist.AddCondition(Numbered(u"ID%d", n).c_str());
        ASSERT_TRUE(database.Select(28, &playlist));
        ASSERT_EQ(database.GetListCount(), static_cast<std::uint32_t>(n));
    }

    // Element i is the play position of list item i, not the item played at position i. A shuffled
    // list of three could give 2, 0, 1: the second song plays first.
    static std::vector<std::int32_t> playOrder(const MusicDatabase& database) {
        std::vector<std::int32_t> order;
        for (std::uint32_t i = 0; i < database.GetListCount(); ++i) {
            order.push_back(database.GetIndexForShuffle(static_cast<std::int32_t>(i)));
        }
        return order;
    }

    static std::vector<std::u16string> titles(const MusicDatabase& database) {
        std::vector<std::u16string> result;
        const auto list = database.GetCurMusicList();
        for (std::uint32_t i = 0; i < list->GetCount(); ++i) result.emplace_back(Bstrlib::View(list->GetItem(i)->Title));
        return result;
    }

    // The runs of GetCurAlbumArtList partition the play positions: the run number starts at 0 and grows by one
    // exactly where the album art changes along the play order, each run's song is the first of its run, and
    // GetAlbumArtIndex agrees for every song.
    static void expectRunsPartitionThePlayOrder(MusicDatabase& database) {
        // Builds the runs, so it has to come before the GetAlbumArtIndex calls below, which answer
        // -1 without them.
        const auto runs = database.GetCurAlbumArtList();
        const auto list = database.GetCurMusicList();
        const std::size_t n = list->GetCount();
        std::vector<const MusicInfo*> byPlay(n, nullptr);
        for (std::size_t i = 0; i < n; ++i) {
            // GetIndexForShuffle leads from list index to play position, so writing to byPlay[p]
            // turns the mapping round and gives the song at each position. Unshuffled, the two
            // numbers are the same.
            const std::size_t p = database.IsShuffled() ? database.GetIndexForShuffle(static_cast<std::int32_t>(i)) : i;
            byPlay[p] = list->GetItem(static_cast<std::uint32_t>(i));
        }
        std::vector<std::int32_t> runOfPlay(n);
        for (std::size_t i = 0; i < n; ++i) {
            const std::size_t p = database.IsShuffled() ? database.GetIndexForShuffle(static_cast<std::int32_t>(i)) : i;
            runOfPlay[p] = database.GetAlbumArtIndex(static_cast<std::int32_t>(i));
        }
        for (std::size_t p = 0; p < n; ++p) {
            // Art is compared with the previous play position alone, so a picture that returns
            // later opens a new run: A, A, B, A is numbered 0, 0, 1, 2.
            const bool changes = p == 0 || !(byPlay[p]->ArtPath == byPlay[p - 1]->ArtPath);
            const std::int32_t expected = p == 0 ? 0 : runOfPlay[p - 1] + (changes ? 1 : 0);
            ASSERT_EQ(runOfPlay[p], expected) << "play position " << p << " of " << n;
            if (changes) {
                EXPECT_EQ(runs->GetItem(static_cast<std::uint32_t>(expected)), byPlay[p]);
            }
        }
        // Numbering starts at 0, so the count is the last number plus one. The empty list is
        // handled apart because n - 1 would wrap around.
        EXPECT_EQ(runs->GetCount(), n == 0 ? 0u : static_cast<std::uint32_t>(runOfPlay[n - 1] + 1));
    }

    // Optional so that SetUp can open it after the commit and TearDown can close it early.
    std::optional<MusicDatabase> database_;
};

// SetPlayingList refuses an empty list before it clears the table, so the three songs stored
// earlier are still there.
TEST_F(NowPlayingTest, AnEmptyListIsNotWrittenOver) {
    selectFirst(*database_, 3);
    ASSERT_TRUE(database_->SetPlayingList());
    selectFirst(*database_, 0);
    EXPECT_FALSE(database_->SetPlayingList());
    ASSERT_TRUE(database_->SelectPlayingList());
    EXPECT_EQ(database_->GetNowPlayingCount(), 3u);
}

TEST_F(NowPlayingTest, TheListComesBackAsItWasWritten) {
    selectFirst(*database_, 5);
    ASSERT_TRUE(database_->SetPlayingList());
    // Starts with nothing in memory, so whatever it lists was read from the table.
    MusicDatabase other(tables());
    ASSERT_TRUE(other.SelectPlayingList());
    EXPECT_EQ(titles(other), titles(*database_));
    EXPECT_EQ(other.GetNowPlayingCount(), 5u);
    EXPECT_EQ(database_->GetNowPlayingCount(), 0u) << "Select does not count";
    const MusicInfo& song = *other.GetCurMusicList()->GetItem(1);
    EXPECT_EQ(song.FilePath, path(1).c_str());
    EXPECT_EQ(song.Album, u"Album 0");
    EXPECT_EQ(song.Artist, u"Ann");
    EXPECT_EQ(song.ArtPath, u"\\A.jpg");
    // The device song has the genre Jazz, but a song read back from the playing list comes with an
    // empty one.
    EXPECT_EQ(song.Genre.length(), 0);
    EXPECT_EQ(song.Composer.length(), 0);
    EXPECT_EQ(song.State, 0);
}

TEST_F(NowPlayingTest, ShufflingOverSeedsAndSizesKeepsAPermutationWithTheChosenSongFirst) {
    for (int n = 0; n <= kSongs; ++n) {
        for (std::uint32_t seed : {1u, 7u, 12345u}) {
            SCOPED_TRACE(testing::Message() << n << " songs, seed " << seed);
            selectFirst(*database_, n);
            // The round before may have left shuffling on, and the first check of the runs is
            // meant for plain list order.
            database_->SetShuffled(false);
            expectRunsPartitionThePlayOrder(*database_);
            // Picks a song within the list, such as 12345 % 50 = 45, and avoids a remainder by
            // zero for the empty list.
            const std::int32_t index = n == 0 ? 0 : static_cast<std::int32_t>(seed % n);
            std::vector<std::int32_t> identity(static_cast<std::size_t>(n));
            std::iota(identity.begin(), identity.end(), 0);
            SeedMusicRandom(seed);
            ASSERT_TRUE(database_->ShuffleNowPlayingList(index));
            std::vector<std::int32_t> order = playOrder(*database_);
            if (n < 3) {
                EXPECT_EQ(order, identity) << "fewer than three songs stay in order";
                continue;
            }
            // The chosen song gets play position 0, so playback can go on from it while the others
            // are mixed behind it.
            EXPECT_EQ(order[static_cast<std::size_t>(index)], 0);
            // The test doesn't call SetPlayingList, so the order found here was written by the
            // shuffle itself.
            MusicDatabase stored(tables());
            ASSERT_TRUE(stored.SelectPlayingList());
            EXPECT_EQ(playOrder(stored), order) << "the table holds the new play order";
            EXPECT_EQ(titles(stored), titles(*database_));
            // Sorting destroys the order, so it waits until the comparisons with the stored list
            // are done. Sorted positions equal to 0 to n - 1 prove that none is missing or
            // doubled.
            std::sort(order.begin(), order.end());
            EXPECT_EQ(order, identity);
            // With shuffling on, the runs have to follow the play order, so the same list is split
            // differently than before.
            database_->SetShuffled(true);
            expectRunsPartitionThePlayOrder(*database_);
        }
    }
}

TEST_F(NowPlayingTest, IndexesOutsideTheListAnswerNothingAndKeepThePermutation) {
    selectFirst(*database_, 10);
    // One below the list, one past its end and far beyond. With no song to put first, the shuffle
    // still succeeds and yields a full permutation.
    for (std::int32_t index : {-1, 10, 1000}) {
        SeedMusicRandom(3);
        ASSERT_TRUE(database_->ShuffleNowPlayingList(index));
        std::vector<std::int32_t> order = playOrder(*database_);
        std::sort(order.begin(), order.end());
        std::vector<std::int32_t> identity(10);
        std::iota(identity.begin(), identity.end(), 0);
        EXPECT_EQ(order, identity) << index;
        EXPECT_EQ(database_->GetIndexForShuffle(index), -1);
        // Builds the runs first, so that the -1 below comes from the index being out of range and
        // not from runs that don't exist yet.
        database_->GetCurAlbumArtList();
        EXPECT_EQ(database_->GetAlbumArtIndex(index), -1);
    }
}

TEST_F(NowPlayingTest, AlbumArtRunsOfAnUnshuffledList) {
    selectFirst(*database_, 4);  // A, A, B, A
    EXPECT_EQ(database_->GetAlbumArtIndex(0), -1) << "no runs before the first GetCurAlbumArtList";
    const auto runs = database_->GetCurAlbumArtList();
    const auto list = database_->GetCurMusicList();
    // The last A is separated from the first two by B and gets a run of its own, so two pictures
    // make three runs.
    ASSERT_EQ(runs->GetCount(), 3u);
    EXPECT_EQ(runs->GetItem(0), list->GetItem(0));
    EXPECT_EQ(runs->GetItem(1), list->GetItem(2));
    EXPECT_EQ(runs->GetItem(2), list->GetItem(3));
    const std::int32_t expected[] = {0, 0, 1, 2};
    for (std::int32_t i = 0; i < 4; ++i) EXPECT_EQ(database_->GetAlbumArtIndex(i), expected[i]) << i;
}

TEST_F(NowPlayingTest, CheckGroupMusicsLooksForAnExistingFileInTheRun) {
    selectFirst(*database_, 4);  // runs: (0, 1), (2, 2), (3, 3)
    database_->GetCurAlbumArtList();
    // Creates the second file of run 0 and leaves s00.mp3 absent, so a check that looked at just
    // the first song of the run would fail.
    MakeHostFile("s01.mp3");
    EXPECT_TRUE(database_->CheckGroupMusics(0)) << "one of the run's two files exists";
    EXPECT_FALSE(database_->CheckGroupMusics(1)) << "the run's file is gone";
    MakeHostFile("s03.mp3");
    EXPECT_TRUE(database_->CheckGroupMusics(2));
    EXPECT_FALSE(database_->CheckGroupMusics(-1));
    EXPECT_FALSE(database_->CheckGroupMusics(3));
    // The runs aren't rebuilt after this selection, so run 2 still points at song 3 while the list
    // holds one song. The check has to notice that and answer false.
    selectFirst(*database_, 1);
    EXPECT_FALSE(database_->CheckGroupMusics(2)) << "a run past a list that shrank names no song";
}

// Rows are inserted one after another with no rollback: when the fourth insert fails, the three
// before it stay. The counts 0, 3 and 7 don't add up over the rounds, so each attempt clears the
// old rows first.
TEST_F(NowPlayingTest, AFailedInsertLeavesWhatWasWrittenBeforeIt) {
    selectFirst(*database_, 8);
    for (unsigned written : {0u, 3u, 7u}) {
        platform::InjectEdbFailure(platform::EdbCall::Write, 5, written);
        EXPECT_FALSE(database_->SetPlayingList()) << written;
        // The injected failure is lifted before the table is read back, so the count shows what
        // was written and not a second failure.
        platform::ResetEdbSimulation();
        MusicDatabase stored(tables());
        ASSERT_TRUE(stored.SelectPlayingList());
        EXPECT_EQ(stored.GetNowPlayingCount(), written);
    }
    platform::InjectEdbFailure(platform::EdbCall::Delete, 5);
    EXPECT_FALSE(database_->SetPlayingList()) << "the clear failed";
}

}  // namespace
}  // namespace media_test
