/*
 * Checks what an event does when its listeners change it, fire it again, fail or destroy it in the
 * middle of a firing. Most tests bind the event into the script globals, connect listeners that
 * write to the journal, call Invoke and compare the joined journal with the expected text. Native
 * functions reach the destroyable event through one static owner, which has to be filled before
 * each firing that destroys it. The bound script tables hold the plain address of an event, so
 * they may be used only while that event lives.
 */
#include "EventFixture.h"

#include <memory>

namespace events_test {
namespace {

// An owner whose event's listeners may destroy it.
struct Owner {
    tarnwell::event<> OnPing;
};
// A static, because the plain functions below are connected without an object and have no other
// way to the owner.
std::unique_ptr<Owner>& TheOwner() {
    static std::unique_ptr<Owner> owner;
    return owner;
}
// Runs as a listener of the owner's own event, so the event is destroyed while its Invoke is still
// on the call stack. The note comes first to record that the listener was reached.
void DestroyOwner() {
    EventFixture::journal().push_back("destroy");
    TheOwner().reset();
}
// Connected behind the destroying listener. An entry "after" would show that the firing went on
// past the event's destruction.
void Survivor() { EventFixture::journal().push_back("after"); }
int DestroyOwnerFromScript(lua_State*) {
    DestroyOwner();
    return 0;
}

class EventFiringTest : public EventFixture {
public:
    // Public because the lambdas in the case table call it through a plain EventFiringTest
    // reference, where the protected Eval is out of their reach.
    void ConnectScript(Owner& owner, const char* function) { owner.OnPing.connect(Eval(function)); }
};


TEST_F(EventFiringTest, ChangesMadeByListenersDuringAFiring) {
    struct Case {
        const char* name;
        const char* setup;    // connects listeners to ev
        const char* between;  // runs between the two firings
        const char* expected; // journal after both firings ('|' marks the second)
    };
    // In the nested case the outer firing notes a and fires again; the inner one notes a and b,
    // and b disconnects c; the outer one goes on with b and finds c gone. That gives "a a b b". In
    // the reconnecting cases a moves behind b, so the first firing gives "a b a" and a plain
    // second one "b a".
    const Case cases[] = {
        {"a listener disconnects itself",
         "a = function() note('a'); ev.disconnect(a) end; b = function() note('b') end\n"
         "ev.connect(a); ev.connect(b)",
         "", "a b | b"},
        {"a listener connects another, which runs in the same firing",
         "b = function() note('b') end; a = function() note('a'); ev.connect(b) end; ev.connect(a)",
         "", "a b | a b"},
        {"a listener disconnects one not yet reached",
         "a = function() note('a'); ev.disconnect(b) end; b = function() note('b') end\n"
         "ev.connect(a); ev.connect(b)",
         "", "a | a"},
        {"a nested firing runs completely and the outer one goes on",
         "nested = false\n"
         "a = function() note('a'); if not nested then nested = true; ev.fire() end end\n"
         "b = function() note('b'); ev.disconnect(c) end; c = function() note('c') end\n"
         "ev.connect(a); ev.connect(b); ev.connect(c)",
         "nested = true", "a a b b | a b"},
        {"a listener that reconnects itself is connected once, at the end",
         "again = true\n"
         "a = function() note('a'); if again then again = false; ev.disconnect(a); ev.connect(a) end end\n"
         "b = function() note('b') end; ev.connect(a); ev.connect(b)",
         "", "a b a | b a"},
        {"disconnecting after a reconnection removes the connected listener",
         "again = true\n"
         "a = function() note('a'); if again then again = false; ev.disconnect(a); ev.connect(a) end end\n"
         "b = function() note('b') end; ev.connect(a); ev.connect(b)",
         "ev.disconnect(a)", "a b a | b"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The journal is static and would carry the entries of the previous case into this one.
        journal().clear();
        tarnwell::event<> event;
        Bind("ev", event);
        Run(c.setup);
        event.Invoke();
        journal().push_back("|");
        Run(c.between);
        event.Invoke();
        EXPECT_EQ(Journal(), c.expected);
        EXPECT_FALSE(event.IsFiring());
        EXPECT_TRUE(errors().empty()) << errors().front();
    }
}

TEST_F(EventFiringTest, FiringWithoutListenersDoesNothing) {
    tarnwell::event<int> event;
    event.Invoke(1);
    EXPECT_FALSE(event.IsFiring());
    EXPECT_EQ(hookCalls, 0);
}

TEST_F(EventFiringTest, AnEventIsFiringOnlyWhileItsListenersRun) {
    // The lambda has to become a plain function pointer, which rules out captures, so it reaches
    // the event through a static.
    static tarnwell::event<>* firing;
    tarnwell::event<> event;
    firing = &event;
    event.Connect(+[] { EventFixture::journal().push_back(firing->IsFiring() ? "firing" : "idle"); });
    event.Invoke();
    EXPECT_EQ(Journal(), "firing");
    EXPECT_FALSE(event.IsFiring());
}

TEST_F(EventFiringTest, AScriptErrorReachesTheErrorHandlerAndTheNextListenerStillRuns) {
    tarnwell::event<int> event;
    event.connect(Eval("function(x) error('listener failed with ' .. x) end"));
    event.connect(Eval("function(x) note('second ' .. x) end"));
    event.connect(Eval("function(x) local t = nil; return t.field end"));
    // A value of the caller below the firing. It must still be the only one on the stack
    // afterwards, even though two of the three calls fail.
    lua_pushliteral(L, "caller's value");

    event.Invoke(9);

    EXPECT_EQ(Journal(), "second 9");
    ASSERT_EQ(errors().size(), 2u);
    EXPECT_NE(errors()[0].find("listener failed with 9"), std::string::npos) << errors()[0];
    EXPECT_NE(errors()[1].find("attempt to index"), std::string::npos) << errors()[1];
    // The hook also runs after the two calls that failed.
    EXPECT_EQ(hookCalls, 3);
    ASSERT_EQ(lua_gettop(L), 1) << "the stack is balanced";
    EXPECT_STREQ(lua_tostring(L, 1), "caller's value");
}

TEST_F(EventFiringTest, AListenerMayDestroyTheEventsOwner) {
    lua_register(L, "destroy", &DestroyOwnerFromScript);
    struct Case {
        const char* name;
        void (*connect)(EventFiringTest&, Owner&);
        const char* expected;
    };
    const Case cases[] = {
        {"native listener",
         [](EventFiringTest&, Owner& owner) {
             owner.OnPing.Connect(&DestroyOwner);
             owner.OnPing.Connect(&Survivor);
         },
         "destroy"},
        {"script listener",
         [](EventFiringTest& fixture, Owner& owner) {
             fixture.ConnectScript(owner, "function() destroy() end");
             owner.OnPing.Connect(&Survivor);
         },
         "destroy"},
        {"during a nested firing",
         [](EventFiringTest& fixture, Owner& owner) {
             fixture.ConnectScript(
                 owner, "function() if nested then destroy() else nested = true; ping() end end");
             owner.OnPing.Connect(&Survivor);
         },
         "destroy"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        journal().clear();
        // The previous case destroyed its owner, so a new one is made and its event bound again
        // under the same name.
        TheOwner() = std::make_unique<Owner>();
        Bind("ping_event", TheOwner()->OnPing);
        // Resets the flag that the nested case sets. There the first run sets nested and pings;
        // the inner firing runs the same function, which now destroys the owner, and neither
        // firing may reach Survivor.
        Run("nested = false; ping = ping_event.fire");
        c.connect(*this, *TheOwner());
        // The event is gone when this returns, so the checks below touch only the static pointer,
        // the journal and the stack.
        TheOwner()->OnPing.Invoke();
        EXPECT_EQ(TheOwner(), nullptr);
        EXPECT_EQ(Journal(), c.expected);
        EXPECT_EQ(lua_gettop(L), 0);
    }
}

TEST_F(EventFiringTest, ListenersConnectedInACoroutineOutliveIt) {
    tarnwell::event<> event;
    Bind("ev", event);
    Run("local co = coroutine.wrap(function(tag)\n"
        "  ev.connect(function(t) note('listener of ' .. t) end, tag)\n"
        "  coroutine.yield()\n"
        "end)\n"
        "co('coroutine')");
    // The chunk has ended, so nothing in it refers to the suspended coroutine any more and a full
    // collection can free it. The listener must not depend on that thread's state.
    lua_gc(L, LUA_GCCOLLECT, 0);

    event.Invoke();
    // Fires from inside another coroutine, so the listener is noted once for this firing and once
    // for the one before.
    Run("coroutine.wrap(function() ev.fire() end)()");
    EXPECT_EQ(Journal(), "listener of coroutine listener of coroutine");
    EXPECT_TRUE(errors().empty()) << errors().front();
}

}  // namespace
}  // namespace events_test
