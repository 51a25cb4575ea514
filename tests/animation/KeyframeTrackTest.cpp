/*
 * Checks how a keyframe track stores its values and blends between them. Part of the tests add
 * keyframes and read frames back through Evaluate, which covers ordering, replacement and holding
 * outside the keys; the others call the static InterpolateValue with an elapsed and a total frame
 * count, which covers arithmetic, rounding and saturation without a track. Fixed-point
 * expectations are raw 16.16 numbers, so kOne stands for 1.0 and half of it is 32768.
 */
#include "Bstrlib/BString.h"
#include "kit/FixedRaw.h"
#include "ondrel/KeyframeTrack.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <utility>
#include <vector>

namespace {

using ondrel::Color;
using ondrel::HoldBlend;
using ondrel::Interpolate;
using ondrel::KeyframeTrack;
using ondrel::RectF;
using ondrel::Vector3;
using tarnwell::fixed;

using testkit::kOne;
using testkit::Raw;

// Uses EXPECT because gtest's ASSERT macros need a function returning void. When Evaluate fails,
// the test is marked as failed and the value-initialised T is returned, so the caller's comparison
// still runs.
template <class T, class Blend>
T ValueAt(const KeyframeTrack<T, Blend>& track, std::int32_t frame) {
    T value{};
    EXPECT_TRUE(track.Evaluate(frame, value)) << "frame " << frame;
    return value;
}

// The start value 77 differs from a default fixed, so a track that wrote a default while returning
// false would be noticed.
TEST(KeyframeTrack, EmptyTrackLeavesTheValue) {
    KeyframeTrack<fixed> track;
    fixed value = Raw(77);
    EXPECT_FALSE(track.Evaluate(0, value));
    EXPECT_EQ(value, Raw(77));
}

TEST(KeyframeTrack, OneKeyframeHoldsEverywhere) {
    KeyframeTrack<fixed> track;
    ASSERT_TRUE(track.AddKeyframe(12, Raw(5 * kOne)));
    for (std::int32_t frame : {-100, 0, 11, 12, 13, 1000}) {
        EXPECT_EQ(ValueAt(track, frame), Raw(5 * kOne)) << "frame " << frame;
    }
}

// Frame 11 is one of ten steps into the span, so it gives 100 × 1/10 = 10. Frames 5 and 25 lie
// outside the keys and take the nearest key's value rather than extending the line.
TEST(KeyframeTrack, FixedValuesHoldOutsideAndBlendLinearlyBetween) {
    KeyframeTrack<fixed> track;
    ASSERT_TRUE(track.AddKeyframe(10, fixed()));
    ASSERT_TRUE(track.AddKeyframe(20, Raw(100 * kOne)));
    const std::pair<std::int32_t, std::int32_t> expected[] = {
        {5, 0}, {10, 0}, {11, 10 * kOne}, {15, 50 * kOne}, {20, 100 * kOne}, {25, 100 * kOne}};
    for (const auto& [frame, raw] : expected) {
        EXPECT_EQ(ValueAt(track, frame).raw(), raw) << "frame " << frame;
    }
}

// Negative frames are ordinary positions. Frame -5 is half way from -10 to 0 and gives 15; frame
// 10 is half way from 0 to 20 and gives 30.
TEST(KeyframeTrack, KeyframesAddedOutOfOrderAreUsedInFrameOrder) {
    KeyframeTrack<fixed> track;
    ASSERT_TRUE(track.AddKeyframe(20, Raw(40 * kOne)));
    ASSERT_TRUE(track.AddKeyframe(-10, Raw(10 * kOne)));
    ASSERT_TRUE(track.AddKeyframe(0, Raw(20 * kOne)));
    EXPECT_EQ(track.GetKeyframeCount(), 3);
    EXPECT_EQ(ValueAt(track, -20).raw(), 10 * kOne);
    EXPECT_EQ(ValueAt(track, -5).raw(), 15 * kOne);
    EXPECT_EQ(ValueAt(track, 10).raw(), 30 * kOne);
    EXPECT_EQ(ValueAt(track, 30).raw(), 40 * kOne);
}

// The count stays at 2, and the blend must use the new value too: frame 5 is half of 3.0, not half
// of the replaced 1.0.
TEST(KeyframeTrack, AddingAtAnExistingFrameReplacesTheValue) {
    KeyframeTrack<fixed> track;
    ASSERT_TRUE(track.AddKeyframe(0, fixed()));
    ASSERT_TRUE(track.AddKeyframe(10, Raw(kOne)));
    ASSERT_TRUE(track.AddKeyframe(10, Raw(3 * kOne)));
    EXPECT_EQ(track.GetKeyframeCount(), 2);
    EXPECT_EQ(ValueAt(track, 10).raw(), 3 * kOne);
    EXPECT_EQ(ValueAt(track, 5).raw(), 3 * kOne / 2);
}

// Adding from the highest frame down puts every new key in front of the existing ones, so growth
// and insertion at the front are exercised together. Frame 33 lies between 32 (1600) and 34
// (1700), which gives 1650.
TEST(KeyframeTrack, ManyKeyframesGrowTheirList) {
    KeyframeTrack<std::int32_t> track;
    for (std::int32_t frame = 40; frame >= 0; --frame) {
        ASSERT_TRUE(track.AddKeyframe(frame * 2, frame * 100));
    }
    EXPECT_EQ(track.GetKeyframeCount(), 41);
    EXPECT_EQ(ValueAt(track, 33), 1650);
}

TEST(KeyframeTrack, LoopingBackGivesTheSameValues) {
    // A looping clip evaluates its frames again from the start: the track keeps no position.
    KeyframeTrack<fixed> track;
    ASSERT_TRUE(track.AddKeyframe(0, fixed()));
    ASSERT_TRUE(track.AddKeyframe(8, Raw(8 * kOne)));
    ASSERT_TRUE(track.AddKeyframe(16, fixed()));
    std::vector<std::int32_t> first;
    std::vector<std::int32_t> second;
    // Both passes run on the same track object, so a position remembered from the end of the first
    // pass would change the second.
    for (std::vector<std::int32_t>* pass : {&first, &second}) {
        for (std::int32_t frame = 0; frame <= 16; ++frame) {
            pass->push_back(ValueAt(track, frame).raw());
        }
    }
    EXPECT_EQ(first, second);
    EXPECT_EQ(first[4], 4 * kOne);
    EXPECT_EQ(first[12], 4 * kOne);
}

// The scaled change is truncated toward zero before it is added to the start. Falling from 10 to 0
// over 3 frames, the first step is 10 + (-10 / 3) = 10 - 3 = 7; rounding down would give 6.
TEST(KeyframeTrack, IntegersBlendWithTruncatingDivision) {
    KeyframeTrack<std::int32_t> track;
    ASSERT_TRUE(track.AddKeyframe(0, 0));
    ASSERT_TRUE(track.AddKeyframe(3, 10));
    ASSERT_TRUE(track.AddKeyframe(6, 0));
    const std::pair<std::int32_t, std::int32_t> expected[] = {{1, 3}, {2, 6}, {3, 10}, {4, 7}, {5, 4}};
    for (const auto& [frame, value] : expected) {
        EXPECT_EQ(ValueAt(track, frame), value) << "frame " << frame;
    }
}

// A quadratic start would give 10 × 1/9, about 1; the linear 10 × 1/3 gives the expected 3.
TEST(KeyframeTrack, IntegerBlendIgnoresTheEasingKind) {
    EXPECT_EQ(KeyframeTrack<std::int32_t>::InterpolateValue(1, 3, 0, 10, Interpolate::EaseInQuad), 3);
}

// Differences and products are taken wide enough for the ends of the 16.16 and integer ranges; only a result
// beyond the range saturates.
TEST(KeyframeTrack, BlendsAtTheEndsOfTheRanges) {
    constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
    constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
    struct IntCase {
        std::int32_t t, d, from, to, expected;
    };
    // In the first row the product 2148 × 1000000 is already above the 32-bit maximum of
    // 2147483647, although the result fits. From kMin to kMax the difference itself is 4294967295;
    // half of it, truncated, is 2147483647, and added to kMin that gives -1.
    const IntCase integers[] = {
        {2148, 5000, 0, 1000000, 429600},
        {3, 4, 0, 2000000000, 1500000000},
        {1, 1, kMin, kMax, kMax},
        {1, 2, kMin, kMax, -1},
        {1, 2, kMax, kMin, 0},
        {3, 1, 0, kMax, kMax},  // beyond the end: saturated
        {3, 1, 0, kMin, kMin},
        {5, 0, 42, 7, 42},      // no span: the start holds
    };
    for (const IntCase& c : integers) {
        EXPECT_EQ(KeyframeTrack<std::int32_t>::InterpolateValue(c.t, c.d, c.from, c.to, Interpolate::Linear),
                  c.expected)
            << c.t << " of " << c.d << " from " << c.from << " to " << c.to;
    }

    struct FixedCase {
        std::int32_t t, d;
        fixed from, to;
        std::int32_t kind;
        fixed expected;
    };
    // The change of 40000 in the first two rows does not fit 16.16, whose whole part ends at
    // 32767, while the results do: -20000 + 400 = -19600, and with the quadratic quarter -20000 +
    // 10000 = -10000. In the third row it is the duration of 40000 that exceeds the range.
    const FixedCase fixeds[] = {
        {1, 100, fixed::FromInt(-20000), fixed::FromInt(20000), Interpolate::Linear, fixed::FromInt(-19600)},
        {1, 2, fixed::FromInt(-20000), fixed::FromInt(20000), Interpolate::EaseInQuad, fixed::FromInt(-10000)},
        {20000, 40000, fixed(), fixed::FromInt(100), Interpolate::Linear, fixed::FromInt(50)},
        // Half way from the lowest to the highest value is -0.5 units, truncated toward zero.
        {1, 2, fixed::Min(), fixed::Max(), Interpolate::Linear, fixed()},
        // The overshoot of a Back curve beyond the range saturates.
        {1, 2, fixed(), fixed::Max(), Interpolate::EaseOutBack, fixed::Max()},
        {1, 2, fixed(), fixed::Min(), Interpolate::EaseOutBack, fixed::Min()},
    };
    for (const FixedCase& c : fixeds) {
        EXPECT_EQ(KeyframeTrack<fixed>::InterpolateValue(c.t, c.d, c.from, c.to, c.kind).raw(), c.expected.raw())
            << c.t << " of " << c.d << " from " << c.from.raw() << " to " << c.to.raw() << ", kind " << c.kind;
    }

    // 255 × 20000000 is 5.1 billion and needs more than 32 bits; the quotient 127.5 is truncated
    // to 127.
    EXPECT_EQ(KeyframeTrack<Color>::InterpolateValue(20000000, 40000000, Color(0, 0, 0, 255),
                                                     Color(255, 255, 255, 255), Interpolate::Linear),
              Color(127, 127, 127, 255));
}

// Frames far apart still blend by their distance: the spans are not made 16.16 or cut to 32 bits first.
TEST(KeyframeTrack, FarApartKeyframesBlendByTheirDistance) {
    KeyframeTrack<fixed> position;
    ASSERT_TRUE(position.AddKeyframe(0, fixed()));
    ASSERT_TRUE(position.AddKeyframe(40000, fixed::FromInt(100)));
    EXPECT_EQ(ValueAt(position, 20000), fixed::FromInt(50));

    KeyframeTrack<std::int32_t> counter;
    ASSERT_TRUE(counter.AddKeyframe(0, 0));
    ASSERT_TRUE(counter.AddKeyframe(5000, 1000000));
    EXPECT_EQ(ValueAt(counter, 2148), 429600);

    // From the first frame to the last: the span does not fit 32 bits.
    KeyframeTrack<std::int32_t> whole;
    ASSERT_TRUE(whole.AddKeyframe(std::numeric_limits<std::int32_t>::min(), 0));
    ASSERT_TRUE(whole.AddKeyframe(std::numeric_limits<std::int32_t>::max(), 1000));
    // Frame 0 is 2147483648 frames into a span of 4294967295, just over half, so 1000 × that
    // fraction truncates to 500.
    EXPECT_EQ(ValueAt(whole, 0), 500);
}

TEST(KeyframeTrack, ColoursBlendPerChannel) {
    using Track = KeyframeTrack<Color>;
    EXPECT_EQ(Track::InterpolateValue(1, 2, Color(0, 0, 0, 255), Color(255, 255, 255, 255), Interpolate::Linear),
              Color(127, 127, 127, 255));
    // Channels blend linearly whatever kind is passed: a Back curve would be below its start at
    // half way, yet red goes from 255 to 255 - 127 = 128 and alpha reaches 100.
    EXPECT_EQ(Track::InterpolateValue(1, 2, Color(255, 10, 0, 0), Color(0, 20, 0, 200), Interpolate::EaseInBack),
              Color(128, 15, 0, 100));
}

TEST(KeyframeTrack, CompositeValuesEaseEachComponent) {
    const Vector3 from(0, 10 * kOne, -4 * kOne);
    const Vector3 to(8 * kOne, 10 * kOne, 4 * kOne);
    EXPECT_EQ(KeyframeTrack<Vector3>::InterpolateValue(1, 4, from, to, Interpolate::Linear),
              Vector3(2 * kOne, 10 * kOne, -2 * kOne));
    // A quarter of the time on the linear curve and half of the time on the quadratic one both
    // cover a quarter of the change, so the two expectations are equal. The y component has no
    // change and must stay exactly at 10.
    EXPECT_EQ(KeyframeTrack<Vector3>::InterpolateValue(1, 2, from, to, Interpolate::EaseInQuad),
              Vector3(2 * kOne, 10 * kOne, -2 * kOne));

    const RectF rectFrom{fixed(), fixed(), Raw(100 * kOne), Raw(50 * kOne)};
    const RectF rectTo{Raw(10 * kOne), Raw(-10 * kOne), Raw(200 * kOne), Raw(50 * kOne)};
    const RectF half{Raw(5 * kOne), Raw(-5 * kOne), Raw(150 * kOne), Raw(50 * kOne)};
    EXPECT_EQ(KeyframeTrack<RectF>::InterpolateValue(5, 10, rectFrom, rectTo, Interpolate::Linear), half);
}

// Flags and texts hold without a blend being named, while integers blend by default and need
// HoldBlend to step. The change falls exactly on the next keyframe: frame 2 still gives 0 and
// frame 3 gives 10.
TEST(KeyframeTrack, HoldingKindsKeepTheEarlierValueUntilTheNextKeyframe) {
    KeyframeTrack<bool> flags;
    ASSERT_TRUE(flags.AddKeyframe(0, true));
    ASSERT_TRUE(flags.AddKeyframe(10, false));
    EXPECT_TRUE(ValueAt(flags, 9));
    EXPECT_FALSE(ValueAt(flags, 10));

    KeyframeTrack<Bstrlib::BString> texts;
    // The later key is added first, so holding also depends on the keys being sorted: frame 4 must
    // find the key at 1, not the first one added.
    ASSERT_TRUE(texts.AddKeyframe(5, Bstrlib::BString(u"first")));
    ASSERT_TRUE(texts.AddKeyframe(1, Bstrlib::BString(u"zero")));
    EXPECT_EQ(std::u16string(ValueAt(texts, 4).data()), u"zero");
    EXPECT_EQ(std::u16string(ValueAt(texts, 6).data()), u"first");

    KeyframeTrack<std::int32_t, HoldBlend<std::int32_t>> stepped;
    ASSERT_TRUE(stepped.AddKeyframe(0, 0));
    ASSERT_TRUE(stepped.AddKeyframe(3, 10));
    EXPECT_EQ(ValueAt(stepped, 2), 0);
    EXPECT_EQ(ValueAt(stepped, 3), 10);
}

TEST(KeyframeTrack, TweenStepsFollowTheEasingKind) {
    using Track = KeyframeTrack<fixed>;
    EXPECT_EQ(Track::InterpolateValue(1, 2, fixed(), Raw(kOne), Interpolate::Linear).raw(), 32768);
    EXPECT_EQ(Track::InterpolateValue(1, 2, fixed(), Raw(kOne), Interpolate::EaseInQuad).raw(), 16384);
    // At half time the out curve has covered 1 - 1/4 = 3/4 of the change, so 4.0 falling to zero
    // stands at 1.0.
    EXPECT_EQ(Track::InterpolateValue(1, 2, Raw(4 * kOne), fixed(), Interpolate::EaseOutQuad).raw(), kOne);
}

}  // namespace
