// When a property tells its owner: the history of OnValueChanged (and of a tween's callback) over a load and
// a few frames, for the ways a value arrives.

#include "PropertyTestKit.h"
#include "kit/FixedRaw.h"

#include "ondrel/Interpolate.h"
#include "ondrel/PropertyKinds.h"
#include "ondrel/PropertyList.h"
#include "ondrel/ScriptProperty.h"
#include "ondrel/UpdateContext.h"
#include "tarnwell/lua/LuaState.h"

#include <gtest/gtest.h>
#include <lua.hpp>

#include <cstdint>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace properties_test {
namespace {

using tarnwell::fixed;

using testkit::kOne;

struct TweenSpec {
    double from;
    double to;
    std::int32_t duration;
};

struct Case {
    const char* name;
    // Written into the document as "Value"; nothing is loaded without it or keyframes.
    std::optional<double> value;
    // Written as keyframes (frame, value); the property is then animated.
    std::vector<std::pair<std::int32_t, double>> keyframes;
    std::optional<TweenSpec> tween;
    bool callbackDestroysTheOwner;
    std::int32_t frames;
    // "load" marks the end of loading; "n" a change event with value n; "callback" the tween's callback.
    std::vector<std::string> history;
};

// The property's owner, which a tween's callback may destroy. It keeps a copy of the value that the property
// must keep current before anyone hears of a change.
struct Owner {
    ondrel::FixedProperty opacity;
    fixed copy = fixed::FromInt(-7);
};

// Everything a case records in order.
class History {
public:
    void Changed(const fixed& value) {
        EXPECT_EQ((*owner)->copy.raw(), value.raw()) << "the copy lags behind the change event";
        std::ostringstream text;
        text << value.raw() / static_cast<double>(kOne);
        entries.push_back(text.str());
    }

    std::vector<std::string> entries;
    std::unique_ptr<Owner>* owner = nullptr;
    bool destroyOwner = false;
};

int TweenCallback(lua_State* state) {
    auto* history = static_cast<History*>(lua_touserdata(state, lua_upvalueindex(1)));
    const Owner& owner = **history->owner;
    EXPECT_EQ(owner.copy.raw(), owner.opacity.Get().raw()) << "the callback sees a copy without the final value";
    history->entries.push_back("callback");
    if (history->destroyOwner) {
        history->owner->reset();
    }
    return 0;
}

class ChangeEvents : public DocumentTest {};

TEST_P(ChangeEvents, FollowEveryLoadKeyframeAndTweenStep) {
    const Case cases[] = {
        {"load equal to the default", 0.0, {}, std::nullopt, false, 2, {"0", "load"}},
        {"load different from the default", 2.0, {}, std::nullopt, false, 2, {"2", "load"}},
        {"keyframes holding one value", std::nullopt, {{1, 1.0}, {3, 1.0}}, std::nullopt, false, 4,
         {"0", "load", "1", "1", "1", "1"}},
        {"keyframes moving", std::nullopt, {{0, 0.0}, {2, 1.0}}, std::nullopt, false, 3,
         {"0", "load", "0", "0.5", "1"}},
        // A tween of duration d steps d + 1 times, then ends: its callback, then the final value.
        {"tween from 1.0 to 1.0", std::nullopt, {}, TweenSpec{1.0, 1.0, 2}, false, 5,
         {"load", "1", "1", "1", "callback", "1"}},
        {"tween from 0 to 4", std::nullopt, {}, TweenSpec{0.0, 4.0, 4}, false, 7,
         {"load", "0", "1", "2", "3", "4", "callback", "4"}},
        {"tween whose callback destroys the owner", std::nullopt, {}, TweenSpec{0.0, 1.0, 1}, true, 4,
         {"load", "0", "1", "callback"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tarnwell::LuaStatePtr state(tarnwell::NewLuaState());
        ondrel::PropertyList list;
        History history;
        auto owner = std::make_unique<Owner>();
        owner->opacity.KeepCopyIn(&owner->copy);
        EXPECT_EQ(owner->copy.raw(), 0) << "a copy starts from the value held";
        owner->opacity.SetAnimatable(true);
        list.Add(ondrel::NameHash(u"Opacity"), &owner->opacity);
        owner->opacity.OnValueChanged.Connect(&history, &History::Changed);
        history.owner = &owner;
        history.destroyOwner = c.callbackDestroysTheOwner;

        testkit::DocumentBuilder builder;
        testkit::DocumentNode& property = builder.Node(u"Clip").Property(u"Opacity");
        if (c.value) {
            property.Fixed(u"Value", fixed::FromFloat(static_cast<float>(*c.value)));
        }
        if (!c.keyframes.empty()) {
            testkit::DocumentNode& keyframes = property.Bool(u"Animated", true).Child(u"Keyframes");
            for (const auto& [frame, value] : c.keyframes) {
                keyframes.Child(u"Keyframe").Int(u"Frame", frame).Fixed(
                    u"Value", fixed::FromFloat(static_cast<float>(value)));
            }
        }
        const ondrel::DeserializerNodePtr node = Load(builder, u"Clip");
        ASSERT_TRUE(node);
        list.Load(*node);
        history.entries.push_back("load");

        if (c.tween) {
            lua_pushlightuserdata(state.get(), &history);
            lua_pushcclosure(state.get(), &TweenCallback, 1);
            const tarnwell::LuaObjectRef callback(state.get(), -1);
            lua_pop(state.get(), 1);
            owner->opacity.Interpolate(fixed::FromFloat(static_cast<float>(c.tween->from)),
                                       fixed::FromFloat(static_cast<float>(c.tween->to)), c.tween->duration, 0,
                                       ondrel::Interpolate::Linear, callback);
        }
        ondrel::UpdateContext context;
        for (std::int32_t frame = 0; frame < c.frames && owner != nullptr; ++frame) {
            // Stepped directly: a list would be destroyed with an owner that its own step destroys.
            owner->opacity.Update(context, frame);
        }
        EXPECT_EQ(history.entries, c.history);
        EXPECT_EQ(owner == nullptr, c.callbackDestroysTheOwner);
        if (owner != nullptr) {
            EXPECT_EQ(list.GetAnimatedCount(), c.keyframes.empty() ? 0 : 1);
            owner->opacity.Set(fixed::FromInt(9));
            EXPECT_EQ(owner->copy.raw(), fixed::FromInt(9).raw()) << "a set";
        }
    }
}

// An inline script tells every load too, the same text loaded twice included (a binary document's stored
// chunk is told with empty text).
TEST_P(ChangeEvents, ScriptLoadsTellEveryLoad) {
    testkit::DocumentBuilder builder;
    builder.Node(u"Clip").Property(u"Script").Script(u"Value", u"x = 1");
    const ondrel::DeserializerNodePtr node = Load(builder, u"Clip");
    ASSERT_TRUE(node);
    ondrel::ScriptProperty script;
    ondrel::PropertyList list;
    list.Add(ondrel::NameHash(u"Script"), &script);
    ChangeRecorder<Bstrlib::BString> changes(script);
    list.Load(*node);
    list.Load(*node);
    const Bstrlib::BString told(GetParam() == ondrel::DocumentFormat::Xml ? u"x = 1" : u"");
    EXPECT_EQ(changes.values(), (std::vector<Bstrlib::BString>{told, told}));
}

PROPERTIES_FOR_EACH_FORMAT(ChangeEvents);

}  // namespace
}  // namespace properties_test
