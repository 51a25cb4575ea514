#pragma once
// The weather service's script module "weather_svc": the weather service, the city records and the city search
// results as globals of the script state that requires it.

#include <lua.hpp>

// Opens the module into the state's globals (there is no module table); returns 1.
extern "C" int luaopen_weather_svc(lua_State* L);
