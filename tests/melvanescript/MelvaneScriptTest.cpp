// The music service's script module in a live application's root movie state: the module as scripts require
// it, the player's members and events, the settings, the helpers, the browse stack, and the database's records
// and lists.

#include "MelvaneScriptFixture.h"

#include "MusicLibrary.h"
#include "audio/CommandMailbox.h"
#include "kit/FreshProcess.h"
#include "platform/AudioEngineSimulator.h"
#include "platform/Launch.h"
#include "platform/RegistryNotify.h"
#include "tarnwell/ProcessWide.h"

namespace melvanescript {
namespace {

using Parvel::Services::Media::kInformationKey;
using MelvaneScriptTest = MelvaneScriptFixture;

// No library is written here, so the rows keep to constants, helpers and objects that answer
// without a selection. The table pairs a Lua expression with the exact text it must give, and a
// new global of the module can be covered by adding a row.
TEST_F(MelvaneScriptTest, GlobalsOfTheModule) {
    struct Case {
        const char* expression;
        const char* value;
    };
    // 125 seconds split into 2 * 60 + 5 and the seconds are padded to two digits, hence 2:05.
    // Dividing -7 by 2 gives -3 because the quotient is cut towards zero, where Lua's own floor
    // would give -4; a missing divisor gives 0 instead of an error. 6 and 3 share just the bit
    // worth 2. Random is tested with 1 because that bound leaves a single possible result.
    const Case cases[] = {
        {"MusicHelper_FormatTime(125)", "2:05"},
        {"MusicHelper_FormatTime()", "0:00"},
        {"MusicHelper_IntDevide(-7, 2)", "-3"},
        {"MusicHelper_IntDevide(7)", "0"},
        {"MusicHelper_LogicAnd(6, 3)", "2"},
        {"MusicHelper_Random(1)", "0"},
        {"MusicHelper_GetStringWidth(nil, 'x')", "0"},
        {"CONFIG_ASSIGN_PLAYMEDIA_PATH", "17"},
        {"MP_STATUS_READY", "7"},
        {"VID_SONGS_INFO_OF_PLAYLIST", "28"},
        {"FID_NOWPLAYING_TITLE", "16"},
        {"FID_NOWPLAYING_ALBUM", "32"},
        {"TYPE_ALBUM", "3"},
        {"swig_equals(MusicPlayer_Instance(), MusicPlayer_Instance())", "true"},
        {"swig_type(MusicPlayer_Instance())", "Parvel::Services::Melvane::MusicPlayer *"},
        {"MusicConfig_Instance():GetSetting(CONFIG_WHEEL_SKIP_VALUE)", "10"},
        {"MusicConfig_Instance():GetSetting(99)", ""},
        {"MusicPropertyInfo().Filename", ""},
        {"tostring(MusicBrowseStack_Instance().empty)", "true"},
        {"tostring(MusicBrowseStack_Instance():Peek())", "nil"},
    };
    // The outer tostring turns numbers, booleans and nil into text that can be compared; a row
    // that already yields a string passes through unchanged. An unknown setting therefore has to
    // be an empty string, since nil would show up as "nil".
    for (const Case& c : cases) EXPECT_EQ(Eval(std::string("tostring(") + c.expression + ")"), c.value) << c.expression;
}

// The stack must keep its entries alive by itself. Both script variables are cleared and collected
// before the first Serialize, so a stack that merely borrowed the objects would read freed ones.
TEST_F(MelvaneScriptTest, BrowseStackEntriesOutliveTheirScriptHandles) {
    // The object a is pushed twice around b, which serializes as x|y|x. The results go into
    // globals because a local ends with its chunk and the later Eval calls are chunks of their
    // own.
    ASSERT_EQ(Run("local stack = MusicBrowseStack_Instance()\n"
                  "local a, b = MusicBrowseStackData(), MusicBrowseStackData()\n"
                  "a.Value, b.Value = 'x', 'y'\n"
                  "stack:Push(a) stack:Push(b) stack:Push(a)\n"
                  "a, b = nil, nil collectgarbage()\n"
                  "serialized = stack:Serialize()\n"
                  "popped = stack:Pop().Value\n"
                  "left = stack:Serialize()\n"
                  "stack:Clear()"),
              "");
    EXPECT_EQ(Eval("serialized"), "x|y|x");
    EXPECT_EQ(Eval("popped"), "x");
    // One Pop returns x and is expected to leave y alone, not x|y: the two entries of the object
    // that was pushed twice go together.
    EXPECT_EQ(Eval("left"), "y");
}

// The number in the message counts the object itself as argument 1. A dot call with nil puts nil
// in the object's place and fails on 1, while a colon call fills that place and its first written
// argument is 2. By the same count the MusicInfo given to GetPlaylistInfo is argument 3, and the
// one given to SelectTreeGroup after 6, 16 and the conditions is argument 5.
TEST_F(MelvaneScriptTest, WrongObjectsRaise) {
    EXPECT_TRUE(FailsWith("MusicPlayer_Instance().StartPlay(nil)", "Invalid argument 1"));
    EXPECT_TRUE(FailsWith("MusicBrowseStack_Instance():Push(nil)", "Invalid argument 2"));
    EXPECT_TRUE(FailsWith("MusicPlayer_Instance():GetCurInfo(MusicBrowseStackData())", "Invalid argument 2"));
    EXPECT_TRUE(FailsWith("local info = MusicPropertyInfo() info.GetTitle(nil)", "Invalid argument 1"));
    EXPECT_TRUE(FailsWith("MusicInfo().SetTitle(nil, 'x')", "Invalid argument 1"));
    EXPECT_TRUE(FailsWith("MusicDatabase().GetCurMusicList(nil)", "Invalid argument 1"));
    EXPECT_TRUE(FailsWith("MusicDatabase():GetPlaylistInfo('ID1', MusicInfo())", "Invalid argument 3"));
    EXPECT_TRUE(FailsWith("MusicDatabase():SelectTreeGroup(6, 16, MusicWhereConditions(), MusicInfo())",
                          "Invalid argument 5"));
    // The generator is created by a plain function, so its first written argument is number 1. A
    // list of playlists is refused where a list of songs is wanted: results with different record
    // types are not interchangeable.
    EXPECT_TRUE(FailsWith("LibraryGeneratorMusicInfo(MusicDatabase().AllPlaylists, nil, '', 0)", "Invalid argument 1"));
    // Here the object's place holds a live object of another class, which must be refused just as
    // nil is.
    EXPECT_TRUE(FailsWith("local songs = MusicDatabase().CurMusicList songs.GetItem(MusicInfo(), 0)",
                          "Invalid argument 1"));
}

// The player is the process's and keeps the status an earlier test's program reported: a process of its own.
TEST_F(MelvaneScriptTest, PlayerProperties) {
    testkit::InFreshProcess([this] {
        EXPECT_TRUE(FailsWith("MusicPlayer_Instance().Status = 1", "Attempt to set immutable variable: Status"));
        EXPECT_TRUE(FailsWith("MusicPlayer_Instance().onListChange = 1", "Attempt to set immutable variable: onListChange"));
        // Setting the property sends a command through the mailbox: the command value must arrive
        // as 1 for true, next to the command itself. Both are read back from the registry at once,
        // without settle, so the write has to happen inside the assignment.
        ASSERT_EQ(Run("MusicPlayer_Instance().Shuffle = true"), "");
        EXPECT_EQ(lastCommand(), Parvel::Services::Media::kCommandShuffle);
        EXPECT_EQ(commandValue(), 1u);
        // The playlist's script id is text, but the mailbox carries a number: the ID prefix is
        // dropped and 12 is written.
        ASSERT_EQ(Run("MusicPlayer_Instance():EditPlaylist('ID12')"), "");
        EXPECT_EQ(lastCommand(), Parvel::Services::Media::kCommandEditPlaylist);
        EXPECT_EQ(commandValue(), 12u);
        EXPECT_EQ(Eval("tostring(MusicPlayer_Instance().Status)"), "2") << "stopped until the program says more";
    });
}

// Listeners are connected first, then the values that the audio program would publish are written
// straight into its registry key. What the listeners receive is the player's translation of those
// raw values.
TEST_F(MelvaneScriptTest, EventsReachScriptListeners) {
    // The extra 'pos' argument to connect is handed back as the first parameter of that handler,
    // ahead of the event's own values. The other two handlers are connected without one and
    // receive the values alone.
    ASSERT_EQ(Run("local player = MusicPlayer_Instance()\n"
                  "seen = {}\n"
                  "player.onPlayStatusChange:connect(function(status) seen[#seen + 1] = 'status ' .. status end)\n"
                  "player.onPositionChange:connect(function(context, elapsed, remaining, fraction)\n"
                  "  seen[#seen + 1] = context .. ' ' .. elapsed .. ' ' .. remaining .. ' ' .. fraction end, 'pos')\n"
                  "player.onSettingChange:connect(function(repeat_, shuffle)\n"
                  "  seen[#seen + 1] = 'setting ' .. repeat_ .. ' ' .. tostring(shuffle) end)"),
              "");
    platform::SimulateRegistryWrite(platform::HKEY_LOCAL_MACHINE, kInformationKey, u"status", platform::DWORD{4});
    platform::SimulateRegistryWrite(platform::HKEY_LOCAL_MACHINE, kInformationKey, u"duration", platform::DWORD{200});
    platform::SimulateRegistryWrite(platform::HKEY_LOCAL_MACHINE, kInformationKey, u"position", platform::DWORD{75});
    platform::SimulateRegistryWrite(platform::HKEY_LOCAL_MACHINE, kInformationKey, u"setting", platform::DWORD{0x44});
    // The handlers do not run in the writes above. The notifications have to be delivered before
    // the dispatcher can run what they queued, and seen may be read after both steps.
    settle();
    // The raw status 4 reaches scripts as 3, which the next check ties to MP_STATUS_PLAYING. With
    // a duration of 200 and a position of 75, 75 seconds have passed (1:15), 125 remain (-2:05)
    // and the fraction is 75 / 200 = 0.375. Two writes, duration and position, are expected to
    // lead to one position entry. The raw setting 0x44 is heard as repeat 2 with shuffle on.
    EXPECT_EQ(Eval("table.concat(seen, ', ')"), "status 3, pos 1:15 -2:05 0.375, setting 2 true");
    EXPECT_EQ(Eval("tostring(MusicPlayer_Instance().Status == MP_STATUS_PLAYING)"), "true");
}

// Lua can hold handles longer than the player lives. A call through such a handle must raise an
// error instead of reaching the ended object, and this covers the player's events as well as the
// player. TearDown calls EndAll once more, so ending twice has to be harmless.
TEST_F(MelvaneScriptTest, HandlesOfTheEndedPlayerRaise) {
    ASSERT_EQ(Run("player = MusicPlayer_Instance() database = player:Database() event = player.onListChange"), "");
    tarnwell::process_wide::EndAll();
    EXPECT_TRUE(FailsWith("player:IsHooked()", "Invalid argument 1 (the object no longer exists)"));
    EXPECT_TRUE(FailsWith("event:connect(print)", "Invalid argument 1 (the object no longer exists)"));
}

// Follows an album from selection to playback: the selection becomes the player's current list,
// SetPlayingList writes it out, SelectPlayingList reads it back, and ReloadListPlay asks the audio
// program to play it from the given position.
TEST_F(MelvaneScriptTest, PlaysAnAlbumThroughTheProgram) {
    WriteMusicLibrary();
    platform::launch_simulation::ClearLaunches();
    // The engine takes the audio program's part and must stay alive until its Step below has run.
    platform::audio_engine_simulation::AudioEngine engine;
    // Album Blue holds songs One and Two, so the count is 2 and position 0 is One. The now-playing
    // table starts empty, which means that a NowPlayingCount of 2 can come from nothing but the
    // list just written.
    ASSERT_EQ(Run("player = MusicPlayer_Instance()\n"
                  "statuses = {}\n"
                  "player.onPlayStatusChange:connect(function(status) statuses[#statuses + 1] = status end)\n"
                  "launched = player:Launch()\n"
                  "local database = player:Database()\n"
                  "local album = MusicWhereConditions() album:AddCondition('Blue')\n"
                  "selected = database:Select(VID_SONGS_OF_ALBUM, album)\n"
                  "count = database.Count\n"
                  "first = player:GetSongTitle(0)\n"
                  "written = database:SetPlayingList()\n"
                  "reread = database:SelectPlayingList()\n"
                  "playing = database.NowPlayingCount\n"
                  "reloaded = player:ReloadListPlay(0)"),
              "");
    EXPECT_EQ(Eval("tostring(launched)"), "true");
    EXPECT_EQ(Eval("tostring(selected)"), "true");
    EXPECT_EQ(Eval("count"), "2");
    EXPECT_EQ(Eval("first"), "One");
    EXPECT_EQ(Eval("tostring(written)"), "true");
    EXPECT_EQ(Eval("playing"), "2");
    EXPECT_EQ(Eval("tostring(reloaded)"), "true");
    // Step lets the engine act on the commands that the chunk left in the mailbox; settle then
    // brings the status it publishes back to the listener. In the other order the playing status
    // would not have been published yet.
    engine.Step();
    settle();
    // Other statuses may come before it, so just the last one is compared; the whole sequence is
    // printed when the check fails.
    EXPECT_EQ(Eval("tostring(statuses[#statuses] == MP_STATUS_PLAYING)"), "true") << Eval("table.concat(statuses, ',')");
    // Selecting the songs of an album needs its condition. An empty condition list and nil both
    // raise an error, unlike a selection that finds nothing; Eval hands the error back as text
    // behind "error: ".
    EXPECT_TRUE(FailsWith("player:Database():Select(VID_SONGS_OF_ALBUM, MusicWhereConditions())", "parameter error."));
    EXPECT_EQ(Eval("tostring(MusicDatabase():Select(VID_SONGS_OF_ALBUM, nil))"), "error: parameter error.");
    // Selecting Red in a database that the script created gives 1 song there, while the player's
    // own database must still count the 2 songs of Blue.
    ASSERT_EQ(Run("local own = MusicDatabase() local red = MusicWhereConditions() red:AddCondition('Red')\n"
                  "ownSelected = own:Select(VID_SONGS_OF_ALBUM, red) ownCount = own.Count"),
              "");
    EXPECT_EQ(Eval("ownCount"), "1") << "a created database is the script's own";
    EXPECT_EQ(Eval("player:Database().Count"), "2");
}

// Fields can be reached both as properties and through getters and setters. The rows write one way
// and read the other, so the two must work on the same stored value.
TEST_F(MelvaneScriptTest, RecordsThatScriptsMake) {
    struct Case {
        const char* chunk;  // sets `value`
        const char* value;
    };
    // A new record has empty strings, zero numbers and false flags, so a fresh song joins up as
    // "0false" and a fresh tree node as "000nil". A fraction given to an integer field is cut:
    // State 3.7 reads back as 3. In the last row 213xnil is fold 2, type 1, level 3, title x and
    // no parent.
    const Case cases[] = {
        {"local s = MusicInfo() value = s.Title .. s.Artist .. s.State .. tostring(s.IsRealized)", "0false"},
        {"local s = MusicInfo() s.Title = 'T' s:SetArtist('A') s.State = 3.7 s:SetFilePath('\\\\a.mp3')\n"
         "value = s:GetTitle() .. s.Artist .. s:GetState() .. s.FilePath",
         "TA3\\a.mp3"},
        {"local s = MusicInfo() s.IsRealized = true s.ArtPath = 'art' s:SetGenre('g') s.Composer = 'c'\n"
         "value = tostring(s.IsRealized) .. s:GetArtPath() .. s.Genre .. s:GetComposer()",
         "trueartgc"},
        {"local p = PlaylistInfo() value = p.Name .. p.PLPath .. p.UID .. tostring(p.IsWmp)", "false"},
        {"local p = PlaylistInfo() p.Name, p.PLPath, p.UID, p.IsWmp = 'n', 'p', 'ID4', true\n"
         "value = p.Name .. p.PLPath .. p.UID .. tostring(p.IsWmp)",
         "npID4true"},
        {"local n = MusicTreeInfo() value = n.Fold .. n.Type .. n.Level .. n.Title .. tostring(n.Parent)", "000nil"},
        {"local n = MusicTreeInfo() n:SetFold(FOLD_EXPANDED) n.Type = 1 n:SetLevel(3) n.Title = 'x' n:SetTitle('x')\n"
         "value = n:GetFold() .. n:GetType() .. n.Level .. n:GetTitle() .. tostring(n:GetParent())",
         "213xnil"},
    };
    for (const Case& c : cases) {
        // The assertion ends the test when a chunk fails; value is a global shared by the rows,
        // and going on would compare what an earlier row left in it.
        ASSERT_EQ(Run(c.chunk), "") << c.chunk;
        EXPECT_EQ(Eval("value"), c.value) << c.chunk;
    }
    // A node's parent comes from the database that built the tree; a script can read the link but
    // not set it.
    EXPECT_TRUE(FailsWith("MusicTreeInfo().Parent = MusicTreeInfo()", "Attempt to set immutable variable: Parent"));
}

// One database object serves the whole test, and the rows below select on it as they go. Their
// order matters: a row about a current list describes the latest selection above it.
TEST_F(MelvaneScriptTest, ListsOfTheDatabase) {
    WriteMusicLibrary();
    // The lists count from 0, unlike Lua tables, so titles runs to GetCount() - 1.
    ASSERT_EQ(Run(R"(
        function titles(list)
            local found = {}
            for i = 0, list:GetCount() - 1 do found[#found + 1] = list:GetItem(i).Title end
            return table.concat(found, ",")
        end
        function conditions(...)
            local list = MusicWhereConditions()
            for _, text in ipairs({...}) do list:AddCondition(text) end
            return list
        end
        db = MusicDatabase()
        selected = db:Select(TID_SONG, nil)
    )"),
              "");
    struct Case {
        const char* expression;
        const char* value;
    };
    // Songs come in title order, which puts Two at position 2; position 3 is past the end and
    // gives nil. GetList returns a list of its own and leaves the current one alone, so Count is
    // still 3 after it. Two conditions do not fit a selection by album and give an empty list.
    // Playlist ID7 keeps its stored order, Other before One. A group's name is in Title and its
    // Artist stays empty. The tree list is empty because no tree has been selected.
    const Case cases[] = {
        {"tostring(selected)", "true"},
        {"swig_type(db.CurMusicList)", "Parvel::database::IQueryResult< Parvel::database::MusicInfo > *"},
        {"titles(db.CurMusicList)", "One,Other,Two"},
        {"titles(db:GetCurMusicList())", "One,Other,Two"},
        {"db.CurMusicList:GetItem(2).FilePath", "\\My Music\\a2.mp3"},
        {"db.CurMusicList:GetItem(3)", "nil"},
        {"titles(db:GetList(VID_SONGS_OF_ARTIST_ALBUM, conditions('Ann', 'Blue')))", "One,Two"},
        {"titles(db:GetList(VID_SONGS_OF_ALBUM, conditions('Red', 'Blue')))", ""},
        {"db.Count", "3"},
        {"tostring(db:Select(VID_SONGS_INFO_OF_PLAYLIST, conditions('ID7')))", "true"},
        {"titles(db.CurMusicList)", "Other,One"},
        {"tostring(db:SelectGroup(VID_ARTISTS, FID_SONG_ARTIST, nil))", "true"},
        {"titles(db.CurGroupList)", "Ann,Bob"},
        {"db:GetCurGroupList():GetItem(1).Artist", ""},
        {"db.AllPlaylists:GetCount() .. db.AllPlaylists:GetItem(0).Name .. db:GetAllPlaylists():GetItem(1).Name",
         "2MineWmp"},
        {"db:GetAllPlaylists():GetItem(1).UID .. tostring(db.AllPlaylists:GetItem(1).IsWmp)", "ID3true"},
        {"tostring(db:Select(TID_SONG, nil))", "true"},
        {"titles(db.CurAlbumArtList)", "One,Other,Two"},
        {"swig_type(db.CurTreeGroupList)", "Parvel::database::IQueryResult< Parvel::database::MusicTreeInfo > *"},
        {"db.CurTreeGroupList:GetCount()", "0"},
    };
    for (const Case& c : cases) EXPECT_EQ(Eval(c.expression), c.value) << c.expression;

    // The caller's record is filled in and the return value says whether the playlist was found.
    // An unknown id and a nil record both give false, whereas a record of the wrong class raises
    // an error.
    ASSERT_EQ(Run("info = PlaylistInfo() found = db:GetPlaylistInfo('ID3', info)\n"
                  "missing = db:GetPlaylistInfo('ID9', PlaylistInfo()) withoutInfo = db:GetPlaylistInfo('ID3', nil)"),
              "");
    EXPECT_EQ(Eval("tostring(found) .. info.Name .. info.PLPath .. info.UID .. tostring(info.IsWmp)"),
              "trueWmp\\wmp.wplID3true");
    EXPECT_EQ(Eval("tostring(missing) .. tostring(withoutInfo)"), "falsefalse");
    EXPECT_TRUE(FailsWith("db.CurMusicList.QueryOutDated = 1", "This variable is immutable"));
    EXPECT_TRUE(FailsWith("db.CurMusicList = 1", "Attempt to set immutable variable: CurMusicList"));
}

// Records handed out by a result are the database's own records, shared with every holder: a change through a
// result is seen in the player's current list, and a record stays valid after its result and the list it came
// from are gone.
TEST_F(MelvaneScriptTest, AMusicInfoKeptAfterItsResultIsDropped) {
    WriteMusicLibrary();
    // The first collection drops the temporary result handles while Blue is still current.
    // Selecting Red then replaces that list, and the second collection leaves kept as the holder
    // of its record.
    ASSERT_EQ(Run(R"(
        local player = MusicPlayer_Instance()
        local db = player:Database()
        local blue = MusicWhereConditions() blue:AddCondition('Blue')
        db:Select(VID_SONGS_OF_ALBUM, blue)
        kept = db.CurMusicList:GetItem(1)
        db:GetCurMusicList():GetItem(0).Title = 'Changed'
        seenByThePlayer = player:GetSongTitle(0)
        collectgarbage()
        local red = MusicWhereConditions() red:AddCondition('Red')
        db:Select(VID_SONGS_OF_ALBUM, red)
        collectgarbage()
    )"),
              "");
    // The title was changed through a separate handle on the result, yet the player reports the
    // new text.
    EXPECT_EQ(Eval("seenByThePlayer"), "Changed");
    EXPECT_EQ(Eval("kept.Title .. ' ' .. kept.FilePath .. ' ' .. kept.Album"), "Two \\My Music\\a2.mp3 Blue");
    // The current list is now Red, whose single song Other is at position 0.
    EXPECT_EQ(Eval("MusicPlayer_Instance():GetSongTitle(0)"), "Other");
}

// Selecting with a node toggles it: the first call on ann expands it and the second collapses it.
// Selecting with nil builds the top level afresh.
TEST_F(MelvaneScriptTest, TheBrowseTreeExpandsThroughItsResults) {
    WriteMusicLibrary();
    // A row reads title, fold, type and level, so Ann:200 is Ann expanded at level 0 and Blue:013
    // is an album at level 3. In the expanded list the positions are Ann, AllSongs, Blue and Bob,
    // which is why the album is item 2.
    ASSERT_EQ(Run(R"(
        function titles(list)
            local found = {}
            for i = 0, list:GetCount() - 1 do
                local node = list:GetItem(i)
                found[#found + 1] = node.Title .. ":" .. node.Fold .. node.Type .. node.Level
            end
            return table.concat(found, ",")
        end
        db = MusicDatabase()
        root = MusicWhereConditions() root:AddIntCondition(VID_ARTISTS)
        top = db:SelectTreeGroup(VID_ARTISTS, FID_SONG_ARTIST, root, nil)
        ann = db.CurTreeGroupList:GetItem(0)
        expanded = db:SelectTreeGroup(VID_ARTISTS, FID_SONG_ARTIST, root, ann)
        expandedTree = titles(db.CurTreeGroupList)
        album = db.CurTreeGroupList:GetItem(2)
        collectgarbage()
        collapsed = db:SelectTreeGroup(VID_ARTISTS, FID_SONG_ARTIST, root, ann)
        collapsedTree = titles(db.CurTreeGroupList)
        db:SelectTreeGroup(VID_ARTISTS, FID_SONG_ARTIST, root, nil)
        collectgarbage()
    )"),
              "");
    struct Case {
        const char* expression;
        const char* value;
    };
    // The rows run in order on the same tree. Missing conditions make the selection return false.
    // Selecting with the album node succeeds but has nothing to unfold, so the last row finds its
    // Fold still 0.
    const Case cases[] = {
        {"tostring(top) .. tostring(expanded) .. tostring(collapsed)", "truetruetrue"},
        {"expandedTree", "Ann:200,AllSongs:011,Blue:013,Bob:100"},
        {"collapsedTree", "Ann:100,Bob:100"},
        // The album node and its parent outlive the collapse and the rebuilt top level.
        {"album.Title .. ' ' .. album.Parent.Title .. ' ' .. tostring(swig_equals(album:GetParent(), ann))",
         "Blue Ann true"},
        {"ann.Parent", "nil"},
        {"titles(db.CurTreeGroupList)", "Ann:100,Bob:100"},
        {"tostring(db:SelectTreeGroup(VID_ARTISTS, FID_SONG_ARTIST, nil, nil))", "false"},
        {"tostring(db:SelectTreeGroup(VID_ARTISTS, FID_SONG_ARTIST, root, album))", "true"},
        {"album.Fold", "0"},
    };
    for (const Case& c : cases) EXPECT_EQ(Eval(c.expression), c.value) << c.expression;

    // A node the script made expands on its own; its children, which only it holds, have no parent.
    ASSERT_EQ(Run("own = MusicTreeInfo() own.Title = 'Bob' own.Fold = FOLD_COLLAPSED\n"
                  "ownExpanded = db:SelectTreeGroup(VID_ARTISTS, FID_SONG_ARTIST, root, own)"),
              "");
    EXPECT_EQ(Eval("tostring(ownExpanded) .. own.Fold"), "true2");
    // The script's Bob is not the Bob in the database's tree: its own Fold turned to 2, while the
    // flattened list still shows two collapsed rows.
    EXPECT_EQ(Eval("titles(db.CurTreeGroupList)"), "Ann:100,Bob:100");
}

}  // namespace
}  // namespace melvanescript
