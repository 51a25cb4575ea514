// The error handler of protected calls: the error text and the call stack go to the trace.

#include "ondrel/Debug.h"
#include "ondrel/LuaBind.h"
#include "platform/Text.h"
#include "tarnwell/lua/Convert.h"

#include <new>
#include <string>

namespace ondrel {

namespace {

// Running out of memory inside a script counts as running out of memory in the program: the standard
// out-of-memory exception, with the system's own message.
class ScriptOutOfMemory : public std::bad_alloc {
public:
    const char* what() const noexcept override { return "bad allocation"; }
};

bool IsOutOfMemory(const std::u16string& text) {
    static constexpr std::u16string_view kMessage = u"not enough memory";
    if (text.size() != kMessage.size()) {
        return false;
    }
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (platform::ToLower(text[i]) != kMessage[i]) {
            return false;
        }
    }
    return true;
}

// The debug information leaves unknown names null; the trace shows them as C's printf would.
const char* Shown(const char* text) { return text != nullptr ? text : "(null)"; }

}  // namespace

int LuaError(lua_State* state) {
    if (state == nullptr) {
        return 0;
    }
    const std::u16string text = tarnwell::lua::ToText(state, -1);
    if (IsOutOfMemory(text)) {
        throw ScriptOutOfMemory();
    }
    Debug::Trace(u"\n**Lua Error****************************\n");
    Debug::Trace(u"Error in lua code: %s\n", text);
    lua_pop(state, 1);

    lua_Debug info;
    if (lua_getstack(state, 1, &info) != 0) {
        lua_getinfo(state, "Sln", &info);
        Debug::Trace("line #%d ", info.currentline);
        Debug::Trace("at %s %s %s\n", Shown(info.what), Shown(info.namewhat), Shown(info.name));
        Debug::Trace("Lua stack dump:\n");
    }
    for (int level = 0; lua_getstack(state, level, &info) != 0; ++level) {
        lua_getinfo(state, "Sln", &info);
        Debug::Trace("\t %s (%s) at %d \n", Shown(info.short_src), Shown(info.what), info.currentline);
    }
    Debug::Trace(u"***************************************\n");
    return 1;
}

}  // namespace ondrel
