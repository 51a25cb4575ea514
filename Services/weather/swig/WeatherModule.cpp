// Opening "weather_svc": the module has no table of its own, so its classes and constants become globals.

#include "WeatherScriptModule.h"

#include "WeatherTypes.h"

namespace {

const swig_lua_method kNoFunctions[] = {{nullptr, nullptr}};

}  // namespace

int luaopen_weather_svc(lua_State* L) {
    const swig_lua_module module{Parvel::weatherscript::TypeTable(), kNoFunctions, Parvel::weatherscript::kClasses,
                                 Parvel::weatherscript::kConstants};
    return SWIG_Lua_OpenModule(L, module);
}
