// The carousel ellipse and the number helpers scripts use with it.

#include "Ellipse.h"
#include "OrvoQuintel.h"

#include "kit/TempRegistry.h"

#include <gtest/gtest.h>

namespace quinteltest {
namespace {

using Parvel::Operator::Vexo::Quintel::Ellipse;
using Parvel::Operator::Vexo::Quintel::OrvoQuintel;
using tarnwell::fixed;

// Checks that an ellipse drops the fractions of its radii and centre and turns degrees into
// positions around that centre, and that the script helper cuts numbers toward zero.
TEST(Ellipse, EndsOfTheAxes) {
    Ellipse ellipse(fixed::FromRaw(100 * 65536 + 30000), fixed::FromInt(50));  // the fraction is dropped
    ellipse.SetCenter(fixed::FromInt(120), fixed::FromRaw(160 * 65536 + 65535));
    // Centre 120 and radius 100 put 180 degrees at 220 and 0 degrees at 20; vertically, 90 degrees
    // lies at 160 - 50 = 110.
    EXPECT_EQ(ellipse.GetPosX(180).raw(), 220 * 65536);
    EXPECT_NEAR(ellipse.GetPosX(0).ToFloat(), 20.0f, 0.01f);
    EXPECT_NEAR(ellipse.GetPosY(90).ToFloat(), 110.0f, 0.05f) << "3.14 stands for pi";
    EXPECT_NEAR(ellipse.GetPosY(180).ToFloat(), 160.0f, 0.2f) << "sin of 3.14 - 3.14";
}

TEST(OrvoQuintelNumbers, ToIntegerTruncatesTowardZero) {
    const testkit::TempRegistry registry;
    const OrvoQuintel quintel;
    EXPECT_EQ(quintel.ToInteger(-2.5), -2.0);
    EXPECT_EQ(quintel.ToInteger(600.99998), 600.0) << "no single-precision rounding up to 601";
    EXPECT_EQ(quintel.ToInteger(7.0), 7.0);
}

}  // namespace
}  // namespace quinteltest
