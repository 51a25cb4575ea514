// The music module's script surface against the listing kept in data/melvane_surface.txt, and a sweep of every
// member of its classes and every function it adds, called with awkward arguments in a live application's root
// movie state over a small library (each call returns or raises a text error; the sanitizers watch memory).

#include "MelvaneScriptFixture.h"

#include "MelvaneScriptModule.h"
#include "MusicLibrary.h"
#include "kit/DebugOutputCapture.h"
#include "kit/ScriptSurface.h"
#include "kit/ScriptSweep.h"
#include "ondrel/ScriptModule.h"
#include "tarnwell/lua/LuaState.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace melvanescript {
namespace {

// What the module brings to a state that has the engine's module: the classes it declares and the functions
// (constructors among them) it adds to the globals.
struct MusicSurface {
    std::string listing;
    std::set<std::string> classes;
    std::vector<std::string> functions;
};

MusicSurface MusicModuleSurface() {
    tarnwell::LuaStatePtr state(tarnwell::NewLuaState());
    lua_State* L = state.get();
    luaL_openlibs(L);
    luaopen_ondrel(L);
    const std::set<std::string> engineGlobals = testkit::GlobalNames(L);
    luaopen_melvane_svc(L);
    MusicSurface surface;
    if (const swig_module_info* module = testkit::ModuleDeclaringClass(L, "MusicPlayer")) {
        surface.listing = testkit::ScriptSurfaceListing(L, *module, engineGlobals, true);
        surface.classes = testkit::DeclaredClassNames(*module);
    }
    for (const std::string& name : testkit::GlobalNames(L)) {
        lua_getglobal(L, name.c_str());
        if (engineGlobals.count(name) == 0 && lua_isfunction(L, -1)) {
            surface.functions.push_back(name);
        }
        lua_pop(L, 1);
    }
    return surface;
}

TEST(MelvaneSurfaceListing, MatchesTheKeptListing) {
    const MusicSurface surface = MusicModuleSurface();
    ASSERT_FALSE(surface.listing.empty());
    testkit::ExpectKeptListing(surface.listing, std::string(PARVEL_TEST_DATA) + "/melvane_surface.txt");
}

// The objects that no constructor without arguments gives: the singletons, and lists of the library's songs,
// tree nodes and playlists with generators over them.
const char* const kSettings = R"lua(
local db = MusicDatabase()
db:Select(TID_SONG, nil)
local root = MusicWhereConditions()
root:AddIntCondition(VID_ARTISTS)
db:SelectTreeGroup(VID_ARTISTS, FID_SONG_ARTIST, root, nil)
local function songs() return db.CurMusicList end
local function nodes() return db.CurTreeGroupList end
local function playlists() return db.AllPlaylists end
return {
    makers = {
        MusicPlayer = MusicPlayer_Instance,
        MusicConfig = MusicConfig_Instance,
        MusicBrowseStack = MusicBrowseStack_Instance,
        MusicInfo = function() return songs():GetItem(0) end,
        MusicTreeInfo = function() return nodes():GetItem(0) end,
        PlaylistInfo = function() return playlists():GetItem(1) end,
        ICollectionMusicInfo = songs,
        IQueryResultMusicInfo = songs,
        ICollectionMusicTreeInfo = nodes,
        IQueryResultMusicTreeInfo = nodes,
        ICollectionPlaylistInfo = playlists,
        IQueryResultPlaylistInfo = playlists,
        ItemGeneratorBaseMusicInfo = function() return LibraryGeneratorMusicInfo(songs(), nil, "", 0) end,
        LibraryGeneratorMusicInfo = function() return LibraryGeneratorMusicInfo(songs(), nil, "", 0) end,
        ItemGeneratorBaseMusicTreeInfo = function() return LibraryGeneratorMusicTreeInfo(nodes(), nil, "", 0) end,
        LibraryGeneratorMusicTreeInfo = function() return LibraryGeneratorMusicTreeInfo(nodes(), nil, "", 0) end,
        ItemGeneratorBasePlaylistInfo = function() return LibraryGeneratorPlaylistInfo(playlists(), nil, "", 0) end,
        LibraryGeneratorPlaylistInfo = function() return LibraryGeneratorPlaylistInfo(playlists(), nil, "", 0) end,
    },
    other = function(class)
        if class == "MusicBrowseStackData" then return MusicPropertyInfo() end
        return MusicBrowseStackData()
    end,
}
)lua";

using MelvaneSweep = MelvaneScriptFixture;

TEST_F(MelvaneSweep, EveryMemberAndFunctionTakesAwkwardArguments) {
    WriteMusicLibrary();
    const MusicSurface surface = MusicModuleSurface();
    ASSERT_EQ(surface.classes.count("LibraryGeneratorMusicInfo"), 1U);
    ASSERT_FALSE(surface.functions.empty());
    const testkit::DebugOutputCapture quiet;  // the service's own trace lines, thousands of them
    EXPECT_EQ(testkit::SweepWithSettings(
                  state, kSettings, [&](const std::string& name) { return surface.classes.count(name) != 0; },
                  surface.functions),
              "");
}

}  // namespace
}  // namespace melvanescript
