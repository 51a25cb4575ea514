// Opening "melvane_svc".

#include "MelvaneScriptModule.h"

#include "Classes.h"
#include "Functions.h"
#include "TypeTable.h"

// Gathers the type table, functions, classes and constants into one description, which
// SWIG_Lua_OpenModule registers in the state.
int luaopen_melvane_svc(lua_State* L) {
    using namespace Parvel::Services::Melvane::script;
    const swig_lua_module module{TypeTable(), kFunctions, kClasses, kConstants};
    return SWIG_Lua_OpenModule(L, module);
}
