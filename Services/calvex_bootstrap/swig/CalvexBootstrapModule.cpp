// Opening "calvex_bootstrap_svc": the module has no table of its own and no plain functions, so its classes
// and constants become globals.

#include "CalvexBootstrapScriptModule.h"

#include "CalvexBootstrapTypes.h"

namespace {

const swig_lua_method kNoFunctions[] = {{nullptr, nullptr}};

}  // namespace

int luaopen_calvex_bootstrap_svc(lua_State* L) {
    const swig_lua_module module{Parvel::calvexbootstrapscript::TypeTable(), kNoFunctions,
                                 Parvel::calvexbootstrapscript::kClasses, Parvel::calvexbootstrapscript::kConstants};
    return SWIG_Lua_OpenModule(L, module);
}
