/*
 * Publishes an object as a global in a Lua state, under its script name converted to UTF-8.
 */
#include "Parvel/ScriptObjectInterface.h"

#include "platform/Text.h"

namespace Parvel {

void ScriptObjectInterface::SetAsGlobal(lua_State* state) {
    const Bstrlib::BString name = GetScriptName();
    const std::string narrow = platform::Utf16ToUtf8(Bstrlib::View(name));
    GetScriptObject().SetGlobal(state, narrow.c_str());
}

}  // namespace Parvel
