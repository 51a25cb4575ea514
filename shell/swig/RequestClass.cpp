// Request: one navigation as the page scripts that take part in it see it ("_request").
//
// Requests belong to the navigation and are retired when cleaned up: their handles, the handles of their
// events and the handle of their address then raise a script error.

#include "Classes.h"
#include "NativeTypes.h"
#include "Parvel/script/Conventions.h"

namespace Parvel::script {
namespace {

// The request's own address, as an address handle that retires with it (it carries the address's own life
// token, which the request's clean-up revokes).
int ScriptURL(lua_State* L) {
    RequestURL& address = tarnwell::swig::detail::ConvertSelf<Request>(L).GetScriptURL();
    swig_lua_userdata* proxy =
        SWIG_Lua_NewPointerObj(L, static_cast<tarnwell::URL*>(&address), TypeSlot<tarnwell::URL>, 0);
    SWIG_Lua_SetLife(proxy, address.AcquireLifeToken());
    return 1;
}
constexpr lua_CFunction kURL = tarnwell::lua::Guarded<&ScriptURL>;

const swig_lua_method Request_methods[] = {{"NavigateComplete", Method<&Request::NavigateComplete>},
                                           {"GetPageGroup", Method<&Request::GetPageGroup>},
                                           {"GetPage", Method<&Request::GetPage>},
                                           {"GetURL", kURL},
                                           {"GetPreviousRequest", Method<&Request::GetPreviousRequest>},
                                           {"GetHasPreviousRequest", Method<&Request::GetHasPreviousRequest>},
                                           {nullptr, nullptr}};
const swig_lua_attribute Request_attributes[] = {
    {"PageGroup", Method<&Request::GetPageGroup>, nullptr},
    {"Page", Method<&Request::GetPage>, nullptr},
    {"URL", kURL, nullptr},
    {"PreviousRequest", Method<&Request::GetPreviousRequest>, nullptr},
    {"HasPreviousRequest", Method<&Request::GetHasPreviousRequest>, nullptr},
    EventAttribute<&Request::NavigateInFrom>("NavigateInFrom"),
    EventAttribute<&Request::NavigateOutTo>("NavigateOutTo"),
    {nullptr, nullptr, nullptr}};

}  // namespace

// Requests belong to the navigation: handles never release them.
swig_lua_class Request_class = {"Request", &TypeSlot<Request>, nullptr,
                                nullptr,   Request_methods,    Request_attributes,
                                kNoBases,  kNoBaseNames,       &Request::s_pvSwigType};

}  // namespace Parvel::script
