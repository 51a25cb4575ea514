#pragma once
// The holder behind an out_param handle, for the wrappers of the out_param classes.

#include "tarnwell/out_param.h"
#include "tarnwell/swig/Wrap.h"

namespace ondrel::script {

// The holder of argument 1; raises "Invalid argument 1" for anything else. Its Get, Set and Target raise a
// script error once the firing it was made for has returned.
template <class T>
tarnwell::out_param<T>& OutParamSelf(lua_State* L) {
    void* object = nullptr;
    if (SWIG_Lua_ConvertSelfPtr(L, 1, &object, tarnwell::swig::TypeSlot<tarnwell::out_param<T>>) != 0 ||
        object == nullptr) {
        tarnwell::swig::RaiseArgumentError(L, 1);
    }
    return *static_cast<tarnwell::out_param<T>*>(object);
}

}  // namespace ondrel::script
