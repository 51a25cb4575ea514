// Navigation, pages, page groups, requests and the shell-out service; the Shell_* and Navigation_* functions.
// Stub records until they get their members.

#include "Classes.h"
#include "Conventions.h"
#include "Functions.h"
#include "NativeTypes.h"

namespace Parvel::script {

int Shell_NavigateTo(lua_State*) { return 0; }
int Shell_ComposeMessage(lua_State*) { return 0; }
int Shell_PickPicture(lua_State*) { return 0; }
int Shell_IsFileExist(lua_State*) { return 0; }
int Shell_GetOnNavigateTo(lua_State*) { return 0; }
int Navigation_SerializeToURLParameter(lua_State*) { return 0; }
int Navigation_DeserializeFromURLParameter(lua_State*) { return 0; }

swig_lua_class Navigation_class = MemberlessClass("Navigation", &TypeSlot<Navigation>, &Navigation::s_pvSwigType);
swig_lua_class Page_class = MemberlessClass("Page", &TypeSlot<Page>, &Page::s_pvSwigType);
swig_lua_class PageGroup_class = MemberlessClass("PageGroup", &TypeSlot<PageGroup>, &PageGroup::s_pvSwigType);
swig_lua_class Request_class = MemberlessClass("Request", &TypeSlot<Request>, &Request::s_pvSwigType);
swig_lua_class ILUAMapIteratorIntPage_class =
    MemberlessClass("ILUAMapIteratorIntPage", &TypeSlot<PageGroup::OrderedPages>);
swig_lua_class Shell_class = MemberlessClass("Shell", &TypeSlot<Services::Shell>);
swig_lua_class ShellLocation_class = MemberlessClass("ShellLocation", &TypeSlot<Services::ShellLocation>);
swig_lua_class NavigateDirection_class = MemberlessClass("NavigateDirection", &TypeSlot<NavigateDirection>);

}  // namespace Parvel::script
