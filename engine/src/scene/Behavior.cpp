/*
 * Adds an external script file to an asset: when it loads, the inline script runs first, then the
 * file, then the load event. A failure at any step ends the sequence, so the event fires only
 * after both succeeded.
 */
#include "ondrel/Behavior.h"

#include "../script/ProtectedGlobal.h"
#include "ondrel/LuaBind.h"
#include "ondrel/NameHash.h"

#include <lua.hpp>

namespace ondrel {

void* Behavior::s_pvSwigType = nullptr;

Behavior::Behavior() {
    types_.AddType(u"Behavior");
    typeName_ = u"Behavior";
    GetPropertyList()->Add(NameHash(u"Script File"), &scriptFile_);
}

Behavior::~Behavior() = default;

void Behavior::OnLoad() {
    if (!RunScript()) {
        return;
    }
    const Bstrlib::BString& path = scriptFile_.Get();
    if (path.length() > 0) {
        lua_State* state = GetLUAState();
        if (state == nullptr) {
            return;
        }
        // Set here as well, because RunScript returns before setting it when there is no inline
        // script.
        script::SetGlobalProtected(state, "this", GetScriptObject());
        if (!LuaLoadFile(state, path.data())) {
            return;
        }
        if (lua_pcall(state, 0, 0, 0) != 0) {
            LuaError(state);
            return;
        }
    }
    GetOnLoad_Script().Invoke(GetScriptObject());
}

tarnwell::SwigScriptObject Behavior::CreateScriptObject() {
    return tarnwell::SwigScriptObject{static_cast<swig_type_info*>(s_pvSwigType), this, false};
}

}  // namespace ondrel
