#pragma once
// How native values reach a script listener as arguments, and how a listener's result comes back.
// ScriptArgument<T>::Push pushes exactly one value for an argument of type T; ScriptResult<R>::Read
// reads a result (a value of the wrong kind reads as 0, false or empty). Specialise either template
// for further types. A class that publishes its script type as a static `s_pvSwigType` goes by
// pointer, or by value as the listener's own copy, as a non-owned proxy of that type.

#include "Bstrlib/BString.h"
#include "tarnwell/LuaObjectRef.h"
#include "tarnwell/ScriptObject.h"
#include "tarnwell/fixed.h"
#include "tarnwell/lua/Convert.h"
#include "tarnwell/lua/LuaStateContext.h"

#include <memory>
#include <type_traits>

namespace tarnwell {

namespace detail {

template <class T>
inline constexpr bool kNoScriptForm = false;

template <class T, class = void>
struct HasScriptType : std::false_type {};
template <class T>
struct HasScriptType<T, std::void_t<decltype(T::s_pvSwigType)>> : std::true_type {};

// Classes whose values reach listeners as copies of their own (specialised to true beside the class), not as
// proxies of the listener's argument.
template <class T, class = void>
struct ScriptValueCopy : std::false_type {};

template <class T>
SwigScriptObject BorrowedScriptObject(const T* object) {
    return SwigScriptObject{static_cast<swig_type_info*>(std::remove_cv_t<T>::s_pvSwigType),
                            const_cast<void*>(static_cast<const void*>(object)), false};
}

}  // namespace detail

template <class T, class Enable = void>
struct ScriptArgument {
    static_assert(detail::kNoScriptForm<T>, "no script form for this argument type: specialise tarnwell::ScriptArgument");
};

template <class T>
struct ScriptArgument<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
    static void Push(LuaStateContext& context, T value) { lua::PushInteger(context.GetState(), value); }
};

template <class T>
struct ScriptArgument<T, std::enable_if_t<std::is_enum_v<T>>> {
    static void Push(LuaStateContext& context, T value) {
        lua::PushInteger(context.GetState(), static_cast<std::underlying_type_t<T>>(value));
    }
};

template <>
struct ScriptArgument<bool> {
    static void Push(LuaStateContext& context, bool value) { lua::PushBool(context.GetState(), value); }
};

template <>
struct ScriptArgument<fixed> {
    static void Push(LuaStateContext& context, fixed value) { lua::PushFixed(context.GetState(), value); }
};

template <>
struct ScriptArgument<float> {
    static void Push(LuaStateContext& context, float value) { lua::PushFloat(context.GetState(), value); }
};

template <>
struct ScriptArgument<double> {
    static void Push(LuaStateContext& context, double value) { lua_pushnumber(context.GetState(), value); }
};

template <>
struct ScriptArgument<Bstrlib::BString> {
    static void Push(LuaStateContext& context, const Bstrlib::BString& value) {
        lua::PushBString(context.GetState(), value);
    }
};

// The referenced value; nil when the reference is empty or released.
template <>
struct ScriptArgument<LuaObjectRef> {
    static void Push(LuaStateContext& context, const LuaObjectRef& value) { context.Push(value); }
};

template <>
struct ScriptArgument<SwigScriptObject> {
    static void Push(LuaStateContext& context, const SwigScriptObject& value) { value.Push(context.GetState()); }
};

template <class T>
struct ScriptArgument<T*, std::enable_if_t<detail::HasScriptType<std::remove_cv_t<T>>::value>> {
    static void Push(LuaStateContext& context, const T* value) {
        detail::BorrowedScriptObject(value).Push(context.GetState());
    }
};

// An object passed by value: the proxy refers to the listener's copy and is valid only during the call.
template <class T>
struct ScriptArgument<T, std::enable_if_t<std::is_class_v<T> && detail::HasScriptType<T>::value &&
                                           !detail::ScriptValueCopy<T>::value>> {
    static void Push(LuaStateContext& context, const T& value) {
        detail::BorrowedScriptObject(&value).Push(context.GetState());
    }
};

namespace detail {

template <class T, class = void>
struct HasPushShared : std::false_type {};
template <class T>
struct HasPushShared<T, std::void_t<decltype(&ScriptArgument<T>::PushShared)>> : std::true_type {};

}  // namespace detail

// A value the listener shares with its owner (a collection's own record): a form of T that offers
// `PushShared(context, shared)` gives a handle that shares it; any other pushes the value as T's form does. nil
// for null.
template <class T>
struct ScriptArgument<std::shared_ptr<T>> {
    static void Push(LuaStateContext& context, const std::shared_ptr<T>& value) {
        if (value == nullptr) {
            lua_pushnil(context.GetState());
        } else if constexpr (detail::HasPushShared<T>::value) {
            ScriptArgument<T>::PushShared(context, value);
        } else {
            ScriptArgument<T>::Push(context, *value);
        }
    }
};

// How many values ScriptArgument<T>::Push pushes: one, unless the specialisation declares
// `static constexpr int kValues` (0 for a value that only native listeners get).
template <class T, class = void>
struct ScriptArgumentValues : std::integral_constant<int, 1> {};
template <class T>
struct ScriptArgumentValues<T, std::void_t<decltype(ScriptArgument<T>::kValues)>>
    : std::integral_constant<int, ScriptArgument<T>::kValues> {};

template <class R, class Enable = void>
struct ScriptResult {
    static_assert(detail::kNoScriptForm<R>, "no native form for this result type: specialise tarnwell::ScriptResult");
};

template <class R>
struct ScriptResult<R, std::enable_if_t<std::is_integral_v<R> && !std::is_same_v<R, bool>>> {
    static R Read(lua_State* state, int index) { return lua::ToInteger<R>(state, index); }
};

template <class R>
struct ScriptResult<R, std::enable_if_t<std::is_enum_v<R>>> {
    static R Read(lua_State* state, int index) {
        return static_cast<R>(lua::ToInteger<std::underlying_type_t<R>>(state, index));
    }
};

template <>
struct ScriptResult<bool> {
    static bool Read(lua_State* state, int index) { return lua::ToBool(state, index); }
};

template <>
struct ScriptResult<fixed> {
    static fixed Read(lua_State* state, int index) { return lua::ToFixed(state, index); }
};

template <>
struct ScriptResult<float> {
    static float Read(lua_State* state, int index) { return lua::ToFloat(state, index); }
};

template <>
struct ScriptResult<double> {
    static double Read(lua_State* state, int index) { return lua::ToNumber(state, index); }
};

template <>
struct ScriptResult<Bstrlib::BString> {
    static Bstrlib::BString Read(lua_State* state, int index) { return lua::ToBString(state, index); }
};

template <>
struct ScriptResult<LuaObjectRef> {
    static LuaObjectRef Read(lua_State* state, int index) { return LuaObjectRef(state, index); }
};

}  // namespace tarnwell
