#include "ChunkLoaders.h"

#include "ondrel/LuaBind.h"
#include "platform/Text.h"
#include "tarnwell/lua/ExceptionGuard.h"

#include <lua.hpp>

#include <string>

namespace ondrel::script {

namespace {

// loadfile(path): the file's chunk, or nil and a message. The reason is in the trace.
int LoadFile(lua_State* state) {
    const char* path = luaL_checkstring(state, 1);
    if (!LuaLoadFile(state, platform::Utf8ToUtf16(path).c_str())) {
        lua_pushnil(state);
        lua_pushfstring(state, "cannot load '%s'", path);
        return 2;
    }
    return 1;
}

// dofile(path): runs the file's chunk and returns its results; a file that does not load is an error.
int DoFile(lua_State* state) {
    const char* path = luaL_checkstring(state, 1);
    lua_settop(state, 1);
    if (!LuaLoadFile(state, platform::Utf8ToUtf16(path).c_str())) {
        return luaL_error(state, "cannot load '%s'", path);
    }
    lua_call(state, 0, LUA_MULTRET);
    return lua_gettop(state) - 1;
}

// Leaves the chunk (one result) or nil and the message (two results).
int LoadResult(lua_State* state, const std::string& source, const char* chunkName) {
    if (LuaLoadBuffer(state, source, chunkName) != 0) {
        lua_pushnil(state);
        lua_insert(state, -2);
        return 2;
    }
    return 1;
}

// loadstring(text [, chunkname])
int LoadString(lua_State* state) {
    std::size_t length = 0;
    const char* text = luaL_checklstring(state, 1, &length);
    const char* chunkName = luaL_optstring(state, 2, text);
    return LoadResult(state, std::string(text, length), chunkName);
}

// load(reader [, chunkname]): the pieces the reader returns, until nil or an empty text, form the source.
int Load(lua_State* state) {
    luaL_checktype(state, 1, LUA_TFUNCTION);
    const char* chunkName = luaL_optstring(state, 2, "=(load)");
    std::string source;
    for (;;) {
        lua_pushvalue(state, 1);
        lua_call(state, 0, 1);
        if (lua_isnil(state, -1)) {
            lua_pop(state, 1);
            break;
        }
        if (!lua_isstring(state, -1)) {
            return luaL_error(state, "reader function must return a string");
        }
        std::size_t length = 0;
        const char* piece = lua_tolstring(state, -1, &length);
        if (length == 0) {
            lua_pop(state, 1);
            break;
        }
        source.append(piece, length);
        lua_pop(state, 1);
    }
    return LoadResult(state, source, chunkName);
}

void SetFunction(lua_State* state, const char* name, lua_CFunction function) {
    lua_pushstring(state, name);
    lua_pushcfunction(state, function);
    lua_rawset(state, LUA_GLOBALSINDEX);
}

}  // namespace

void InstallChunkLoaders(lua_State* state) {
    SetFunction(state, "loadfile", tarnwell::lua::Guarded<LoadFile>);
    SetFunction(state, "dofile", tarnwell::lua::Guarded<DoFile>);
    SetFunction(state, "loadstring", tarnwell::lua::Guarded<LoadString>);
    SetFunction(state, "load", tarnwell::lua::Guarded<Load>);
}

}  // namespace ondrel::script
