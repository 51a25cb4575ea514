#pragma once
// A headless movie for the list classes as scripts use them: a library "home" with a component "Row" (id 3)
// and a component "LabelRow" (id 4) holding a text "label", and a scene whose 2D camera holds two ListViews
// "List" and "Other" and a SequentialListView "Sequence" of 240 × 320 with "Row" as their item component. A
// script state with the engine's module and the "expect" module sees them as the globals `list`, `other`,
// `sequence` and `movie`, and a ListView outside the movie, without an item component, as `bare`; `step(n)` runs
// n update passes (each one frame later).

#include "kit/MovieHost.h"
#include "kit/TempDeviceRoot.h"

#include "ondrel/lists/ListView.h"

#include "tarnwell/lua/LuaState.h"

#include <lua.hpp>

#include <memory>
#include <string>

namespace scriptmodule {

class ListsMovie : public TempDeviceRoot {
protected:
    void SetUp() override;
    void TearDown() override;

    // Runs a chunk in the script state; "" on success, else the error text.
    std::string Run(const std::string& script, const std::string& name = "case");
    lua_State* L() const { return state_.get(); }
    // Update passes of the active scene, each one frame later.
    void Step(int passes);

private:
    // globals[name] = a borrowed handle of the object.
    void Global(const char* name, void* type, void* object);
    static int StepFromScript(lua_State* L);

    std::unique_ptr<testkit::MovieHost> host_;
    std::unique_ptr<ondrel::ListView> bare_;
    tarnwell::LuaStatePtr state_;
};

}  // namespace scriptmodule
