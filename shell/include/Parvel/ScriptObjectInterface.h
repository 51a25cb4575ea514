#pragma once
// The script face of a native object that the shell publishes as a global of script states: its proxy and
// the global name it goes by ("_application", "_request", "_dialog").

#include "Bstrlib/BString.h"
#include "tarnwell/ScriptObject.h"

struct lua_State;

namespace Parvel {

class ScriptObjectInterface {
public:
    virtual ~ScriptObjectInterface() = default;
    virtual tarnwell::SwigScriptObject GetScriptObject() = 0;
    virtual Bstrlib::BString GetScriptName() = 0;

    // Sets the state's global named GetScriptName() to the proxy; a listener of script-state events.
    void SetAsGlobal(lua_State* state);
};

}  // namespace Parvel
