// Script timers on the fake clock: ticks come from the window-system timer of the test's thread, run as main
// dispatcher requests through the window route, and call script listeners with (timer, context).

#include "kit/FakeClock.h"
#include "kit/UiThread.h"
#include "tarnwell/lua/LuaState.h"
#include "tarnwell/lua/LuaStateContext.h"
#include "tarnwell/swig/Runtime.h"
#include "tarnwell/timer.h"

#include <gmock/gmock.h>
#include <lua.hpp>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using tarnwell::fixed;
using tarnwell::LuaObjectRef;
using tarnwell::timer;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Checks a script-visible timer without real waiting. The fixture owns a fake clock, a UI thread
// and a Lua state; a test makes a timer, connects listeners, moves the clock with Advance and lets
// ui_ deliver what came due. The script function "seen" turns the arguments of a call into one
// text in calls(), and the tests compare that list. Those records are static because Lua calls
// plain functions, so the constructor empties them for each test. Advance alone runs no listener;
// a pump has to follow it.
swig_type_info timerType{"_p_tarnwell__timer", "tarnwell::timer *", nullptr, nullptr, nullptr, 0, nullptr, nullptr};

class TimerTest : public ::testing::Test {
protected:
    TimerTest() {
        luaL_openlibs(L);
        lua_getawesomedata(L)->SetErrorHandler(&RecordError);
        lua_register(L, "seen", &Seen);
        // The slot is a static of timer and must be filled before a tick hands a timer to a
        // script. The destructor sets it back to null so that nothing set here outlives the
        // fixture.
        timer::s_pvSwigType = &timerType;
        calls().clear();
        errors().clear();
        names().clear();
    }
    ~TimerTest() override {
        // Script errors do not stop a test by themselves; they are collected by RecordError and
        // fail it here. Without this check a listener that raised an error could pass for one that
        // was not called.
        EXPECT_THAT(errors(), IsEmpty());
        timer::s_pvSwigType = nullptr;
    }

    // What the listeners saw, one entry per call: the arguments joined by blanks, a timer proxy as
    // "timer:<name>" (with "(owned)" when the proxy owns it).
    static std::vector<std::string>& calls() {
        static std::vector<std::string> entries;
        return entries;
    }
    static std::map<const void*, std::string>& names() {
        // Keyed by address, which a later timer may get again, so the constructor clears the map
        // between tests.
        static std::map<const void*, std::string> byObject;
        return byObject;
    }

    std::unique_ptr<timer> MakeTimer(const char* name, fixed interval, LuaObjectRef context = LuaObjectRef()) {
        auto made = std::make_unique<timer>(interval, context);
        // The timer is already running here, but it cannot tick before the clock moves, so naming
        // it after construction is early enough.
        names()[made.get()] = name;
        return made;
    }

    // A handle on the value of a script expression.
    LuaObjectRef Eval(const std::string& expression) {
        const std::string chunk = "return " + expression;
        if (luaL_dostring(L, chunk.c_str()) != 0) {
            ADD_FAILURE() << lua_tostring(L, -1);
            lua_pop(L, 1);
            return LuaObjectRef();
        }
        // The handle is taken while the value is still on the stack, and the pop then restores the
        // stack. This balances for an expression with exactly one result.
        LuaObjectRef value(L, -1);
        lua_pop(L, 1);
        return value;
    }
    // Evaluates a new closure each time, so two calls give two separate listeners.
    LuaObjectRef Recorder() { return Eval("function(...) seen(...) end"); }

    void Advance(int milliseconds) { clock_.AdvanceMilliseconds(static_cast<platform::DWORD>(milliseconds)); }

    // Declared first, so the clock exists before ui_ is built and is destroyed after it.
    testkit::FakeClock clock_;
    uithread::UiThread ui_;

private:
    tarnwell::LuaStatePtr state_{tarnwell::NewLuaState()};

protected:
    // Initialised from state_, so it has to stay declared below it.
    lua_State* const L = state_.get();

private:
    static std::vector<std::string>& errors() {
        static std::vector<std::string> messages;
        return messages;
    }
    static int Seen(lua_State* state) {
        std::string entry;
        for (int i = 1; i <= lua_gettop(state); ++i) {
            std::string argument;
            if (const swig_lua_userdata* proxy = SWIG_Lua_ToProxy(state, i)) {
                // A proxy for an object not made by MakeTimer would show as "timer:" with no name,
                // since the lookup adds an empty entry.
                argument = "timer:" + names()[proxy->ptr] + (proxy->own != 0 ? "(owned)" : "");
            } else if (lua_isnil(state, i)) {
                // Nil needs its own branch, because luaL_checkstring raises an error on it.
                argument = "nil";
            } else {
                argument = luaL_checkstring(state, i);
            }
            entry += (i > 1 ? " " : "") + argument;
        }
        calls().push_back(entry);
        return 0;
    }
    static int RecordError(lua_State* state) {
        const char* message = lua_tostring(state, 1);
        // lua_tostring gives null for an error value that is neither string nor number, and a
        // std::string must not be built from null.
        errors().push_back(message != nullptr ? message : "(no message)");
        return 1;
    }
};

TEST(TimerInterval, MillisecondsAreTruncatedAndAtLeastOne) {
    struct Case {
        const char* name;
        fixed interval;
        platform::UINT milliseconds;
    };
    // 65536 raw units make one second: 2184 * 1000 / 65536 is 33.3 and gives 33, while one raw
    // unit is about 0.015 ms, truncates to 0 and is raised to 1. Zero and negative intervals end
    // at the same minimum.
    const Case cases[] = {
        {"half a second", fixed::FromRaw(32768), 500},
        {"one frame at 30 per second", fixed::FromRaw(2184), 33},
        {"two seconds", fixed::FromInt(2), 2000},
        {"largest interval", fixed::Max(), 32768000},
        {"a raw unit is below a millisecond", fixed::FromRaw(1), 1},
        {"zero", fixed(), 1},
        {"negative", fixed::FromInt(-1), 1},
        {"most negative", fixed::Min(), 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(timer::IntervalMilliseconds(c.interval), c.milliseconds) << c.name;
    }
}

TEST_F(TimerTest, ATickCallsScriptListenersWithTheTimerAndItsContext) {
    auto ticking = MakeTimer("A", fixed::FromRaw(32768), Eval("'hello'"));
    ticking->OnElapsed().connect(Recorder());
    // A context given at connection comes before the timer and its own context, hence "mine
    // timer:A hello". The listener connected without one gets just the last two arguments.
    ticking->OnElapsed().connect(Recorder(), Eval("'mine'"));
    EXPECT_TRUE(ticking->IsRunning()) << "construction starts the timer";

    Advance(499);
    EXPECT_EQ(ui_.Pump(), 0);
    EXPECT_THAT(calls(), IsEmpty());

    Advance(1);
    EXPECT_EQ(ui_.Pump(), 1) << "one request per tick";
    EXPECT_THAT(calls(), ElementsAre("timer:A hello", "mine timer:A hello"))
        << "the timer is passed as a proxy that does not own it";

    Advance(500);
    ui_.Pump();
    EXPECT_EQ(calls().size(), 4u);
}

TEST_F(TimerTest, ContextFollowsTheTimer) {
    auto ticking = MakeTimer("A", fixed::FromInt(1));
    ticking->OnElapsed().connect(Recorder());
    Advance(1000);
    ui_.Pump();
    // The listener stays connected as it was; the second tick must pick up the new context by
    // itself.
    ticking->SetContext(Eval("'later'"));
    Advance(1000);
    ui_.Pump();
    EXPECT_THAT(calls(), ElementsAre("timer:A nil", "timer:A later")) << "a timer made without context passes nil";
    EXPECT_EQ(ticking->GetContext(), Eval("'later'"));
}

TEST_F(TimerTest, StopAndStartSwitchTheTicksOffAndOn) {
    auto ticking = MakeTimer("A", fixed::FromInt(1));
    ticking->OnElapsed().connect(Recorder());
    ticking->Stop();
    EXPECT_FALSE(ticking->IsRunning());
    Advance(3000);
    EXPECT_EQ(ui_.Pump(), 0);

    ticking->Start();
    // Both starts happen at the same clock time, so a second underlying timer would show as a
    // second call after 1000 ms.
    ticking->Start();
    Advance(1000);
    ui_.Pump();
    EXPECT_EQ(calls().size(), 1u) << "starting a running timer changes nothing";
}

TEST_F(TimerTest, SetIntervalRestartsOnlyARunningTimer) {
    auto stopped = MakeTimer("S", fixed::FromInt(1));
    stopped->OnElapsed().connect(Recorder());
    stopped->Stop();
    // The listener on S stays connected, so a timer wrongly restarted here would leave a "timer:S"
    // entry in the checks below.
    stopped->SetInterval(fixed::FromRaw(32768));
    EXPECT_FALSE(stopped->IsRunning());
    EXPECT_EQ(stopped->GetInterval(), fixed::FromRaw(32768));

    auto running = MakeTimer("R", fixed::FromInt(1));
    running->OnElapsed().connect(Recorder());
    Advance(600);
    running->SetInterval(fixed::FromRaw(32768));
    // This is 1099 ms after construction, past the end of the old one-second period, so an empty
    // list also shows that the old period was given up.
    Advance(499);
    ui_.Pump();
    EXPECT_THAT(calls(), IsEmpty()) << "the new period counts from the change";
    Advance(1);
    ui_.Pump();
    EXPECT_THAT(calls(), ElementsAre("timer:R nil"));
}

TEST_F(TimerTest, TicksWaitingForABusyUiThreadMergeIntoOne) {
    auto ticking = MakeTimer("A", fixed::FromRaw(32768));
    ticking->OnElapsed().connect(Recorder());
    Advance(500);
    // Turns the due tick into a queued request without running it, which is how a busy UI thread
    // looks to the timer.
    ui_.PumpTimerTicks();
    Advance(500);
    ui_.PumpTimerTicks();
    EXPECT_EQ(ui_.Pump(), 2) << "both requests reach the front of the queue";
    EXPECT_EQ(calls().size(), 1u) << "the first one was cancelled by the second tick";
}

TEST_F(TimerTest, AQueuedTickOfAStoppedTimerDoesNothing) {
    auto ticking = MakeTimer("A", fixed::FromRaw(32768));
    ticking->OnElapsed().connect(Recorder());
    Advance(500);
    ui_.PumpTimerTicks();
    ticking->Stop();
    // The timer is running again when the old request is reached, so asking whether it runs would
    // not be enough to reject that request.
    ticking->Start();
    EXPECT_EQ(ui_.Pump(), 1);
    EXPECT_THAT(calls(), IsEmpty()) << "the stale request does not fire the restarted timer";

    Advance(500);
    ui_.Pump();
    EXPECT_EQ(calls().size(), 1u);
}

TEST_F(TimerTest, AQueuedTickOfADestroyedTimerDoesNothing) {
    auto gone = MakeTimer("A", fixed::FromRaw(32768));
    gone->OnElapsed().connect(Recorder());
    auto other = MakeTimer("B", fixed::FromInt(10));
    other->OnElapsed().connect(Recorder());
    Advance(500);
    ui_.PumpTimerTicks();
    // Destroyed with its request still queued. B is not due before 10 seconds, so the one request
    // counted below is A's.
    gone.reset();
    EXPECT_EQ(ui_.Pump(), 1);
    EXPECT_THAT(calls(), IsEmpty());
}

TEST_F(TimerTest, AListenerMayStopItsOwnTimer) {
    auto ticking = MakeTimer("A", fixed::FromRaw(32768));
    ticking->OnElapsed().connect(Recorder());
    // The recorder was connected first and so runs before this native listener stops the timer in
    // the middle of the tick. The plus sign turns the lambda into a plain function pointer.
    ticking->Connect(+[](timer* elapsed, LuaObjectRef) { elapsed->Stop(); });
    Advance(500);
    ui_.Pump();
    Advance(5000);
    EXPECT_EQ(ui_.Pump(), 0);
    EXPECT_EQ(calls().size(), 1u);
}

TEST_F(TimerTest, TicksWithoutAMainDispatcherAreDropped) {
    auto ticking = MakeTimer("A", fixed::FromRaw(32768));
    ticking->OnElapsed().connect(Recorder());
    CThreadDispatcher::UnregisterMainDispatcher();
    Advance(500);
    ui_.Pump();
    CThreadDispatcher::RegisterMainDispatcher(&ui_.dispatcher());
    // With the dispatcher back, an empty queue shows that the tick was dropped and not kept for
    // later.
    EXPECT_EQ(ui_.Pump(), 0);
    EXPECT_THAT(calls(), IsEmpty());
}

}  // namespace
