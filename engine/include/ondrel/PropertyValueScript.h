#pragma once
// How the values of property change events reach script listeners when the value's class has no script type
// of its own: as nil. Once a value class publishes its script type (s_pvSwigType), its values go as
// proxies instead and this rule no longer applies to it.

#include "ondrel/Color.h"
#include "ondrel/RectF.h"
#include "ondrel/SizePair.h"
#include "ondrel/Vector2.h"
#include "ondrel/Vector3.h"
#include "tarnwell/ScriptArgument.h"

#include <lua.hpp>

#include <type_traits>

namespace ondrel::detail {

template <class T>
inline constexpr bool kPropertyValueWithoutScriptType =
    (std::is_same_v<T, Color> || std::is_same_v<T, Vector2> || std::is_same_v<T, SizePair> ||
     std::is_same_v<T, Vector3> || std::is_same_v<T, RectF>) &&
    !tarnwell::detail::HasScriptType<T>::value;

}  // namespace ondrel::detail

namespace tarnwell {

template <class T>
struct ScriptArgument<T, std::enable_if_t<ondrel::detail::kPropertyValueWithoutScriptType<T>>> {
    static void Push(LuaStateContext& context, const T& /*value*/) { lua_pushnil(context.GetState()); }
};

}  // namespace tarnwell
