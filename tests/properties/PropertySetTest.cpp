// Setting, assigning and copying properties of every kind, and what their change events report.

#include "PropertyTestKit.h"
#include "kit/FixedRaw.h"

#include "ondrel/FilepathProperty.h"
#include "ondrel/PropertyKinds.h"
#include "ondrel/PropertyList.h"
#include "tarnwell/lua/LuaState.h"
#include "tarnwell/lua/LuaStateContext.h"

#include <gtest/gtest.h>
#include <lua.hpp>

#include <cstdint>
#include <vector>

namespace properties_test {
namespace {

using Bstrlib::BString;
using tarnwell::fixed;

using testkit::Raw;

// Two values of each kind that differ in one field only (the last one, where the kind has several), so that
// a comparison that stops early would miss the change.
template <class Property>
struct Samples;

template <>
struct Samples<ondrel::FixedProperty> {
    // The two raw numbers are one step apart, the smallest difference a fixed can have.
    static fixed First() { return Raw(65536); }
    static fixed Second() { return Raw(65537); }
};
template <>
struct Samples<ondrel::IntProperty> {
    static std::int32_t First() { return -1; }
    static std::int32_t Second() { return 1; }
};
// Shares the samples of the integer kind because both hold the same value type.
template <>
struct Samples<ondrel::SteppedIntProperty> : Samples<ondrel::IntProperty> {};
template <>
struct Samples<ondrel::BoolProperty> {
    // First must differ from the kind's default. A Boolean starts as false, so with the samples
    // swapped the first Set in the test below would change nothing and two changes would be heard
    // instead of three.
    static bool First() { return true; }
    static bool Second() { return false; }
};
template <>
struct Samples<ondrel::StringProperty> {
    // The strings have the same length and differ in the accent of the last letter.
    static BString First() { return BString(u"caf\u00e9"); }
    static BString Second() { return BString(u"cafe"); }
};
template <>
struct Samples<ondrel::FilepathProperty> : Samples<ondrel::StringProperty> {};
template <>
struct Samples<ondrel::ColorProperty> {
    static ondrel::Color First() { return ondrel::Color(10, 20, 30, 40); }
    static ondrel::Color Second() { return ondrel::Color(10, 20, 30, 41); }
};
template <>
struct Samples<ondrel::Vector2Property> {
    static ondrel::Vector2 First() { return {Raw(1), Raw(2)}; }
    static ondrel::Vector2 Second() { return {Raw(1), Raw(3)}; }
};
template <>
struct Samples<ondrel::SizeProperty> {
    static ondrel::SizePair First() { return {Raw(1), Raw(2)}; }
    static ondrel::SizePair Second() { return {Raw(1), Raw(3)}; }
};
template <>
struct Samples<ondrel::Vector3Property> {
    static ondrel::Vector3 First() { return ondrel::Vector3(1, 2, 3); }
    static ondrel::Vector3 Second() { return ondrel::Vector3(1, 2, 4); }
};
template <>
struct Samples<ondrel::RectFProperty> {
    static ondrel::RectF First() { return {Raw(1), Raw(2), Raw(3), Raw(4)}; }
    static ondrel::RectF Second() { return {Raw(1), Raw(2), Raw(3), Raw(5)}; }
};
template <>
struct Samples<ondrel::MaskRectProperty> : Samples<ondrel::RectFProperty> {};

template <class Property>
class PropertySet : public testing::Test {};

using Kinds = testing::Types<ondrel::FixedProperty, ondrel::IntProperty, ondrel::SteppedIntProperty,
                             ondrel::BoolProperty, ondrel::StringProperty, ondrel::ColorProperty,
                             ondrel::Vector2Property, ondrel::SizeProperty, ondrel::Vector3Property,
                             ondrel::RectFProperty, ondrel::MaskRectProperty, ondrel::FilepathProperty>;
// The empty last argument keeps the default test names; it is there because the macro is variadic
// and some compilers warn when nothing is passed for that part. A kind added to the list also
// needs a Samples specialization.
TYPED_TEST_SUITE(PropertySet, Kinds, );

TYPED_TEST(PropertySet, FiresOncePerRealChangeWithTheNewValue) {
    using S = Samples<TypeParam>;
    using Value = std::decay_t<decltype(S::First())>;
    TypeParam property;
    ChangeRecorder<Value> changes(property);

    // Five calls make three changes: the repeated ones are silent. The final return to First
    // counts, because a new value is compared with the current one and not with those held before.
    property.Set(S::First());
    property.Set(S::First());
    property.Set(S::Second());
    property.Set(S::Second());
    property.Set(S::First());

    EXPECT_TRUE(property.Get() == S::First());
    // Asserted, since the three entries are indexed below.
    ASSERT_EQ(changes.count(), 3u);
    EXPECT_TRUE(changes.values()[0] == S::First());
    EXPECT_TRUE(changes.values()[1] == S::Second());
    EXPECT_TRUE(changes.values()[2] == S::First());
}

TYPED_TEST(PropertySet, AssignTakesTheValueOfTheSameKindOnly) {
    using S = Samples<TypeParam>;
    using Value = std::decay_t<decltype(S::First())>;
    TypeParam property;
    property.Set(S::First());
    TypeParam other;
    other.Set(S::Second());
    ChangeRecorder<Value> changes(property);

    EXPECT_TRUE(property.Assign(other));
    EXPECT_TRUE(property.Get() == S::Second());
    EXPECT_EQ(changes.count(), 1u);
    // True again although nothing changes: the result says that the kind was accepted, not that
    // the value is new.
    EXPECT_TRUE(property.Assign(other));
    EXPECT_EQ(changes.count(), 1u);

    // Every kind refuses an integer property, and the integer property refuses a fixed one.
    ondrel::IntProperty integer(7);
    ondrel::FixedProperty number(Raw(7));
    // The stranger must be of another kind than the property under test, so the integer kind is
    // given the fixed one. The casts give both branches of the conditional the same type.
    const ondrel::IProperty& stranger = std::is_same_v<TypeParam, ondrel::IntProperty>
                                            ? static_cast<const ondrel::IProperty&>(number)
                                            : static_cast<const ondrel::IProperty&>(integer);
    EXPECT_FALSE(property.Assign(stranger));
    // A refused Assign leaves the value as it was and sends no notification.
    EXPECT_TRUE(property.Get() == S::Second());
    EXPECT_EQ(changes.count(), 1u);
}

TYPED_TEST(PropertySet, ACopyHoldsTheValueAndNothingElse) {
    using S = Samples<TypeParam>;
    using Value = std::decay_t<decltype(S::First())>;
    TypeParam original;
    // The original is made animatable, put in a list and given a listener, so that a copy which
    // took more than the value would have something to take.
    original.SetAnimatable(true);
    original.Set(S::First());
    ondrel::PropertyList list;
    list.Add(1, &original);
    // Connected after the Set above, so the count starts at zero and would rise only through a
    // link left between copy and original.
    ChangeRecorder<Value> changes(original);

    TypeParam copy(original);
    EXPECT_TRUE(copy.Get() == S::First());
    EXPECT_FALSE(copy.IsAnimatable());
    copy.Set(S::Second());
    EXPECT_EQ(changes.count(), 0u);
    EXPECT_TRUE(original.Get() == S::First());
}

TEST(PropertyDefaults, KindsStartFromTheirValueTypesDefaults) {
    EXPECT_EQ(ondrel::FixedProperty().Get(), fixed());
    EXPECT_TRUE(ondrel::Vector3Property().Get() == ondrel::Vector3());
    // Colours start as opaque white, unlike the numeric kinds, which start at zero.
    EXPECT_TRUE(ondrel::ColorProperty().Get() == ondrel::Color(255, 255, 255, 255));
    EXPECT_FALSE(ondrel::BoolProperty().Get());
    EXPECT_FALSE(ondrel::FixedProperty().IsAnimatable());
    EXPECT_FALSE(ondrel::FixedProperty().IsAnimated());
    // Owners choose other defaults.
    EXPECT_TRUE((ondrel::SizeProperty({Raw(480 << 16), Raw(640 << 16)}).Get() ==
                 ondrel::SizePair{Raw(480 << 16), Raw(640 << 16)}));
}

// A script listener of a change event receives the value in its script form.
TEST(PropertyChangeScriptListener, ReceivesNumbersAndText) {
    // Declared first, so the listener and the properties connected to it are destroyed before the
    // Lua state is closed.
    tarnwell::LuaStatePtr state(tarnwell::NewLuaState());
    lua_State* const L = state.get();
    luaL_openlibs(L);
    // The listener appends to a global table, where the check at the end can read what arrived and
    // in which order.
    ASSERT_EQ(luaL_dostring(L, "heard = {}; function listen(v) heard[#heard + 1] = v end"), 0);
    lua_getglobal(L, "listen");
    // Made while the function is still on top of the stack; the reference is what keeps it
    // reachable after the pop.
    const tarnwell::LuaObjectRef listener(L, -1);
    lua_pop(L, 1);

    ondrel::FixedProperty opacity;
    ondrel::StringProperty name;
    opacity.OnValueChanged.connect(listener);
    name.OnValueChanged.connect(listener);
    // 98304 raw is 1.5, which a Lua number holds exactly, so the script can compare with == and no
    // tolerance.
    opacity.Set(Raw(3 * 65536 / 2));
    name.Set(BString(u"caf\u00e9"));

    // Lua's decimal escapes 195 and 169 are the two UTF-8 bytes of the accented letter, so text
    // must reach a script as UTF-8. The length check rules out extra calls.
    ASSERT_EQ(luaL_dostring(L, "return heard[1] == 1.5 and heard[2] == 'caf\\195\\169' and #heard == 2"), 0);
    EXPECT_TRUE(lua_toboolean(L, -1));
    lua_pop(L, 1);
}

}  // namespace
}  // namespace properties_test
