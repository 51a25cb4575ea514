// Setting up the script state of a clip: the libraries, the module search, the diagnostics, the engine's
// script module and the globals.

#include "ChunkLoaders.h"
#include "ModuleLoader.h"
#include "ondrel/ClipState.h"
#include "ondrel/LuaBind.h"

#include <lua.hpp>

namespace ondrel {

namespace {

// Through lua_cpcall, as the libraries expect to be opened; the result is not looked at.
void OpenLibrary(lua_State* state, lua_CFunction open) { lua_cpcall(state, open, nullptr); }

void SetText(lua_State* state, const char* name, const char* text) {
    lua_pushstring(state, name);
    lua_pushstring(state, text);
    lua_rawset(state, LUA_GLOBALSINDEX);
}

}  // namespace

void OpenClipState(lua_State* state, const ClipStateGlobals& globals) {
    OpenLibrary(state, luaopen_base);
    script::InstallChunkLoaders(state);
    OpenLibrary(state, luaopen_package);
    SetScriptPackagePath(state, globals.moviePath, globals.programPath);
    script::InstallModuleLoader(state);
    OpenLibrary(state, luaopen_string);
    OpenLibrary(state, luaopen_math);
    OpenLibrary(state, luaopen_table);

    LuaOpenDiagnostics(state);
    if (globals.openModule) {
        globals.openModule(state);
    }

    globals.root.SetGlobal(state, "_root");
    globals.locale.SetGlobal(state, "Locale");
    globals.mouse.SetGlobal(state, "Mouse");
    globals.keyboard.SetGlobal(state, "Keyboard");
    globals.selection.SetGlobal(state, "Selection");
    SetText(state, "_ondrel_environment", "player");
    SetText(state, "_config_os", "windowsmobile");
}

}  // namespace ondrel
