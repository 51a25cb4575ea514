#pragma once
// The module's global functions (each defined in its group file) and their table, in install order.

#include "tarnwell/swig/Runtime.h"

namespace Parvel::Services::Melvane::script {

// ConfigClasses.cpp
int MusicHelper_Random(lua_State* L);
int MusicHelper_FormatTime(lua_State* L);
int MusicHelper_FileExists(lua_State* L);
int MusicHelper_IntDevide(lua_State* L);
int MusicHelper_LogicAnd(lua_State* L);
int MusicHelper_RetailMsg(lua_State* L);
int MusicHelper_DeleteFile(lua_State* L);
int MusicHelper_GetStringWidth(lua_State* L);
int MusicConfig_Instance(lua_State* L);
// BrowseStackClasses.cpp
int MusicBrowseStack_Instance(lua_State* L);
// PlayerClass.cpp
int MusicPlayer_Instance(lua_State* L);

extern const swig_lua_method kFunctions[];
extern const swig_lua_const_info kConstants[];

}  // namespace Parvel::Services::Melvane::script
