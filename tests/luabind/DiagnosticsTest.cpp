/*
 * Runs short scripts that call trace, debugbreak and quit, and compares what TraceCapture
 * collected. The fixture registers these functions in a fresh script state before each test body.
 */
#include "ScriptState.h"
#include "kit/TraceCapture.h"

#include "ondrel/LuaBind.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Lines = std::vector<std::string>;

class Diagnostics : public testing::Test {
protected:
    Diagnostics() { ondrel::LuaOpenDiagnostics(script_.get()); }

    ScriptState script_;
};

TEST_F(Diagnostics, TraceDeliversTextAndNumbersUnchanged) {
    TraceCapture trace;
    // Only strings and numbers are traced, and of two arguments only the last. The calls with
    // nothing, nil, true, a table or a function add no line, and the percent sign passes through
    // unformatted. The select call counts the results of trace, which are none.
    script_.Run("trace('Привет 😀 100%s')\n"
                "trace(42.5)\n"
                "trace('')\n"
                "trace('first', 'last')\n"
                "trace()\n"
                "trace(nil)\n"
                "trace(true)\n"
                "trace({})\n"
                "trace(print)\n"
                "results = select('#', trace('x'))\n");
    EXPECT_EQ(trace.Lines(), (Lines{"Привет 😀 100%s", "42.5", "", "last", "x"}));
    EXPECT_EQ(script_.Global("results"), "0");
}

TEST_F(Diagnostics, DebugBreakReportsAndTheScriptGoesOn) {
    TraceCapture trace;
    script_.Run("debugbreak()\n"
                "after = 'went on'\n");
    EXPECT_EQ(trace.Lines(),
              Lines{"ASSERT FAIL! [DISABLE ASSERTS BEFORE SHIP] - 0 && L\"Breaking on demand!\" in LuaBind at line 93"});
    EXPECT_EQ(script_.Global("after"), "went on");
}

using DiagnosticsDeathTest = Diagnostics;

// The statement runs in a child process, so the test program survives; 1337 & 0xFF is 57.
TEST_F(DiagnosticsDeathTest, QuitEndsTheProcessAtOnce) {
    // The process ends with 1337; a parent on this system sees the low eight bits of it.
    EXPECT_EXIT(script_.Run("quit()\ntrace('never')"), testing::ExitedWithCode(1337 & 0xFF), "");
}

}  // namespace
