// Application, Glidex, Navigator and IScopedLog: the application and the services it owns; and
// Application_Instance.

#include "Classes.h"
#include "Conventions.h"
#include "Functions.h"
#include "NativeTypes.h"

namespace Parvel::script {

int Application_Instance(lua_State* L) { return Function<&Application::Instance>(L); }

swig_lua_class Application_class = MemberlessClass("Application", &TypeSlot<Application>, &Application::s_pvSwigType);
swig_lua_class Glidex_class = MemberlessClass("Glidex", &TypeSlot<Services::Glidex::Glidex>);
swig_lua_class Navigator_class = MemberlessClass("Navigator", &TypeSlot<Services::Navigator::Navigator>);
swig_lua_class IScopedLog_class = MemberlessClass("IScopedLog", &TypeSlot<Log::IScopedLog>);

}  // namespace Parvel::script
