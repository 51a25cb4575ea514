// The scrolling motion alone: momentum decay, springs that land exactly on their target, and the pass counts
// they take. A pass here is what a layout does with momentum on: the momentum step, then the spring step.

#include "ondrel/lists/ScrollMotion.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>

namespace {

using ondrel::ScrollAxis;
using ondrel::ScrollMotion;
using ondrel::Vector3F;

// Runs passes until the motion rests or `limit` passes ran; the passes run.
int RunToRest(ScrollMotion& motion, int limit) {
    int passes = 0;
    while (motion.IsMoving() && passes < limit) {
        motion.StepMomentum();
        motion.StepSprings();
        ++passes;
    }
    return passes;
}

TEST(ScrollMotionTest, MomentumDecaysByTheDragAndStopsInThePassItFallsBelowAHundredth) {
    ScrollMotion motion;
    motion.AddMomentum(Vector3F(0.0f, 20.0f, 0.0f));
    motion.StepMomentum();
    EXPECT_FLOAT_EQ(motion.GetOffset().y, 20.0f);
    EXPECT_FLOAT_EQ(motion.GetMomentum().y, 18.0f);
    motion.StepMomentum();
    EXPECT_FLOAT_EQ(motion.GetOffset().y, 38.0f);
    EXPECT_FLOAT_EQ(motion.GetMomentum().y, 16.2f);
    // 20 × 0.9^72 is just above 0.01, 20 × 0.9^73 below it.
    int passes = 2;
    while (motion.StepMomentum()) {
        ++passes;
    }
    EXPECT_EQ(passes + 1, 73);
    EXPECT_EQ(motion.GetMomentum().y, 0.0f);
}

TEST(ScrollMotionTest, ASpringLandsExactlyOnItsTargetAndEnds) {
    struct Case {
        float offset;
        float momentum;
        float target;
    };
    const Case cases[] = {
        {700.0f, 0.0f, 400.0f}, {-150.0f, 0.0f, 0.0f}, {400.004f, 0.0f, 400.0f}, {0.0f, -40.0f, 0.0f},
        {1000.0f, 40.0f, 900.0f},
    };
    for (const Case& c : cases) {
        ScrollMotion motion;
        motion.SetOffset(Vector3F(0.0f, c.offset, 0.0f));
        motion.AddMomentum(Vector3F(0.0f, c.momentum, 0.0f));
        motion.StartSpring(ScrollAxis::Y, c.target);
        const int passes = RunToRest(motion, 150);
        EXPECT_LT(passes, 150) << c.offset;
        EXPECT_EQ(motion.GetOffset().y, c.target) << c.offset;
        EXPECT_FALSE(motion.IsSpringActive(ScrollAxis::Y));
        EXPECT_FALSE(motion.IsMoving());
    }
}

// Far from the origin the last spring steps fall under half a float step: without landing them on the target
// the offset would stop short and the motion would never rest.
TEST(ScrollMotionTest, ASpringFarFromTheOriginStillRests) {
    ScrollMotion motion;
    motion.SetOffset(Vector3F(0.0f, 1000000.0625f, 0.0f));
    motion.StartSpring(ScrollAxis::Y, 1000000.0f);
    EXPECT_LT(RunToRest(motion, 150), 150);
    EXPECT_EQ(motion.GetOffset().y, 1000000.0f);
    EXPECT_FALSE(motion.IsMoving());
}

TEST(ScrollMotionTest, SpringsRestExactlyWithinAHundredAndFiftyPassesFromAnyStart) {
    std::mt19937 random(2112);
    std::uniform_real_distribution<float> target(0.0f, 1000000.0f);
    std::uniform_real_distribution<float> distance(0.004f, 500.0f);
    std::uniform_real_distribution<float> momentum(-40.0f, 40.0f);
    std::bernoulli_distribution below(0.5);
    for (int trial = 0; trial < 4000; ++trial) {
        ScrollMotion motion;
        const float t = target(random);
        const float d = distance(random);
        const float offset = below(random) ? t - d : t + d;
        const float m = momentum(random);
        motion.SetOffset(Vector3F(0.0f, offset, 0.0f));
        motion.AddMomentum(Vector3F(0.0f, m, 0.0f));
        motion.StartSpring(ScrollAxis::Y, t);
        const int passes = RunToRest(motion, 150);
        ASSERT_FALSE(motion.IsMoving()) << "target " << t << " offset " << offset << " momentum " << m;
        ASSERT_LE(passes, 150);
        ASSERT_EQ(motion.GetOffset().y, t) << "offset " << offset << " momentum " << m;
        // At rest another pass changes nothing and asks for none.
        EXPECT_FALSE(motion.StepMomentum());
        EXPECT_FALSE(motion.StepSprings());
        ASSERT_EQ(motion.GetOffset().y, t);
    }
}

TEST(ScrollMotionTest, SpringSpeedIsClampedAndStopEndsAllMotion) {
    ScrollMotion motion;
    motion.SetOffset(Vector3F(0.0f, 5000.0f, 0.0f));
    motion.StartSpring(ScrollAxis::Y, 0.0f);
    motion.StepSprings();
    EXPECT_EQ(motion.GetMomentum().y, -50.0f);
    motion.Stop();
    EXPECT_FALSE(motion.IsMoving());
    EXPECT_EQ(motion.GetMomentum(), Vector3F());
}

}  // namespace
