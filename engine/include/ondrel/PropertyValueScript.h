#pragma once
// How the values of property change events (and other events passing these values) reach script listeners:
// Color, Vector2, Vector3, Vector3F and RectF as a new handle of the script's own copy (the listener may keep it),
// a width and height pair as a new `Size` holding it. Before the engine's script module has been opened anywhere, no type is known and the value goes as nil.

#include "ondrel/Color.h"
#include "ondrel/Export.h"
#include "ondrel/RectF.h"
#include "ondrel/SizePair.h"
#include "ondrel/Vector2.h"
#include "ondrel/Vector3.h"
#include "ondrel/Vector3F.h"
#include "tarnwell/ScriptArgument.h"

#include <lua.hpp>

#include <type_traits>

namespace ondrel::detail {

template <class T>
inline constexpr bool kPropertyValueCopy = std::is_same_v<T, Color> || std::is_same_v<T, Vector2> ||
                                           std::is_same_v<T, SizePair> || std::is_same_v<T, Vector3> ||
                                           std::is_same_v<T, Vector3F> || std::is_same_v<T, RectF>;

// Push a script-owned copy of the value (nil while its type is unknown).
ONDREL_API void PushValueCopy(lua_State* state, const Color& value);
ONDREL_API void PushValueCopy(lua_State* state, const Vector2& value);
ONDREL_API void PushValueCopy(lua_State* state, const SizePair& value);
ONDREL_API void PushValueCopy(lua_State* state, const Vector3& value);
ONDREL_API void PushValueCopy(lua_State* state, const Vector3F& value);
ONDREL_API void PushValueCopy(lua_State* state, const RectF& value);

}  // namespace ondrel::detail

namespace tarnwell {

namespace detail {
template <class T>
struct ScriptValueCopy<T, std::enable_if_t<ondrel::detail::kPropertyValueCopy<T>>> : std::true_type {};
}  // namespace detail

template <class T>
struct ScriptArgument<T, std::enable_if_t<ondrel::detail::kPropertyValueCopy<T>>> {
    static void Push(LuaStateContext& context, const T& value) {
        ondrel::detail::PushValueCopy(context.GetState(), value);
    }
};

}  // namespace tarnwell
