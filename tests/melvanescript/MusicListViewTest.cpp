// The music lists in a headless list view, as the music page shows them: the player's current list realised
// through its library generator while the same player plays it, and the generator rows of songs, tree nodes and
// playlists with their collection, head and tail items and item events.

#include "shellscript/ListsMovie.h"

#include "MelvaneScriptModule.h"
#include "MusicLibrary.h"
#include "kit/TempRegistry.h"
#include "platform/AudioEngineSimulator.h"
#include "platform/Launch.h"
#include "platform/RegistryNotify.h"
#include "tarnwell/ProcessWide.h"
#include "tarnwell/ThreadDispatcher.h"

#include <gtest/gtest.h>

namespace melvanescript {
namespace {

// Runs the module in a list view's movie without a whole application, so the fixture supplies the
// registry and the main dispatcher itself. The Lua chunks check their own results with eq, and an
// empty string from Run means that the chunk got to its end.
class MusicListViewTest : public shellscript::ListsMovie {
protected:
    void SetUp() override {
        ListsMovie::SetUp();
        // The dispatcher must be in place before the module can create a player whose handlers run
        // on it. The mailbox and the volume come next because the chunk below already selects
        // songs.
        CThreadDispatcher::RegisterMainDispatcher(&dispatcher_);
        CreateMailbox();
        WriteMusicLibrary();
        // The module is opened by a direct call instead of require, so whatever it leaves on the
        // Lua stack is cleared by hand.
        luaopen_melvane_svc(L());
        lua_settop(L(), 0);
        ASSERT_EQ(Run(R"lua(
            function conditions(...)
                local list = MusicWhereConditions()
                for _, text in ipairs({...}) do list:AddCondition(text) end
                return list
            end
            db = MusicDatabase()
            db:Select(TID_SONG, nil)
        )lua"),
                  "");
    }
    void TearDown() override {
        // Order matters here. The list lets go of its generator and layout and the scripts'
        // handles are collected while the objects behind them still exist; then the process-wide
        // objects end, then their dispatcher is unregistered, and the movie goes last.
        ASSERT_EQ(Run("list:SetGenerator(nil) list:SetLayout(nil) db = nil collectgarbage()"), "");
        tarnwell::process_wide::EndAll();
        CThreadDispatcher::UnregisterMainDispatcher();
        ListsMovie::TearDown();
    }

    // Lets the broker deliver the published values and runs the player's handlers.
    void settle() {
        // Delivery comes first: the dispatcher can only run handlers that the notifications have
        // already queued.
        platform::WaitForRegistryNotifications();
        dispatcher_.ProcessAll();
    }

    // Members are built before SetUp, so the registry is ready when CreateMailbox writes its key;
    // declared first, it is also destroyed after the dispatcher.
    testkit::TempRegistry registry_;
    CThreadDispatcher dispatcher_;
};

// The same current list feeds the view and the player. Showing it must not disturb playing it, and
// the records must stay usable after the handlers that received them have returned.
TEST_F(MusicListViewTest, CurMusicListInAListViewWhileThePlayerPlaysIt) {
    platform::launch_simulation::ClearLaunches();
    platform::audio_engine_simulation::AudioEngine engine;
    // The script drops g and collects before the layout is set, so from then on the list alone
    // keeps the generator alive. Two items are realised, Blue's One and Two, and lastSong ends as
    // Two, whose file is a2.mp3. Position 2 is past the songs and gives nil.
    ASSERT_EQ(Run(R"lua(
        player = MusicPlayer_Instance()
        statuses = {}
        player.onPlayStatusChange:connect(function(status) statuses[#statuses + 1] = status end)
        eq(player:Launch(), true, "launched")
        local songs = player:Database()
        eq(songs:Select(VID_SONGS_OF_ALBUM, conditions("Blue")), true, "selected")
        local g = LibraryGeneratorMusicInfo(songs.CurMusicList, movie, "home", 3)
        created = {}
        g.ItemCreated:connect(function(song, item)
            created[#created + 1] = song.Title .. "/" .. song.Album
            eq(swig_type(item), "ondrel::IListItem *", "the list item")
            lastSong = song
        end)
        list:SetGenerator(g)
        g = nil
        collectgarbage()
        list:SetLayout(rows())
        step(2)
        eq(table.concat(created, ","), "One/Blue,Two/Blue", "realised in order with their songs")
        collectgarbage()
        eq(lastSong.FilePath, "\\My Music\\a2.mp3", "a handler keeps the song it received")
        local shown = list:GetGenerator()
        eq(swig_type(shown), "ondrel::LibraryGenerator< Parvel::database::MusicInfo > *", "the generator's own class")
        eq(shown:GetData(1).Title, "Two")
        eq(shown:GetDataForItem(shown:GetItem(0)).Title, "One")
        eq(shown:GetData(2), nil, "past the songs")
        eq(songs:SetPlayingList(), true, "written")
        eq(player:ReloadListPlay(1), true, "reloaded")
    )lua"),
              "");
    // The engine acts on the reload first, and settle then carries its status to the script's
    // listener.
    engine.Step();
    settle();
    EXPECT_EQ(Run("eq(statuses[#statuses], MP_STATUS_PLAYING, 'status') eq(player:GetSongTitle(1), 'Two')"), "");
}

// Assigning the collection that is already set, by property or by setter, must leave the items
// alone. Setting nil is a real change: one reset, and the 3 items made for the 3 songs are
// destroyed.
TEST_F(MusicListViewTest, ACollectionIsFollowedOnlyWhenItChanges) {
    // The script's songs handle is taken before the collection is set to nil, so the list can
    // still be read after the generator has been collected.
    EXPECT_EQ(Run(R"lua(
        local g = LibraryGeneratorMusicInfo(db.CurMusicList, movie, "home", 3)
        local resets, destroyed = 0, 0
        g.CollectionReset:connect(function() resets = resets + 1 end)
        g.ItemDestroyed:connect(function() destroyed = destroyed + 1 end)
        list:SetGenerator(g)
        list:SetLayout(rows())
        step(2)
        eq(g:GetCount(), 3)
        g.Collection = g.Collection
        g:SetCollectionSwig(g:GetCollectionSwig())
        step(2)
        eq(resets, 0, "the same collection again: no reset")
        eq(destroyed, 0, "the same collection again: no item goes")
        local songs = g.Collection
        eq(swig_type(songs), "ICollection< Parvel::database::MusicInfo > *")
        g.Collection = nil
        step(2)
        eq(resets, 1, "nil resets")
        eq(destroyed, 3, "nil: every item goes")
        eq(g:GetCount(), 0)
        eq(g.Collection, nil)
        list:SetGenerator(nil)
        g = nil
        collectgarbage()
        eq(songs:GetCount(), 3, "the collection outlives the generator that dropped it")
        eq(songs:GetItem(2).Title, "Two")
    )lua"),
              "");
}

// ItemCreated hands its handlers the collection's own records, never copies: a song renamed there is renamed in
// the list, and a handle kept past the collection keeps its record.
TEST_F(MusicListViewTest, ItemCreatedHandlersChangeTheCollectionsOwnSongs) {
    // The handler appends "!" to the titles as items are created. The pattern strips everything
    // but "!" and commas, so three renamed songs leave "!,!,!" whatever their titles are. Later
    // the generator and the list are dropped and a new selection replaces the current one, which
    // leaves kept to hold its record.
    EXPECT_EQ(Run(R"lua(
        local songs = db.CurMusicList
        local g = LibraryGeneratorMusicInfo(songs, movie, "home", 3)
        g.ItemCreated:connect(function(song) song.Title = song.Title .. "!" kept = song end)
        list:SetGenerator(g)
        list:SetLayout(rows())
        step(2)
        local titles = {}
        for i = 0, songs:GetCount() - 1 do titles[#titles + 1] = songs:GetItem(i).Title end
        eq((table.concat(titles, ","):gsub("[^!,]", "")), "!,!,!", "every song renamed in the collection")
        eq(g:GetData(0).Title:sub(-1), "!")
        list:SetGenerator(nil)
        g, songs = nil, nil
        db:Select(TID_SONG, nil)
        collectgarbage()
        eq(kept.Title:sub(-1), "!", "the handle keeps its record")
    )lua"),
              "");
}

// A browse-tree node expanded in an ItemCreated handler is the tree's own node: the next flattened list shows it
// expanded with its children.
TEST_F(MusicListViewTest, ATreeNodeExpandedInItemCreatedExpandsTheTree) {
    // The handler selects again while the view is still creating items from the earlier list. The
    // selection puts a new flattened list in the database: Ann, AllSongs, Blue and Bob make 4
    // nodes, and Ann in front has Fold 2.
    EXPECT_EQ(Run(R"lua(
        local root = MusicWhereConditions() root:AddIntCondition(VID_ARTISTS)
        db:SelectTreeGroup(VID_ARTISTS, FID_SONG_ARTIST, root, nil)
        local tree = LibraryGeneratorMusicTreeInfo(db.CurTreeGroupList, movie, "home", 3)
        tree.ItemCreated:connect(function(node)
            if node.Title == "Ann" then expanded = db:SelectTreeGroup(VID_ARTISTS, FID_SONG_ARTIST, root, node) end
        end)
        list:SetGenerator(tree)
        list:SetLayout(rows())
        step(2)
        eq(expanded, true)
        eq(db.CurTreeGroupList:GetCount() .. " nodes, first Fold " .. db.CurTreeGroupList:GetItem(0).Fold,
           "4 nodes, first Fold 2")
    )lua"),
              "");
}

// Head and tail items count as positions of the generator and exist without a collection. They
// raise events of their own and never ItemCreated.
TEST_F(MusicListViewTest, HeadAndTailItemsAroundTheSongs) {
    // The empty generator goes from 0 to 2 items once both components are set. In the second one a
    // head item and 3 songs make 4, and the songs move up by one: position 1 is song 0, One, and
    // position 3 is song 2, Two.
    EXPECT_EQ(Run(R"lua(
        local empty = LibraryGeneratorMusicInfo(nil, movie, "home", 3)
        eq(empty:GetCount(), 0)
        eq(empty.Collection, nil)
        empty:SetHeadItemComponent(movie, "home", 3)
        empty:SetTailItemComponent(movie, "home", 3)
        local shown = {}
        empty.HeadItemCreated:connect(function() shown[#shown + 1] = "head" end)
        empty.TailItemCreated:connect(function() shown[#shown + 1] = "tail" end)
        empty.ItemCreated:connect(function() shown[#shown + 1] = "song" end)
        list:SetGenerator(empty)
        list:SetLayout(rows())
        step(2)
        eq(table.concat(shown, ","), "head,tail", "a nil collection shows its head and tail only")
        eq(empty:GetCount(), 2)

        local g = LibraryGeneratorMusicInfo(db.CurMusicList, movie, "home", 3)
        g:SetHeadItemComponent(movie, "home", 3)
        eq(g:GetCount(), 4)
        eq(g:GetData(1).Title, "One", "position 1 follows the head item")
        eq(g:GetData(3).Title, "Two")
    )lua"),
              "");
}

// A context given to connect becomes the handler's first parameter and shifts the others; without
// it the song comes first and a third parameter is nil.
TEST_F(MusicListViewTest, ItemCreatedWithAndWithoutContext) {
    // Both handlers run for an item, in the order they were connected, before the next item is
    // created, so the first two entries belong to One. Two handlers and 3 songs make 6 entries.
    EXPECT_EQ(Run(R"lua(
        local g = LibraryGeneratorMusicInfo(db.CurMusicList, movie, "home", 3)
        local seen = {}
        g.ItemCreated:connect(function(context, song, item)
            seen[#seen + 1] = context .. ":" .. song.Title .. ":" .. swig_type(item)
        end, "ctx")
        g.ItemCreated:connect(function(song, item, extra)
            seen[#seen + 1] = song.Title .. ":" .. swig_type(item) .. ":" .. tostring(extra)
        end)
        list:SetGenerator(g)
        list:SetLayout(rows())
        step(2)
        eq(seen[1], "ctx:One:ondrel::IListItem *", "with a context: (context, song, item)")
        eq(seen[2], "One:ondrel::IListItem *:nil", "without: (song, item)")
        eq(#seen, 6)
    )lua"),
              "");
}

// The generators for playlists and tree nodes follow the same pattern as the one for songs, each
// with its own record type.
TEST_F(MusicListViewTest, PlaylistsAndTreeNodesReachAListView) {
    // The second generator replaces the first in the same list, and the layout set earlier is
    // kept. Going from item 0 back to its data yields the node Ann; expanding it gives 4 rows, and
    // the row after Ann names her as its parent.
    EXPECT_EQ(Run(R"lua(
        local playlists = LibraryGeneratorPlaylistInfo(db.AllPlaylists, movie, "home", 3)
        local names = {}
        playlists.ItemCreated:connect(function(playlist) names[#names + 1] = playlist.Name .. playlist.UID end)
        list:SetGenerator(playlists)
        list:SetLayout(rows())
        step(2)
        eq(table.concat(names, ","), "MineID7,WmpID3")
        eq(swig_type(list:GetGenerator()), "ondrel::LibraryGenerator< Parvel::database::PlaylistInfo > *")
        eq(list:GetGenerator():GetData(1).IsWmp, true)

        local root = MusicWhereConditions() root:AddIntCondition(VID_ARTISTS)
        db:SelectTreeGroup(VID_ARTISTS, FID_SONG_ARTIST, root, nil)
        local tree = LibraryGeneratorMusicTreeInfo(db.CurTreeGroupList, movie, "home", 3)
        local titles = {}
        tree.ItemCreated:connect(function(node) titles[#titles + 1] = node.Title end)
        list:SetGenerator(tree)
        step(2)
        eq(table.concat(titles, ","), "Ann,Bob")
        -- The node the generator hands out is the tree's own: expanding it shows in the next flattened list.
        local ann = list:GetGenerator():GetDataForItem(list:GetGenerator():GetItem(0))
        eq(db:SelectTreeGroup(VID_ARTISTS, FID_SONG_ARTIST, root, ann), true)
        eq(db.CurTreeGroupList:GetCount(), 4)
        eq(db.CurTreeGroupList:GetItem(1).Parent.Title, "Ann")
    )lua"),
              "");
}

}  // namespace
}  // namespace melvanescript
