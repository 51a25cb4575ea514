#pragma once
// A headless movie for the core module's list classes: a library "home" with one component "Row" (id 3) and a
// ListView "List" of 240 × 320 under a 2D camera. A script state with the engine's module and the core module
// (opened in that order, as every movie state gets them) sees the view as `list`, the movie as `movie`, and
// `step(n)` runs n update passes, each one frame later. Tests hand native records to the state as globals and
// read them back through `nodeName` and `dialogItemName` (the name of an XmlNode or DialogItem handle).

#include "kit/MovieHost.h"
#include "kit/TempDeviceRoot.h"

#include "tarnwell/lua/LuaState.h"
#include "tarnwell/swig/Wrap.h"

#include <lua.hpp>

#include <memory>
#include <string>

namespace shellscript {

class ListsMovie : public TempDeviceRoot {
protected:
    void SetUp() override;
    void TearDown() override;

    // Runs the chunk; "" on success, else the error text. Chunks may use `eq(actual, expected, what)`, which
    // raises when the two differ, and `rows()`, a new tile layout of rows 240 × 60.
    std::string Run(const std::string& chunk);
    lua_State* L() const { return state_.get(); }

    // globals[name] = a borrowed handle of the object typed T.
    template <class T>
    void Global(const char* name, T* object) {
        SWIG_Lua_NewPointerObj(L(), object, tarnwell::swig::TypeSlot<T>, 0);
        lua_setglobal(L(), name);
    }
    // globals[name] = a handle typed T that owns the object (whatever class the module gives T).
    template <class T>
    void OwnedGlobal(const char* name, T* object) {
        SWIG_Lua_NewPointerObj(L(), object, tarnwell::swig::TypeSlot<T>, 1, tarnwell::swig::Destructor<T>, object);
        lua_setglobal(L(), name);
    }

private:
    static int StepFromScript(lua_State* L);

    std::unique_ptr<testkit::MovieHost> host_;
    tarnwell::LuaStatePtr state_;
};

}  // namespace shellscript
