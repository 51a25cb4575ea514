// Opening "io_svc", and the service's part in the application's shutdown.

#include "IoScriptModule.h"

#include "Classes.h"

#include "ImageLoader.h"

#include "tarnwell/swig/Wrap.h"

namespace Parvel::IO {

void ReleaseIoService() { ImageLoader::ShutdownInstance(); }

}  // namespace Parvel::IO

namespace {

// The module has no plain functions.
const swig_lua_method kNoFunctions[] = {{nullptr, nullptr}};

}  // namespace

int luaopen_io_svc(lua_State* L) {
    using namespace Parvel::IO::script;
    const swig_lua_module module{TypeTable(), kNoFunctions, kClasses, kConstants};
    return SWIG_Lua_OpenModule(L, module);
}
