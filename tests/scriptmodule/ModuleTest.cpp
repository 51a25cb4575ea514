// The module as native code sees it: handles and their objects, ownership of counted collections, the type
// ring shared with a second module, re-opening, the exported push and the typed property change values.

#include "ModuleState.h"
#include "kit/TraceCapture.h"

#include "ondrel/Color.h"
#include "ondrel/Image.h"
#include "ondrel/Mouse.h"
#include "ondrel/Movie.h"
#include "ondrel/Node.h"
#include "ondrel/PropertyKinds.h"
#include "ondrel/ScriptModule.h"
#include "ondrel/Selection.h"
#include "ondrel/Vector3.h"
#include "ondrel/lists/ComponentListItem.h"
#include "ondrel/lists/VectorNotify.h"
#include "tarnwell/swig/Types.h"
#include "tarnwell/swig/Wrap.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace scriptmodule {
namespace {

tarnwell::fixed F(int n) { return tarnwell::fixed::FromInt(n); }

// The object of the handle a chunk leaves in the global `handle`.
template <class T>
T* GlobalObject(lua_State* L, const char* name = "handle") {
    // The proxy is still valid after the pop because the global keeps the userdata alive. T must
    // be the very class the handle was made for, since the cast from void* checks nothing. A
    // global that holds no handle gives null.
    lua_getglobal(L, name);
    const swig_lua_userdata* proxy = SWIG_Lua_ToProxy(L, -1);
    lua_pop(L, 1);
    return proxy != nullptr ? static_cast<T*>(proxy->ptr) : nullptr;
}

swig_type_info* TypeNamed(lua_State* L, const char* mangled) {
    // With the same module as start and end, the search goes once round the whole ring, so it also
    // finds types of other modules opened in this state. An unknown name gives null.
    swig_module_info* ring = SWIG_Lua_GetModule(L);
    return SWIG_MangledTypeQueryModule(ring, ring, mangled);
}

// A broken invariant of the binding runtime (here a non-handle where a handle must be) reaches the engine's
// assertion trace under the module's source name, and the call goes on.
TEST(Module, RuntimeConsistencyReportsGoToTheEnginesAssertionTrace) {
    ModuleState state;
    TraceCapture trace;
    // The number takes the place of the object and the string that of the key, the two arguments a
    // field lookup receives.
    lua_pushnumber(state.L(), 1);
    lua_pushstring(state.L(), "key");
    EXPECT_EQ(SWIG_Lua_class_get(state.L()), 0);
    lua_settop(state.L(), 0);
    const std::vector<std::string> lines = trace.Lines();
    ASSERT_EQ(lines.size(), 1u);
    const std::string prefix =
        "ASSERT FAIL! [DISABLE ASSERTS BEFORE SHIP] - lua_isuserdata(L,1) in .\\swig\\ondrelluabindings at line ";
    // Only the text up to the line number is fixed. The number itself just has to be positive, so
    // the test does not depend on where the check stands in the source.
    EXPECT_EQ(lines[0].substr(0, prefix.size()), prefix);
    EXPECT_GT(std::stoi(lines[0].substr(prefix.size())), 0);
}

// Each argument loses its fraction and then keeps its low eight bits: 300 is 256 + 44 and gives
// 44, -1 gives 255, 256.7 becomes 256 and gives 0, 511 gives 255. A missing alpha is 255.
TEST(Module, ColorChannelsKeepTheLowEightBits) {
    ModuleState state;
    const struct {
        const char* constructor;
        ondrel::Color expected;
    } cases[] = {
        {"Color()", {255, 255, 255, 255}},
        {"Color(300, 0, 0)", {44, 0, 0, 255}},
        {"Color(1, 2, 3, 4)", {1, 2, 3, 4}},
        {"Color(-1, 256.7, 2.9, 511)", {255, 0, 2, 255}},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(state.Run(std::string("handle = ") + c.constructor), "");
        const ondrel::Color* color = GlobalObject<ondrel::Color>(state.L());
        ASSERT_NE(color, nullptr) << c.constructor;
        EXPECT_EQ(*color, c.expected) << c.constructor;
    }
}

// The handle counts as one reference and the intrusive_ptr adds the second, hence 2, then 1 once
// the handle is collected. A disowned handle leaves its reference behind when it goes, so the
// second collection stays at 2.
TEST(Module, CountedCollectionHandlesHoldOneReference) {
    ModuleState state;
    ASSERT_EQ(state.Run("handle = VectorNotifyint()"), "");
    boost::intrusive_ptr<ondrel::ICollection<int>> kept(GlobalObject<ondrel::VectorNotify<int>>(state.L()));
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->GetReferenceCount(), 2);
    ASSERT_EQ(state.Run("handle = nil collectgarbage() collectgarbage()"), "");
    EXPECT_EQ(kept->GetReferenceCount(), 1);

    ASSERT_EQ(state.Run("handle = VectorNotifystring() swig_disown(handle)"), "");
    boost::intrusive_ptr<ondrel::ICollection<Bstrlib::BString>> disowned(
        GlobalObject<ondrel::VectorNotify<Bstrlib::BString>>(state.L()));
    ASSERT_EQ(state.Run("handle = nil collectgarbage() collectgarbage()"), "");
    EXPECT_EQ(disowned->GetReferenceCount(), 2);
    // Gives back the reference that the disowned handle left behind; without this the collection
    // would never reach zero and would leak.
    intrusive_ptr_release(disowned.get());
}

// After the insert the collection reads 7, 5. The 1000 appends make it grow, remove(0) takes out
// the 7 and pop_back the last 1000. The two handles must still read 7 and 5, which a pointer into
// the collection's storage could not promise.
TEST(Module, ItemHandlesSurviveGrowthAndRemoval) {
    ModuleState state;
    ASSERT_EQ(state.Run(R"lua(
        local c = VectorNotifyint()
        c:push_back(5)
        c:insert(0, 7)
        first, second = c:GetItem(0), c:GetItem(1)
        for i = 1, 1000 do c:push_back(i) end
        c:remove(0)
        c:pop_back()
        collectgarbage()
    )lua"),
              "");
    ASSERT_NE(GlobalObject<int>(state.L(), "first"), nullptr);
    EXPECT_EQ(*GlobalObject<int>(state.L(), "first"), 7);
    EXPECT_EQ(*GlobalObject<int>(state.L(), "second"), 5);
}

// A base class may start at another address than the whole object, so a conversion has to adjust
// the pointer as well as accept the type. Comparing with the static_cast result catches a missing
// or wrong offset, which a check of the return code alone would miss.
TEST(Module, HandlesConvertToEveryBase) {
    ModuleState state;
    auto item = std::make_unique<ondrel::ComponentListItem>();
    lua_State* L = state.L();
    // The 0 leaves ownership with the unique_ptr, which deletes the item before the state closes;
    // an owning handle would delete it a second time.
    SwigPushNewObject_ondrel(L, item.get(), static_cast<swig_type_info*>(ondrel::ComponentListItem::s_pvSwigType), 0);
    const struct {
        const char* type;
        void* expected;
    } bases[] = {
        {"_p_ondrel__ComponentListItem", item.get()},
        {"_p_ondrel__Component", static_cast<ondrel::Component*>(item.get())},
        {"_p_ondrel__IListItem", static_cast<ondrel::IListItem*>(item.get())},
        {"_p_ondrel__Node", static_cast<ondrel::Node*>(item.get())},
        {"_p_ondrel__SceneGraphObject", static_cast<ondrel::SceneGraphObject*>(item.get())},
        {"_p_ondrel__Asset", static_cast<ondrel::Asset*>(item.get())},
    };
    for (const auto& base : bases) {
        void* converted = nullptr;
        EXPECT_EQ(SWIG_Lua_ConvertPtr(L, -1, &converted, TypeNamed(L, base.type)), 0) << base.type;
        EXPECT_EQ(converted, base.expected) << base.type;
    }
    void* converted = nullptr;
    // Unrelated types are refused in both directions: the list item is no Vector3, and the Vector3
    // pushed below is no Node.
    EXPECT_EQ(SWIG_Lua_ConvertPtr(L, -1, &converted, TypeNamed(L, "_p_ondrel__Vector3")), -1);
    ASSERT_EQ(state.Run("handle = Vector3()"), "");
    lua_getglobal(L, "handle");
    EXPECT_EQ(SWIG_Lua_ConvertPtr(L, -1, &converted, TypeNamed(L, "_p_ondrel__Node")), -1);
    lua_settop(L, 0);
}

TEST(Module, PushNewObject) {
    ModuleState state;
    lua_State* L = state.L();
    ondrel::Vector3 vector;
    EXPECT_EQ(SwigPushNewObject_ondrel(L, nullptr, static_cast<swig_type_info*>(ondrel::Vector3::s_pvSwigType), 1),
              nullptr);
    EXPECT_TRUE(lua_isnil(L, -1));
    // Without a type the push yields nil and takes no ownership, even though the last argument
    // asks for it. `vector` lives on the stack, so a handle that owned it would end in deleting a
    // local variable.
    EXPECT_EQ(SwigPushNewObject_ondrel(L, &vector, nullptr, 1), nullptr);
    EXPECT_TRUE(lua_isnil(L, -1));
    lua_settop(L, 0);
    ASSERT_NE(SwigPushNewObject_ondrel(L, new ondrel::Vector3(F(2), F(3), F(4)),
                                       static_cast<swig_type_info*>(ondrel::Vector3::s_pvSwigType), 1),
              nullptr);
    // Moves the handle off the stack, so the global is its only reference and setting that to nil
    // lets the collector delete the vector.
    lua_setglobal(L, "handle");
    EXPECT_EQ(state.Run("assert(handle.y == 3) assert(swig_type(handle) == 'ondrel::Vector3 *') handle = nil "
                        "collectgarbage()"),
              "");
}

TEST(Module, ReopeningSetsTheGlobalsAgainAndKeepsTheTypes) {
    void* vectorType = nullptr;
    {
        // Kept in its own block so that this state is closed before `second` opens, as only one
        // ModuleState may exist at a time.
        ModuleState state;
        vectorType = ondrel::Vector3::s_pvSwigType;
        ASSERT_NE(vectorType, nullptr);
        EXPECT_EQ(vectorType, TypeNamed(state.L(), "_p_ondrel__Vector3"));
        // Spoils one constant, one class and one function, so the second opening has to restore a
        // global of each sort.
        ASSERT_EQ(state.Run("KeyCode_Home = 1 Vector3 = nil swig_type = nil"), "");
        luaopen_ondrel(state.L());
        EXPECT_EQ(state.Run("assert(KeyCode_Home == 224) assert(Vector3(1, 2, 3).z == 3) assert(swig_type(1))"), "");
    }
    ModuleState second;
    // The type record has the same address in a new state as in the closed one, so code may keep
    // s_pvSwigType across states.
    EXPECT_EQ(ondrel::Vector3::s_pvSwigType, vectorType);
    EXPECT_EQ(TypeNamed(second.L(), "_p_ondrel__Vector3"), vectorType);
    EXPECT_EQ(ondrel::Image::s_pvSwigType, TypeNamed(second.L(), "_p_ondrel__Image"));
    EXPECT_EQ(ondrel::Color::s_pvSwigType, TypeNamed(second.L(), "_p_ondrel__Color"));
}

// ---- a second module sharing the state's ring --------------------------------------------------------

using namespace tarnwell::swig;

double SumOf(const ondrel::Vector3& vector) {
    return (vector.GetX() + vector.GetY() + vector.GetZ()).ToFloat();
}
ondrel::Vector3 MakeVector() { return ondrel::Vector3(F(1), F(2), F(3)); }

// Carries the same mangled name as the engine's type. The name is what identifies a type across
// modules, so this record can be matched with the one already in the ring.
swig_type_info g_vectorType = MakeType<void>("_p_ondrel__Vector3", "ondrel::Vector3 *");
// The type converts from itself only, and CastEnd closes the list.
swig_cast_info g_vectorCasts[] = {CastFrom(g_vectorType), CastEnd()};
const swig_type_entry g_secondTypes[] = {TypeEntry<ondrel::Vector3>(g_vectorType, g_vectorCasts)};
ModuleRecord g_secondModule(g_secondTypes);
// The pair of nulls ends the function list, as the single null below ends the empty class list.
const swig_lua_method g_secondFunctions[] = {
    {"SumOf", Function<&SumOf>}, {"MakeVector", Function<&MakeVector>}, {nullptr, nullptr}};
swig_lua_class* const g_noClasses[] = {nullptr};

TEST(Module, ASecondModuleSharesTheTypes) {
    ModuleState state;
    const swig_lua_module second{g_secondModule.get(), g_secondFunctions, g_noClasses, nullptr};
    SWIG_Lua_OpenModule(state.L(), second);
    // The C++ type's slot and the engine's class must name one record, or handles made by one
    // module would not be accepted by the other.
    EXPECT_EQ(TypeSlot<ondrel::Vector3>, ondrel::Vector3::s_pvSwigType);
    // Checks both directions: SumOf accepts a vector made by the engine's constructor, and the
    // vector from MakeVector has the engine's methods and fields. A RectF is refused with the
    // position of the bad argument.
    EXPECT_EQ(state.Run(R"lua(
        assert(SumOf(Vector3(1, 2, 3)) == 6)
        local made = MakeVector()
        assert(swig_type(made) == "ondrel::Vector3 *")
        assert(made:GetZ() == 3 and made.y == 2)
        local ok, err = pcall(SumOf, RectF())
        assert(not ok and err == "Invalid argument 1", err)
    )lua"),
              "");
}

// ---- property change values -----------------------------------------------------------------------

TEST(Module, PropertyChangeValuesReachScriptsTyped) {
    ModuleState state;
    lua_State* L = state.L();
    ASSERT_EQ(state.Run(R"lua(
        seen = {}
        function listener(value)
            seen[#seen + 1] = swig_type(value)
            kept = value
        end
    )lua"),
              "");
    lua_getglobal(L, "listener");
    // The reference is taken while the function is on the stack, so the pop can follow at once. It
    // is declared after `state` and therefore released before the state closes, as are the
    // properties connected to it below.
    const tarnwell::LuaObjectRef listener(L, -1);
    lua_pop(L, 1);

    ondrel::Vector3Property position;
    position.OnValueChanged.connect(listener);
    position.Set(ondrel::Vector3(F(1), F(2), F(3)));
    EXPECT_EQ(state.Run("assert(kept.z == 3)"), "");
    ondrel::SizeProperty size;
    size.OnValueChanged.connect(listener);
    // A size reaches the listener as a handle of type SizeProperty, not as a type of its own,
    // which is why the expected list below names a property in second place.
    size.Set(ondrel::SizePair{F(4), F(5)});
    EXPECT_EQ(state.Run("assert(kept.height == 5)"), "");
    ondrel::ColorProperty color;
    color.OnValueChanged.connect(listener);
    color.Set(ondrel::Color(1, 2, 3));
    ondrel::RectFProperty rect;
    rect.OnValueChanged.connect(listener);
    rect.Set(ondrel::RectF{F(1), F(1), F(2), F(2)});
    ondrel::Vector2Property vector2;
    vector2.OnValueChanged.connect(listener);
    vector2.Set(ondrel::Vector2{F(1), F(1)});
    // The values are the script's own: they outlive the properties that sent them.
    EXPECT_EQ(state.Run(R"lua(
        assert(table.concat(seen, ",") == "ondrel::Vector3 *,ondrel::SizeProperty *,ondrel::Color *," ..
                                          "ondrel::RectF *,ondrel::Vector2 *", table.concat(seen, ","))
        collectgarbage()
    )lua"),
              "");
}

// Runs `chunk`, which sets the global function `listener`, and connects that function to `event`.
void ConnectListener(ModuleState& state, tarnwell::detail::ILuaEvent& event, const char* chunk) {
    // A fatal assertion leaves only this helper, not the test that called it. If the chunk fails,
    // that test goes on with nothing connected and its later checks fail as well.
    ASSERT_EQ(state.Run(chunk), "");
    lua_getglobal(state.L(), "listener");
    event.connect(tarnwell::LuaObjectRef(state.L(), -1));
    lua_pop(state.L(), 1);
}

TEST(Module, MouseScriptListenersGetTheButtonAloneAndNativeOnesThePoint) {
    ModuleState state;
    ondrel::Mouse mouse;
    // Records the number of arguments and the first one. "1:1" below therefore means a single
    // argument with the value 1, the left button, while the native listener also gets the point
    // and records "1@3,4".
    ConnectListener(state, mouse.onDown, "function listener(...) seen = select('#', ...) .. ':' .. tostring((...)) end");
    struct NativeListener {
        void Heard(ondrel::MouseButton::Value button, ondrel::Point point) {
            heard = std::to_string(button) + "@" + std::to_string(point.x) + "," + std::to_string(point.y);
        }
        std::string heard;
    } native;
    mouse.onDown.Connect(&native, &NativeListener::Heard);
    mouse.onDown.Invoke(ondrel::MouseButton::Left, ondrel::Point{3, 4});
    EXPECT_EQ(state.Run("assert(seen == '1:1', seen)"), "");
    EXPECT_EQ(native.heard, "1@3,4");
    // `native` is destroyed before `mouse`, so it is disconnected first and the event never holds
    // a pointer to a listener that is gone.
    mouse.onDown.Disconnect(&native, &NativeListener::Heard);
}

TEST(Module, FocusChangeListenersGetACancelFlagForTheFiringOnly) {
    ModuleState state;
    ondrel::Selection selection;
    ondrel::Node node;
    node.SetFocusable(true);
    // The listener reads the global `refuse` at each firing, so the test can change the answer
    // without connecting again. It also keeps the cancel flag, to be tried after the event has
    // returned.
    ConnectListener(state, selection.GetOnFocusChange(), R"lua(
        function listener(old, new, cancel)
            seen = swig_type(cancel)
            cancel.value = refuse
            kept = cancel
        end)lua");
    ASSERT_EQ(state.Run("refuse = true"), "");
    EXPECT_FALSE(selection.Focus(&node));
    EXPECT_EQ(selection.GetFocus(), nullptr);
    EXPECT_EQ(state.Run("assert(seen == 'out_param< bool > *', tostring(seen))"), "");
    // The script still holds the handle, but the firing it belonged to is over, so reading the
    // flag raises an error instead of reaching into finished native state.
    EXPECT_EQ(state.Run("local _ = kept.value"), "out_param used after its event returned");
    ASSERT_EQ(state.Run("refuse = false"), "");
    EXPECT_TRUE(selection.Focus(&node));
    EXPECT_EQ(selection.GetFocus(), &node);
    // Focusing nothing returns false even though `refuse` is false, so the result alone does not
    // tell a refusal from a cleared focus.
    EXPECT_FALSE(selection.Focus(nullptr));
}

TEST(Module, AMovieHandleRaisesOnceTheMovieIsGone) {
    ModuleState state;
    auto movie = std::make_unique<ondrel::Movie>();
    SwigPushNewObject_ondrel(state.L(), movie.get(), static_cast<swig_type_info*>(ondrel::Movie::s_pvSwigType), 0);
    lua_setglobal(state.L(), "movie");
    EXPECT_EQ(state.Run("movie:UpdateReset()"), "");
    // The global still holds a borrowed handle at this point. The next call has to notice that its
    // object is gone and raise an error for argument 1, the movie itself, instead of using the old
    // address.
    movie.reset();
    EXPECT_EQ(state.Run("movie:UpdateReset()"), "Invalid argument 1 (the object no longer exists)");
}

}  // namespace
}  // namespace scriptmodule
