#pragma once
// A fresh script state as a page gets it before the shell's core module exists: the standard libraries and
// the engine's module, with the machine status's two modules in the preload table, plus the shared "expect"
// module of the engine's case files. The test's thread is the UI thread; the registry is a fresh one.

#include "machinestatus/MachineStatusFixture.h"

#include "tarnwell/lua/LuaState.h"

#include <lua.hpp>

#include <string>

namespace msscript {

class ScriptState : public machinetest::MachineStatusFixture {
protected:
    ScriptState();
    ~ScriptState() override;

    lua_State* L() const { return state_.get(); }
    // Runs a chunk; "" on success, else the error value as text.
    std::string Run(const std::string& script, const std::string& name = "case");
    // Collects garbage twice (finalisers of handles freed by the first pass run in the second).
    void Collect();

    tarnwell::LuaStatePtr state_;
};

}  // namespace msscript
