#include "kit/FixedRaw.h"
#include "ondrel/EaseCurve.h"
#include "ondrel/Interpolate.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using ondrel::EaseCurve;
using ondrel::Interpolate;
using tarnwell::fixed;

using testkit::kOne;

struct CurveCase {
    std::int32_t kind, t, b, c, d, expected;
};

// Expected values written by data/ease_curves.py straight from the curve definitions.
std::vector<CurveCase> LoadCases() {
    std::ifstream file(PARVEL_TEST_DATA "/ease_curves.csv");
    std::vector<CurveCase> cases;
    std::string line;
    std::getline(file, line);  // header
    while (std::getline(file, line)) {
        std::istringstream fields(line);
        CurveCase c{};
        char comma = 0;
        fields >> c.kind >> comma >> c.t >> comma >> c.b >> comma >> c.c >> comma >> c.d >> comma >> c.expected;
        cases.push_back(c);
    }
    return cases;
}

fixed Ease(std::int32_t kind, std::int32_t t, std::int32_t b, std::int32_t c, std::int32_t d) {
    return EaseCurve(fixed::FromRaw(t), fixed::FromRaw(b), fixed::FromRaw(c), fixed::FromRaw(d), kind);
}

// The reference takes sine, cosine and powers of two in double precision and rounds them, the engine takes
// them in single precision: allow a last-bit difference of the float result, scaled into raw units.
std::int32_t Tolerance(const CurveCase& c) {
    return 2 + static_cast<std::int32_t>((std::abs(static_cast<double>(c.b)) + std::abs(static_cast<double>(c.c))) /
                                         (1 << 22));
}

TEST(EaseCurve, EveryKindMatchesItsDefinition) {
    const std::vector<CurveCase> cases = LoadCases();
    ASSERT_EQ(cases.size(), 41u * 15u);
    for (const CurveCase& c : cases) {
        EXPECT_NEAR(Ease(c.kind, c.t, c.b, c.c, c.d).raw(), c.expected, Tolerance(c))
            << "kind " << c.kind << " t " << c.t << " b " << c.b << " c " << c.c << " d " << c.d;
    }
}

TEST(EaseCurve, EveryKindStartsAtTheStartAndEndsAtTheEnd) {
    const std::int32_t b = -7 * kOne + 1234;
    const std::int32_t c = 300 * kOne;
    const std::int32_t d = 12 * kOne;
    // Float rounding, and the sine curves' quarter turn of 1.570795 (short of π/2 by about 1.3e-6 of a turn),
    // keep the end a few millionths of the change away.
    const std::int32_t endTolerance = 4 + c / 500000;
    for (std::int32_t kind = 0; kind <= 40; ++kind) {
        EXPECT_NEAR(Ease(kind, 0, b, c, d).raw(), b, 2) << "kind " << kind;
        EXPECT_NEAR(Ease(kind, d, b, c, d).raw(), b + c, endTolerance) << "kind " << kind;
    }
}

TEST(EaseCurve, KindsOutsideTheTableAreLinear) {
    const std::int32_t d = 10 * kOne;
    for (std::int32_t kind : {41, -1, 1000}) {
        for (std::int32_t t : {0, 3 * kOne, 7 * kOne + 5, d}) {
            EXPECT_EQ(Ease(kind, t, kOne, 50 * kOne, d), Ease(Interpolate::Linear, t, kOne, 50 * kOne, d))
                << "kind " << kind << " t " << t;
        }
    }
    EXPECT_EQ(Ease(Interpolate::Linear, 5 * kOne, kOne, 50 * kOne, d).raw(), 26 * kOne);
}

TEST(EaseCurve, ElasticWithoutChangeStaysAtTheStart) {
    const std::int32_t b = 42 * kOne + 99;
    for (std::int32_t kind = Interpolate::EaseInElastic; kind <= Interpolate::EaseOutInElastic; ++kind) {
        for (std::int32_t t = 0; t <= 20; ++t) {
            EXPECT_EQ(Ease(kind, t * kOne, b, 0, 20 * kOne).raw(), b) << "kind " << kind << " frame " << t;
        }
    }
}

TEST(EaseCurve, OutBounceHalfWayLiesOnTheSecondArc) {
    // 7.5625 × (0.5 − 0.54545456)² + 0.75 ≈ 0.765625
    EXPECT_NEAR(Ease(Interpolate::EaseOutBounce, kOne / 2, 0, kOne, kOne).raw(), 50176, 1);
}

TEST(EaseCurve, OvershootBeyondTheRangeSaturates) {
    // Back dips below its start by about a tenth of the change; Elastic rises above its end.
    const fixed dip = Ease(Interpolate::EaseInBack, 27525, -32000 * kOne, 30000 * kOne, kOne);
    EXPECT_EQ(dip, fixed::Min());
    const fixed rise = Ease(Interpolate::EaseOutElastic, kOne / 10, 32000 * kOne, 700 * kOne, kOne);
    EXPECT_EQ(rise, fixed::Max());
}

}  // namespace
