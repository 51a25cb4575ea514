/*
 * Checks the lists, groups, browse tree and playlists that MusicDatabase builds from one small
 * volume. The fixture writes and commits the volume, opens the database on its tables and then
 * sets the labels for missing tags. Select, SelectGroup and SelectTreeGroup report success and
 * fill a current list that is read through a matching getter, while GetList returns its result
 * directly. The tests pass a view number, sometimes a field, and conditions, and compare the
 * titles in order.
 */
#include "SongTablesFixture.h"

#include "library/MusicDatabase.h"

#include <algorithm>
#include <stdexcept>

namespace media_test {
namespace {

using Parvel::database::MusicDatabase;
using Parvel::database::MusicInfo;
using Parvel::database::MusicTreeInfo;
using Parvel::database::MusicWhereConditions;
using Parvel::database::PlaylistInfo;
using Parvel::database::QueryResultPtr;

// An empty genre or art path leaves the property absent instead of storing empty text. Composer
// and state are the same for all songs, which is why the first test can expect Cole and 5.
VolumeBuilder::Song FullSong(std::u16string path, std::optional<std::u16string> album, std::u16string title,
                             platform::LONG track, std::u16string artist, std::u16string genre = u"",
                             std::u16string art = u"") {
    VolumeBuilder::Song song = Song(std::move(path), std::move(album), std::move(title), track, std::move(artist));
    if (!genre.empty()) song.genre = std::move(genre);
    if (!art.empty()) song.albumArt = std::move(art);
    song.composer = u"Cole";
    song.state = 5;
    return song;
}

// The order of the texts is the order of the view's conditions: for view 20 the artist comes
// first, then the album.
MusicWhereConditions Texts(std::initializer_list<const char16_t*> texts) {
    MusicWhereConditions conditions;
    for (const char16_t* text : texts) conditions.AddCondition(text);
    return conditions;
}

template <class T>
std::vector<std::u16string> Titles(const QueryResultPtr<T>& result) {
    std::vector<std::u16string> titles;
    for (std::uint32_t i = 0; i < result->GetCount(); ++i) {
        // Copies the text, so the titles stay valid after the result is released. Any row type
        // with a Title will do, whether song, group or tree node.
        titles.emplace_back(Bstrlib::View(result->GetItem(i)->Title));
    }
    return titles;
}

// One album ("Blue") on the device and on the card, songs without album, equal tracks, albums that differ only
// in case ("Yellow", "yellow"), the missing-artist label in the group table in another case, a song filed under
// the missing-album label, playlists of kind 0 and 1 and a playlist entry on a missing card.
class MusicDatabaseTest : public SongTablesTest {
protected:
    // The order matters: the base fixture first, then the cards, then the volume, which must be
    // committed before the database is built on its tables.
    void SetUp() override {
        SongTablesTest::SetUp();
        setCards(u"SD;");
        VolumeBuilder builder = build();
        builder.songTable(u"device");
        builder.songTable(u"SD");
        builder.libraryTables();
        // Tracks 1 and 3 lie on the device and track 2 on the card, so the order Intro, Middle,
        // Closing can come only from merging both storages by track.
        builder.addSong(u"device", FullSong(u"\\a1.mp3", u"Blue", u"Intro", 1, u"Ann", u"Jazz", u"\\blue.jpg"));
        builder.addSong(u"device", FullSong(u"\\a3.mp3", u"Blue", u"Closing", 3, u"Ann", u"Jazz", u"\\blue.jpg"));
        builder.addSong(u"SD", FullSong(u"\\SD\\a2.mp3", u"Blue", u"Middle", 2, u"Ann", u"Jazz", u"\\blue.jpg"));
        builder.addSong(u"device", FullSong(u"\\n1.mp3", std::nullopt, u"Loose", 0, u"Cy", u"Rock"));
        // Beta is written before Alpha with the same album and track, so neither order can be
        // relied on.
        builder.addSong(u"device", FullSong(u"\\y1.mp3", u"Yellow", u"Beta", 2, u"Bob", u"Rock"));
        builder.addSong(u"device", FullSong(u"\\y2.mp3", u"Yellow", u"Alpha", 2, u"Bob", u"Rock"));
        builder.addSong(u"device", FullSong(u"\\y3.mp3", u"yellow", u"Case", 1, u"Cy", u"Rock"));
        // The album text is the very label set below for a missing album, so the group list has to
        // treat it as that label.
        builder.addSong(u"device", FullSong(u"\\u1.mp3", u"Unknown album", u"Zeta", 1, u"Bob", u"Rock"));
        // The last artist matches the label only when case is ignored.
        for (const char16_t* artist : {u"Ann", u"Bob", u"Cy", u"UNKNOWN ARTIST"}) builder.addGroup(1, artist);
        for (const char16_t* genre : {u"Jazz", u"Rock"}) builder.addGroup(2, genre);
        // Names and keys run in opposite orders, Mine with 7 and Wmp with 3, so a listing by name
        // can be told from one by key.
        builder.addPlaylist(u"Mine", 0, 7, u"\\mine.m3u");
        builder.addPlaylist(u"Wmp", 1, 3, u"\\wmp.wpl");
        builder.addPlaylistEntry(7, 0, u"\\y2.mp3", u"Alpha");
        builder.addPlaylistEntry(7, 1, u"\\a1.mp3", u"Intro");
        // CF is not among the cards set above, so no song can be found for this entry.
        builder.addPlaylistEntry(7, 2, u"\\CF\\gone.mp3", u"Gone");
        // Entries under 0 belong to no listed playlist; a key without digits leads to them.
        builder.addPlaylistEntry(0, 0, u"\\a3.mp3", u"Closing");
        builder.commit();
        database_.emplace(tables());
        database_->SetUnknownLabels(u"Unknown artist", u"Unknown album", u"Unknown genre", u"Unknown composer");
    }
    void TearDown() override {
        // The database works on the fixture's tables, so it must be gone before the base class
        // takes them down.
        database_.reset();
        SongTablesTest::TearDown();
    }

    std::vector<std::u16string> current() { return Titles(database_->GetCurMusicList()); }

    // Optional, because it can be built only after SetUp has written the volume.
    std::optional<MusicDatabase> database_;
};

TEST_F(MusicDatabaseTest, SelectFillsTheCurrentListFromASongView) {
    struct Case {
        std::int32_t view;
        MusicWhereConditions conditions;
        std::vector<std::u16string> titles;
        bool anyOrder = false;  // equal album and track: no order among them
    };
    // A playlist key is ID followed by its number. Without digits it reads as 0, which selects the
    // entries of playlist 0.
    MusicWhereConditions justLetters = Texts({u"ID"});
    // View 1 takes no conditions and accepts these three without an error, unlike view 11, which
    // insists on exactly one.
    MusicWhereConditions ignored = Texts({u"x", u"y", u"z"});
    const Case cases[] = {
        {11, Texts({u"Blue"}), {u"Intro", u"Middle", u"Closing"}},  // device and card, by track
        {11, Texts({u"Yellow"}), {u"Alpha", u"Beta"}, true},        // equal tracks
        {11, Texts({u"yellow"}), {u"Case"}},                        // case-only albums are two albums
        {1, ignored, {u"Alpha", u"Beta", u"Case", u"Closing", u"Intro", u"Loose", u"Middle", u"Zeta"}},
        {28, Texts({u"ID7"}), {u"Alpha", u"Intro", u"Gone"}},  // playlist order, the missing card's entry kept
        {28, justLetters, {u"Closing"}},                        // playlist 0
        {20, Texts({u"Bob", u"Yellow"}), {u"Alpha", u"Beta"}, true},
        {10, Texts({u"Cy"}), {u"Case", u"Loose"}},  // songs with an album first
    };
    for (const Case& c : cases) {
        // Sorts only the rows marked as having no fixed order; their expected titles are written
        // sorted. The others are compared as they come.
        const auto inOrder = [&c](std::vector<std::u16string> titles) {
            if (c.anyOrder) std::sort(titles.begin(), titles.end());
            return titles;
        };
        ASSERT_TRUE(database_->Select(c.view, &c.conditions)) << c.view;
        EXPECT_EQ(inOrder(current()), c.titles) << c.view;
        EXPECT_EQ(database_->GetListCount(), c.titles.size());
        for (std::int32_t i = 0; i < static_cast<std::int32_t>(c.titles.size()); ++i) {
            EXPECT_EQ(database_->GetIndexForShuffle(i), i) << "the play order restarts as the list order";
        }
        // The same view and conditions must give the same titles whether they go through the
        // current list or not.
        EXPECT_EQ(inOrder(Titles(database_->GetList(c.view, &c.conditions))), c.titles) << c.view;
    }
    ASSERT_TRUE(database_->Select(11, &cases[0].conditions));
    // The reference relies on the database keeping its current list, so no other Select may come
    // before the last check.
    const MusicInfo& first = *database_->GetCurMusicList()->GetItem(0);
    EXPECT_EQ(first.FilePath, u"\\a1.mp3");
    EXPECT_EQ(first.Artist, u"Ann");
    EXPECT_EQ(first.Album, u"Blue");
    EXPECT_EQ(first.Genre, u"Jazz");
    EXPECT_EQ(first.Composer, u"Cole");
    EXPECT_EQ(first.ArtPath, u"\\blue.jpg");
    EXPECT_EQ(first.State, 5);
}

TEST_F(MusicDatabaseTest, AWrongNumberOfConditionsIsAParameterError) {
    const MusicWhereConditions blue = Texts({u"Blue"});
    // Puts a known list in place, so that the end of the test can show the failed calls left it
    // untouched.
    ASSERT_TRUE(database_->Select(11, &blue));
    const MusicWhereConditions none, two = Texts({u"Blue", u"Red"});
    // View 11 needs one condition, so none, two and a null pointer are all wrong. The cast gives
    // the braces a single element type, without which the loop would not compile.
    for (const MusicWhereConditions* conditions : {&none, &two, static_cast<const MusicWhereConditions*>(nullptr)}) {
        try {
            database_->Select(11, conditions);
            ADD_FAILURE() << "no error";
        } catch (const std::runtime_error& error) {
            EXPECT_STREQ(error.what(), "parameter error.");
        }
        // With the same wrong input GetList does not throw but returns an empty list.
        EXPECT_EQ(database_->GetList(11, conditions)->GetCount(), 0u);
    }
    EXPECT_THROW(database_->SelectGroup(15, 4, &two), std::runtime_error);
    EXPECT_EQ(current(), (std::vector<std::u16string>{u"Intro", u"Middle", u"Closing"})) << "the list stays";
}

// Labels match without regard to case, are shown as given to SetUnknownLabels and go last.
TEST_F(MusicDatabaseTest, SelectGroupPutsAMissingTagLabelLastInItsOwnSpelling) {
    const MusicWhereConditions bob = Texts({u"Bob"});
    // View 6 needs no condition, so null is accepted here, while view 11 treats it as an error.
    ASSERT_TRUE(database_->SelectGroup(6, 16, nullptr));
    EXPECT_EQ(Titles(database_->GetCurGroupList()),
              (std::vector<std::u16string>{u"Ann", u"Bob", u"Cy", u"Unknown artist"}));
    ASSERT_TRUE(database_->SelectGroup(15, 4, &bob));
    // By plain order Unknown album would come before Yellow; the label rule moves it to the end.
    EXPECT_EQ(Titles(database_->GetCurGroupList()), (std::vector<std::u16string>{u"Yellow", u"Unknown album"}));
    // A database without labels has nothing to recognise, so the stored spelling comes through.
    MusicDatabase unlabelled(tables());
    ASSERT_TRUE(unlabelled.SelectGroup(6, 16, nullptr));
    EXPECT_EQ(Titles(unlabelled.GetCurGroupList()),
              (std::vector<std::u16string>{u"Ann", u"Bob", u"Cy", u"UNKNOWN ARTIST"}));
}

TEST_F(MusicDatabaseTest, TheBrowseTreeExpandsCollapsesAndFlattens) {
    MusicWhereConditions artists;
    // The first condition is a number, the same 6 that is passed as the root view.
    artists.AddIntCondition(6);
    // A null node builds the top level. Passing a node afterwards folds or unfolds that node, and
    // the flattened list is fetched again each time.
    ASSERT_TRUE(database_->SelectTreeGroup(6, 16, &artists, nullptr));
    auto tree = database_->GetCurTreeGroupList();
    EXPECT_EQ(Titles(tree), (std::vector<std::u16string>{u"Ann", u"Bob", u"Cy", u"Unknown artist"}));
    // A shared handle to the node itself, so later changes to its fold state and children show
    // through it.
    const std::shared_ptr<MusicTreeInfo> bob = tree->GetItemHandle(1);
    EXPECT_EQ(bob->Fold, MusicTreeInfo::kCollapsed);

    ASSERT_TRUE(database_->SelectTreeGroup(6, 16, &artists, bob));
    tree = database_->GetCurTreeGroupList();
    EXPECT_EQ(Titles(tree), (std::vector<std::u16string>{u"Ann", u"Bob", u"AllSongs", u"Yellow", u"Unknown album",
                                                          u"Cy", u"Unknown artist"}));
    // The levels of the rows after Bob: 1 for AllSongs, 3 for each of the two albums.
    const std::vector<std::int32_t> levels{1, 3, 3};
    for (std::uint32_t i = 2; i < 5; ++i) {
        EXPECT_EQ(tree->GetItem(i)->Level, levels[i - 2]);
        // A child refers to its parent weakly, so it has to be locked for the comparison.
        EXPECT_EQ(tree->GetItem(i)->Parent.lock(), bob);
    }
    const std::shared_ptr<MusicTreeInfo> allSongs = tree->GetItemHandle(2);
    ASSERT_TRUE(database_->SelectTreeGroup(6, 16, &artists, allSongs));
    EXPECT_EQ(allSongs->Fold, MusicTreeInfo::kLeaf) << "a leaf stays as it is";

    // The second call with the same node collapses it, which removes its rows from the list and
    // empties its children.
    ASSERT_TRUE(database_->SelectTreeGroup(6, 16, &artists, bob));
    EXPECT_EQ(Titles(database_->GetCurTreeGroupList()),
              (std::vector<std::u16string>{u"Ann", u"Bob", u"Cy", u"Unknown artist"}));
    EXPECT_TRUE(bob->m_Children.empty());
    // The parent link is weak. It still holds because this test keeps its own handle to Bob.
    EXPECT_FALSE(allSongs->Parent.expired()) << "the script's handle keeps the node";

    // Null conditions give false here, where Select throws.
    EXPECT_FALSE(database_->SelectTreeGroup(6, 16, nullptr, nullptr));
}

// The Albums node lists the albums of one genre, so it needs the genre's name besides the number
// 8. The first try passes only the number: the node counts as expanded but stays empty, and must
// be collapsed before it can be expanded with both.
TEST_F(MusicDatabaseTest, AGenreShowsItsArtistsAndAnAlbumsNodeThatNeedsTwoConditions) {
    MusicWhereConditions genres;
    genres.AddIntCondition(8);
    ASSERT_TRUE(database_->SelectTreeGroup(8, 32, &genres, nullptr));
    const std::shared_ptr<MusicTreeInfo> jazz = database_->GetCurTreeGroupList()->GetItemHandle(0);
    ASSERT_TRUE(database_->SelectTreeGroup(8, 32, &genres, jazz));
    auto tree = database_->GetCurTreeGroupList();
    // The two fixed nodes come before the genre's artists, which sit at level 2, while Albums is
    // at level 3.
    EXPECT_EQ(Titles(tree), (std::vector<std::u16string>{u"Jazz", u"AllSongs", u"Albums", u"Ann", u"Rock"}));
    const std::shared_ptr<MusicTreeInfo> albums = tree->GetItemHandle(2);
    EXPECT_EQ(albums->Level, 3);
    EXPECT_EQ(tree->GetItem(3)->Level, 2);

    ASSERT_TRUE(database_->SelectTreeGroup(19, 4, &genres, albums));
    EXPECT_EQ(albums->Fold, MusicTreeInfo::kExpanded);
    EXPECT_TRUE(albums->m_Children.empty()) << "one condition: no children";
    ASSERT_TRUE(database_->SelectTreeGroup(19, 4, &genres, albums));  // collapse again

    MusicWhereConditions genreJazz;
    genreJazz.AddIntCondition(8);
    genreJazz.AddCondition(u"Jazz");
    ASSERT_TRUE(database_->SelectTreeGroup(19, 4, &genreJazz, albums));
    tree = database_->GetCurTreeGroupList();
    // Blue is placed right after Albums and before Ann, since a node's children follow it
    // directly.
    EXPECT_EQ(Titles(tree), (std::vector<std::u16string>{u"Jazz", u"AllSongs", u"Albums", u"Blue", u"Ann", u"Rock"}));
    EXPECT_EQ(tree->GetItem(3)->Type, MusicTreeInfo::kUnderAlbums);
    EXPECT_FALSE(database_->SelectTreeGroup(19, 4, &genreJazz, tree->GetItemHandle(3))) << "type 2 nodes do not expand";
}

TEST_F(MusicDatabaseTest, PlaylistsListInNameOrderAndAreFoundByTheirKey) {
    const auto playlists = database_->GetAllPlaylists();
    ASSERT_EQ(playlists->GetCount(), 2u);
    // These references stay valid through the local list, which holds the rows to the end of the
    // test.
    const PlaylistInfo& mine = *playlists->GetItem(0);
    const PlaylistInfo& wmp = *playlists->GetItem(1);
    EXPECT_EQ(mine.Name, u"Mine");
    EXPECT_FALSE(mine.IsWmp);
    EXPECT_EQ(mine.UID, u"ID7");
    EXPECT_EQ(wmp.Name, u"Wmp");
    EXPECT_TRUE(wmp.IsWmp);
    EXPECT_EQ(wmp.UID, u"ID3");
    EXPECT_EQ(wmp.PLPath, u"\\wmp.wpl");
    // An index past the end gives null.
    EXPECT_EQ(playlists->GetItem(2), nullptr);

    PlaylistInfo found;
    // The key from the listing works as it is for the lookup, which fills the caller's structure.
    ASSERT_TRUE(database_->GetPlaylistInfo(wmp.UID, &found));
    EXPECT_EQ(found.Name, u"Wmp");
    EXPECT_TRUE(found.IsWmp);
    EXPECT_EQ(found.UID, u"ID3");
    EXPECT_FALSE(database_->GetPlaylistInfo(u"ID", &found)) << "no playlist 0";
    EXPECT_FALSE(database_->GetPlaylistInfo(u"ID9", &found));
    // The playlist exists, so it is the null target alone that makes the call fail.
    EXPECT_FALSE(database_->GetPlaylistInfo(u"ID3", nullptr));
}

TEST_F(MusicDatabaseTest, WithoutTheVolumeQueriesFailQuietly) {
    // The simulation's state and the volume file both go before the new database is made, so it
    // starts without a volume.
    platform::ResetEdbSimulation();
    std::filesystem::remove(root() / "Application Data" / "Orvo" / "Melvane_Eng" / "Melvane_Eng.vol");
    MusicDatabase missing(tables());
    const MusicWhereConditions blue = Texts({u"Blue"});
    EXPECT_FALSE(missing.Select(11, &blue));
    EXPECT_FALSE(missing.SelectGroup(6, 16, nullptr));
    MusicWhereConditions artists;
    artists.AddIntCondition(6);
    // Unlike Select and SelectGroup, building the top of the tree succeeds and leaves an empty
    // list. GetList and GetAllPlaylists also return empty lists, not null, so callers can ask for
    // the count straight away.
    EXPECT_TRUE(missing.SelectTreeGroup(6, 16, &artists, nullptr));
    EXPECT_EQ(missing.GetCurTreeGroupList()->GetCount(), 0u);
    EXPECT_EQ(missing.GetList(11, &blue)->GetCount(), 0u);
    EXPECT_EQ(missing.GetAllPlaylists()->GetCount(), 0u);
    EXPECT_FALSE(missing.SelectPlayingList());
}

}  // namespace
}  // namespace media_test
