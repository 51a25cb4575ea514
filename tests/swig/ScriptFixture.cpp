/*
 * Gives each script test a fresh Lua state with the test module and checking helpers loaded, and
 * clears the module's native state around it.
 */
#include "ScriptFixture.h"

#include "TestModule.h"
#include "kit/LuaEval.h"

namespace swigtest {

namespace {

const char* const kPrelude = R"lua(
function eq(actual, expected)
    if actual ~= expected then
        error(string.format("expected %s, got %s", tostring(expected), tostring(actual)), 2)
    end
end
function fails(expected, f, ...)
    local ok, err = pcall(f, ...)
    if ok then
        error("expected the error " .. tostring(expected) .. ", but the call succeeded", 2)
    end
    if err ~= expected then
        error(string.format("expected the error %q, got %q", tostring(expected), tostring(err)), 2)
    end
end
)lua";

}  // namespace

void ScriptFixture::SetUp() {
    Reset();
    state_.reset(tarnwell::NewLuaState());
    ASSERT_NE(state_, nullptr);
    luaL_openlibs(L());
    luaopen_swigtest(L());
    ASSERT_EQ(Run(kPrelude), "");
}

void ScriptFixture::TearDown() {
    // Closing the state runs finalisers that can append to the destroyed log, so it comes before
    // Reset; the other order would leave entries behind.
    state_.reset();
    Reset();
}

std::string ScriptFixture::Run(const std::string& script) {
    return testkit::RunError(L(), script);
}

}  // namespace swigtest
