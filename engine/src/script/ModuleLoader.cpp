/*
 * Lets require find modules along package.path through the platform's file layer.
 * InstallModuleLoader places LoadModule among the package loaders; require then calls it with a
 * module name and receives either a chunk to run or a text to add to its own error message.
 */
#include "ModuleLoader.h"

#include "ondrel/LuaBind.h"
#include "platform/Files.h"
#include "platform/Text.h"
#include "tarnwell/lua/ExceptionGuard.h"

#include <lua.hpp>

#include <string>

namespace ondrel::script {

namespace {

bool IsFile(const std::string& path) {
    const auto info = platform::GetFileAttributes(platform::Utf8ToUtf16(path));
    // A failed query and a directory both count as no file, so the search moves on to the next
    // template.
    return info.ok() && !info.value().isDirectory;
}

// package.loaders entry: the module's chunk from the first file of package.path that exists, or the list
// of places tried. A file that exists but does not load (a precompiled chunk, a compile error) is an error.
int LoadModule(lua_State* state) {
    const char* name = luaL_checkstring(state, 1);
    lua_getglobal(state, "package");
    lua_getfield(state, -1, "path");
    const char* path = lua_tostring(state, -1);
    if (path == nullptr) {
        return luaL_error(state, "'package.path' must be a string");
    }
    const std::string moduleName = luaL_gsub(state, name, ".", "\\");
    std::string tried;
    std::string templates = path;
    std::size_t start = 0;
    // The last template has no semicolon, so its end is the size and start then passes it. For
    // "a;b" start runs 0, 2, 4 and the loop stops, as 4 exceeds the size 3.
    while (start <= templates.size()) {
        std::size_t end = templates.find(';', start);
        if (end == std::string::npos) {
            end = templates.size();
        }
        std::string candidate = templates.substr(start, end - start);
        start = end + 1;
        if (candidate.empty()) {
            continue;
        }
        // The search resumes behind the inserted name. Otherwise a question mark inside the module
        // name would be replaced again without end.
        for (std::size_t mark = candidate.find('?'); mark != std::string::npos;
             mark = candidate.find('?', mark + moduleName.size())) {
            candidate.replace(mark, 1, moduleName);
        }
        if (!IsFile(candidate)) {
            tried += "\n\tno file '" + candidate + "'";
            continue;
        }
        if (!LuaLoadFile(state, platform::Utf8ToUtf16(candidate).c_str())) {
            return luaL_error(state, "error loading module '%s' from file '%s'", name, candidate.c_str());
        }
        return 1;
    }
    lua_pushlstring(state, tried.data(), tried.size());
    return 1;
}

}  // namespace

void InstallModuleLoader(lua_State* state) {
    const int top = lua_gettop(state);
    lua_getglobal(state, "package");
    if (lua_istable(state, -1)) {
        lua_getfield(state, -1, "loaders");
        if (lua_istable(state, -1)) {
            lua_pushcfunction(state, tarnwell::lua::Guarded<LoadModule>);
            lua_rawseti(state, -2, 2);
            // Slot 1 stays and slot 2 has just been replaced; the rest are cleared from the end so
            // that no gap forms in the array. With four loaders, slots 4 and 3 are cleared in that
            // order.
            for (int index = lua_objlen(state, -1); index > 2; --index) {
                lua_pushnil(state);
                lua_rawseti(state, -2, index);
            }
        }
        lua_pop(state, 1);
        lua_pushnil(state);
        lua_setfield(state, -2, "loadlib");
    }
    lua_settop(state, top);
}

}  // namespace ondrel::script
