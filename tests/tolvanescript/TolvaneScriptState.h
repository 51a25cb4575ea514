#pragma once
// A fresh script state as a page gets it: the standard libraries and the engine's module, with
// "machine_status_svc" and "tolvane_svc" in the preload table and the engine's shared "expect" checks. The
// test's thread is the UI thread; the registry is a fresh one.

#include "machinestatus/MachineStatusFixture.h"

#include "tarnwell/lua/LuaState.h"

#include <lua.hpp>

#include <string>

namespace tolvanescript {

class TolvaneScriptState : public machinetest::MachineStatusFixture {
protected:
    TolvaneScriptState();
    ~TolvaneScriptState() override;

    lua_State* L() const { return state_.get(); }
    // Runs a chunk; "" on success, else the error value as text.
    std::string Run(const std::string& script);
    // Collects garbage twice (finalisers of handles freed by the first pass run in the second).
    void Collect();

    tarnwell::LuaStatePtr state_;
};

}  // namespace tolvanescript
