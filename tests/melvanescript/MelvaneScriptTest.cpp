// The music service's script module in a live application's root movie state: the module as scripts require
// it, the player's members and events, the settings, the helpers and the browse stack.

#include "shellscript/ShellScriptFixture.h"

#include "MelvaneScriptModule.h"
#include "Parvel/ShellScriptModule.h"
#include "audio/CommandMailbox.h"
#include "music/MusicPlayer.h"
#include "kit/FakeClock.h"
#include "platform/AudioEngineSimulator.h"
#include "platform/Edb.h"
#include "platform/Launch.h"
#include "platform/RegistryNotify.h"
#include "platform/VolumeBuilder.h"
#include "songs/Volume.h"

namespace melvanescript {
namespace {

using Parvel::Services::Media::kInformationKey;

class MelvaneScriptTest : public shellscript::ShellScriptFixture {
protected:
    void SetUp() override {
        Parvel::RegisterServiceScriptModule("melvane_svc", &luaopen_melvane_svc);
        ShellScriptFixture::SetUp();
        // The audio program's mailbox, as the program leaves it once installed.
        platform::HKEY key = nullptr;
        ASSERT_EQ(platform::RegCreateKeyEx(platform::HKEY_LOCAL_MACHINE, kInformationKey, &key, nullptr), 0);
        platform::RegCloseKey(key);
        ASSERT_EQ(Run("require 'melvane_svc'"), "");
    }
    void TearDown() override {
        Parvel::Services::Melvane::ReleaseMusicService();
        ShellScriptFixture::TearDown();
        Parvel::RegisterServiceScriptModule("melvane_svc", nullptr);
    }

    // Lets the broker deliver the published values and the UI thread run the player's handlers.
    void settle() {
        platform::WaitForRegistryNotifications();
        application->GetMainDispatcher().ProcessAll();
    }
    static platform::DWORD commandValue() {
        platform::DWORD value = 0;
        platform::RegistryGetDWORD(platform::HKEY_LOCAL_MACHINE, kInformationKey, u"command_value", &value);
        return value;
    }
    static std::uint16_t lastCommand() {
        platform::DWORD value = 0;
        platform::RegistryGetDWORD(platform::HKEY_LOCAL_MACHINE, kInformationKey, u"command", &value);
        return static_cast<std::uint16_t>(value & 0xFFFF);
    }
};

TEST_F(MelvaneScriptTest, GlobalsOfTheModule) {
    struct Case {
        const char* expression;
        const char* value;
    };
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
    for (const Case& c : cases) EXPECT_EQ(Eval(std::string("tostring(") + c.expression + ")"), c.value) << c.expression;
}

TEST_F(MelvaneScriptTest, BrowseStackEntriesOutliveTheirScriptHandles) {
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
    EXPECT_EQ(Eval("left"), "y");
}

TEST_F(MelvaneScriptTest, WrongObjectsRaise) {
    EXPECT_TRUE(FailsWith("MusicPlayer_Instance().StartPlay(nil)", "Invalid argument 1"));
    EXPECT_TRUE(FailsWith("MusicBrowseStack_Instance():Push(nil)", "Invalid argument 2"));
    EXPECT_TRUE(FailsWith("MusicPlayer_Instance():GetCurInfo(MusicBrowseStackData())", "Invalid argument 2"));
    EXPECT_TRUE(FailsWith("local info = MusicPropertyInfo() info.GetTitle(nil)", "Invalid argument 1"));
}

TEST_F(MelvaneScriptTest, PlayerProperties) {
    EXPECT_TRUE(FailsWith("MusicPlayer_Instance().Status = 1", "Attempt to set immutable variable: Status"));
    EXPECT_TRUE(FailsWith("MusicPlayer_Instance().onListChange = 1", "Attempt to set immutable variable: onListChange"));
    ASSERT_EQ(Run("MusicPlayer_Instance().Shuffle = true"), "");
    EXPECT_EQ(lastCommand(), Parvel::Services::Media::kCommandShuffle);
    EXPECT_EQ(commandValue(), 1u);
    ASSERT_EQ(Run("MusicPlayer_Instance():EditPlaylist('ID12')"), "");
    EXPECT_EQ(lastCommand(), Parvel::Services::Media::kCommandEditPlaylist);
    EXPECT_EQ(commandValue(), 12u);
    EXPECT_EQ(Eval("tostring(MusicPlayer_Instance().Status)"), "2") << "stopped until the program says more";
}

TEST_F(MelvaneScriptTest, EventsReachScriptListeners) {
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
    settle();
    EXPECT_EQ(Eval("table.concat(seen, ', ')"), "status 3, pos 1:15 -2:05 0.375, setting 2 true");
    EXPECT_EQ(Eval("tostring(MusicPlayer_Instance().Status == MP_STATUS_PLAYING)"), "true");
}

TEST_F(MelvaneScriptTest, HandlesOfTheShutDownPlayerRaise) {
    ASSERT_EQ(Run("player = MusicPlayer_Instance() database = player:Database() event = player.onListChange"), "");
    Parvel::Services::Melvane::ReleaseMusicService();
    EXPECT_TRUE(FailsWith("player:IsHooked()", "Invalid argument 1 (the object no longer exists)"));
    EXPECT_TRUE(FailsWith("event:connect(print)", "Invalid argument 1 (the object no longer exists)"));
}

constexpr platform::CEPROPID Text(platform::WORD index) { return platform::MakePropertyId(index, platform::CEVT_LPWSTR); }
constexpr platform::CEPROPID Integer(platform::WORD index) { return platform::MakePropertyId(index, platform::CEVT_I4); }

// The audio program's volume: three songs, two on one album, and an empty now-playing table.
void WriteLibrary() {
    platform::VolumeBuilder builder(Parvel::Services::Media::Volume::path());
    builder.libraryTables();
    builder.songTable(u"device");
    platform::SORTORDERSPECEX byPosition;
    byPosition.wNumProps = 1;
    byPosition.wKeyFlags = platform::CEDB_SORT_UNIQUE;
    byPosition.rgPropID[0] = Integer(0);
    builder.createTable(u"nowplaying", {Integer(0), Text(1), Integer(2), Text(3), Text(4), Text(5), Text(6)},
                        {byPosition});
    const struct {
        const char16_t *path, *title, *album;
        platform::LONG track;
    } songs[] = {{u"\\My Music\\a1.mp3", u"One", u"Blue", 1},
                 {u"\\My Music\\a2.mp3", u"Two", u"Blue", 2},
                 {u"\\My Music\\b1.mp3", u"Other", u"Red", 1}};
    for (const auto& entry : songs) {
        platform::VolumeBuilder::Song song;
        song.path = entry.path;
        song.title = entry.title;
        song.album = entry.album;
        song.track = entry.track;
        builder.addSong(u"device", song);
    }
    builder.commit();
}

TEST_F(MelvaneScriptTest, PlaysAnAlbumThroughTheProgram) {
    WriteLibrary();
    platform::launch_simulation::ClearLaunches();
    platform::audio_engine_simulation::AudioEngine engine;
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
    engine.Step();
    settle();
    EXPECT_EQ(Eval("tostring(statuses[#statuses] == MP_STATUS_PLAYING)"), "true") << Eval("table.concat(statuses, ',')");
    EXPECT_TRUE(FailsWith("player:Database():Select(VID_SONGS_OF_ALBUM, MusicWhereConditions())", "parameter error."));
    EXPECT_EQ(Eval("tostring(MusicDatabase():Select(VID_SONGS_OF_ALBUM, nil))"), "error: parameter error.");
    ASSERT_EQ(Run("local own = MusicDatabase() local red = MusicWhereConditions() red:AddCondition('Red')\n"
                  "ownSelected = own:Select(VID_SONGS_OF_ALBUM, red) ownCount = own.Count"),
              "");
    EXPECT_EQ(Eval("ownCount"), "1") << "a created database is the script's own";
    EXPECT_EQ(Eval("player:Database().Count"), "2");
}

}  // namespace
}  // namespace melvanescript
