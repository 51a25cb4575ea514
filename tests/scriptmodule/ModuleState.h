#pragma once
// A fresh script state with the standard libraries and the engine's script module, as a clip gets it, plus
// what the case files need: the shared "expect" module and a few native helpers:
//   advance_clock(seconds)   moves the fake clock (installed for the state's life) forward
//   new_object_list(...)     a new owned vector_SwigScriptObject holding the given handles, as a scene query
//                            hands one over
//   new_bool_slot(value)     an out_param_bool over a flag whose firing is still running; finish_slots() ends it
//                            and slot_value() reads the flag
//   update_property(p)       one update step of a script-made animatable property
// and the firing helpers of FiringHelpers.h.

#include "tarnwell/lua/LuaState.h"

#include <lua.hpp>

#include <string>
#include <vector>

namespace scriptmodule {

class ModuleState {
public:
    ModuleState();
    ~ModuleState();
    ModuleState(const ModuleState&) = delete;
    ModuleState& operator=(const ModuleState&) = delete;

    lua_State* L() const { return state_.get(); }
    // Runs a chunk; "" on success, else the error value as text ("<nil>" for nil and so on).
    std::string Run(const std::string& script, const std::string& name = "case");
    // Closes the state now (running every finaliser).
    void Close() { state_.reset(); }

private:
    tarnwell::LuaStatePtr state_;
};

// The case files of this folder's "cases" directory, and the names of one file's cases (in file order).
std::string CasePath(const std::string& file);
std::vector<std::string> CaseNames(const std::string& file);

}  // namespace scriptmodule
