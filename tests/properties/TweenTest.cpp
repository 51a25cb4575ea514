// Tweens (Interpolate) stepped by the frames of a movie running on the fake clock.

#include "PropertyTestKit.h"

#include "kit/FakeClock.h"
#include "kit/FixedRaw.h"
#include "ondrel/Interpolate.h"
#include "ondrel/PropertyKinds.h"
#include "ondrel/PropertyList.h"
#include "ondrel/UpdateContext.h"
#include "tarnwell/lua/LuaState.h"
#include "tarnwell/lua/LuaStateContext.h"

#include <gtest/gtest.h>
#include <lua.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace properties_test {
namespace {

using ondrel::Interpolate;
using tarnwell::fixed;
using tarnwell::LuaObjectRef;

using testkit::kOne;
// One frame of a 30-per-second movie on the fake clock.
constexpr std::int64_t kFrameTicks = 2184;

using testkit::Raw;

// Steps tweens frame by frame and checks their values, change events, callbacks and the list's
// count of running tweens. Many tests start a tween on opacity_, which list_ holds; NextFrame then
// advances the fake clock and has the list update it, and RunFrames collects the value after each
// frame. Callbacks live in the shared Lua state, where done counts its calls and keeps their
// contexts. Other tests drive properties of their own, with or without a list. A tween of positive
// duration n without delay takes n + 2 updates: elapsed 0 to n, then one that ends it.
class Tween : public testing::Test {
protected:
    Tween() {
        luaL_openlibs(L);
        // The hook raises frameRequests_ through the pointer it is given. The tests expect this
        // for a callback that a tween calls, but not for the chunks that Run, Eval and Number
        // execute.
        lua_getawesomedata(L)->SetPostCallHook(&CountFrameRequest, &frameRequests_);
        Run("calls = 0; contexts = {}; function done(context) calls = calls + 1; contexts[calls] = context end");
        list_.Add(ondrel::NameHash(u"Opacity"), &opacity_);
    }

    void Run(const char* chunk) {
        if (luaL_dostring(L, chunk) != 0) {
            ADD_FAILURE() << lua_tostring(L, -1);
            lua_pop(L, 1);
        }
    }

    LuaObjectRef Eval(const std::string& expression) {
        // When the expression fails, the assignment does not happen: Run reports the error and the
        // global keeps its earlier value, which is what the caller then gets.
        Run(("result = " + expression).c_str());
        lua_getglobal(L, "result");
        LuaObjectRef value(L, -1);
        lua_pop(L, 1);
        return value;
    }

    double Number(const char* expression) {
        if (luaL_dostring(L, (std::string("return ") + expression).c_str()) != 0) {
            ADD_FAILURE() << lua_tostring(L, -1);
        }
        // A failed chunk leaves its error message where the result would be, so the single pop
        // balances the stack on both paths. A message that is not numeric reads as 0.
        const double value = lua_tonumber(L, -1);
        lua_pop(L, 1);
        return value;
    }

    // Lets one frame's time pass on the clock and runs the frame updates that became due.
    void NextFrame() {
        clock_.Advance(kFrameTicks);
        // The number of due frames comes from the whole time since start_, not from the last
        // advance. With 2184 ticks gone, 1 > 0 runs frame 1; a clock moved by three frames at once
        // would run three updates.
        while ((clock_.Counter() - start_) / kFrameTicks > frame_) {
            ++frame_;
            // Cleared before each update, so that afterwards the flag tells whether this very
            // frame asked for another one.
            context_.updateRequested = false;
            list_.Update(context_, frame_);
        }
    }

    // The opacity after each of `frames` frames.
    std::vector<std::int32_t> RunFrames(int frames) {
        std::vector<std::int32_t> values;
        for (int i = 0; i < frames; ++i) {
            NextFrame();
            values.push_back(opacity_.Get().raw());
        }
        return values;
    }

    static void CountFrameRequest(void* counter) { ++*static_cast<int*>(counter); }

    // Declared first and therefore destroyed last, after the members below that may still hold
    // references into the Lua state.
    tarnwell::LuaStatePtr state_{tarnwell::NewLuaState()};
    lua_State* const L = state_.get();
    int frameRequests_ = 0;
    testkit::FakeClock clock_;
    // Read from clock_ during construction, so it has to stay declared after it.
    const std::int64_t start_ = clock_.Counter();
    std::int32_t frame_ = 0;
    ondrel::UpdateContext context_;
    ondrel::FixedProperty opacity_;
    ondrel::PropertyList list_;
    // Connects to opacity_ while being built, so it must follow it. It records the changes of
    // opacity_ from then on, before any test body runs.
    ChangeRecorder<fixed> changes_{opacity_};
};

TEST_F(Tween, LinearOverTwoFramesStepsThenEndsExactlyAtTheTarget) {
    opacity_.Interpolate(fixed(), Raw(kOne), 2, 0, Interpolate::Linear, Eval("done"), Eval("'fade'"));
    EXPECT_EQ(list_.GetAnimatedCount(), 1);

    // Elapsed 0, 1 and 2 of 2 give 0, a half and the whole. The target is reached here, but the
    // tween still counts as running and asks for one more frame, in which it ends and calls back.
    EXPECT_EQ(RunFrames(3), (std::vector<std::int32_t>{0, kOne / 2, kOne}));
    EXPECT_TRUE(opacity_.IsInterpolating());
    EXPECT_TRUE(context_.updateRequested);
    EXPECT_EQ(Number("calls"), 0);

    NextFrame();
    EXPECT_EQ(opacity_.Get(), Raw(kOne));
    EXPECT_FALSE(opacity_.IsInterpolating());
    EXPECT_EQ(list_.GetAnimatedCount(), 0);
    EXPECT_EQ(Number("calls"), 1);
    Run("assert(contexts[1] == 'fade')");
    EXPECT_EQ(frameRequests_, 1);
    // Every step is told, the first one equal to the old value, and the end once more after the callback.
    EXPECT_EQ(changes_.values(), (std::vector<fixed>{fixed(), Raw(kOne / 2), Raw(kOne), Raw(kOne)}));

    // With nothing animated, frames leave the list alone.
    RunFrames(3);
    EXPECT_EQ(Number("calls"), 1);
    EXPECT_FALSE(context_.updateRequested);
}

TEST_F(Tween, DelayAndDurationDecideWhichFramesStep) {
    struct Case {
        std::int32_t duration;
        std::int32_t delay;
        std::vector<std::int32_t> values;  // after each frame, until the tween is gone
    };
    // With a positive duration the frames number duration + 2, plus delay - 1 when there is a
    // delay: 4 and 2 give 4 + 2 + 1 = 7. A duration of zero or less jumps to the target and ends
    // in the first frame.
    const Case cases[] = {
        {0, 0, {4 * kOne}},
        {-3, 0, {4 * kOne}},
        {1, 0, {0, 4 * kOne, 4 * kOne}},
        // Delay 1 counts down within the first frame; delay 3 waits two frames.
        {1, 1, {0, 4 * kOne, 4 * kOne}},
        {1, 3, {0, 0, 0, 4 * kOne, 4 * kOne}},
        {4, 2, {0, 0, kOne, 2 * kOne, 3 * kOne, 4 * kOne, 4 * kOne}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "duration " << c.duration << ", delay " << c.delay);
        // The case before left the opacity at the target, while the waiting frames of a delayed
        // case are expected to read 0.
        opacity_.Set(fixed());
        opacity_.Interpolate(fixed(), Raw(4 * kOne), c.duration, c.delay, Interpolate::Linear, Eval("done"));
        // The Lua counter runs on through all the cases, so each one compares against its own
        // starting count.
        const double callsBefore = Number("calls");
        std::vector<std::int32_t> values;
        for (std::size_t i = 0; i < c.values.size(); ++i) {
            // Checked before each frame, the last included: the tween may disappear only in the
            // frame that completes the list of values.
            EXPECT_TRUE(opacity_.IsInterpolating()) << "frame " << i;
            NextFrame();
            values.push_back(opacity_.Get().raw());
            // Every frame but the last asks for another.
            EXPECT_EQ(context_.updateRequested, i + 1 < c.values.size()) << "frame " << i;
        }
        EXPECT_EQ(values, c.values);
        EXPECT_FALSE(opacity_.IsInterpolating());
        EXPECT_EQ(Number("calls"), callsBefore + 1);
        EXPECT_EQ(list_.GetAnimatedCount(), 0);
    }
}

TEST_F(Tween, ARunningTweenIsReplacedWithoutItsCallbackOrASecondCount) {
    opacity_.Interpolate(fixed(), Raw(10 * kOne), 10, 0, Interpolate::Linear, Eval("done"), Eval("'first'"));
    // Three frames are elapsed 0, 1 and 2 of 10, so the first tween is at 2 when it is replaced.
    RunFrames(3);
    EXPECT_EQ(opacity_.Get(), Raw(2 * kOne));

    opacity_.Interpolate(Raw(100 * kOne), Raw(104 * kOne), 4, 0, Interpolate::Linear, Eval("done"),
                         Eval("'second'"));
    EXPECT_EQ(list_.GetAnimatedCount(), 1);
    // The new tween begins at its own elapsed 0 and start value, with nothing carried over from
    // the old one: five steps from 100 to 104, then the ending frame.
    EXPECT_EQ(RunFrames(6), (std::vector<std::int32_t>{100 * kOne, 101 * kOne, 102 * kOne, 103 * kOne, 104 * kOne,
                                                 104 * kOne}));
    EXPECT_EQ(Number("calls"), 1);
    Run("assert(contexts[1] == 'second')");
    EXPECT_EQ(list_.GetAnimatedCount(), 0);
}

TEST_F(Tween, ClearInterpolateStopsWhereTheLastStepWasAndCallsNothing) {
    opacity_.Interpolate(fixed(), Raw(10 * kOne), 10, 0, Interpolate::Linear, Eval("done"));
    RunFrames(4);
    opacity_.ClearInterpolate();
    EXPECT_EQ(list_.GetAnimatedCount(), 0);
    RunFrames(3);
    // The fourth frame was elapsed 3 of 10. Clearing neither jumps to the target nor goes back to
    // the start, and later frames leave the value alone.
    EXPECT_EQ(opacity_.Get(), Raw(3 * kOne));
    EXPECT_EQ(Number("calls"), 0);
    // Clearing again with no tween running must not count down a second time, which would take the
    // list's count below zero.
    opacity_.ClearInterpolate();
    EXPECT_EQ(list_.GetAnimatedCount(), 0);
}

TEST_F(Tween, CallbacksThatAreNotFunctionsAreNotCalled) {
    for (const char* callback : {"nil", "42", "{}"}) {
        SCOPED_TRACE(callback);
        // Duration 0 makes the first frame the ending one, so a single NextFrame reaches the point
        // where the callback would be called.
        opacity_.Interpolate(fixed(), Raw(kOne), 0, 0, Interpolate::Linear, Eval(callback));
        NextFrame();
        EXPECT_FALSE(opacity_.IsInterpolating());
        EXPECT_EQ(opacity_.Get(), Raw(kOne));
    }
    EXPECT_EQ(frameRequests_, 0);
}

TEST_F(Tween, EachKindBlendsInItsOwnWay) {
    ondrel::FixedProperty eased;
    eased.Interpolate(fixed(), Raw(100 * kOne), 4, 0, Interpolate::EaseInQuad);
    ondrel::Vector3Property vector;
    vector.Interpolate(ondrel::Vector3(), ondrel::Vector3(0, 4 * kOne, -8 * kOne), 4, 0, Interpolate::EaseOutQuad);
    // Integers and colours blend linearly whatever the easing; stepped kinds hold the start.
    ondrel::IntProperty integer;
    integer.Interpolate(0, 10, 4, 0, Interpolate::EaseInQuad);
    ondrel::ColorProperty color;
    color.Interpolate(ondrel::Color(0, 0, 0, 255), ondrel::Color(255, 255, 255, 255), 4, 0,
                      Interpolate::EaseInCubic);
    ondrel::SteppedIntProperty stepped;
    stepped.Interpolate(0, 10, 4, 0, Interpolate::Linear);
    ondrel::BoolProperty flag;
    flag.Interpolate(false, true, 4, 0, Interpolate::Linear);
    ondrel::StringProperty text;
    text.Interpolate(Bstrlib::BString(u"a"), Bstrlib::BString(u"b"), 4, 0, Interpolate::Linear);
    ondrel::IProperty* const all[] = {&eased, &vector, &integer, &color, &stepped, &flag, &text};
    // None of these properties is in a list, so they are updated directly. Frame numbers start
    // again at 0 in the second call, yet the tweens carry on from where they were.
    const auto step = [&](std::int32_t frames) {
        for (std::int32_t frame = 0; frame < frames; ++frame) {
            for (ondrel::IProperty* property : all) {
                property->Update(context_, frame);
            }
        }
    };

    step(3);  // elapsed 0, 1 and 2 of 4: half way
    // At half way the quadratic ease-in gives 0.5 * 0.5 = 0.25 of 100, and the ease-out below
    // gives 1 - 0.25 = 0.75, so 3 of 4 and -6 of -8.
    EXPECT_EQ(eased.Get(), Raw(25 * kOne));
    EXPECT_TRUE(vector.Get() == ondrel::Vector3(0, 3 * kOne, -6 * kOne));
    // Eased, this would be a quarter of 10; linear gives 5. The colour is likewise half of 255,
    // cut to 127.
    EXPECT_EQ(integer.Get(), 5);
    EXPECT_TRUE(color.Get() == ondrel::Color(127, 127, 127, 255));
    EXPECT_EQ(stepped.Get(), 0);
    EXPECT_FALSE(flag.Get());
    EXPECT_EQ(text.Get(), Bstrlib::BString(u"a"));

    step(3);  // elapsed 3, 4, then the end
    EXPECT_EQ(eased.Get(), Raw(100 * kOne));
    EXPECT_TRUE(vector.Get() == ondrel::Vector3(0, 4 * kOne, -8 * kOne));
    EXPECT_EQ(integer.Get(), 10);
    EXPECT_TRUE(color.Get() == ondrel::Color(255, 255, 255, 255));
    // The stepped kinds take the target only now; an integer, a flag and a text hold their start
    // until then.
    EXPECT_EQ(stepped.Get(), 10);
    EXPECT_TRUE(flag.Get());
    EXPECT_EQ(text.Get(), Bstrlib::BString(u"b"));
    EXPECT_FALSE(text.IsInterpolating());
}

// A property outside any list keeps no count; handed to a list while tweening, it is counted there.
TEST_F(Tween, CountingFollowsTheList) {
    ondrel::FixedProperty loose;
    loose.Interpolate(fixed(), Raw(kOne), 3, 0, Interpolate::Linear);
    // Without a list, Update alone moves the tween on. It is still running when it is added below,
    // which is why the list starts with a count of 1.
    loose.Update(context_, 1);
    ondrel::PropertyList list;
    list.Add(7, &loose);
    EXPECT_EQ(list.GetAnimatedCount(), 1);
    loose.ClearInterpolate();
    EXPECT_EQ(list.GetAnimatedCount(), 0);

    ondrel::FixedProperty never;
    never.Interpolate(fixed(), Raw(kOne), 0, 0, Interpolate::Linear);
    never.Update(context_, 1);
    EXPECT_EQ(never.Get(), Raw(kOne));
}

// The callback runs after the tween is gone and the change is told, so it may start the next tween.
TEST_F(Tween, TheCallbackMayChainAnotherTween) {
    struct Chain {
        ondrel::FixedProperty* property;
        static int Next(lua_State* state) {
            auto* chain = static_cast<Chain*>(lua_touserdata(state, lua_upvalueindex(1)));
            chain->property->Interpolate(chain->property->Get(), fixed(), 1, 0, Interpolate::Linear);
            return 0;
        }
    } chain{&opacity_};
    // The closure holds only a bare pointer to chain, so chain has to outlive every frame in which
    // the callback can run.
    lua_pushlightuserdata(L, &chain);
    lua_pushcclosure(L, &Chain::Next, 1);
    const LuaObjectRef next(L, -1);
    lua_pop(L, 1);

    opacity_.Interpolate(fixed(), Raw(2 * kOne), 1, 0, Interpolate::Linear, next);
    // Frame 3 ends the first tween and its callback starts the second, which is not stepped in
    // that same update. Frames 4 and 5 are its elapsed 0 and 1, going from 2 to 0, and frame 6
    // ends it; it has no callback, so the chain stops.
    EXPECT_EQ(RunFrames(6), (std::vector<std::int32_t>{0, 2 * kOne, 2 * kOne, 2 * kOne, 0, 0}));
    EXPECT_FALSE(opacity_.IsInterpolating());
    EXPECT_EQ(list_.GetAnimatedCount(), 0);
}

// A callback or a change listener may destroy the property's owner while the tween ends.
TEST_F(Tween, TheEndSurvivesItsPropertyBeingDestroyed) {
    struct Owner {
        std::unique_ptr<ondrel::FixedProperty> property = std::make_unique<ondrel::FixedProperty>();
        static int Destroy(lua_State* state) {
            static_cast<Owner*>(lua_touserdata(state, lua_upvalueindex(1)))->property.reset();
            return 0;
        }
        void OnChanged(const fixed& /*value*/) { property.reset(); }
    };
    Owner byCallback;
    lua_pushlightuserdata(L, &byCallback);
    lua_pushcclosure(L, &Owner::Destroy, 1);
    const LuaObjectRef destroy(L, -1);
    lua_pop(L, 1);
    byCallback.property->Interpolate(fixed(), Raw(kOne), 0, 0, Interpolate::Linear, destroy);
    // The one update of a zero-length tween ends it and runs the callback, which destroys the
    // property while its own Update is still on the call stack.
    byCallback.property->Update(context_, 1);
    EXPECT_EQ(byCallback.property, nullptr);

    Owner byListener;
    byListener.property->OnValueChanged.Connect(&byListener, &Owner::OnChanged);
    byListener.property->Interpolate(fixed(), Raw(kOne), 0, 0, Interpolate::Linear, Eval("done"));
    byListener.property->Update(context_, 1);
    EXPECT_EQ(byListener.property, nullptr);
    // The listener destroyed the property before the callback's turn, yet done is still called.
    // The ending must therefore not read the callback from the property once the change has been
    // told.
    EXPECT_EQ(Number("calls"), 1);
}

// A list steps its properties in the order of their names' hashes, and a tween started during the pass (by
// another tween's callback) is stepped in that pass only when its property comes later in that order. A
// property replaced under its name is no longer stepped by the list.
TEST_F(Tween, ATweenStartedDuringThePassStepsByItsPlaceInTheListsOrder) {
    struct Starts {
        ondrel::FixedProperty* earlier;
        ondrel::FixedProperty* later;
        static int Run(lua_State* state) {
            auto* starts = static_cast<Starts*>(lua_touserdata(state, lua_upvalueindex(1)));
            starts->earlier->Interpolate(Raw(5 * kOne), fixed(), 2, 0, Interpolate::Linear);
            starts->later->Interpolate(Raw(7 * kOne), fixed(), 2, 0, Interpolate::Linear);
            return 0;
        }
    };
    // The distinct raw starting values show which properties have not been stepped at all.
    ondrel::FixedProperty earlier(Raw(1));
    ondrel::FixedProperty ending(Raw(2));
    ondrel::FixedProperty later(Raw(3));
    ondrel::FixedProperty replaced(Raw(4));
    ondrel::PropertyList list;
    list.Add(10, &earlier);
    list.Add(20, &ending);
    list.Add(30, &later);
    list.Add(40, &replaced);
    Starts starts{&earlier, &later};
    lua_pushlightuserdata(L, &starts);
    lua_pushcclosure(L, &Starts::Run, 1);
    const LuaObjectRef start(L, -1);
    lua_pop(L, 1);

    replaced.Interpolate(Raw(9 * kOne), fixed(), 4, 0, Interpolate::Linear);
    ending.Interpolate(fixed(), Raw(kOne), 0, 0, Interpolate::Linear, start);
    list.Update(context_, 1);
    EXPECT_EQ(ending.Get(), Raw(kOne));
    // The pass was already beyond key 10 when the callback at key 20 ran, so this tween waits for
    // the next update. Key 30 was still ahead and takes its first step at once.
    EXPECT_EQ(earlier.Get(), Raw(1));
    EXPECT_EQ(later.Get(), Raw(7 * kOne));
    EXPECT_EQ(replaced.Get(), Raw(9 * kOne));
    // The ended tween is no longer counted; the two it started and the one at key 40 are.
    EXPECT_EQ(list.GetAnimatedCount(), 3);

    ondrel::FixedProperty replacement;
    list.Add(40, &replacement);
    list.Update(context_, 2);
    EXPECT_EQ(earlier.Get(), Raw(5 * kOne));
    // Elapsed 1 of 2 on the way from 7 to 0 gives 3.5, one step ahead of the earlier property. The
    // replaced one would be at 6.75 had the list stepped it again.
    EXPECT_EQ(later.Get(), Raw(7 * kOne / 2));
    EXPECT_EQ(replaced.Get(), Raw(9 * kOne));
}

}  // namespace
}  // namespace properties_test
