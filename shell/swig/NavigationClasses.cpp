// Navigation: the application's navigation as scripts drive it, and the two functions that carry objects
// through addresses (Navigation_SerializeToURLParameter, Navigation_DeserializeFromURLParameter).

#include "Classes.h"
#include "Functions.h"
#include "NativeTypes.h"
#include "Parvel/script/Conventions.h"

namespace Parvel::script {
namespace {

using Bstrlib::BString;
using tarnwell::URL;

// The shorter forms of Navigate: push defaults to true, the request's flag to false.
bool NavigatePushing(Navigation& navigation, const URL& address) { return navigation.Navigate(address); }
// Default arguments are not part of a function's type, so a wrapper made from Navigate itself
// would expect every argument. This form passes the address and push explicitly and lets C++
// supply the last one.
bool NavigateWithPush(Navigation& navigation, const URL& address, bool push) {
    return navigation.Navigate(address, push);
}

// An array with a name of its own, since a template argument can't be a string literal.
constexpr char kNavigate[] = "Navigation_Navigate";
// The counts include the navigation handle itself. navigation:Navigate(address) arrives with 2
// arguments and pushes; adding false makes 3 and passes push as false; a further flag makes 4 and
// calls the native method directly. A changed default in Navigation therefore reaches the two
// shorter forms without an edit here.
constexpr lua_CFunction kNavigateOverloads =
    Overloaded<kNavigate, Form<2, Function<&NavigatePushing>>, Form<3, Function<&NavigateWithPush>>,
               Form<4, Method<&Navigation::Navigate>>>;

// Navigate is the one entry with several forms, so it uses the overload set above instead of a
// single Method wrapper. NavigateBack, PushOntoHistory and NavigateHome are actions and have no
// attribute. The two functions for URL parameters are absent because scripts reach them as module
// functions, through kFunctions.
const swig_lua_method Navigation_methods[] = {{"GetCurrentRequest", Method<&Navigation::GetCurrentRequest>},
                                              {"GetTopLevelPageGroup", Method<&Navigation::GetTopLevelPageGroup>},
                                              {"GetTitle", Method<&Navigation::GetTitle>},
                                              {"SetTitle", Method<&Navigation::SetTitle>},
                                              {"GetTabVisibility", Method<&Navigation::GetTabVisibility>},
                                              {"SetTabVisibility", Method<&Navigation::SetTabVisibility>},
                                              {"GetTabTrayOpacity", Method<&Navigation::GetTabTrayOpacity>},
                                              {"SetTabTrayOpacity", Method<&Navigation::SetTabTrayOpacity>},
                                              {"GetTitlebarVisibility", Method<&Navigation::GetTitlebarVisibility>},
                                              {"SetTitlebarVisibility", Method<&Navigation::SetTitlebarVisibility>},
                                              {"Navigate", kNavigateOverloads},
                                              {"NavigateBack", Method<&Navigation::NavigateBack>},
                                              {"PushOntoHistory", Method<&Navigation::PushOntoHistory>},
                                              {"NavigateHome", Method<&Navigation::NavigateHome>},
                                              {nullptr, nullptr}};

// A null third field means there is no setter: CurrentRequest and TopLevelPageGroup can be read
// but not assigned. The other four properties share their setters with the methods above, and each
// has an event with the same name ending in Changed. A new writable property needs its entries in
// both tables.
const swig_lua_attribute Navigation_attributes[] = {
    {"CurrentRequest", Method<&Navigation::GetCurrentRequest>, nullptr},
    {"TopLevelPageGroup", Method<&Navigation::GetTopLevelPageGroup>, nullptr},
    {"Title", Method<&Navigation::GetTitle>, Method<&Navigation::SetTitle>},
    {"TabVisibility", Method<&Navigation::GetTabVisibility>, Method<&Navigation::SetTabVisibility>},
    {"TabTrayOpacity", Method<&Navigation::GetTabTrayOpacity>, Method<&Navigation::SetTabTrayOpacity>},
    {"TitlebarVisibility", Method<&Navigation::GetTitlebarVisibility>, Method<&Navigation::SetTitlebarVisibility>},
    EventAttribute<&Navigation::OnNavigate>("OnNavigate"),
    EventAttribute<&Navigation::OnNavigateHome>("OnNavigateHome"),
    EventAttribute<&Navigation::OnBackgroundAnimate>("OnBackgroundAnimate"),
    EventAttribute<&Navigation::OnTabVisibilityChanged>("OnTabVisibilityChanged"),
    EventAttribute<&Navigation::OnTabTrayOpacityChanged>("OnTabTrayOpacityChanged"),
    EventAttribute<&Navigation::OnTitleChanged>("OnTitleChanged"),
    EventAttribute<&Navigation::OnTitlebarVisibilityChanged>("OnTitlebarVisibilityChanged"),
    {nullptr, nullptr, nullptr}};

}  // namespace

// Defined outside the unnamed namespace because kFunctions, in another source file, links to it
// through Functions.h. Function yields a ready lua_CFunction, so the wrapper is simply called with
// the Lua state.
int Navigation_SerializeToURLParameter(lua_State* L) { return Function<&Navigation::SerializeToURLParameter>(L); }

int Navigation_DeserializeFromURLParameter(lua_State* L) {
    // The count returned by the wrapper must be passed on as it is: Lua takes that many values
    // from the top of the stack as the call's results.
    return Function<&Navigation::DeserializeFromURLParameter>(L);
}

// The navigation belongs to the application: handles never release it.
swig_lua_class Navigation_class = {"Navigation", &TypeSlot<Navigation>, nullptr,
                                   nullptr,      Navigation_methods,    Navigation_attributes,
                                   kNoBases,     kNoBaseNames,          &Navigation::s_pvSwigType};

}  // namespace Parvel::script
