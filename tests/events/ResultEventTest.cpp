/*
 * Checks events whose listeners return a value. Each listener's result replaces the one before, so
 * a firing yields that of the last listener, whether native, script or another event. Script
 * results are converted to the event's native type, and a call that fails or returns nothing
 * usable still replaces the earlier result.
 */
#include "EventFixture.h"

namespace events_test {
namespace {

int Sum(int a, int b) { return a + b; }

struct Multiplier {
    int Multiply(int a, int b) { return factor * a * b; }
    int factor;
};

class ResultEventTest : public EventFixture {};

TEST_F(ResultEventTest, TheLastListenersResultCounts) {
    struct Case {
        const char* listeners;  // script listeners connected to ev
        int expected;           // result of firing with (3, 4), starting from 99
    };
    // With 3 and 4, the context case gives 100 + 3 + 4 = 107. Fractions round down, so 2.9 becomes
    // 2 and -0.5 becomes -1. In the last case the error replaces the earlier 12 with 0; only
    // without listeners does 99 stay.
    const Case cases[] = {
        {"", 99},
        {"ev.connect(function(a, b) return a * b end)", 12},
        {"ev.connect(function(a, b) return a * b end); ev.connect(function(a, b) return a - b end)", -1},
        {"ev.connect(function(context, a, b) return context + a + b end, 100)", 107},
        {"ev.connect(function() return 2.9 end)", 2},
        {"ev.connect(function() return -0.5 end)", -1},
        {"ev.connect(function() return true end)", 0},
        {"ev.connect(function() end)", 0},
        {"ev.connect(function(a, b) return a * b end); ev.connect(function() error('no result') end)", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.listeners);
        tarnwell::result_event<int, int, int> event;
        Bind("ev", event);
        Run(c.listeners);
        int result = 99;
        event.Invoke(result, 3, 4);
        EXPECT_EQ(result, c.expected);
        EXPECT_EQ(lua_gettop(L), 0);
    }
}

TEST_F(ResultEventTest, NativeAndScriptListenersShareTheResult) {
    tarnwell::result_event<int, int, int> event;
    Multiplier doubler{2};
    event.Connect(&doubler, &Multiplier::Multiply);
    int result = 0;
    event.Invoke(result, 3, 4);
    EXPECT_EQ(result, 24);

    event.connect(Eval("function(a, b) return a - b end"));
    event.Connect(&Sum);
    // The three listeners give 24, -1 and 7 in turn.
    EXPECT_EQ(event.Invoke(3, 4), 7) << "Invoke without a result variable gives the last result";

    tarnwell::result_event<int, int, int> outer;
    // The clone brings all three listeners along; for 1 and 2 they give 4, -1 and 3.
    outer.Connect(event.Clone());
    EXPECT_EQ(outer.Invoke(1, 2), 3) << "an event connected to another gives its own last result";
}

TEST_F(ResultEventTest, ResultsOfOtherKindsAreReadAsTheirNativeForm) {
    tarnwell::result_event<bool> flag;
    tarnwell::result_event<Bstrlib::BString> text;
    flag.connect(Eval("function() return 0 end"));
    // The doubled backslashes leave the escapes to Lua, which reads them as the two UTF-8 bytes of
    // the accented letter.
    text.connect(Eval("function() return 'r\\195\\169sult' end"));
    EXPECT_TRUE(flag.Invoke()) << "0 is true in scripts";
    EXPECT_TRUE(text.Invoke() == Bstrlib::BString(u"r\u00e9sult"));
}

}  // namespace
}  // namespace events_test
