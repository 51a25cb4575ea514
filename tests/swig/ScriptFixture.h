#pragma once
// A fresh script state with the standard libraries, the test module and a few checking helpers:
//   eq(actual, expected)            raises unless actual == expected
//   fails(expected, f, ...)         raises unless f(...) raises exactly the error value `expected`

#include "tarnwell/lua/LuaState.h"

#include <gtest/gtest.h>

#include <string>

namespace swigtest {

class ScriptFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    lua_State* L() const { return state_.get(); }
    // Runs a chunk; gives "" on success, otherwise the error value as text ("<nil>" for nil).
    std::string Run(const std::string& script);
    // Closes the state (running every finaliser) before the test ends.
    void CloseState() { state_.reset(); }

private:
    tarnwell::LuaStatePtr state_;
};

// One named script of a table of cases.
struct ScriptCase {
    const char* name;
    const char* script;
};

inline std::string CaseName(const ::testing::TestParamInfo<ScriptCase>& info) { return info.param.name; }

}  // namespace swigtest
