// The settings store: application values in memory with synchronous change events, permanent values in the
// registry with change events on the UI thread (also for changes by another program), and the store's
// answers for lifetimes without provider.

#include "Store/Store.h"
#include "kit/DebugOutputCapture.h"
#include "kit/TempRegistry.h"
#include "kit/UiThread.h"
#include "tarnwell/lua/LuaState.h"
#include "tarnwell/lua/LuaStateContext.h"

#include "platform/RegistryNotify.h"

#include <boost/intrusive_ptr.hpp>
#include <gmock/gmock.h>
#include <lua.hpp>

#include <optional>
#include <string>

namespace {

using Bstrlib::BString;
using Parvel::Services::Lifetime;
using Parvel::Services::Lifetime_Application;
using Parvel::Services::Lifetime_Permanent;
using Parvel::Services::Store;
using namespace platform;

// The tests read and write this key directly, to see what the store wrote and to act as another
// program.
constexpr const char16_t* kStoreKey = u"Software\\Orvo\\Parvel";

// Gives each test a store together with the registry, UI thread and Lua state it works with.
// Members are destroyed in reverse order, so the store goes while the registry and the UI thread
// still exist.
class StoreTest : public ::testing::Test {
protected:
    StoreTest() {
        luaL_openlibs(L);
        // An error inside a connected script function becomes a test failure here; otherwise it
        // could pass for a counter that was simply not raised.
        lua_getawesomedata(L)->SetErrorHandler(&FailOnScriptError);
    }

    // Keeps the application values' trace lines out of the test log.
    testkit::DebugOutputCapture quiet_;
    testkit::TempRegistry registry_;
    uithread::UiThread ui_;
    boost::intrusive_ptr<Store> store_{new Store};

private:
    tarnwell::LuaStatePtr state_{tarnwell::NewLuaState()};

protected:
    // Initialised from state_, which must therefore stay declared above it.
    lua_State* const L = state_.get();

    // Connects a script function that counts its calls in the global `name`.
    void ConnectCounter(tarnwell::event<>* event, const std::string& name) {
        // A fatal assertion in a helper returns from the helper only; the calling test runs on.
        ASSERT_NE(event, nullptr);
        // For "count" the chunk reads: count = 0; return function() count = count + 1 end. Running
        // it resets the counter and leaves the function on the Lua stack.
        const std::string chunk = name + " = 0; return function() " + name + " = " + name + " + 1 end";
        ASSERT_EQ(luaL_dostring(L, chunk.c_str()), 0);
        event->connect(tarnwell::LuaObjectRef(L, -1));
        // The reference is made from the stack slot without removing it, so the function is popped
        // here to keep the stack level.
        lua_pop(L, 1);
    }
    // A global that was never set reads as 0, since lua_tonumber gives 0 for nil.
    int Counter(const char* name) {
        lua_getglobal(L, name);
        const int count = static_cast<int>(lua_tonumber(L, -1));
        lua_pop(L, 1);
        return count;
    }

    // Reads past the store, straight from the registry. Any failure gives nullopt, so a missing
    // value is not mistaken for a stored 0.
    static std::optional<DWORD> RegistryDword(const char16_t* name) {
        DWORD value = 0;
        if (RegistryGetDWORD(HKEY_CURRENT_USER, kStoreKey, name, &value) != S_OK) {
            return std::nullopt;
        }
        return value;
    }

private:
    static int FailOnScriptError(lua_State* state) {
        // Null when the error value is neither a string nor a number, hence the substitute text
        // below.
        const char* message = lua_tostring(state, 1);
        ADD_FAILURE() << "script error: " << (message != nullptr ? message : "(no message)");
        return 1;
    }
};

// The first successful set fixes a key's kind: later sets of another kind return false and leave
// the value alone, while reads of another kind give 0, an empty text or empty bytes.
TEST_F(StoreTest, AKeyKeepsTheKindOfItsFirstApplicationValue) {
    auto* memory = store_->GetStorageProvider(Lifetime_Application);
    ASSERT_NE(memory, nullptr);
    EXPECT_TRUE(memory->SetIntValue(u"number", 5));
    EXPECT_TRUE(memory->SetStringValue(u"text", u"a"));
    EXPECT_TRUE(memory->SetBinaryValue(u"bytes", BinaryRegistryData(std::vector<std::uint8_t>{1, 2})));

    struct Case {
        const char* name;
        bool stored;
        bool expected;
    };
    // The sets run in list order while the array is built, before the loop checks any result. The
    // two replacements come last, so the reads after the loop find 6 and "c".
    const Case cases[] = {
        {"text over an integer", memory->SetStringValue(u"number", u"b"), false},
        {"bytes over an integer", memory->SetBinaryValue(u"number", BinaryRegistryData()), false},
        {"integer over a text", memory->SetIntValue(u"text", 1), false},
        {"bytes over a text", memory->SetBinaryValue(u"text", BinaryRegistryData()), false},
        {"integer over bytes", memory->SetIntValue(u"bytes", 1), false},
        {"text over bytes", memory->SetStringValue(u"bytes", u"b"), false},
        {"an integer replaces an integer", memory->SetIntValue(u"number", 6), true},
        {"a text replaces a text", memory->SetStringValue(u"text", u"c"), true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.stored, c.expected) << c.name;
    }
    EXPECT_EQ(store_->GetIntValue(Lifetime_Application, u"number"), 6);
    EXPECT_EQ(store_->GetStringValue(Lifetime_Application, u"number"), u"") << "a text of another kind reads empty";
    EXPECT_EQ(store_->GetStringValue(Lifetime_Application, u"text"), u"c");
    EXPECT_EQ(store_->GetIntValue(Lifetime_Application, u"text"), 0);
    // Still the first bytes, after an integer and a text were both refused.
    EXPECT_EQ(store_->GetBinaryValue(u"bytes"), BinaryRegistryData(std::vector<std::uint8_t>{1, 2}));
    EXPECT_TRUE(store_->GetBinaryValue(u"text").IsEmpty());
}

TEST_F(StoreTest, ApplicationIntegersAreTracedToTheDebugOutput) {
    // Created inside the test, so it holds only the lines traced from here on.
    testkit::DebugOutputCapture debug;
    store_->SetIntValue(Lifetime_Application, u"volume", -3);
    EXPECT_EQ(store_->GetIntValue(Lifetime_Application, u"volume"), -3);
    // The set traces the key and the value, the get only the key.
    EXPECT_EQ(debug.utf8(),
              "MemoryStorageProvider::SetIntValue: volume -3\nMemoryStorageProvider::GetIntValue: volume\n");
}

TEST_F(StoreTest, AbsentKeysAndUnknownLifetimesReadEmpty) {
    // Neither of the two named lifetimes, so the store has no provider for it.
    const Lifetime unknown = static_cast<Lifetime>(2);
    for (const Lifetime lifetime : {Lifetime_Application, Lifetime_Permanent, unknown}) {
        EXPECT_EQ(store_->GetIntValue(lifetime, u"absent"), 0) << lifetime;
        EXPECT_EQ(store_->GetStringValue(lifetime, u"absent"), u"") << lifetime;
    }
    // Sets without a provider are dropped silently; the reads below find 0 and an empty text, just
    // as for absent keys.
    store_->SetIntValue(unknown, u"k", 7);
    store_->SetStringValue(unknown, u"k", u"v");
    EXPECT_EQ(store_->GetIntValue(unknown, u"k"), 0);
    EXPECT_EQ(store_->GetStringValue(unknown, u"k"), u"");
    EXPECT_EQ(store_->GetStorageProvider(unknown), nullptr);
    EXPECT_EQ(store_->GetValueChangedEvent(unknown, u"k"), nullptr);
    EXPECT_EQ(store_->GetIntValue(Lifetime_Application, u"k"), 0) << "nothing leaked into another lifetime";
}

// The counter goes to 1 with the first set and to 2 with the repeated one, then stays at 2 for the
// refused text and for the other key.
TEST_F(StoreTest, ApplicationChangeEventsFireAtOnceForEverySuccessfulSet) {
    ConnectCounter(store_->GetValueChangedEvent(Lifetime_Application, u"watched"), "watched");
    store_->SetIntValue(Lifetime_Application, u"watched", 1);
    EXPECT_EQ(Counter("watched"), 1);
    store_->SetIntValue(Lifetime_Application, u"watched", 1);
    EXPECT_EQ(Counter("watched"), 2) << "every successful set fires, changed or not";
    store_->SetStringValue(Lifetime_Application, u"watched", u"refused");
    EXPECT_EQ(Counter("watched"), 2) << "a refused set fires nothing";
    store_->SetIntValue(Lifetime_Application, u"other", 1);
    EXPECT_EQ(Counter("watched"), 2);
    EXPECT_EQ(ui_.Pump(), 0) << "nothing goes through the dispatcher";
    // Asking again gives the same event, so a handler connected through one call is reached
    // through later ones too.
    EXPECT_EQ(store_->GetValueChangedEvent(Lifetime_Application, u"watched"),
              store_->GetValueChangedEvent(Lifetime_Application, u"watched"));
}

TEST_F(StoreTest, PermanentValuesLiveInTheRegistry) {
    store_->SetIntValue(Lifetime_Permanent, u"count", 7);
    store_->SetIntValue(Lifetime_Permanent, u"negative", -1);
    store_->SetStringValue(Lifetime_Permanent, u"name", u"Ada");
    EXPECT_EQ(RegistryDword(u"count"), 7u);
    // The registry holds an unsigned DWORD: -1 is written as 0xFFFFFFFF and converted back to -1
    // on reading.
    EXPECT_EQ(RegistryDword(u"negative"), 0xFFFFFFFFu);
    EXPECT_EQ(store_->GetIntValue(Lifetime_Permanent, u"negative"), -1);

    ASSERT_TRUE(registry_.restart());
    // A new store has nothing in memory from the first one, so its answers must come from the
    // registry.
    boost::intrusive_ptr<Store> restarted(new Store);
    EXPECT_EQ(restarted->GetIntValue(Lifetime_Permanent, u"count"), 7) << "values survive a restart";
    EXPECT_EQ(restarted->GetStringValue(Lifetime_Permanent, u"name"), u"Ada");
    // The same name under the application lifetime stays separate from the permanent value.
    EXPECT_EQ(restarted->GetIntValue(Lifetime_Application, u"count"), 0);
}

TEST_F(StoreTest, PermanentBinaryValuesAreOnlyReplaced) {
    auto* permanent = store_->GetStorageProvider(Lifetime_Permanent);
    const BinaryRegistryData bytes(std::vector<std::uint8_t>{3, 4});
    // No value named "blob" exists yet, so the set is refused and creates nothing.
    EXPECT_FALSE(permanent->SetBinaryValue(u"blob", bytes));
    EXPECT_TRUE(permanent->GetBinaryValue(u"blob").IsEmpty());
    // Written from outside the store, because the provider only replaces a binary value that
    // exists; after this the same set succeeds.
    ASSERT_EQ(SimulateRegistryWrite(HKEY_CURRENT_USER, kStoreKey, u"blob", REG_BINARY, {9}), ERROR_SUCCESS);
    EXPECT_TRUE(permanent->SetBinaryValue(u"blob", bytes));
    EXPECT_EQ(permanent->GetBinaryValue(u"blob"), bytes);
    EXPECT_TRUE(store_->GetBinaryValue(u"blob").IsEmpty()) << "the store's binary read is the application value";
}

TEST_F(StoreTest, PermanentChangeEventsFireOnTheUiThreadForAnyWriter) {
    tarnwell::event<>* event = store_->GetValueChangedEvent(Lifetime_Permanent, u"count");
    EXPECT_EQ(store_->GetValueChangedEvent(Lifetime_Permanent, u"count"), event) << "one event per key";
    ConnectCounter(event, "count");

    // The set writes the registry, and the event follows from the watch on the key. The count is
    // therefore still 0 right after the call and becomes 1 once the UI thread has handled the
    // request.
    store_->SetIntValue(Lifetime_Permanent, u"count", 7);
    EXPECT_EQ(Counter("count"), 0) << "not on the setter's call";
    EXPECT_EQ(ui_.Settle(), 1) << "one watch, one request";
    EXPECT_EQ(Counter("count"), 1);

    // This write does not pass through the store, so only the watch can raise the counter to 2.
    ASSERT_EQ(SimulateRegistryWrite(HKEY_CURRENT_USER, kStoreKey, u"count", DWORD{8}), ERROR_SUCCESS);
    ui_.Settle();
    EXPECT_EQ(Counter("count"), 2) << "another program's change fires too";
    EXPECT_EQ(store_->GetIntValue(Lifetime_Permanent, u"count"), 8);

    ASSERT_EQ(SimulateRegistryWrite(HKEY_CURRENT_USER, kStoreKey, u"other", DWORD{1}), ERROR_SUCCESS);
    EXPECT_EQ(ui_.Settle(), 0) << "other keys are not watched";
}

TEST_F(StoreTest, DestroyingTheStoreDropsQueuedPermanentChangesUnrun) {
    ConnectCounter(store_->GetValueChangedEvent(Lifetime_Permanent, u"count"), "count");
    store_->SetIntValue(Lifetime_Permanent, u"count", 1);
    // Waits until the change has been queued but does not run it, so that the store is destroyed
    // between the two. Without the wait, the request might not be queued yet when the store goes.
    WaitForRegistryNotifications();
    store_.reset();
    // The queued request is still taken from the queue and counted, but it no longer reaches the
    // script function, so the counter stays at 0.
    EXPECT_EQ(ui_.Pump(), 1);
    EXPECT_EQ(Counter("count"), 0);
    ASSERT_EQ(SimulateRegistryWrite(HKEY_CURRENT_USER, kStoreKey, u"count", DWORD{2}), ERROR_SUCCESS);
    EXPECT_EQ(ui_.Settle(), 0) << "the watch ended with the store";
}

TEST_F(StoreTest, StoreNamesCountUp) {
    EXPECT_EQ(store_->CreateStoreName(), u"store_0");
    EXPECT_EQ(store_->CreateStoreName(), u"store_1");
    // A second store starts at 0 although the first has already handed out two names.
    EXPECT_EQ(Store().CreateStoreName(), u"store_0") << "each store counts for itself";
}

}  // namespace
