// Connections are found by hash: these cases hold the lookup to what a walk over every connection gives,
// where hashes collide, among many listeners, across firings and in copies.
#include "EventFixture.h"

#include <algorithm>
#include <deque>
#include <numeric>
#include <random>
#include <string>
#include <vector>

namespace events_test {
namespace {

// Writes each call into the shared journal under its name. The two methods take the same argument,
// so connections to them on one object differ only in the member pointer.
struct Recorder {
    void OnFire(int value) { EventFixture::journal().push_back(name + " " + std::to_string(value)); }
    void OnOther(int value) { EventFixture::journal().push_back(name + " other " + std::to_string(value)); }
    std::string name;
};

class EventConnectionIndexTest : public EventFixture {};

TEST_F(EventConnectionIndexTest, MethodsOfOneObjectShareAHashButStayDistinctConnections) {
    tarnwell::event<int> event;
    Recorder recorder{"r"};
    EXPECT_TRUE(event.Connect(&recorder, &Recorder::OnFire));
    EXPECT_TRUE(event.Connect(&recorder, &Recorder::OnOther));
    EXPECT_FALSE(event.Connect(&recorder, &Recorder::OnFire));

    // The second call finds no equal connection and must change nothing. A lookup that stopped at
    // the object, without comparing the method, would remove OnOther here.
    event.Disconnect(&recorder, &Recorder::OnFire);
    event.Disconnect(&recorder, &Recorder::OnFire);
    event.Invoke(1);
    EXPECT_EQ(Journal(), "r other 1");
    EXPECT_EQ(event.GetListenerCount(), 1u);
}

TEST_F(EventConnectionIndexTest, ManyListenersDisconnectedInAnyOrderKeepTheOthersInConnectionOrder) {
    constexpr int kListeners = 500;
    // The event is given pointers to these elements. A deque's push_back leaves existing elements
    // where they are, while a growing vector would move them and leave the pointers dangling.
    std::deque<Recorder> recorders;
    tarnwell::event<int> event;
    for (int i = 0; i < kListeners; ++i) {
        recorders.push_back(Recorder{std::to_string(i)});
        ASSERT_TRUE(event.Connect(&recorders.back(), &Recorder::OnFire));
    }
    std::vector<int> order(kListeners);
    std::iota(order.begin(), order.end(), 0);
    // The fixed seed makes a failing order repeat on the next run.
    std::shuffle(order.begin(), order.end(), std::mt19937(40));
    std::vector<bool> kept(kListeners, true);
    for (int i = 0; i < kListeners / 2; ++i) {
        event.Disconnect(&recorders[order[i]], &Recorder::OnFire);
        kept[order[i]] = false;
    }
    // A kept listener is still connected and is refused, a removed one is accepted. Accepted ones
    // go to the end, in the order of this loop.
    for (int i = 0; i < kListeners; ++i) {
        EXPECT_EQ(event.Connect(&recorders[i], &Recorder::OnFire), !kept[i]) << i;
    }

    event.Invoke(0);
    // With 3 removed and 2 and 4 kept, the firing gives 2 and 4 in the first group and 3 only in
    // the second, after every kept listener.
    std::vector<std::string> expected;
    for (int i = 0; i < kListeners; ++i) {
        if (kept[i]) expected.push_back(std::to_string(i) + " 0");
    }
    for (int i = 0; i < kListeners; ++i) {
        if (!kept[i]) expected.push_back(std::to_string(i) + " 0");
    }
    EXPECT_EQ(journal(), expected);
}

TEST_F(EventConnectionIndexTest, AListenerDisconnectedDuringAFiringConnectsAgainAsANewConnection) {
    tarnwell::event<> event;
    const tarnwell::LuaObjectRef listener = Eval("function() note('listener') end");
    event.connect(listener);
    event.Connect(std::make_unique<tarnwell::detail::LuaFunctionListener<void()>>(
        Eval("function() note('swap') end"), tarnwell::LuaObjectRef()));
    int firings = 0;
    struct Swapper {
        tarnwell::event<>* event;
        tarnwell::LuaObjectRef listener;
        int* firings;
        void OnFire() {
            // Only the first firing swaps. The second connect meets an equal connection and is
            // refused, so one new connection results.
            if ((*firings)++ == 0) {
                event->disconnect(listener);
                event->connect(listener);
                event->connect(listener);
            }
        }
    } swapper{&event, listener, &firings};
    event.Connect(&swapper, &Swapper::OnFire);

    event.Invoke();
    EXPECT_EQ(Journal(), "listener swap listener") << "the new connection runs in the same firing";
    // Four are the old connection of listener, the swap function, the swapper and the new
    // connection.
    EXPECT_EQ(event.GetListenerCount(), 4u) << "the old connection, already passed, waits for the next firing";

    journal().clear();
    // Removes the new connection. The swapper still runs in the next firing but notes nothing, as
    // firings is already 1.
    event.disconnect(listener);
    event.Invoke();
    EXPECT_EQ(Journal(), "swap");
}

TEST_F(EventConnectionIndexTest, DisconnectAllDuringAFiringLetsEveryListenerConnectAgain) {
    tarnwell::event<int> event;
    Recorder first{"first"};
    Recorder second{"second"};
    struct Clearer {
        tarnwell::event<int>* event;
        void OnFire(int) { event->DisconnectAll(); }
    } clearer{&event};
    // Connected first, so that the clearing happens before the firing reaches the recorder called
    // first.
    event.Connect(&clearer, &Clearer::OnFire);
    event.Connect(&first, &Recorder::OnFire);

    event.Invoke(1);
    EXPECT_EQ(Journal(), "");
    // Accepted only if the clearing also emptied the lookup. The clearer itself is gone too, so
    // the second firing reaches both recorders.
    EXPECT_TRUE(event.Connect(&first, &Recorder::OnFire));
    EXPECT_TRUE(event.Connect(&second, &Recorder::OnFire));
    EXPECT_FALSE(event.Connect(&second, &Recorder::OnFire));
    event.Invoke(2);
    EXPECT_EQ(Journal(), "first 2 second 2");
}

TEST_F(EventConnectionIndexTest, ACopyFindsItsOwnConnectionsOnly) {
    tarnwell::event<int> event;
    Recorder first{"first"};
    Recorder second{"second"};
    event.Connect(&first, &Recorder::OnFire);
    event.Connect(&second, &Recorder::OnFire);

    tarnwell::event<int> copy(event);
    // Refused because the copy already holds its own clone of this connection. Removing second
    // from the copy then leaves it in the original, which still notes it for 2.
    EXPECT_FALSE(copy.Connect(&first, &Recorder::OnFire));
    copy.Disconnect(&second, &Recorder::OnFire);
    copy.Invoke(1);
    event.Invoke(2);
    EXPECT_EQ(Journal(), "first 1 first 2 second 2");
}

}  // namespace
}  // namespace events_test
