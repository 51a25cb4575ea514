/*
 * Checks the 16.16 Vector3 and its float counterpart Vector3F: arithmetic, lengths, normalizing,
 * products and conversion from fixed to float. Integer arguments are raw words in both classes, so
 * kOne stands for 1.0 and Whole converts whole numbers. Fixed-point results are compared exactly
 * except where a root or quotient is rounded, and the edge cases are division by zero and 32-bit
 * overflow.
 */
#include "kit/FixedRaw.h"
#include "ondrel/Vector3.h"
#include "ondrel/Vector3F.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace {

using ondrel::Vector3;
using ondrel::Vector3F;
using tarnwell::fixed;

using testkit::kOne;

// Converts whole units. The Vector3 constructor given plain integers would read them as raw words,
// making 1 mean 1/65536.
Vector3 Whole(int x, int y, int z) { return Vector3(fixed::FromInt(x), fixed::FromInt(y), fixed::FromInt(z)); }

TEST(Vector3, IntegerScalingTakesTheIntAsARawWord) {
    struct Case {
        std::int32_t n;
        bool multiply;
        Vector3 expected;
    };
    // 131072 is 2.0 in 16.16, so multiplying (1, -2, 3) by it gives (2, -4, 6), and dividing by
    // 32768, which is 0.5, gives the same.
    const Case cases[] = {
        {131072, true, Whole(2, -4, 6)},          // × 2.0
        {32768, true, Vector3(32768, -kOne, 98304)},  // × 0.5
        {kOne, true, Whole(1, -2, 3)},            // × 1.0 leaves it
        {131072, false, Vector3(32768, -kOne, 98304)},  // / 2.0
        {32768, false, Whole(2, -4, 6)},          // / 0.5
    };
    for (const Case& c : cases) {
        Vector3 v = Whole(1, -2, 3);
        if (c.multiply) {
            v *= c.n;
        } else {
            v /= c.n;
        }
        EXPECT_EQ(v, c.expected) << "n " << c.n << (c.multiply ? " *" : " /");
    }
}

TEST(Vector3, DivisionByZeroSaturatesInsteadOfTrapping) {
    Vector3 v = Whole(1, -2, 0);
    v /= 0;
    // The sign of the numerator picks the limit: 1 / 0 gives the maximum, -2 / 0 the minimum, and
    // 0 / 0 gives 0.
    EXPECT_EQ(v, Vector3(fixed::Max(), fixed::Min(), fixed()));

    Vector3 w = Whole(4, 4, 4);
    w /= Whole(2, 0, -1);
    // Only the component with the zero divisor saturates, while the others divide as usual.
    EXPECT_EQ(w, Vector3(fixed::FromInt(2), fixed::Max(), fixed::FromInt(-4)));
}

TEST(Vector3, SumsWrapAroundInThirtyTwoBits) {
    constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
    constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
    Vector3 v(kMax, kMin, 5);
    // One raw unit beyond the maximum lands on the minimum. The subtraction below crosses the same
    // border the other way.
    v += Vector3(1, 0, 1);
    EXPECT_EQ(v, Vector3(kMin, kMin, 6));
    v -= Vector3(0, 1, 6);
    EXPECT_EQ(v, Vector3(kMin, kMax, 0));
}

TEST(Vector3, ComponentProducts) {
    Vector3 v = Whole(2, 3, -4);
    // The raw words stand for 0.5, 3 and 1, which take (2, 3, -4) to (1, 9, -4).
    v *= Vector3(32768, 3 * kOne, kOne);
    EXPECT_EQ(v, Whole(1, 9, -4));
}

TEST(Vector3, Lengths) {
    const Vector3 v = Whole(3, 4, 0);
    EXPECT_EQ(v.LengthSquared(), fixed::FromInt(25));
    EXPECT_NEAR(v.Length().raw(), 5 * kOne, 256);  // Sqrt keeps 8 fractional bits
    EXPECT_FLOAT_EQ(v.LengthSquaredF(), 25.0f);
    EXPECT_FLOAT_EQ(v.LengthF(), 5.0f);
}

TEST(Vector3, NormalizeGivesANewUnitVectorAndKeepsTheOriginal) {
    const Vector3 v = Whole(3, 0, -4);
    const Vector3 unit = v.Normalize();
    // 0.6 * 65536 is 39321.6, so the tolerance of one unit accepts rounding either way.
    EXPECT_NEAR(unit.GetX().raw(), 39321, 1);  // 0.6
    EXPECT_EQ(unit.GetY().raw(), 0);
    EXPECT_NEAR(unit.GetZ().raw(), -52428, 1);  // -0.8
    EXPECT_EQ(v, Whole(3, 0, -4));
    // The zero vector has no direction and comes back as zero.
    EXPECT_EQ(Vector3().Normalize(), Vector3());
}

TEST(Vector3, CrossAndDotProducts) {
    EXPECT_EQ(Vector3::CrossProduct(Whole(1, 0, 0), Whole(0, 1, 0)), Whole(0, 0, 1));
    EXPECT_EQ(Vector3::CrossProduct(Whole(0, 1, 0), Whole(1, 0, 0)), Whole(0, 0, -1));
    // By component: 3 * 7 - 4 * 6 = -3, 4 * 5 - 2 * 7 = 6 and 2 * 6 - 3 * 5 = -3.
    EXPECT_EQ(Vector3::CrossProduct(Whole(2, 3, 4), Whole(5, 6, 7)), Whole(-3, 6, -3));
    EXPECT_EQ(Vector3::DotProduct(Whole(1, 2, 3), Whole(4, -5, 6)), fixed::FromInt(12));
    // The first vector is (0.5, 2, 0) in raw words, so the sum is 1.5 + 2 + 0 = 3.5.
    EXPECT_FLOAT_EQ(Vector3::DotProductF(Vector3(32768, 2 * kOne, 0), Whole(3, 1, 9)), 3.5f);
}

TEST(Vector3F, ConstructionConvertsSixteenSixteenValues) {
    const Vector3F expected(0.5f, -2.0f, 3.25f);
    EXPECT_EQ(Vector3F(fixed::FromRaw(32768), fixed::FromInt(-2), fixed::FromRaw(212992)), expected);
    // Integer arguments are taken as raw 16.16 words (212992 / 65536 = 3.25), whereas float
    // arguments are taken as they are.
    EXPECT_EQ(Vector3F(32768, -2 * kOne, 212992), expected);
    EXPECT_EQ(Vector3F(Vector3(32768, -2 * kOne, 212992)), expected);
    EXPECT_EQ(Vector3F(), Vector3F(0.0f, 0.0f, 0.0f));
}

TEST(Vector3F, Arithmetic) {
    Vector3F v(1.0f, 2.0f, 3.0f);
    v += Vector3F(1.0f, 1.0f, 1.0f);
    v *= Vector3F(2.0f, 0.5f, -1.0f);
    // The values in this test are exact in binary floating point, which is why plain equality is
    // enough.
    EXPECT_EQ(v, Vector3F(4.0f, 1.5f, -4.0f));
    v -= Vector3F(4.0f, 0.5f, 0.0f);
    v /= Vector3F(1.0f, 2.0f, 4.0f);
    EXPECT_EQ(v, Vector3F(0.0f, 0.5f, -1.0f));
    v *= 4.0f;
    v /= 2.0f;
    EXPECT_EQ(v, Vector3F(0.0f, 1.0f, -2.0f));
}

TEST(Vector3F, LengthNormalizeAndProducts) {
    const Vector3F v(3.0f, 0.0f, 4.0f);
    EXPECT_FLOAT_EQ(v.LengthSquared(), 25.0f);
    EXPECT_FLOAT_EQ(v.Length(), 5.0f);
    const Vector3F unit = v.Normalize();
    EXPECT_FLOAT_EQ(unit.x, 0.6f);
    EXPECT_FLOAT_EQ(unit.z, 0.8f);
    // As in the fixed-point class, a zero length must not turn into a division that yields NaN.
    EXPECT_EQ(Vector3F().Normalize(), Vector3F());
    EXPECT_EQ(Vector3F::CrossProduct(Vector3F(1.0f, 0.0f, 0.0f), Vector3F(0.0f, 1.0f, 0.0f)),
              Vector3F(0.0f, 0.0f, 1.0f));
    EXPECT_EQ(Vector3F::CrossProduct(Vector3F(2.0f, 3.0f, 4.0f), Vector3F(5.0f, 6.0f, 7.0f)),
              Vector3F(-3.0f, 6.0f, -3.0f));
    EXPECT_FLOAT_EQ(Vector3F::DotProduct(Vector3F(1.0f, 2.0f, 3.0f), Vector3F(4.0f, -5.0f, 6.0f)), 12.0f);
}

}  // namespace
