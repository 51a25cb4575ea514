// Keyframes loaded from documents, in both formats, and the values they give frame by frame.

#include "PropertyTestKit.h"
#include "kit/FixedRaw.h"

#include "ondrel/KeyframeTrack.h"
#include "ondrel/PropertyKinds.h"
#include "ondrel/PropertyList.h"
#include "ondrel/UpdateContext.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
#include <vector>

namespace properties_test {
namespace {

using Bstrlib::BString;
using ondrel::NameHash;
using tarnwell::fixed;

using testkit::kOne;
using testkit::Raw;

// Writes an animated "Property" child named `name` with keyframes at the frames, their values written by
// `value(node, v)`.
template <class V, class WriteValue>
void AnimatedProperty(testkit::DocumentNode& owner, const char16_t* name,
                      const std::vector<std::pair<std::int32_t, V>>& keys, WriteValue value) {
    testkit::DocumentNode& property = owner.Property(name).Bool(u"Animated", true);
    testkit::DocumentNode& keyframes = property.Child(u"Keyframes");
    // Keyframes are written in the order given, without sorting, so a test can hand them over out
    // of frame order.
    for (const auto& [frame, v] : keys) {
        // Int hands back the node it wrote to, so the callback puts the value beside Frame on the
        // same keyframe.
        value(keyframes.Child(u"Keyframe").Int(u"Frame", frame), v);
    }
}

// Takes the raw fixed-point number, so tests give their values as multiples of kOne and need no
// fixed objects in the key lists.
void FixedValue(testkit::DocumentNode& node, std::int32_t v) { node.Fixed(u"Value", Raw(v)); }
void IntValue(testkit::DocumentNode& node, std::int32_t v) { node.Int(u"Value", v); }

// Holds the list and context that a test's properties share. A test calls Register, then loads the
// list, then steps it with ValuesAt; the order matters because a property must be animatable
// before the load for its "Animated" flag to be read.
class KeyframeLoad : public DocumentTest {
protected:
    // The property's value after the list's update at each frame.
    template <class Property>
    auto ValuesAt(Property& property, const std::vector<std::int32_t>& frames) {
        // The decay drops any const or reference from what Get returns, so the vector keeps copies
        // that later updates cannot change.
        std::vector<std::decay_t<decltype(property.Get())>> values;
        // Frames are visited in the order given with no reset between them, so a caller can step
        // backwards or repeat a frame.
        for (const std::int32_t frame : frames) {
            list.Update(context, frame);
            values.push_back(property.Get());
        }
        return values;
    }

    template <class Property>
    void Register(const char16_t* name, Property& property) {
        property.SetAnimatable(true);
        list.Add(NameHash(name), &property);
    }

    ondrel::UpdateContext context;
    ondrel::PropertyList list;
};

TEST_P(KeyframeLoad, OneKeyframeHoldsOnEveryFrame) {
    testkit::DocumentBuilder builder;
    AnimatedProperty<std::int32_t>(builder.Node(u"Clip"), u"Opacity", {{12, 5 * kOne}}, FixedValue);
    ondrel::FixedProperty opacity;
    Register(u"Opacity", opacity);
    ChangeRecorder<fixed> changes(opacity);
    const ondrel::DeserializerNodePtr node = Load(builder, u"Clip");
    ASSERT_TRUE(node);
    list.Load(*node);

    EXPECT_EQ(list.GetAnimatedCount(), 1);
    // The only key is at frame 12, so frames before it (0 and 11) and after it (13 and 1000) have
    // nothing to blend with and take its value. These five updates and the load make the six
    // notifications expected below.
    for (const fixed value : ValuesAt(opacity, {0, 11, 12, 13, 1000})) {
        EXPECT_EQ(value, Raw(5 * kOne));
    }
    // The load tells the owner once, then every frame the track evaluates, although the value holds.
    EXPECT_EQ(changes.count(), 6u);
}

TEST_P(KeyframeLoad, KeyframesWrittenOutOfOrderAreUsedInFrameOrder) {
    testkit::DocumentBuilder builder;
    // The keys come as 20, -10, 10. Blending neighbours in written order would pair 20 with -10,
    // so the values below hold only if the track orders them by frame.
    AnimatedProperty<std::int32_t>(builder.Node(u"Clip"), u"Opacity",
                                   {{20, 100 * kOne}, {-10, -50 * kOne}, {10, 0}}, FixedValue);
    ondrel::FixedProperty opacity;
    Register(u"Opacity", opacity);
    const ondrel::DeserializerNodePtr node = Load(builder, u"Clip");
    ASSERT_TRUE(node);
    list.Load(*node);

    // From -10 to 10 the value climbs from -50 to 0: frame 0 is half way and gives -25, frame 5 is
    // three quarters along and gives -12.5. Frame 15 lies half way from 0 to 100 and gives 50.
    // Outside the keys the nearest one holds, so -20 gives -50 and 25 gives 100.
    EXPECT_EQ(ValuesAt(opacity, {-20, -10, 0, 5, 10, 15, 20, 25}),
              (std::vector<fixed>{Raw(-50 * kOne), Raw(-50 * kOne), Raw(-25 * kOne), Raw(-25 * kOne / 2), Raw(0),
                                  Raw(50 * kOne), Raw(100 * kOne), Raw(100 * kOne)}));
}

// Stepped, Boolean and text kinds hold each value until the next keyframe; integers blend linearly.
TEST_P(KeyframeLoad, HoldingKindsHoldAndIntegersBlend) {
    testkit::DocumentBuilder builder;
    testkit::DocumentNode& clip = builder.Node(u"Clip");
    // Stepped and Linear get the same keys, so any difference in their values comes from the kind
    // of the property.
    AnimatedProperty<std::int32_t>(clip, u"Stepped", {{0, 0}, {3, 10}}, IntValue);
    AnimatedProperty<std::int32_t>(clip, u"Linear", {{0, 0}, {3, 10}}, IntValue);
    AnimatedProperty<bool>(clip, u"Visible", {{0, true}, {3, false}},
                           [](testkit::DocumentNode& node, bool v) { node.Bool(u"Value", v); });
    AnimatedProperty<const char16_t*>(clip, u"Label", {{0, u"one"}, {3, u"two"}},
                                      [](testkit::DocumentNode& node, const char16_t* v) { node.String(u"Value", v); });
    ondrel::SteppedIntProperty stepped;
    ondrel::IntProperty linear;
    ondrel::BoolProperty visible;
    ondrel::StringProperty label;
    Register(u"Stepped", stepped);
    Register(u"Linear", linear);
    Register(u"Visible", visible);
    Register(u"Label", label);
    const ondrel::DeserializerNodePtr node = Load(builder, u"Clip");
    ASSERT_TRUE(node);
    list.Load(*node);
    EXPECT_EQ(list.GetAnimatedCount(), 4);

    const std::vector<std::int32_t> frames = {0, 1, 2, 3, 4};
    std::vector<std::int32_t> steppedValues, linearValues;
    std::vector<bool> visibleValues;
    std::vector<BString> labels;
    // ValuesAt reads one property, so the loop is written out here to read four after a single
    // update per frame.
    for (const std::int32_t frame : frames) {
        list.Update(context, frame);
        steppedValues.push_back(stepped.Get());
        linearValues.push_back(linear.Get());
        visibleValues.push_back(visible.Get());
        labels.push_back(label.Get());
    }
    // The new value starts on the keyframe's own frame: 0 through frame 2, then 10 at frame 3.
    EXPECT_EQ(steppedValues, (std::vector<std::int32_t>{0, 0, 0, 10, 10}));
    // A third of the way from 0 to 10 is 3.33 and two thirds is 6.67. The results 3 and 6 show
    // that the fraction is dropped, since rounding would give 7 at frame 2.
    EXPECT_EQ(linearValues, (std::vector<std::int32_t>{0, 3, 6, 10, 10}));
    EXPECT_EQ(visibleValues, (std::vector<bool>{true, true, true, false, false}));
    EXPECT_EQ(labels, (std::vector<BString>{BString(u"one"), BString(u"one"), BString(u"one"), BString(u"two"),
                                            BString(u"two")}));
}

// A looping clip goes back to its first frame: the keyframes give the same values again, and every frame is
// told, after the load, whether or not its value differs.
TEST_P(KeyframeLoad, ALoopingClipReplaysTheKeyframes) {
    testkit::DocumentBuilder builder;
    testkit::DocumentNode& clip = builder.Node(u"Clip");
    AnimatedProperty<std::pair<std::int32_t, std::int32_t>>(
        clip, u"Position", {{0, {0, 0}}, {2, {2 * kOne, -4 * kOne}}},
        [](testkit::DocumentNode& node, std::pair<std::int32_t, std::int32_t> v) {
            // The pair carries the first two components; the third is 0 in both keyframes.
            node.Vector3(u"Value", Raw(v.first), Raw(v.second), Raw(0));
        });
    // The starting value matches neither keyframe, so the zeros expected at frame 0 must come from
    // the track.
    ondrel::Vector3Property position(ondrel::Vector3(9, 9, 9));
    Register(u"Position", position);
    ChangeRecorder<ondrel::Vector3> changes(position);
    const ondrel::DeserializerNodePtr node = Load(builder, u"Clip");
    ASSERT_TRUE(node);
    list.Load(*node);

    const ondrel::Vector3 start(0, 0, 0);
    // Vector3 takes raw numbers here. Frame 1 is half way between the keys, so (2, -4) in units of
    // kOne becomes (1, -2).
    const ondrel::Vector3 middle(kOne, -2 * kOne, 0);
    const ondrel::Vector3 end(2 * kOne, -4 * kOne, 0);
    // The step from 2 back to 0 is the loop, and the repeated 2 at the end is an update that
    // changes nothing.
    const auto values = ValuesAt(position, {0, 1, 2, 0, 1, 2, 2});
    EXPECT_TRUE((values == std::vector<ondrel::Vector3>{start, middle, end, start, middle, end, end}));
    // One notification from the load and seven from the updates, the unchanged last frame
    // included.
    EXPECT_EQ(changes.count(), 8u);
}

// A tween overrides the keyframes while it runs; the frame after it ends, the keyframes lead again.
TEST_P(KeyframeLoad, ATweenOverridesTheKeyframesWhileItRuns) {
    testkit::DocumentBuilder builder;
    AnimatedProperty<std::int32_t>(builder.Node(u"Clip"), u"Opacity", {{0, 7 * kOne}}, FixedValue);
    ondrel::FixedProperty opacity;
    Register(u"Opacity", opacity);
    const ondrel::DeserializerNodePtr node = Load(builder, u"Clip");
    ASSERT_TRUE(node);
    list.Load(*node);

    opacity.Interpolate(fixed(), Raw(kOne), 1, 0, ondrel::Interpolate::Linear);
    // The property counts twice while the tween runs, once for its keyframes and once for the
    // tween.
    EXPECT_EQ(list.GetAnimatedCount(), 2);
    // The tween gives 0 at the first update and reaches its end value at the second. It still
    // holds that value at the third, and the keyframe's 7 comes back at the fourth.
    EXPECT_EQ(ValuesAt(opacity, {0, 1, 2, 3}), (std::vector<fixed>{Raw(0), Raw(kOne), Raw(kOne), Raw(7 * kOne)}));
    EXPECT_EQ(list.GetAnimatedCount(), 1);  // keyframe-driven properties stay counted
}

TEST_P(KeyframeLoad, AnAnimatedPropertyWithoutKeyframesIsLeftAlone) {
    testkit::DocumentBuilder builder;
    // Value is given beside "Animated" and differs from the property's own 3, so the checks below
    // can tell which of the two it ends up with.
    builder.Node(u"Clip").Property(u"Opacity").Bool(u"Animated", true).Fixed(u"Value", Raw(kOne));
    ondrel::FixedProperty opacity(Raw(3 * kOne));
    Register(u"Opacity", opacity);
    ChangeRecorder<fixed> changes(opacity);
    const ondrel::DeserializerNodePtr node = Load(builder, u"Clip");
    ASSERT_TRUE(node);
    list.Load(*node);

    EXPECT_TRUE(opacity.IsAnimated());
    // IsAnimated and the list's count are separate answers: the flag was read from the document,
    // but with no keyframes there is nothing for the list to step.
    EXPECT_EQ(list.GetAnimatedCount(), 0);
    EXPECT_EQ(opacity.Get(), Raw(3 * kOne));
    EXPECT_EQ(changes.count(), 0u);
}

// Loading into a track directly: what ends a load, what stays, and what a frame left out means.
TEST_P(KeyframeLoad, TrackLoadStopsAtAKeyframeWithoutAValue) {
    struct Case {
        const char* what;
        // A plain function pointer, so the lambdas in the table must not capture anything.
        void (*write)(testkit::DocumentNode& property);
        bool loaded;
        std::vector<std::pair<std::int32_t, std::int32_t>> keys;  // (frame, value) held afterwards
    };
    // The return value and the keys held are checked apart, because they do not follow from each
    // other: an empty "Keyframes" child loads with true and no keys, and a load that returns false
    // can still leave keys behind.
    const Case cases[] = {
        {"no Keyframes child", [](testkit::DocumentNode&) {}, false, {}},
        {"no Keyframe children", [](testkit::DocumentNode& p) { p.Child(u"Keyframes"); }, true, {}},
        {"a keyframe without Value",
         [](testkit::DocumentNode& p) {
             testkit::DocumentNode& keys = p.Child(u"Keyframes");
             keys.Child(u"Keyframe").Int(u"Frame", 4).Int(u"Value", 40);
             // Loading stops here and returns false. The key at frame 4, read before it, stays in
             // the track, and the valid one at frame 6 after it is not taken.
             keys.Child(u"Keyframe").Int(u"Frame", 5);
             keys.Child(u"Keyframe").Int(u"Frame", 6).Int(u"Value", 60);
         },
         false,
         {{4, 40}}},
        {"frame left out, and a frame given twice",
         [](testkit::DocumentNode& p) {
             testkit::DocumentNode& keys = p.Child(u"Keyframes");
             // Without a Frame the key lands on frame 0.
             keys.Child(u"Keyframe").Int(u"Value", 1);
             keys.Child(u"Keyframe").Int(u"Frame", 8).Int(u"Value", 2);
             // The later key for a frame replaces the earlier one, so frame 8 gives 3 and the
             // track counts two keys, not three.
             keys.Child(u"Keyframe").Int(u"Frame", 8).Int(u"Value", 3);
         },
         true,
         {{0, 1}, {8, 3}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testkit::DocumentBuilder builder;
        c.write(builder.Node(u"Clip").Property(u"Steps"));
        const ondrel::DeserializerNodePtr clip = Load(builder, u"Clip");
        ASSERT_TRUE(clip);
        ondrel::DeserializerNodeList properties;
        clip->GetChildren(NameHash(u"Property"), properties);
        // Asserted, because the first element is used right below.
        ASSERT_EQ(properties.size(), 1u);

        ondrel::KeyframeTrack<std::int32_t, ondrel::HoldBlend<std::int32_t>> track;
        // The track is given its value reader by the caller, so this runs the load without a
        // property or a list around it.
        EXPECT_EQ(track.Load(*properties[0], &ondrel::IntValueReader::Read), c.loaded);
        ASSERT_EQ(track.GetKeyframeCount(), static_cast<std::int32_t>(c.keys.size()));
        for (const auto& [frame, value] : c.keys) {
            // No case holds -1, so an Evaluate that returned true without writing its result would
            // be noticed.
            std::int32_t out = -1;
            EXPECT_TRUE(track.Evaluate(frame, out));
            EXPECT_EQ(out, value) << "frame " << frame;
        }
    }
}

// TEST_P defines tests without running them; a new parameterized suite needs an instantiation such
// as this one.
PROPERTIES_FOR_EACH_FORMAT(KeyframeLoad);

}  // namespace
}  // namespace properties_test
