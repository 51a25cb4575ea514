// Setting up the script state of a clip: the libraries, the module search, the diagnostics, the engine's
// script module and the globals.

#include "ChunkLoaders.h"
#include "ModuleLoader.h"
#include "ondrel/ClipState.h"
#include "ondrel/LuaBind.h"
#include "tarnwell/lua/ExceptionGuard.h"

#include <lua.hpp>

#include <new>

namespace ondrel {

namespace {

// Opens a standard library the way lua_cpcall would, but inside the caller's protected call, so that a
// library that fails to open fails the set-up.
void OpenLibrary(lua_State* state, lua_CFunction open) {
    lua_pushcfunction(state, open);
    lua_call(state, 0, 0);
}

void SetText(lua_State* state, const char* name, const char* text) {
    lua_pushstring(state, name);
    lua_pushstring(state, text);
    lua_rawset(state, LUA_GLOBALSINDEX);
}

void SetUp(lua_State* state, const ClipStateGlobals& globals) {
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

    const ClipStateObjects objects = globals.objects ? globals.objects() : ClipStateObjects();
    objects.root.SetGlobal(state, "_root");
    objects.locale.SetGlobal(state, "Locale");
    objects.mouse.SetGlobal(state, "Mouse");
    objects.keyboard.SetGlobal(state, "Keyboard");
    objects.selection.SetGlobal(state, "Selection");
    SetText(state, "_ondrel_environment", "player");
    SetText(state, "_config_os", "windowsmobile");
}

// The protected body: native exceptions become script errors, running out of native memory the runtime's
// own out-of-memory message.
int ProtectedSetUp(lua_State* state) {
    const auto* globals = static_cast<const ClipStateGlobals*>(lua_touserdata(state, 1));
    lua_pop(state, 1);
    try {
        SetUp(state, *globals);
    } catch (const std::bad_alloc&) {
        lua_pushliteral(state, "not enough memory");
        return lua_error(state);
    } catch (...) {
        tarnwell::lua::RaiseCurrentException(state);
    }
    return 0;
}

}  // namespace

bool OpenClipState(lua_State* state, const ClipStateGlobals& globals) {
    // Outside a protected call the runtime's answer to an error, running out of memory included, is to
    // end the process.
    return lua_cpcall(state, ProtectedSetUp, const_cast<ClipStateGlobals*>(&globals)) == 0;
}

}  // namespace ondrel
