// Opening "camera_album_svc": the module has no table of its own, no plain functions and no constants, so its
// one class becomes a global.

#include "CameraAlbumScriptModule.h"

#include "CameraAlbumTypes.h"

namespace {

const swig_lua_method kNoFunctions[] = {{nullptr, nullptr}};
const swig_lua_const_info kNoConstants[] = {{0, nullptr, 0, 0, nullptr, nullptr}};

}  // namespace

int luaopen_camera_album_svc(lua_State* L) {
    const swig_lua_module module{Parvel::cameraalbumscript::TypeTable(), kNoFunctions,
                                 Parvel::cameraalbumscript::kClasses, kNoConstants};
    return SWIG_Lua_OpenModule(L, module);
}
