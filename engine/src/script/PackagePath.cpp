// The module search path of a clip state: the movie's folders and the program's script folder first.

#include "ondrel/ClipState.h"
#include "ondrel/Debug.h"
#include "platform/Text.h"

#include <lua.hpp>

#include <optional>
#include <string>
#include <string_view>

namespace ondrel {

namespace {

constexpr int kNoPackageLine = 348;
constexpr int kNoPathLine = 356;

// The text up to and including its last backslash; nothing when it has none.
std::optional<std::u16string> FolderOf(const Bstrlib::BString& path) {
    const std::u16string_view text(path.data(), static_cast<std::size_t>(path.length()));
    // For "\Movies\a.lua" the last backslash is at index 7, so the first eight characters,
    // "\Movies\", are returned. Keeping the backslash lets file patterns be appended directly.
    const std::size_t slash = text.rfind(u'\\');
    if (slash == std::u16string_view::npos) {
        return std::nullopt;
    }
    return std::u16string(text.substr(0, slash + 1));
}

}  // namespace

void SetScriptPackagePath(lua_State* state, const Bstrlib::BString& moviePath, const Bstrlib::BString& programPath) {
    const std::optional<std::u16string> movieFolder = FolderOf(moviePath);
    const std::optional<std::u16string> programFolder = FolderOf(programPath);
    // Both folders are needed; if either path has no backslash, an empty path included,
    // package.path stays as it is.
    if (!movieFolder || !programFolder) {
        return;
    }
    const int top = lua_gettop(state);
    lua_getglobal(state, "package");
    if (!lua_istable(state, -1)) {
        Debug::AssertFailure(u"!\"Forgot to call luaopen_package?\"", u"MovieClip", kNoPackageLine);
        lua_settop(state, top);
        return;
    }
    lua_getfield(state, -1, "path");
    // Tests the exact type, because lua_isstring would also accept a number.
    if (lua_type(state, -1) != LUA_TSTRING) {
        Debug::AssertFailure(u"false", u"MovieClip", kNoPathLine);
        lua_settop(state, top);
        return;
    }
    // Copied because Lua owns the characters, and they are only sure to last while the value is on
    // the stack or in the table.
    const std::string previous = lua_tostring(state, -1);
    const std::string movie = platform::Utf16ToUtf8(*movieFolder);
    const std::string program = platform::Utf16ToUtf8(*programFolder);
    // The order decides which file wins, since the module search stops at the first that exists.
    // All three .luac patterns precede the .lua ones, and within each group the movie's Scripts
    // folder comes first, then the movie's folder, then the program's. The previous path is
    // searched last.
    const std::string path = movie + "Scripts\\?.luac;" + movie + "?.luac;" + program + "Orvo\\Scripts\\?.luac;" +
                             movie + "Scripts\\?.lua;" + movie + "?.lua;" + program + "Orvo\\Scripts\\?.lua;" +
                             previous;
    lua_pushlstring(state, path.data(), path.size());
    // The stack holds the package table, the old path and the new one, so the table is at -3.
    lua_setfield(state, -3, "path");
    lua_settop(state, top);
}

}  // namespace ondrel
