// The settings store as scripts use it: values of both lifetimes, permanent ones reaching the registry, and
// the change event of a key.

#include "ShellScriptFixture.h"

#include "Store/Store.h"
#include "tarnwell/ScriptObject.h"
#include "tarnwell/swig/Types.h"

namespace shellscript {
namespace {

using Parvel::Services::Store;

// These tests drive the application's own settings store from Lua and check the outcome from three
// sides: values read back by script, a second native Store, and the store's reference count. SetUp
// launches the application first, then publishes its store as the Lua global `store`. That global
// is the one place where Lua keeps the handle, so a chunk that clears it leaves the handle to the
// collector, which the reference test depends on.
class StoreClassTest : public ShellScriptFixture {
protected:
    void SetUp() override {
        ShellScriptFixture::SetUp();
        tarnwell::PushCountedObject(state, application->GetStore().get(), tarnwell::swig::TypeSlot<Store>);
        lua_setglobal(state, "store");
    }
};

TEST_F(StoreClassTest, ValuesReadBackInBothLifetimes) {
    ASSERT_EQ(Run("store:SetStringValue(Lifetime_Application, 'city', 'Tallinn')"
                  "store:SetIntValue(Lifetime_Application, 'count', -7)"
                  "store:SetStringValue(Lifetime_Permanent, 'theme', 'dark')"
                  "store:SetIntValue(Lifetime_Permanent, 'volume', 70000)"),
              "");
    struct Case {
        const char* expression;
        const char* expected;
    };
    // A key belongs to one lifetime: 'city' was written for the application, so its permanent
    // value reads as empty. 70000 does not fit in 16 bits, so it shows that integers are not cut
    // to that size. Lifetime 7, under which nothing was stored, gives empty text and no event
    // instead of an error.
    const Case cases[] = {
        {"store:GetStringValue(Lifetime_Application, 'city')", "Tallinn"},
        {"store:GetIntValue(Lifetime_Application, 'count')", "-7"},
        {"store:GetStringValue(Lifetime_Permanent, 'theme')", "dark"},
        {"store:GetIntValue(Lifetime_Permanent, 'volume')", "70000"},
        {"store:GetStringValue(Lifetime_Permanent, 'city')", ""},
        {"store:GetIntValue(Lifetime_Application, 'missing')", "0"},
        {"store:GetStringValue(Lifetime_Application, 'missing')", ""},
        {"store:GetStringValue(7, 'city')", ""},
        {"store:GetValueChangedEvent(7, 'city')", "nil"},
        {"swig_type(store)", "Parvel::Services::Store *"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Eval(std::string("tostring(") + c.expression + ")"), c.expected) << c.expression;
    }

    Store another;
    EXPECT_EQ(another.GetStringValue(Parvel::Services::Lifetime_Permanent, Bstrlib::BString(u"theme")),
              Bstrlib::BString(u"dark"))
        << "permanent values are kept in the registry";
    EXPECT_EQ(another.GetStringValue(Parvel::Services::Lifetime_Application, Bstrlib::BString(u"city")),
              Bstrlib::BString())
        << "application values stay with their store";
}

TEST_F(StoreClassTest, AKeysChangeEventCallsScriptListeners) {
    // The listener reads the store while the event runs, so 'Riga' in `seen` shows that the value
    // is stored before listeners are called. Writing 'other' adds no entry, because the event
    // belongs to a single key.
    ASSERT_EQ(Run("seen = {}"
                  "changed = store:GetValueChangedEvent(Lifetime_Application, 'city')"
                  "changed:connect(function() seen[#seen + 1] = store:GetStringValue(Lifetime_Application, 'city') end)"
                  "store:SetStringValue(Lifetime_Application, 'city', 'Riga')"
                  "store:SetStringValue(Lifetime_Application, 'other', 'x')"),
              "");
    EXPECT_EQ(Eval("#seen"), "1");
    EXPECT_EQ(Eval("seen[1]"), "Riga");
    EXPECT_EQ(Eval("swig_type(changed)"), "tarnwell::detail::ILuaEvent *");
}

TEST_F(StoreClassTest, AHandleHoldsOneReferenceAndAnEventHandleKeepsIt) {
    // A raw pointer adds no reference of its own, so the counts below change only with the Lua
    // handles.
    const Store* store = application->GetStore().get();
    const std::int32_t withHandle = store->GetReferenceCount();
    ASSERT_EQ(Run("changed = store:GetValueChangedEvent(Lifetime_Application, 'city') store = nil"), "");
    // The second collection picks up what became unreachable only after the first one ran its
    // finalizers.
    ASSERT_EQ(Run("collectgarbage() collectgarbage()"), "");
    EXPECT_EQ(store->GetReferenceCount(), withHandle) << "the event's handle keeps the store's handle";
    ASSERT_EQ(Run("changed = nil"), "");
    ASSERT_EQ(Run("collectgarbage() collectgarbage()"), "");
    EXPECT_EQ(store->GetReferenceCount(), withHandle - 1) << "the collected handle gave its reference back";
}

TEST_F(StoreClassTest, WrongArgumentsRaise) {
    // Calling with a dot instead of a colon lets the test choose the self argument, here nil and
    // then an object of another class.
    EXPECT_TRUE(FailsWith("store.GetIntValue(nil, Lifetime_Application, 'count')", "Invalid argument 1"));
    EXPECT_TRUE(FailsWith("store.GetIntValue(URL('x'), Lifetime_Application, 'count')", "Invalid argument 1"));
}

}  // namespace
}  // namespace shellscript
