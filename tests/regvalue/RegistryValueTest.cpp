// Watched registry values: reading through the converter, writing through the setter and the reverse
// converter, and OnValueChanged firing on the UI thread after changes made by this process or by another
// program (the registry's simulation calls).

#include "Registry/RegistryValue.h"
#include "kit/UiThread.h"
#include "kit/DebugOutputCapture.h"
#include "kit/TempRegistry.h"
#include "tarnwell/lua/LuaState.h"
#include "tarnwell/lua/LuaStateContext.h"

#include <gmock/gmock.h>
#include <lua.hpp>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

using Bstrlib::BString;
using Parvel::Services::RegistryValue;
using namespace platform;
using ::testing::ElementsAre;

// The fixture's RegistryKey, the simulated writes and the direct read-back all meet at this key.
// No setup code creates it, so a test that reads before writing starts with the key missing, and
// several tests depend on that.
constexpr const char16_t* kWatchedPath = u"Software\\Test\\Watched";

// Sets or clears bit 0 of a DWORD of flags, keeping the other bits.
DWORD SetFlag(const DWORD& current, const bool& on) { return on ? (current | 1u) : (current & ~1u); }
// Looks at bit 0 alone: 0b1011 reads as true, while 2 and 0b1000 read as false although they are
// not zero.
bool ReadFlag(const DWORD& stored) { return (stored & 1u) != 0; }

// A native OnValueChanged handler that notes the value it reads and the thread it runs on.
template <class Value>
struct ChangeRecorder {
    // The connection holds this object's address, so a recorder must not be copied or moved while
    // connected, and the value must outlive it. Connecting is also what starts the value's
    // registry watch.
    explicit ChangeRecorder(Value& value) : value(value) {
        value.OnValueChanged.Connect(this, &ChangeRecorder::OnChanged);
    }
    // Reads the value at delivery, not at the time of the change, so two changes queued together
    // both record the later state. The vectors have no lock: the handler runs on the thread that
    // runs the test body.
    void OnChanged() {
        seen.push_back(value.GetValue());
        threads.push_back(std::this_thread::get_id());
    }
    Value& value;
    // The element type follows the exposed type, not the stored one: bool for RegistryValue<DWORD,
    // bool>, DWORD for RegistryValue<DWORD>.
    std::vector<decltype(std::declval<Value&>().GetValue())> seen;
    std::vector<std::thread::id> threads;
};

// Gives every test an empty registry, a UI thread with its main dispatcher, one shared RegistryKey
// and a Lua state. Members are built in the order declared and destroyed in reverse, so the Lua
// state and the key go before the UI thread, and the registry goes last. Keep that order when
// adding members.
class RegistryValueTest : public ::testing::Test {
protected:
    RegistryValueTest() {
        luaL_openlibs(L);
        // Turns an error inside a connected script into a test failure. Without it a broken
        // handler would show up at most as a wrong count.
        lua_getawesomedata(L)->SetErrorHandler(&FailOnScriptError);
    }

    // The message is expected at stack index 1. lua_tostring gives null for a value that is
    // neither string nor number, hence the fallback text. Returning 1 hands the top of the stack
    // back to Lua as the single result.
    static int FailOnScriptError(lua_State* state) {
        const char* message = lua_tostring(state, 1);
        ADD_FAILURE() << "script error: " << (message != nullptr ? message : "(no message)");
        return 1;
    }

    testkit::TempRegistry registry_;
    uithread::UiThread ui_;
    // Made before the key exists in the registry. Values built from it in the same test share this
    // one object.
    boost::shared_ptr<RegistryKey> key_ = boost::shared_ptr<RegistryKey>(new RegistryKey(HKEY_CURRENT_USER, kWatchedPath));

    // Writes past RegistryValue, as another program would. A failed ASSERT_EQ leaves this helper
    // and not the calling test, which goes on with the failure recorded.
    static void WriteDword(const char16_t* name, DWORD value) {
        ASSERT_EQ(SimulateRegistryWrite(HKEY_CURRENT_USER, kWatchedPath, name, value), ERROR_SUCCESS);
    }
    // Reads the registry directly, so a fault in a value's own converter cannot hide a wrong
    // write. A result other than S_OK becomes nullopt, which keeps a missing value apart from a
    // stored 0.
    static std::optional<DWORD> StoredDword(const char16_t* name) {
        DWORD value = 0;
        if (RegistryGetDWORD(HKEY_CURRENT_USER, kWatchedPath, name, &value) != S_OK) {
            return std::nullopt;
        }
        return value;
    }

    // Connects a script function that counts its calls in the global `changes`.
    void ConnectCountingScript(tarnwell::event<>& event) {
        // Running the chunk resets the counter to 0 and leaves the returned function on top of the
        // stack. The reference must be taken while index -1 still names that function; the pop
        // afterwards restores the stack.
        ASSERT_EQ(luaL_dostring(L, "changes = 0; return function() changes = changes + 1 end"), 0);
        event.connect(tarnwell::LuaObjectRef(L, -1));
        lua_pop(L, 1);
    }
    // The global exists once ConnectCountingScript has run. The pop leaves the stack as it was, so
    // this can be called between any two steps of a test.
    int ScriptChanges() {
        lua_getglobal(L, "changes");
        const int changes = static_cast<int>(lua_tonumber(L, -1));
        lua_pop(L, 1);
        return changes;
    }

private:
    // Owns the Lua state, while L merely borrows it. It has to be declared before L, because L is
    // initialised from state_.get().
    tarnwell::LuaStatePtr state_{tarnwell::NewLuaState()};

protected:
    lua_State* const L = state_.get();
};

TEST_F(RegistryValueTest, GetValueConvertsTheStoredValueOrTheDefault) {
    // The key exists from the start: a key missing at the first read is not looked for again (below).
    WriteDword(u"other", 0);
    RegistryValue<DWORD, bool> flag(key_, u"flags", &ReadFlag);
    // The default is given in the stored type and passes through the converter like stored data: 1
    // becomes true here, while flag above has no default, starts from 0 and reads false.
    RegistryValue<DWORD, bool> flagDefaultOn(key_, u"flags", 1u, &ReadFlag);
    RegistryValue<BString> text(key_, u"text", BString(u"none"), [](const BString& stored) { return stored; });
    RegistryValue<BinaryRegistryData, std::uint32_t> size(
        key_, u"bytes", [](const BinaryRegistryData& stored) { return stored.GetSize(); });

    EXPECT_FALSE(flag.GetValue());
    EXPECT_TRUE(flagDefaultOn.GetValue());
    EXPECT_EQ(text.GetValue(), u"none");
    EXPECT_EQ(size.GetValue(), 0u);
    // GetExists tells a missing value from one that happens to equal its default, which GetValue
    // alone cannot do.
    EXPECT_FALSE(flag.GetExists());

    // 0b1000 has bit 0 clear, so flagDefaultOn must change from true to false. A default merged
    // into the stored bits would keep it true.
    WriteDword(u"flags", 0b1000);
    ASSERT_EQ(SimulateRegistryWrite(HKEY_CURRENT_USER, kWatchedPath, u"text", u"set"), ERROR_SUCCESS);
    ASSERT_EQ(SimulateRegistryWrite(HKEY_CURRENT_USER, kWatchedPath, u"bytes", REG_BINARY, {1, 2, 3}), ERROR_SUCCESS);
    EXPECT_FALSE(flag.GetValue());
    EXPECT_FALSE(flagDefaultOn.GetValue()) << "a stored value replaces the default";
    EXPECT_EQ(text.GetValue(), u"set");
    EXPECT_EQ(size.GetValue(), 3u);
    EXPECT_TRUE(flag.GetExists());
}

TEST_F(RegistryValueTest, SetValueRunsTheSetterAndWritesThroughTheReverseConverter) {
    struct Case {
        const char* name;
        bool withUnconverter;
        bool withSetter;
        DWORD stored;
        std::vector<bool> setterCalls;
        bool assertion;
    };
    // All four combinations of reverse converter and setter, starting from 0b1010. With the
    // reverse converter SetFlag gives 0b1010 | 1 = 0b1011, which is stored; without it the stored
    // data stays 0b1010, whether or not a setter runs.
    const Case cases[] = {
        {"setter only", false, true, 0b1010, {true}, false},
        {"reverse converter only", true, false, 0b1011, {}, false},
        {"both", true, true, 0b1011, {true}, false},
        {"neither", false, false, 0b1010, {}, true},
    };
    for (const Case& c : cases) {
        // Restores the starting bits for each case, since two of the cases change them.
        WriteDword(u"flags", 0b1010);
        std::vector<bool> setterCalls;
        // Left empty, these function objects stand for "not given", so one constructor serves all
        // four cases.
        RegistryValue<DWORD, bool>::Unconverter unconverter;
        RegistryValue<DWORD, bool>::Setter setter;
        if (c.withUnconverter) unconverter = &SetFlag;
        if (c.withSetter) setter = [&setterCalls](const bool& value) { setterCalls.push_back(value); };
        RegistryValue<DWORD, bool> flag(key_, u"flags", &ReadFlag, unconverter, setter);
        testkit::DebugOutputCapture debug;

        flag.SetValue(true);

        EXPECT_EQ(StoredDword(u"flags"), c.stored) << c.name;
        EXPECT_EQ(setterCalls, c.setterCalls) << c.name;
        // Compares the whole captured output, so the three valid cases must print nothing at all,
        // and the last must print this text exactly, path and number included.
        EXPECT_EQ(debug.utf8(), c.assertion ? "ASSERT FAIL! [DISABLE ASSERTS BEFORE SHIP] - _unconverter != NULL || "
                                              "_setter != NULL in services\\machine_status\\registryvalue at line 170\n"
                                            : "")
            << c.name;
    }
}

TEST_F(RegistryValueTest, TheReverseConverterStartsFromTheDefaultWhenNothingIsStored) {
    // The reverse converter receives the default as its current value: 0b0110 | 1 = 0b0111.
    // Starting from 0 would store 1 and lose the two default bits.
    RegistryValue<DWORD, bool> flag(key_, u"flags", 0b0110u, &ReadFlag, &SetFlag);
    flag.SetValue(true);
    EXPECT_EQ(StoredDword(u"flags"), 0b0111u) << "the key is created by the write";
}

TEST_F(RegistryValueTest, ARefusedValueRunsNoSetterAndWritesNothing) {
    WriteDword(u"level", 7);
    std::vector<DWORD> setterCalls;
    // SetValue runs the reverse converter first, then the setter and the write. An exception from
    // the converter therefore leaves SetValue before either has happened: 9 is refused and the
    // stored 7 stays, while 2 passes through both.
    RegistryValue<DWORD> level(
        key_, u"level", &Parvel::Services::IdentityConverter<DWORD>,
        [](const DWORD&, const DWORD& value) -> DWORD {
            if (value > 3) throw std::invalid_argument("Unexpected level");
            return value;
        },
        [&setterCalls](const DWORD& value) { setterCalls.push_back(value); });
    EXPECT_THROW(level.SetValue(9), std::invalid_argument);
    EXPECT_TRUE(setterCalls.empty());
    EXPECT_EQ(StoredDword(u"level"), 7u);
    level.SetValue(2);
    EXPECT_EQ(setterCalls, std::vector<DWORD>{2});
    EXPECT_EQ(StoredDword(u"level"), 2u);
}

TEST_F(RegistryValueTest, IdentityAndSetterOnlyForms) {
    // With no converter given, stored and exposed type are the same, and values pass unchanged
    // both ways; SetValue(12) therefore writes without a reverse converter being named.
    RegistryValue<DWORD> count(key_, u"count");
    EXPECT_EQ(count.GetValue(), 0u);
    count.SetValue(12);
    EXPECT_EQ(StoredDword(u"count"), 12u);

    RegistryValue<BString> text(key_, u"text", BString(u"fallback"));
    EXPECT_EQ(text.GetValue(), u"fallback");
    text.SetValue(u"kept");
    EXPECT_EQ(text.GetValue(), u"kept");

    std::vector<bool> switched;
    // The last argument takes one parameter, which makes it a setter; a reverse converter takes
    // the current stored value as well as the new one.
    RegistryValue<DWORD, bool> radio(key_, u"radio", &ReadFlag, [&switched](const bool& on) { switched.push_back(on); });
    radio.SetValue(true);
    EXPECT_EQ(switched, std::vector<bool>{true});
    // The write of count above has already created the key, so a missing "radio" can only mean
    // that SetValue wrote nothing.
    EXPECT_FALSE(radio.GetExists()) << "a setter-only value writes nothing";
}

TEST_F(RegistryValueTest, WritesUseTheWriteOfTheStoredType) {
    const auto identityText = [](const BString& stored) { return stored; };
    // This reverse converter ignores the current stored value and replaces it whole, unlike
    // SetFlag, which merges into it.
    RegistryValue<BString> text(key_, u"text", BString(u"none"), identityText,
                                [](const BString&, const BString& exposed) { return exposed; });
    text.SetValue(u"written");
    EXPECT_EQ(text.GetValue(), u"written");

    const auto bytes = [](const BinaryRegistryData& stored) { return stored; };
    const auto replace = [](const BinaryRegistryData&, const BinaryRegistryData& exposed) { return exposed; };
    RegistryValue<BinaryRegistryData> block(key_, u"block", bytes, replace);
    // With nothing stored under "block" the write has no effect. After the simulated write of {1}
    // the same call replaces the data, and the new data may have a different length: one byte
    // becomes two.
    block.SetValue(BinaryRegistryData(std::vector<std::uint8_t>{4, 5}));
    EXPECT_FALSE(block.GetExists()) << "a binary value is never created";
    ASSERT_EQ(SimulateRegistryWrite(HKEY_CURRENT_USER, kWatchedPath, u"block", REG_BINARY, {1}), ERROR_SUCCESS);
    block.SetValue(BinaryRegistryData(std::vector<std::uint8_t>{4, 5}));
    EXPECT_EQ(block.GetValue(), BinaryRegistryData(std::vector<std::uint8_t>{4, 5}));
}

TEST_F(RegistryValueTest, ChangesByAnotherProgramFireOnValueChangedOnTheUiThread) {
    RegistryValue<DWORD, bool> flag(key_, u"flags", &ReadFlag, &SetFlag);
    ConnectCountingScript(flag.OnValueChanged);
    // The script and this recorder share one event. The request counts below stay at one per
    // change although two handlers run for each.
    ChangeRecorder<RegistryValue<DWORD, bool>> recorder(flag);

    // Both writes come before Settle, so both handler runs find 2 in the registry. Its bit 0 is
    // clear, which gives false twice; the 1 written first is not seen.
    WriteDword(u"flags", 1);
    WriteDword(u"flags", 2);
    EXPECT_EQ(ui_.Settle(), 2) << "one request per change, nothing merged";
    EXPECT_EQ(ScriptChanges(), 2);
    EXPECT_THAT(recorder.seen, ElementsAre(false, false)) << "handlers read the value when they run";
    EXPECT_THAT(recorder.threads, ElementsAre(std::this_thread::get_id(), std::this_thread::get_id()));

    WriteDword(u"flags", 2);
    EXPECT_EQ(ui_.Settle(), 0) << "writing the same data is no change";

    // SetFlag(2, true) stores 3. The handlers run when Settle delivers the registry's notification
    // of that write, not inside SetValue, so the count is still 2 on the next line.
    flag.SetValue(true);
    EXPECT_EQ(ScriptChanges(), 2) << "SetValue does not fire by itself";
    ui_.Settle();
    EXPECT_EQ(ScriptChanges(), 3) << "the registry reports this process's write too";
    EXPECT_THAT(recorder.seen, ElementsAre(false, false, true));

    ASSERT_EQ(SimulateRegistryDeleteValue(HKEY_CURRENT_USER, kWatchedPath, u"flags"), ERROR_SUCCESS);
    ui_.Settle();
    EXPECT_EQ(ScriptChanges(), 4) << "deletion is a change";
}

TEST_F(RegistryValueTest, TheWatchStartsAtTheFirstConnectionAndOutlivesDisconnection) {
    RegistryValue<DWORD> count(key_, u"count", [](const DWORD& stored) { return stored; });
    // This write creates the key and changes the value, yet queues no request because
    // OnValueChanged has no connection so far.
    WriteDword(u"count", 1);
    EXPECT_EQ(ui_.Settle(), 0) << "nobody connected, nothing watched";

    ConnectCountingScript(count.OnValueChanged);
    WriteDword(u"count", 2);
    EXPECT_EQ(ui_.Settle(), 1);
    EXPECT_EQ(ScriptChanges(), 1);

    ASSERT_EQ(luaL_dostring(L, "return function() end"), 0);
    // Kept as a named reference because the same function object has to be passed to disconnect
    // later.
    const tarnwell::LuaObjectRef quiet(L, -1);
    lua_pop(L, 1);
    count.OnValueChanged.connect(quiet);
    // Two handlers are connected by now. If each had brought its own watch, this one change would
    // queue two requests.
    WriteDword(u"count", 3);
    EXPECT_EQ(ui_.Settle(), 1) << "a second connection adds no second watch";

    count.OnValueChanged.disconnect(quiet);
    WriteDword(u"count", 4);
    EXPECT_EQ(ui_.Settle(), 1) << "the watch lasts while the value lives";
}

// A key missing at the first read is not looked for again by reads: the value keeps its default until the change
// notification re-opens the key.
TEST_F(RegistryValueTest, AKeyMadeLaterByAnotherProgramIsSeenOnceItsChangeIsReported) {
    RegistryValue<DWORD> unwatched(key_, u"count", 5u, [](const DWORD& stored) { return stored; });
    // This read finds no key and settles on the default. With no handler connected there is no
    // watch, so the later write of 8 cannot make the value open the key again.
    EXPECT_EQ(unwatched.GetValue(), 5u);
    WriteDword(u"count", 8);
    EXPECT_EQ(unwatched.GetValue(), 5u) << "no notification, no new attempt";
    EXPECT_FALSE(unwatched.GetExists());
}

TEST_F(RegistryValueTest, AKeyMadeLaterByAnotherProgramIsSeen) {
    RegistryValue<DWORD> count(key_, u"count", 5u, [](const DWORD& stored) { return stored; });
    // Connecting before the first read is what separates this test from the one above: the watch
    // reports the creation of the key, and the value then reads 9 instead of staying at its
    // default of 5.
    ChangeRecorder<RegistryValue<DWORD>> recorder(count);
    EXPECT_EQ(count.GetValue(), 5u);

    WriteDword(u"count", 9);
    ui_.Settle();
    EXPECT_THAT(recorder.seen, ElementsAre(9u));
    EXPECT_EQ(count.GetValue(), 9u);
}

TEST_F(RegistryValueTest, DestroyingAValueDropsItsQueuedChangeUnrun) {
    // Held by pointer so that the value can be destroyed in the middle of the test, while its
    // request is still queued.
    auto flag = std::make_unique<RegistryValue<DWORD, bool>>(key_, u"flags", &ReadFlag);
    ConnectCountingScript(flag->OnValueChanged);
    WriteDword(u"flags", 1);
    // Makes sure the change has been posted before the value goes away. Settle would not do here,
    // because it would also run the request.
    WaitForRegistryNotifications();
    flag.reset();
    // Pump still counts the request, but its handlers do not run, since the value it was made for
    // is gone.
    EXPECT_EQ(ui_.Pump(), 1) << "the request was queued";
    EXPECT_EQ(ScriptChanges(), 0) << "and dropped";
}

// A watch may outlive the application. Its post holds the main dispatcher's registration throughout: the
// broker is held inside the post (in RequestPosted) while another thread unregisters the dispatcher, which
// waits until the post is done; later changes reach it no more.
TEST_F(RegistryValueTest, UnregisteringWaitsForAWatchsPostInFlight) {
    RegistryValue<DWORD> count(key_, u"count", [](const DWORD& stored) { return stored; });
    ChangeRecorder<RegistryValue<DWORD>> recorder(count);
    std::mutex mutex;
    std::condition_variable changed;
    int posts = 0;
    bool released = false;
    // Runs on the notifying thread, inside the post, and blocks there until the test sets
    // released. The wait gives up the mutex, so the test thread can read posts meanwhile, and the
    // 60-second limit lets a failing run end instead of hanging. The connection is declared after
    // the mutex, the condition variable and the counters it uses, so it is cut before they are
    // destroyed.
    const boost::signals2::scoped_connection holding = ui_.dispatcher().RequestPosted.connect([&] {
        std::unique_lock<std::mutex> lock(mutex);
        ++posts;
        changed.notify_all();
        changed.wait_for(lock, std::chrono::seconds(60), [&] { return released; });
    });

    WriteDword(u"count", 1);
    // Atomic because the test thread reads it while the other thread may be setting it.
    std::atomic<bool> unregistered{false};
    {
        // The post must already be inside the handler before unregistering starts; otherwise there
        // might be nothing to wait for. The ASSERT stands before the thread is created, because
        // returning from the test with a joinable std::thread would end the process.
        std::unique_lock<std::mutex> lock(mutex);
        ASSERT_TRUE(changed.wait_for(lock, std::chrono::seconds(60), [&] { return posts == 1; }));
    }
    std::thread unregistering([&] {
        CThreadDispatcher::UnregisterMainDispatcher();
        unregistered = true;
    });
    // Only a wrong answer can come early: a slow machine may let this pass on a fault, never fail on a right one.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_FALSE(unregistered) << "unregistering waits for the post in flight";
    {
        // Set under the mutex so that the handler cannot check the flag, miss the change and then
        // sleep through the notification.
        const std::lock_guard<std::mutex> lock(mutex);
        released = true;
    }
    changed.notify_all();
    unregistering.join();

    WriteDword(u"count", 2);
    WaitForRegistryNotifications();
    EXPECT_EQ(posts, 1) << "nothing reaches the dispatcher once it is unregistered";
    // The queue can still be pumped after unregistering. It holds just the request for the first
    // write, and as the handler reads the value when it runs, it sees the 2 written since.
    EXPECT_EQ(ui_.Pump(), 1);
    EXPECT_THAT(recorder.seen, ElementsAre(2u)) << "the one change posted in time runs, reading the value now";
}

// A plain TEST, because the fixture's UiThread would supply the very dispatcher that has to be
// absent. The ASSERT makes sure that no earlier test has left one registered.
TEST(RegistryValueWithoutDispatcher, ConstructionNeedsAMainDispatcher) {
    testkit::TempRegistry registry;
    ASSERT_EQ(CThreadDispatcher::FindMainDispatcher(), nullptr);
    const auto make = [] {
        // No handler is connected here, so the exception comes from construction itself and not
        // from starting a watch.
        RegistryValue<DWORD> value(boost::shared_ptr<RegistryKey>(new RegistryKey(HKEY_CURRENT_USER, kWatchedPath)), u"v",
                                   [](const DWORD& stored) { return stored; });
    };
    EXPECT_THROW(make(), std::exception);
}

}  // namespace
