#pragma once
// The module's 14 functions (globals of their own, outside any class). Each is defined beside the classes it
// belongs to; kFunctions (Functions.cpp) lists them, ended by a null name.

#include "tarnwell/swig/Runtime.h"

namespace Parvel::script {

// TimeClasses.cpp
int NumberUtilities_GetDigit(lua_State* L);
int Time_GetMinutesBetweenTheseTwoTimes(lua_State* L);
int Time_GetNow(lua_State* L);
// NavigationClasses.cpp
int Shell_NavigateTo(lua_State* L);
int Shell_ComposeMessage(lua_State* L);
int Shell_PickPicture(lua_State* L);
int Shell_IsFileExist(lua_State* L);
int Shell_GetOnNavigateTo(lua_State* L);
int Navigation_SerializeToURLParameter(lua_State* L);
int Navigation_DeserializeFromURLParameter(lua_State* L);
// ApplicationClasses.cpp
int Application_Instance(lua_State* L);
// DataClasses.cpp
int XmlDocument_Create(lua_State* L);
int XmlDocument_ToLuaTable(lua_State* L);
int PhoneMakeCall(lua_State* L);

extern const swig_lua_method kFunctions[];

}  // namespace Parvel::script
