#pragma once
// How result holders (tarnwell::out_param<T>) and lent values (tarnwell::firing_ref<T>) of engine events reach
// script listeners.
//
// A holder goes as a proxy of the script type that the script module stored for its kind in
// OutParamScriptType<T> ("out_param_bool", "out_paramfloat", "out_paramVector3", "out_paramVector3F",
// "out_paramRectFProperty", "out_paramNodep", "out_paramIListItemp"), or of the type its owner named for it (a
// service module's own holder classes, for the hooks of generators over its records). The proxy owns a copy of
// the holder, so a script that keeps it past the firing holds a holder that knows its firing is over and raises a
// script error, never one that points into a finished native frame. Until the kind's type is stored, listeners
// get nil.

#include "ondrel/Export.h"
#include "tarnwell/ScriptArgument.h"
#include "tarnwell/firing_ref.h"
#include "tarnwell/out_param.h"
#include "tarnwell/swig/Runtime.h"

#include <lua.hpp>

#include <memory>

namespace ondrel {

class IListItem;
class Node;
class RectFProperty;
class Vector3;
class Vector3F;

template <class T>
struct ONDREL_API OutParamScriptType {
    // Stored by the script module that binds out_param<T>; null until then.
    static void* s_pvSwigType;
};

template <class T>
void* OutParamScriptType<T>::s_pvSwigType = nullptr;

extern template struct ONDREL_API OutParamScriptType<bool>;
extern template struct ONDREL_API OutParamScriptType<float>;
extern template struct ONDREL_API OutParamScriptType<Vector3>;
extern template struct ONDREL_API OutParamScriptType<Vector3F>;
extern template struct ONDREL_API OutParamScriptType<RectFProperty>;
extern template struct ONDREL_API OutParamScriptType<Node*>;
extern template struct ONDREL_API OutParamScriptType<IListItem*>;

}  // namespace ondrel

namespace tarnwell {

template <class T>
struct ScriptArgument<out_param<T>*> {
    static void Push(LuaStateContext& context, const out_param<T>* holder) {
        void* named = holder != nullptr ? holder->ScriptType() : nullptr;
        auto* type =
            static_cast<swig_type_info*>(named != nullptr ? named : ondrel::OutParamScriptType<T>::s_pvSwigType);
        if (holder == nullptr || type == nullptr) {
            lua_pushnil(context.GetState());
            return;
        }
        auto copy = std::make_unique<out_param<T>>(*holder);
        SWIG_Lua_NewPointerObj(context.GetState(), copy.get(), type, 1, &Release, copy.get());
        copy.release();
    }

private:
    static void Release(void* holder) { delete static_cast<out_param<T>*>(holder); }
};

}  // namespace tarnwell
