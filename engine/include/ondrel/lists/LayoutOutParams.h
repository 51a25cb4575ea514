#pragma once
// The result holders that list layouts hand to their script events: a handled flag, a number or a vector that
// a handler assigns. Each holder writes through to the layout's variable only while its firing runs
// (tarnwell::out_param), so a script that keeps one gets a script error instead of writing into a variable
// that is gone. Scripts see them as "out_param_bool", "out_paramfloat" and "out_paramVector3F".

#include "ondrel/Export.h"
#include "ondrel/Vector3F.h"
#include "tarnwell/ScriptArgument.h"
#include "tarnwell/ScriptObject.h"
#include "tarnwell/out_param.h"

namespace ondrel {

// Script types of the holders, stored by the engine's script module; listeners get nil until then.
struct ONDREL_API LayoutOutParamTypes {
    static void* s_pvBool;
    static void* s_pvFloat;
    static void* s_pvVector3F;

    static void* For(const tarnwell::out_param<bool>*) { return s_pvBool; }
    static void* For(const tarnwell::out_param<float>*) { return s_pvFloat; }
    static void* For(const tarnwell::out_param<Vector3F>*) { return s_pvVector3F; }
};

using OutBool = tarnwell::out_param<bool>;
using OutFloat = tarnwell::out_param<float>;
using OutVector3F = tarnwell::out_param<Vector3F>;

}  // namespace ondrel

namespace tarnwell {

template <class T>
struct ScriptArgument<out_param<T>*> {
    static void Push(LuaStateContext& context, out_param<T>* holder) {
        SwigScriptObject{static_cast<swig_type_info*>(ondrel::LayoutOutParamTypes::For(holder)), holder, false}.Push(
            context.GetState());
    }
};

}  // namespace tarnwell
