// Opening "melvane_svc", and the music service's part in the application's shutdown.

#include "MelvaneScriptModule.h"

#include "Classes.h"
#include "Functions.h"
#include "TypeTable.h"

#include "music/MusicPlayer.h"

namespace Parvel::Services::Melvane {

void ReleaseMusicService() { MusicPlayer::Shutdown(); }

}  // namespace Parvel::Services::Melvane

int luaopen_melvane_svc(lua_State* L) {
    using namespace Parvel::Services::Melvane::script;
    const swig_lua_module module{TypeTable(), kFunctions, kClasses, kConstants};
    return SWIG_Lua_OpenModule(L, module);
}
