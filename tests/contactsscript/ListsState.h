#pragma once
// The contacts and call-log modules as a page's script state has them: a running application, an empty contacts
// store and call log, the time zone fixed (CallLogFixture), a headless movie with a ListView "List" of 240 × 320
// whose items are the library component "Row" (id 3), and a state with the engine's module, the core module and
// both service modules loaded through `require`. The state sees the view as `list`, the movie as `movie`, and
// `step(n)` runs n update passes, each one frame later.

#include "call_log/CallLogFixture.h"

#include "kit/MovieHost.h"

#include "tarnwell/lua/LuaState.h"

#include <lua.hpp>

#include <memory>
#include <string>

namespace contactsscript {

namespace calllog = platform::call_log_simulation;
namespace store = platform::contact_store_simulation;
using call_log_test::Call;
using platform::CallDirection;

// The store ids the tests write, as the store knows them.
constexpr platform::pim::CEPROPID kFileAs = 0x0080001F;
constexpr platform::pim::CEPROPID kMobile = 0x0096001F;

class ListsState : public call_log_test::CallLogFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // Runs the chunk; "" on success, else the error text. Chunks may use `eq(actual, expected, what)`, which
    // raises when the two differ, and `rows()`, a new tile layout of rows 240 × 60.
    std::string Run(const std::string& chunk);
    lua_State* L() const { return state_.get(); }
    // Collects garbage twice (finalisers of handles freed by the first pass run in the second).
    void Collect();
    // Runs the change messages the contacts store posted to the database's window.
    static void Pump();

private:
    static int StepFromScript(lua_State* L);

    std::unique_ptr<testkit::MovieHost> host_;
    tarnwell::LuaStatePtr state_;
};

}  // namespace contactsscript
