/*
 * Pins down the exact results of a signed 16.16 fixed-point type, where the raw integer 65536
 * stands for 1.0. Most tests run a table of raw inputs through one operation and compare raw
 * outputs, so a change of a single bit in rounding shows up. Conversions and arithmetic come
 * first, with saturation at both ends of the range, then sine, cosine, tangent and square root.
 * Loops over many angles and values add general properties, such as symmetry and closeness to the
 * true result. The tests share constants and a helper but no changing state.
 */
#include "tarnwell/fixed.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

namespace {

using tarnwell::fixed;

// The largest value is 32767 + 65535/65536, while the smallest is exactly -32768. The range is not
// symmetric, which is why negating the minimum has to saturate.
constexpr std::int32_t kMaxRaw = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kMinRaw = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kOne = 65536;

// Takes the bits as they are, without scaling: Raw(1) is 1/65536, while fixed::FromInt(1) is 65536
// raw.
fixed Raw(std::int32_t raw) { return fixed::FromRaw(raw); }

TEST(Fixed, FromFloatTruncatesTowardZeroAndKeepsTinySigns) {
    const struct {
        float value;
        std::int32_t raw;
    } cases[] = {
        {1.0f, 65536},
        {-2.5f, -163840},
        {0.5f, 32768},
        {0.1f, 6553},
        {-0.1f, -6553},
        {0.0f, 0},
        {-0.0f, 0},
        {std::ldexp(1.0f, -16), 1},
        {std::ldexp(3.0f, -17), 1},
        {std::ldexp(1.0f, -17), 1},
        {1e-6f, 1},
        {-1e-6f, -1},
        {std::ldexp(1.0f, -121), 1},
        {-std::ldexp(1.0f, -121), -1},
        {std::ldexp(1.0f, -122), 0},
        {std::numeric_limits<float>::denorm_min(), 0},
        {32767.998046875f, 2147483520},
        {-32767.998046875f, -2147483520},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(fixed::FromFloat(c.value).raw(), c.raw) << c.value;
    }
}

// Finite values beyond the range stop at its ends, but infinities and NaN give 0. 32768.0 would
// need raw 2147483648, one more than an int32_t holds.
TEST(Fixed, FromFloatOutsideTheRange) {
    const struct {
        float value;
        std::int32_t raw;
    } cases[] = {
        {32768.0f, kMaxRaw},
        {-32768.0f, kMinRaw},  // exactly representable
        {40000.0f, kMaxRaw},
        {-1e10f, kMinRaw},
        {std::numeric_limits<float>::max(), kMaxRaw},
        {std::numeric_limits<float>::lowest(), kMinRaw},
        {std::numeric_limits<float>::infinity(), 0},
        {-std::numeric_limits<float>::infinity(), 0},
        {std::numeric_limits<float>::quiet_NaN(), 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(fixed::FromFloat(c.value).raw(), c.raw) << c.value;
    }
}

TEST(Fixed, IntegerAndFloatConversions) {
    const struct {
        std::int32_t n;
        std::int32_t raw;
    } fromInt[] = {
        {0, 0}, {1, kOne}, {-1, -kOne}, {32767, 32767 * kOne}, {-32768, kMinRaw},
        {32768, kMaxRaw}, {-32769, kMinRaw}, {kMaxRaw, kMaxRaw}, {kMinRaw, kMinRaw},
    };
    for (const auto& c : fromInt) {
        EXPECT_EQ(fixed::FromInt(c.n).raw(), c.raw) << c.n;
    }

    // ToInt rounds toward minus infinity, unlike FromFloat: raw -1 is a tiny negative fraction and
    // gives -1, and raw -65537 gives -2.
    const struct {
        std::int32_t raw;
        std::int32_t integer;
    } toInt[] = {
        {0, 0}, {65535, 0}, {65536, 1}, {-1, -1}, {-65536, -1}, {-65537, -2}, {kMaxRaw, 32767}, {kMinRaw, -32768},
    };
    for (const auto& c : toInt) {
        EXPECT_EQ(Raw(c.raw).ToInt(), c.integer) << c.raw;
    }

    EXPECT_EQ(Raw(98304).ToFloat(), 1.5f);
    EXPECT_EQ(Raw(1).ToFloat(), std::ldexp(1.0f, -16));
    EXPECT_EQ(Raw(kMinRaw).ToFloat(), -32768.0f);
    // -2.5 has an exact float form, so the round trip must return the same bits.
    EXPECT_EQ(fixed::FromFloat(Raw(-163840).ToFloat()).raw(), -163840);
}

// One operand is halved before the multiplication, which leaves 15 bits to shift out afterwards
// instead of 16. The halving loses an odd operand's low bit: 131073 >> 1 is 65536, and 65536 ×
// 65536 >> 15 is 131072, not 131073. Swapping the operands must not change the result.
TEST(Fixed, MultiplyDropsTheLowBitOfTheLargerOperand) {
    const struct {
        std::int32_t a, b, product;
    } cases[] = {
        {65537, 65537, 65537},       // 32768 × 65537 >> 15, not 65538
        {131073, 65536, 131072},     // the larger is odd: its low bit goes
        {65536, 131073, 131072},     // either order
        {65537, 131072, 131074},     // the smaller is odd: exact
        {2 * kOne, 3 * kOne, 6 * kOne},
        {-2 * kOne, 3 * kOne, -6 * kOne},
        {-2 * kOne, -3 * kOne, 6 * kOne},
        {kOne / 2, kOne / 2, kOne / 4},
        {-65537, 65537, -65537},     // 32768 × -65537 >> 15
        {-65537, -65537, 65539},     // -65537 >> 1 is -32769: 32769 × 65537 >> 15
        {-1, 3, -1},                 // 1 × -1 >> 15: the shift rounds toward minus infinity
        {-1, 1, 0},                  // 1 >> 1 leaves nothing to multiply
        {kMinRaw, kOne, kMinRaw},
    };
    for (const auto& c : cases) {
        EXPECT_EQ((Raw(c.a) * Raw(c.b)).raw(), c.product) << c.a << " * " << c.b;
    }
}

// The quotient is a × 65536 / b with the fraction dropped. For -1 / 3 that is -21845.33 and so
// -21845, where the multiplication's rounding toward minus infinity would give -21846.
TEST(Fixed, DivideTruncatesTowardZero) {
    const struct {
        std::int32_t a, b, quotient;
    } cases[] = {
        {kOne, 2 * kOne, kOne / 2},
        {7 * kOne, 2 * kOne, 229376},
        {-7 * kOne, 2 * kOne, -229376},
        {kOne, 3 * kOne, 21845},
        {-kOne, 3 * kOne, -21845},
        {1, 3 * kOne, 0},
        {-1, 3 * kOne, 0},
        {kMinRaw, kOne, kMinRaw},
        {3 * kOne, -kOne, -3 * kOne},
    };
    for (const auto& c : cases) {
        EXPECT_EQ((Raw(c.a) / Raw(c.b)).raw(), c.quotient) << c.a << " / " << c.b;
    }
}

// Overflow stops at the nearer end of the range instead of wrapping: 200 × 200 is 40000, above
// 32767.99. Division by zero takes the end that matches the sign of the dividend, and 0 / 0 is 0.
// Max plus Min fits, so it stays exact at raw -1.
TEST(Fixed, ResultsOutsideTheRangeSaturate) {
    const fixed big = fixed::FromInt(200);
    const fixed one = fixed::FromInt(1);
    const struct {
        const char* name;
        fixed result;
        std::int32_t raw;
    } cases[] = {
        {"200 * 200", big * big, kMaxRaw},
        {"-200 * 200", -big * big, kMinRaw},
        {"min * min", fixed::Min() * fixed::Min(), kMaxRaw},
        {"min * -1", fixed::Min() * -one, kMaxRaw},
        {"30000 / 0.5", fixed::FromInt(30000) / fixed::FromFloat(0.5f), kMaxRaw},
        {"min / -1 raw", fixed::Min() / Raw(-1), kMaxRaw},
        {"1 / 0", one / fixed(), kMaxRaw},
        {"-1 raw / 0", Raw(-1) / fixed(), kMinRaw},
        {"0 / 0", fixed() / fixed(), 0},
        {"max + 1 raw", fixed::Max() + Raw(1), kMaxRaw},
        {"min - 1 raw", fixed::Min() - Raw(1), kMinRaw},
        {"max + min", fixed::Max() + fixed::Min(), -1},
        {"-min", -fixed::Min(), kMaxRaw},
        {"-max", -fixed::Max(), kMinRaw + 1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.result.raw(), c.raw) << c.name;
    }
}

TEST(Fixed, CompoundAssignmentAndComparison) {
    fixed value = fixed::FromInt(3);
    value += fixed::FromInt(1);
    value *= fixed::FromInt(2);
    value -= fixed::FromFloat(0.5f);
    value /= fixed::FromInt(5);
    EXPECT_EQ(value.raw(), 98304);  // ((3 + 1) × 2 - 0.5) / 5 = 1.5

    EXPECT_LT(fixed::Min(), Raw(-1));
    EXPECT_LE(fixed(), Raw(0));
    // 32767 is raw 2147418112, which leaves 65535 fractional steps up to the maximum.
    EXPECT_GT(fixed::Max(), fixed::FromInt(32767));
    EXPECT_NE(Raw(1), Raw(2));
}

// Angles are radians in raw units. The expected values are the method's own results, not the true
// ones: the sine of 1.0 is 55120 here, while the exact value is near 55147. A whole turn counts as
// 4 × 102943 = 411772 units, so 16.0, raw 1048576, becomes 1048576 - 823544 = 225032 and both rows
// agree.
TEST(Fixed, SinCosFollowsTheRotationResults) {
    const struct {
        std::int32_t angle, sine, cosine;
    } cases[] = {
        {0, 0, 65536},
        {65536, 55120, 35436},
        {-65536, -55120, 35436},
        {32768, 31400, 57540},
        {2 * kOne, 59564, -27296},
        {3 * kOne, 9216, -64904},
        {-3 * kOne, -9216, -64904},
        {102944, 65512, -28},      // π/2: the rotation's residuals stay
        {205887, 36, -65536},      // π
        {16 * kOne, -18860, -62776},
        {225032, -18860, -62776},  // 16.0 reduced by two turns of 102943 angle units
        {13, -16, 65536},          // a tiny angle still goes through the rotation
    };
    for (const auto& c : cases) {
        fixed sine;
        fixed cosine;
        fixed::SinCos(Raw(c.angle), sine, cosine);
        EXPECT_EQ(sine.raw(), c.sine) << c.angle;
        EXPECT_EQ(cosine.raw(), c.cosine) << c.angle;
    }
}

TEST(Fixed, SinCosIsCloseSymmetricAndInStepsOfFour) {
    // Covers about two turns on each side of zero. The step of 388 is a multiple of four, like the
    // start.
    for (std::int32_t angle = -8 * 102944; angle <= 8 * 102944; angle += 4 * 97) {
        fixed sine;
        fixed cosine;
        fixed::SinCos(Raw(angle), sine, cosine);
        const double radians = angle / 65536.0;
        // 72 raw units are about 0.0011, the largest error accepted against the library's sine and
        // cosine.
        EXPECT_NEAR(sine.raw(), std::sin(radians) * 65536, 72) << angle;
        EXPECT_NEAR(cosine.raw(), std::cos(radians) * 65536, 72) << angle;
        EXPECT_EQ(sine.raw() % 4, 0) << angle;
        EXPECT_EQ(cosine.raw() % 4, 0) << angle;

        // Sine must be exactly odd and cosine exactly even, with no tolerance, although each may
        // be off from the true value.
        fixed mirroredSine;
        fixed mirroredCosine;
        fixed::SinCos(Raw(-angle), mirroredSine, mirroredCosine);
        if (angle != 0) {
            EXPECT_EQ(mirroredSine.raw(), -sine.raw()) << angle;
        }
        EXPECT_EQ(mirroredCosine.raw(), cosine.raw()) << angle;
    }
}

TEST(Fixed, TrigonometryAtTheEndsOfTheRange) {
    // These angles are near ±32768 radians and take thousands of turns to reduce. The minimum is
    // the delicate one, since its negation does not fit in 32 bits.
    for (const std::int32_t angle : {kMaxRaw, kMaxRaw - 3, kMinRaw, kMinRaw + 4}) {
        fixed sine;
        fixed cosine;
        fixed::SinCos(Raw(angle), sine, cosine);
        EXPECT_LE(std::abs(sine.raw()), kOne) << angle;
        EXPECT_LE(std::abs(cosine.raw()), kOne) << angle;
        // The limit, about 2339.7, is the magnitude that Tan gives at π/2.
        EXPECT_LE(std::abs(fixed::Tan(Raw(angle)).raw()), 153335512) << angle;
    }
}

// The results match sine over cosine with the two low bits dropped: for 1.0, 55120 / 35436 × 65536
// is about 101939.96, and the multiple of four below it is 101936.
TEST(Fixed, TanFollowsTheRotationResults) {
    const struct {
        std::int32_t angle, tangent;
    } cases[] = {
        {0, -32},  // the rotation's residual: no special case for 0
        {65536, 101936},
        {-65536, -101936},
        {32768, 35760},
        {3 * kOne, -9304},
        {5 * kOne, -221060},
        {102944, 153335512},  // π/2 stays finite
        {-102944, -153335512},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(fixed::Tan(Raw(c.angle)).raw(), c.tangent) << c.angle;
    }
}

TEST(Fixed, TanIsOddAndDefinedOverAWholeTurn) {
    // Starts at 4 because Tan(0) is -32, which is not its own negative. The assertions are fatal
    // so that one broken rule does not print a failure for each of the 102944 angles.
    for (std::int32_t angle = 4; angle <= 4 * 102944; angle += 4) {
        const std::int32_t tangent = fixed::Tan(Raw(angle)).raw();
        ASSERT_EQ(fixed::Tan(Raw(-angle)).raw(), -tangent) << angle;
        ASSERT_EQ(tangent % 4, 0) << angle;
    }
}

// The root of the raw value is taken as a whole number and multiplied by 256, so the low eight
// bits are zero: raw 131072 has root 362, and 362 × 256 is 92672. Negative input gives 0. The
// maximum has whole root 46340 with remainder 88047, more than the root, so it rounds up to 46341.
TEST(Fixed, SqrtKeepsEightFractionalBits) {
    const struct {
        std::int32_t value, root;
    } cases[] = {
        {0, 0},
        {-5, 0},
        {kMinRaw, 0},
        {1, 256},
        {3, 512},             // isqrt 1, remainder 2: rounded up
        {65536, 65536},
        {131072, 92672},      // 1.4140625
        {262144, 131072},
        {100 * kOne, 10 * kOne},
        {kMaxRaw, 11863296},  // isqrt 46341 after rounding
    };
    for (const auto& c : cases) {
        EXPECT_EQ(fixed::Sqrt(Raw(c.value)).raw(), c.root) << c.value;
    }
}

TEST(Fixed, SqrtRoundsToTheNearestRoot) {
    // The counter has 64 bits because the last step goes past the largest int32_t, and because
    // 46341 squared does not fit in one either.
    for (std::int64_t value = 0; value <= kMaxRaw; value += 7919 * 13) {
        const std::int64_t root = fixed::Sqrt(Raw(static_cast<std::int32_t>(value))).raw() / 256;
        // A whole root r is nearest when its square is no further than about r from the value. For
        // 3, r = 2 passes with a distance of 1, while r = 1 would fail with 2.
        EXPECT_LE(std::abs(root * root - value), root) << value;
    }
}

}  // namespace
