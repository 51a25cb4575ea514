#pragma once
// Native types that cross the script boundary by value: numbers, truth values, text, 16.16 values and
// references to script values. Specialise ScriptValue<T> (with `static T Get(lua_State*, int)` and/or
// `static void Push(lua_State*, const T&)`) to let wrappers take or return another such type.

#include "Bstrlib/BString.h"
#include "tarnwell/LuaObjectRef.h"
#include "tarnwell/fixed.h"
#include "tarnwell/lua/Convert.h"

#include <type_traits>

namespace tarnwell::swig {

template <class T, class = void>
struct ScriptValue {};

template <class T>
struct ScriptValue<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
    static T Get(lua_State* L, int index) { return lua::ToInteger<T>(L, index); }
    static void Push(lua_State* L, T value) { lua::PushInteger(L, value); }
};

template <class T>
struct ScriptValue<T, std::enable_if_t<std::is_enum_v<T>>> {
    static T Get(lua_State* L, int index) {
        return static_cast<T>(lua::ToInteger<std::underlying_type_t<T>>(L, index));
    }
    static void Push(lua_State* L, T value) { lua::PushInteger(L, static_cast<std::underlying_type_t<T>>(value)); }
};

template <>
struct ScriptValue<bool> {
    static bool Get(lua_State* L, int index) { return lua::ToBool(L, index); }
    static void Push(lua_State* L, bool value) { lua::PushBool(L, value); }
};

template <>
struct ScriptValue<float> {
    static float Get(lua_State* L, int index) { return lua::ToFloat(L, index); }
    static void Push(lua_State* L, float value) { lua::PushFloat(L, value); }
};

template <>
struct ScriptValue<double> {
    static double Get(lua_State* L, int index) { return lua::ToNumber(L, index); }
    static void Push(lua_State* L, double value) { lua_pushnumber(L, value); }
};

template <>
struct ScriptValue<fixed> {
    static fixed Get(lua_State* L, int index) { return lua::ToFixed(L, index); }
    static void Push(lua_State* L, fixed value) { lua::PushFixed(L, value); }
};

template <>
struct ScriptValue<Bstrlib::BString> {
    static Bstrlib::BString Get(lua_State* L, int index) { return lua::ToBString(L, index); }
    static void Push(lua_State* L, const Bstrlib::BString& value) { lua::PushBString(L, value); }
};

// Any script value, held by reference; nil gives an empty reference, which pushes nil.
template <>
struct ScriptValue<LuaObjectRef> {
    static LuaObjectRef Get(lua_State* L, int index) { return LuaObjectRef(L, index); }
    static void Push(lua_State* L, const LuaObjectRef& value) {
        if (!value.Push(L)) {
            lua_pushnil(L);
        }
    }
};

template <class T, class = void>
struct HasScriptGet : std::false_type {};
template <class T>
struct HasScriptGet<T, std::void_t<decltype(&ScriptValue<T>::Get)>> : std::true_type {};

template <class T, class = void>
struct HasScriptPush : std::false_type {};
template <class T>
struct HasScriptPush<T, std::void_t<decltype(&ScriptValue<T>::Push)>> : std::true_type {};

}  // namespace tarnwell::swig
