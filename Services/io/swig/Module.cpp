// Opening "io_svc".

#include "IoScriptModule.h"

#include "Classes.h"

#include "tarnwell/swig/Wrap.h"

namespace {

// The module has no plain functions.
const swig_lua_method kNoFunctions[] = {{nullptr, nullptr}};

}  // namespace

int luaopen_io_svc(lua_State* L) {
    using namespace Parvel::IO::script;
    const swig_lua_module module{TypeTable(), kNoFunctions, kClasses, kConstants};
    return SWIG_Lua_OpenModule(L, module);
}
