#pragma once
// A fresh script state as a widget page gets it: the standard libraries and the engine's module, with
// "machine_status_svc" and "Lunet_svc" in the preload table (in the shell's order) and the engine's shared
// "expect" checks. The test's thread is the UI thread, the registry a fresh one, and the shell in front (its
// visibility answers true) until a test says otherwise. The application is made on the first manager's use and
// dropped afterwards.

#include "machinestatus/MachineStatusFixture.h"

#include "tarnwell/lua/LuaState.h"

#include <lua.hpp>

#include <string>

namespace lunetscript {

class LunetScriptState : public machinetest::MachineStatusFixture {
protected:
    LunetScriptState();
    ~LunetScriptState() override;

    lua_State* L() const { return state_.get(); }
    // Runs a chunk; "" on success, else the error value as text.
    std::string Run(const std::string& script);
    // Collects garbage twice (finalisers of handles freed by the first pass run in the second).
    void Collect();

    tarnwell::LuaStatePtr state_;
};

}  // namespace lunetscript
