/*
 * Covers how listeners are connected, matched, called, copied and removed outside a firing, for
 * functions, members, scripts and whole events. Each test connects listeners to a local event,
 * fires it and reads the journal, where the order of entries shows the order of calls. Script
 * listeners are matched by function and context together, native ones by function and, for
 * members, the object. The last test leaves the event out and checks the callback holder that also
 * takes the count callbacks.
 */
#include "EventFixture.h"

#include "Bstrlib/BString.h"
#include "tarnwell/CallbackFunctor.h"

#include <boost/ptr_container/exception.hpp>

#include <memory>

namespace events_test {
namespace {

using tarnwell::LuaObjectRef;

void NoteFunction(int value) { EventFixture::journal().push_back("function " + std::to_string(value)); }
void NoteOther(int value) { EventFixture::journal().push_back("other " + std::to_string(value)); }

struct ListenerRecorder {
    void OnFire(int value) { EventFixture::journal().push_back(name + " " + std::to_string(value)); }
    std::string name;
};

class EventListenersTest : public EventFixture {};

TEST_F(EventListenersTest, EveryKindOfListenerRunsInConnectionOrder) {
    tarnwell::event<int> event;
    ListenerRecorder recorder{"member"};
    tarnwell::event<int> forwarded;
    // Connected before the clone is taken below, so the clone carries it and turns the outer
    // firing's 7 into "other 7".
    forwarded.Connect(&NoteOther);

    event.Connect(&NoteFunction);
    event.connect(Eval("function(x) note('script ' .. x) end"));
    event.Connect(&recorder, &ListenerRecorder::OnFire);
    event.connect(Eval("function(context, x) note(context .. ' ' .. x) end"), Eval("'context'"));
    event.Connect(forwarded.Clone());

    event.Invoke(7);

    EXPECT_EQ(Journal(), "function 7 script 7 member 7 context 7 other 7");
    // Of the five listeners only the plain script function and the one with a context are script
    // calls.
    EXPECT_EQ(hookCalls, 2) << "one post-call hook per script call";
}

TEST_F(EventListenersTest, ScriptListenersReceiveTheArgumentsInTheirScriptForm) {
    // The first part is the argument count from select('#'), which also counts a nil, so an empty
    // reference gives "1,nil" and not "0". The extra parentheses around select(i, ...) cut its
    // results to a single value.
    Run("function describe(...)\n"
        "  local parts = {select('#', ...)}\n"
        "  for i = 1, select('#', ...) do parts[#parts + 1] = tostring((select(i, ...))) end\n"
        "  note(table.concat(parts, ','))\n"
        "end");
    const LuaObjectRef describe = Eval("describe");

    tarnwell::event<> none;
    tarnwell::event<bool> flag;
    tarnwell::event<int, bool> numberAndFlag;
    tarnwell::event<int, int, int> three;
    tarnwell::event<Bstrlib::BString> text;
    tarnwell::event<LuaObjectRef> value;
    none.connect(describe);
    none.connect(describe, Eval("'ctx'"));
    flag.connect(describe);
    numberAndFlag.connect(describe);
    // The context comes before the event's arguments and is counted with them, so three integers
    // arrive as four values.
    three.connect(describe, Eval("'ctx'"));
    text.connect(describe);
    value.connect(describe);

    none.Invoke();
    flag.Invoke(false);
    numberAndFlag.Invoke(70000, true);
    three.Invoke(-1, 40000, 0);
    // The UTF-16 text reaches the script as UTF-8, where the accented letter is the two bytes C3
    // A9.
    text.Invoke(Bstrlib::BString(u"h\u00e9llo"));
    value.Invoke(Eval("'referenced'"));
    value.Invoke(LuaObjectRef());

    // Integers cross exactly; an empty reference arrives as nil.
    EXPECT_EQ(Journal(), "0 1,ctx 1,false 2,70000,true 4,ctx,-1,40000,0 1,h\xC3\xA9llo 1,referenced 1,nil");
    EXPECT_EQ(lua_gettop(L), 0);
}

TEST_F(EventListenersTest, AnEqualConnectedListenerIsRefusedAndTheCountCallbackHearsAcceptedOnes) {
    tarnwell::event<int> event;
    std::vector<std::int32_t> counts;
    event.SetCountCallback([&counts](std::int32_t count) { counts.push_back(count); });
    // Joins the context, if there is one, and the argument with a slash, so each entry shows which
    // connection ran.
    const LuaObjectRef f = Eval("function(...) note(table.concat({...}, '/')) end");

    // The accepted calls are f alone, f with 'a', f with 'b' and NoteFunction, which report 1 to
    // 4. Repeating f, f with 'a' or NoteFunction reports nothing.
    event.connect(f);
    event.connect(f);
    event.connect(f, Eval("'a'"));
    event.connect(f, Eval("'b'"));
    event.connect(f, Eval("'a'"));
    EXPECT_TRUE(event.Connect(&NoteFunction));
    EXPECT_FALSE(event.Connect(&NoteFunction));
    // An empty reference adds no connection and reports no count.
    event.connect(LuaObjectRef());
    // Without a context this matches only the first connection of f. The ones with 'a' and 'b'
    // stay, which leaves three with NoteFunction.
    event.disconnect(f);

    EXPECT_EQ(counts, (std::vector<std::int32_t>{1, 2, 3, 4})) << "disconnection is not counted";
    EXPECT_EQ(event.GetListenerCount(), 3u) << "disconnection outside a firing removes at once";
    event.Invoke(5);
    EXPECT_EQ(Journal(), "a/5 b/5 function 5");
}

TEST_F(EventListenersTest, DisconnectMatchesTheFunctionAndTheContext) {
    tarnwell::event<> event;
    const LuaObjectRef f = Eval("function(context) note(tostring(context)) end");
    const LuaObjectRef context = Eval("'with context'");
    event.connect(f);
    event.connect(f, context);

    // The function matches but the context does not, so both connections stay and the firing notes
    // both.
    event.disconnect(f, Eval("'other context'"));
    event.Invoke();
    EXPECT_EQ(Journal(), "nil with context");

    journal().clear();
    event.disconnect(f);
    event.Invoke();
    EXPECT_EQ(Journal(), "with context");

    journal().clear();
    event.disconnect(f, context);
    event.Invoke();
    EXPECT_EQ(Journal(), "");
    EXPECT_TRUE(event.IsEmpty());
}

TEST_F(EventListenersTest, ValuesThatAreNotFunctionsGiveListenersThatDoNothing) {
    tarnwell::event<> event;
    event.connect(Eval("42"));
    event.connect(Eval("'text'"));
    EXPECT_EQ(event.GetListenerCount(), 1u) << "two listeners without function are equal";
    event.Invoke();
    EXPECT_EQ(hookCalls, 0);
    // A table is no function either, so it equals the one connected listener and removes it,
    // although it is neither 42 nor 'text'.
    event.disconnect(Eval("{}"));
    EXPECT_TRUE(event.IsEmpty());
}

TEST_F(EventListenersTest, NativeListenersDisconnectByFunctionAndObject) {
    tarnwell::event<int> event;
    ListenerRecorder first{"first"};
    ListenerRecorder second{"second"};
    event.Connect(&first, &ListenerRecorder::OnFire);
    event.Connect(&second, &ListenerRecorder::OnFire);
    event.Connect(&NoteFunction);
    event.Connect(&NoteOther);

    // The second recorder has the same method and NoteFunction the same signature, so removing by
    // method or by type alone would take too much.
    event.Disconnect(&first, &ListenerRecorder::OnFire);
    event.Disconnect(&NoteOther);
    event.Invoke(1);
    EXPECT_EQ(Journal(), "second 1 function 1");
}

TEST_F(EventListenersTest, ACopyClonesTheListenersButNotTheCountCallback) {
    tarnwell::event<int> event;
    int counted = 0;
    // This callback takes no count, unlike the one in the test of refused listeners; both forms
    // are accepted.
    event.SetCountCallback([&counted] { ++counted; });
    event.Connect(&NoteFunction);
    event.connect(Eval("function(x) note('script ' .. x) end"));

    tarnwell::event<int> copy(event);
    copy.Connect(&NoteOther);
    // Two connections were made on the original. The third, made on the copy, would raise this to
    // 3 if the callback had been copied.
    EXPECT_EQ(counted, 2);
    copy.Invoke(3);
    event.Invoke(4);
    EXPECT_EQ(Journal(), "function 3 script 3 other 3 function 4 script 4");
}

TEST_F(EventListenersTest, ANullListenerIsRejectedWithBadPointer) {
    tarnwell::event<> event;
    EXPECT_THROW(event.Connect(std::unique_ptr<tarnwell::detail::IListener<void()>>()), boost::bad_pointer);
    // The exception must leave no half-made connection behind.
    EXPECT_TRUE(event.IsEmpty());
}

TEST(CallbackFunctorTest, HoldsCallablesWithAndWithoutTheCount) {
    // Stands for an object bound together with a static function that takes it as its argument.
    struct Watch {
        static void Start(Watch* watch) { ++watch->starts; }
        int starts = 0;
    } watch;
    std::int32_t seen = -1;
    const tarnwell::CallbackFunctor empty;
    const tarnwell::CallbackFunctor withCount([&seen](std::int32_t count) { seen = count; });
    const tarnwell::CallbackFunctor bound(&watch, &Watch::Start);

    EXPECT_FALSE(empty);
    // Calling an empty functor does nothing, so a caller need not test it first.
    empty(3);
    withCount(3);
    // The bound function has no parameter for the count, which is dropped. This call and the one
    // without a count make the two starts.
    bound(3);
    bound();
    EXPECT_EQ(seen, 3);
    EXPECT_EQ(watch.starts, 2);
}

}  // namespace
}  // namespace events_test
