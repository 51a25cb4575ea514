#include "Bstrlib/BString.h"
#include "ondrel/KeyframeTrack.h"

#include <gtest/gtest.h>

#include <cstdint>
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

constexpr std::int32_t kOne = 65536;

fixed Raw(std::int32_t raw) { return fixed::FromRaw(raw); }

template <class T, class Blend>
T ValueAt(const KeyframeTrack<T, Blend>& track, std::int32_t frame) {
    T value{};
    EXPECT_TRUE(track.Evaluate(frame, value)) << "frame " << frame;
    return value;
}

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

TEST(KeyframeTrack, AddingAtAnExistingFrameReplacesTheValue) {
    KeyframeTrack<fixed> track;
    ASSERT_TRUE(track.AddKeyframe(0, fixed()));
    ASSERT_TRUE(track.AddKeyframe(10, Raw(kOne)));
    ASSERT_TRUE(track.AddKeyframe(10, Raw(3 * kOne)));
    EXPECT_EQ(track.GetKeyframeCount(), 2);
    EXPECT_EQ(ValueAt(track, 10).raw(), 3 * kOne);
    EXPECT_EQ(ValueAt(track, 5).raw(), 3 * kOne / 2);
}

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
    for (std::vector<std::int32_t>* pass : {&first, &second}) {
        for (std::int32_t frame = 0; frame <= 16; ++frame) {
            pass->push_back(ValueAt(track, frame).raw());
        }
    }
    EXPECT_EQ(first, second);
    EXPECT_EQ(first[4], 4 * kOne);
    EXPECT_EQ(first[12], 4 * kOne);
}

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

TEST(KeyframeTrack, IntegerBlendIgnoresTheEasingKindAndWraps) {
    using Track = KeyframeTrack<std::int32_t>;
    EXPECT_EQ(Track::InterpolateValue(1, 3, 0, 10, Interpolate::EaseInQuad), 3);
    // The difference and the product wrap in 32 bits instead of overflowing.
    EXPECT_EQ(Track::InterpolateValue(1, 1, -2147483647 - 1, 2147483647, Interpolate::Linear), 2147483647);
    EXPECT_EQ(Track::InterpolateValue(3, 4, 0, 2000000000, Interpolate::Linear), 426258176);
}

TEST(KeyframeTrack, ColoursBlendPerChannel) {
    using Track = KeyframeTrack<Color>;
    EXPECT_EQ(Track::InterpolateValue(1, 2, Color(0, 0, 0, 255), Color(255, 255, 255, 255), Interpolate::Linear),
              Color(127, 127, 127, 255));
    EXPECT_EQ(Track::InterpolateValue(1, 2, Color(255, 10, 0, 0), Color(0, 20, 0, 200), Interpolate::EaseInBack),
              Color(128, 15, 0, 100));
}

TEST(KeyframeTrack, CompositeValuesEaseEachComponent) {
    const Vector3 from(0, 10 * kOne, -4 * kOne);
    const Vector3 to(8 * kOne, 10 * kOne, 4 * kOne);
    EXPECT_EQ(KeyframeTrack<Vector3>::InterpolateValue(1, 4, from, to, Interpolate::Linear),
              Vector3(2 * kOne, 10 * kOne, -2 * kOne));
    EXPECT_EQ(KeyframeTrack<Vector3>::InterpolateValue(1, 2, from, to, Interpolate::EaseInQuad),
              Vector3(2 * kOne, 10 * kOne, -2 * kOne));

    const RectF rectFrom{fixed(), fixed(), Raw(100 * kOne), Raw(50 * kOne)};
    const RectF rectTo{Raw(10 * kOne), Raw(-10 * kOne), Raw(200 * kOne), Raw(50 * kOne)};
    const RectF half{Raw(5 * kOne), Raw(-5 * kOne), Raw(150 * kOne), Raw(50 * kOne)};
    EXPECT_EQ(KeyframeTrack<RectF>::InterpolateValue(5, 10, rectFrom, rectTo, Interpolate::Linear), half);
}

TEST(KeyframeTrack, HoldingKindsKeepTheEarlierValueUntilTheNextKeyframe) {
    KeyframeTrack<bool> flags;
    ASSERT_TRUE(flags.AddKeyframe(0, true));
    ASSERT_TRUE(flags.AddKeyframe(10, false));
    EXPECT_TRUE(ValueAt(flags, 9));
    EXPECT_FALSE(ValueAt(flags, 10));

    KeyframeTrack<Bstrlib::BString> texts;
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
    EXPECT_EQ(Track::InterpolateValue(1, 2, Raw(4 * kOne), fixed(), Interpolate::EaseOutQuad).raw(), kOne);
}

}  // namespace
