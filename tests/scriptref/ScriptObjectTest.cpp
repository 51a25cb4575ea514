/*
 * Covers how native objects reach Lua as SWIG proxies and who destroys them, and how a map is
 * walked with a cursor. Borrowed objects must survive their proxy, owned ones die with it, and
 * counted ones live until the last native or script reference is gone. Destruction is observed
 * through a counter or a flag after a forced full collection, so a proxy must be unreachable from
 * the stack and the globals before the collector runs.
 */
#include "ScriptFixture.h"

#include "tarnwell/CountedObject.h"
#include "tarnwell/LuaMapIterator.h"
#include "tarnwell/ScriptObject.h"

#include <boost/intrusive_ptr.hpp>

#include <map>
#include <string>

namespace scriptref_test {
namespace {

using tarnwell::SwigScriptObject;

// Shared by the whole file because DestroyWidget gets nothing but the widget; a test that reads it
// sets it to zero first.
int destroyedWidgets = 0;
void DestroyWidget(void* widget) {
    ++destroyedWidgets;
    delete static_cast<int*>(widget);
}

swig_type_info widgetType{"_p_Widget", "Widget *", nullptr, nullptr, nullptr, 0, &DestroyWidget, nullptr};

class ScriptObjectTest : public ScriptFixture {
protected:
    void CollectGarbage() { lua_gc(L, LUA_GCCOLLECT, 0); }
};

TEST_F(ScriptObjectTest, PushGivesAProxyOnlyForATypedObject) {
    int widget = 0;
    struct Case {
        const char* name;
        SwigScriptObject object;
        bool proxy;
    };
    const Case cases[] = {
        {"no type, object set", {nullptr, &widget, false}, false},
        {"type set, no object", {&widgetType, nullptr, false}, false},
        {"borrowed object", {&widgetType, &widget, false}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.object.Push(L);
        ASSERT_EQ(lua_gettop(L), 1);
        const swig_lua_userdata* proxy = SWIG_Lua_ToProxy(L, 1);
        EXPECT_EQ(proxy != nullptr, c.proxy);
        EXPECT_EQ(lua_isnil(L, 1), !c.proxy);
        if (proxy != nullptr) {
            EXPECT_EQ(proxy->ptr, &widget);
            EXPECT_EQ(proxy->type, &widgetType);
            EXPECT_EQ(proxy->own, 0);
        }
        lua_settop(L, 0);
    }
    // Collects the borrowed proxy while widget is still in scope: a proxy that wrongly owned it
    // would delete a stack variable here.
    CollectGarbage();
}

TEST_F(ScriptObjectTest, AnOwnedObjectDiesWithItsProxy) {
    destroyedWidgets = 0;
    // The temporary is gone at the end of this statement, so from then on the proxy alone is
    // responsible for the int.
    SwigScriptObject{&widgetType, new int(5), true}.Push(L);
    lua_pop(L, 1);
    CollectGarbage();
    EXPECT_EQ(destroyedWidgets, 1);
}

TEST_F(ScriptObjectTest, SetGlobalStoresTheProxyWithoutMetamethods) {
    int widget = 0;
    // From here an ordinary assignment to a new global raises an error, so the two stores below
    // succeed only if they bypass the metatable.
    luaL_dostring(L, "setmetatable(_G, {__newindex = function() error('metamethod used') end})");
    SwigScriptObject{&widgetType, &widget, false}.SetGlobal(L, "this");
    SwigScriptObject{}.SetGlobal(L, "nothing");
    EXPECT_EQ(lua_gettop(L), 0);

    lua_getglobal(L, "this");
    const swig_lua_userdata* proxy = SWIG_Lua_ToProxy(L, -1);
    ASSERT_NE(proxy, nullptr);
    EXPECT_EQ(proxy->ptr, &widget);
    lua_getglobal(L, "nothing");
    EXPECT_TRUE(lua_isnil(L, -1));
    lua_settop(L, 0);
}

class Counted : public tarnwell::CountedObject {
public:
    explicit Counted(bool& destroyed) : destroyed_(destroyed) {}
    ~Counted() override { destroyed_ = true; }

private:
    // Refers to a flag of the test, which must be declared before the owner so that it outlives
    // the object.
    bool& destroyed_;
};

TEST_F(ScriptObjectTest, ACountedObjectLivesWhileANativeOwnerOrAProxyHoldsIt) {
    bool destroyed = false;
    // The type has no destructor function, so deletion can come only from the reference count. The
    // type is also local, so its proxy has to be collected before the test body ends.
    swig_type_info countedType{"_p_Counted", "Counted *", nullptr, nullptr, nullptr, 0, nullptr, nullptr};
    boost::intrusive_ptr<Counted> owner(new Counted(destroyed));
    Counted* const object = owner.get();

    tarnwell::PushCountedObject(L, object, &countedType);
    // One reference is held by owner and one by the proxy.
    EXPECT_EQ(object->GetReferenceCount(), 2);
    lua_setglobal(L, "proxy");

    owner.reset();
    EXPECT_FALSE(destroyed) << "the proxy holds a reference";
    luaL_dostring(L, "proxy = nil");
    CollectGarbage();
    EXPECT_TRUE(destroyed);

    // A null object becomes nil; the cast only gives the template its type.
    tarnwell::PushCountedObject(L, static_cast<Counted*>(nullptr), &countedType);
    EXPECT_TRUE(lua_isnil(L, -1));
    lua_pop(L, 1);
}

TEST(MapIteratorTest, WalksTheEntriesInKeyOrderAndStartsOver) {
    std::string one = "one", two = "two", three = "three";
    const std::map<int, std::string*> pages{{3, &three}, {1, &one}, {2, &two}};
    tarnwell::ILUAMapIterator<int, std::string> cursor(pages);

    EXPECT_EQ(cursor.GetCount(), 3);
    // First() reports whether there are entries but stops before the first one, so that a loop on
    // Next() visits them all, here 1, 2 and 3 although 3 was inserted first.
    EXPECT_TRUE(cursor.First());
    EXPECT_EQ(cursor.GetValue(), nullptr) << "before the first entry";
    EXPECT_FALSE(cursor.IsOnEntry());
    std::string walked;
    while (cursor.Next()) {
        EXPECT_TRUE(cursor.IsOnEntry());
        walked += std::to_string(cursor.GetKey()) + "=" + *cursor.GetValue() + " ";
    }
    EXPECT_EQ(walked, "1=one 2=two 3=three ");
    // Off an entry the key reads as a default value, 0 for an int, so IsOnEntry() is what tells it
    // from a real key 0.
    EXPECT_EQ(cursor.GetKey(), 0) << "after the last entry it stands before the first again";
    EXPECT_FALSE(cursor.IsOnEntry());
    ASSERT_TRUE(cursor.Next());
    EXPECT_EQ(cursor.GetKey(), 1);

    const std::map<int, std::string*> none;
    tarnwell::ILUAMapIterator<int, std::string> empty(none);
    EXPECT_FALSE(empty.First());
    EXPECT_FALSE(empty.Next());
    EXPECT_FALSE(empty.IsOnEntry());
    EXPECT_EQ(empty.GetCount(), 0);
}

}  // namespace
}  // namespace scriptref_test
