// The table of the module's functions, in the order scripts have always seen them installed.

#include "Functions.h"

namespace Parvel::script {

// Functions.h declares this array without a size, so readers depend on the closing null pair to
// find its end. That extern declaration also gives the const array external linkage, which
// luaopen_shell needs. A new function must be listed here as well as declared there.
const swig_lua_method kFunctions[] = {
    {"NumberUtilities_GetDigit", NumberUtilities_GetDigit},
    {"Time_GetMinutesBetweenTheseTwoTimes", Time_GetMinutesBetweenTheseTwoTimes},
    {"Time_GetNow", Time_GetNow},
    {"Shell_NavigateTo", Shell_NavigateTo},
    {"Shell_ComposeMessage", Shell_ComposeMessage},
    {"Shell_PickPicture", Shell_PickPicture},
    {"Shell_IsFileExist", Shell_IsFileExist},
    {"Shell_GetOnNavigateTo", Shell_GetOnNavigateTo},
    {"Navigation_SerializeToURLParameter", Navigation_SerializeToURLParameter},
    {"Navigation_DeserializeFromURLParameter", Navigation_DeserializeFromURLParameter},
    {"Application_Instance", Application_Instance},
    {"XmlDocument_Create", XmlDocument_Create},
    {"XmlDocument_ToLuaTable", XmlDocument_ToLuaTable},
    {"PhoneMakeCall", PhoneMakeCall},
    {nullptr, nullptr}};

}  // namespace Parvel::script
