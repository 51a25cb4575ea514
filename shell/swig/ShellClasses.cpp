// The shell-out service as scripts reach it: the Shell_* functions, and the classes Shell, ShellLocation and
// NavigateDirection, which have no members (scripts use the functions and the constants).

#include "Classes.h"
#include "Functions.h"
#include "NativeTypes.h"
#include "Parvel/script/Conventions.h"

namespace Parvel::script {
namespace {

using Bstrlib::BString;
using Services::Shell;
using tarnwell::swig::IsNumber;

// One argument is always a location number: a text that is no number reads as 0.
void NavigateToLocation(std::int32_t location) { Shell::NavigateTo(location, BString()); }

using NavigateToNumber = void (*)(std::int32_t, const BString&);
using NavigateToName = void (*)(const BString&, const BString&);
constexpr char kNavigateTo[] = "Shell_NavigateTo";
constexpr lua_CFunction kNavigateToOverloads =
    Overloaded<kNavigateTo, Form<1, Function<&NavigateToLocation>>,
               Form<2, Function<static_cast<NavigateToNumber>(&Shell::NavigateTo)>, IsNumber<1>>,
               Form<2, Function<static_cast<NavigateToName>(&Shell::NavigateTo)>>>;

using ComposeTo = void (*)(const BString&, const BString&);
using ComposeWithText = void (*)(const BString&, const BString&, const BString&, const BString&);
constexpr char kComposeMessage[] = "Shell_ComposeMessage";
constexpr lua_CFunction kComposeMessageOverloads =
    Overloaded<kComposeMessage, Form<2, Function<static_cast<ComposeTo>(&Shell::ComposeMessage)>>,
               Form<4, Function<static_cast<ComposeWithText>(&Shell::ComposeMessage)>>>;

// The process-wide event; it lives as long as the process, so its handle is borrowed.
tarnwell::detail::ILuaEvent* OnNavigateTo() { return &Shell::GetOnNavigateTo(); }

}  // namespace

int Shell_NavigateTo(lua_State* L) { return kNavigateToOverloads(L); }
int Shell_ComposeMessage(lua_State* L) { return kComposeMessageOverloads(L); }
int Shell_PickPicture(lua_State* L) { return Function<&Shell::PickPicture>(L); }
int Shell_IsFileExist(lua_State* L) { return Function<&Shell::IsFileExist>(L); }
int Shell_GetOnNavigateTo(lua_State* L) { return Function<&OnNavigateTo>(L); }

swig_lua_class Shell_class = MemberlessClass("Shell", &TypeSlot<Services::Shell>);
swig_lua_class ShellLocation_class = MemberlessClass("ShellLocation", &TypeSlot<Services::ShellLocation>);
swig_lua_class NavigateDirection_class = MemberlessClass("NavigateDirection", &TypeSlot<NavigateDirection>);

}  // namespace Parvel::script
