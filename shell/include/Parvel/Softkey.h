#pragma once
// Softkey: what one menu-bar soft key shows and does: a text, and a script function run with a context value
// when the key is pressed. Copies share the referenced script values.

#include "Bstrlib/BString.h"
#include "tarnwell/LuaObjectRef.h"

namespace Parvel {

class Softkey {
public:
    Softkey() = default;
    Softkey(Bstrlib::BString text, tarnwell::LuaObjectRef callback)
        : text(std::move(text)), connect(std::move(callback)) {}
    Softkey(Bstrlib::BString text, tarnwell::LuaObjectRef callback, tarnwell::LuaObjectRef context)
        : text(std::move(text)), context(std::move(context)), connect(std::move(callback)) {}

    tarnwell::LuaObjectRef GetContext() const { return context; }
    tarnwell::LuaObjectRef GetCallbackFunction() const { return connect; }

    // Named as scripts see them.
    Bstrlib::BString text;
    tarnwell::LuaObjectRef context;
    tarnwell::LuaObjectRef connect;

    static void* s_pvSwigType;
};

}  // namespace Parvel
