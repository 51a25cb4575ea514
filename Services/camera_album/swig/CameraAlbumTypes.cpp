// The camera album module's type table, sorted by mangled name. The engine's image, its events and its
// out-parameter carry the engine module's names, so a state's modules share one record each.

#include "CameraAlbumTypes.h"

#include "OrvoCameraAlbum.h"

#include "ondrel/Image.h"
#include "ondrel/script/SharedTypeNames.h"
#include "tarnwell/event_detail.h"
#include "tarnwell/out_param.h"
#include "tarnwell/swig/Types.h"

namespace Parvel::cameraalbumscript {
namespace {

using namespace tarnwell::swig;
using Services::CameraAlbum::OrvoCameraAlbum;

swig_type_info t_OrvoCameraAlbum =
    MakeType<OrvoCameraAlbum>("_p_Parvel__Services__CameraAlbum__OrvoCameraAlbum",
                              "Parvel::Services::CameraAlbum::OrvoCameraAlbum *");
ForeignType<ondrel::Image> t_Image;
ForeignType<tarnwell::out_param<bool>> t_out_param_bool;
ForeignType<tarnwell::detail::ILuaEvent> t_ILuaEvent;

swig_cast_info c_OrvoCameraAlbum[] = {CastFrom(t_OrvoCameraAlbum), CastEnd()};

const swig_type_entry kTypes[] = {
    TypeEntry<OrvoCameraAlbum>(t_OrvoCameraAlbum, c_OrvoCameraAlbum),
    t_Image.Entry(),
    t_out_param_bool.Entry(),
    t_ILuaEvent.Entry(),
};

ModuleRecord module(kTypes);

}  // namespace

swig_module_info* TypeTable() { return module.get(); }

swig_lua_class* const kClasses[] = {&OrvoCameraAlbum_class, nullptr};

}  // namespace Parvel::cameraalbumscript
