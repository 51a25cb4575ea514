#include "ondrel/Matrix4.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>

namespace {

using ondrel::Matrix4;
using ondrel::Vector3;
using tarnwell::fixed;

constexpr std::int32_t kOne = 65536;

// A matrix from 16 raw words, row by row.
Matrix4 Rows(std::initializer_list<std::int32_t> raw) {
    Matrix4 m;
    int index = 0;
    for (std::int32_t word : raw) {
        m(index / 4, index % 4) = fixed::FromRaw(word);
        ++index;
    }
    return m;
}

Matrix4 Scale(std::int32_t x, std::int32_t y, std::int32_t z) {
    return Rows({x, 0, 0, 0, 0, y, 0, 0, 0, 0, z, 0, 0, 0, 0, kOne});
}

Matrix4 Translation(std::int32_t x, std::int32_t y, std::int32_t z) {
    return Rows({kOne, 0, 0, x, 0, kOne, 0, y, 0, 0, kOne, z, 0, 0, 0, kOne});
}

Vector3 Point(int x, int y, int z) { return Vector3(fixed::FromInt(x), fixed::FromInt(y), fixed::FromInt(z)); }

TEST(Matrix4, DefaultIsTheIdentity) {
    const Matrix4 m;
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            EXPECT_EQ(m(i, j).raw(), i == j ? kOne : 0) << i << "," << j;
        }
    }
    EXPECT_EQ(m, Matrix4::Identity);
}

TEST(Matrix4, MultiplyingByTheIdentityCopiesExactly) {
    // Odd raw words: the general 16.16 product with 1.0 would lose their lowest bit.
    const Matrix4 a = Rows({3, 5, 7, 9, 11, 13, 15, 17, 19, 21, 23, 25, 27, 29, 31, 33});
    Matrix4 product = a;
    EXPECT_EQ(product *= Matrix4::Identity, a);
    EXPECT_EQ(product, a);

    Matrix4 identity;
    identity *= a;
    EXPECT_EQ(identity, a);
}

TEST(Matrix4, ProductAppliesThisMatrixFirstAndTheArgumentSecond) {
    const Matrix4 a = Scale(2 * kOne, 3 * kOne, kOne);
    const Matrix4 b = Translation(5 * kOne, -1 * kOne, 2 * kOne);
    Matrix4 ab = a;
    const Matrix4 returned = (ab *= b);
    EXPECT_EQ(returned, ab);
    const Vector3 p = Point(1, 2, 3);
    EXPECT_EQ(ab.TransformPoint(p), b.TransformPoint(a.TransformPoint(p)));
    EXPECT_EQ(ab.TransformPoint(p), Point(7, 5, 5));

    Matrix4 ba = b;
    ba *= a;
    EXPECT_EQ(ba.TransformPoint(p), Point(12, 3, 5));
}

TEST(Matrix4, ProductWithItself) {
    Matrix4 m = Rows({kOne, 2 * kOne, 0, kOne, 0, kOne, 0, 0, 0, 0, 2 * kOne, 0, 0, 0, 0, kOne});
    m *= m;
    EXPECT_EQ(m, Rows({kOne, 4 * kOne, 0, 2 * kOne, 0, kOne, 0, 0, 0, 0, 4 * kOne, 0, 0, 0, 0, kOne}));
}

TEST(Matrix4, TransformPointIgnoresTheFourthRow) {
    Matrix4 m = Translation(kOne, 2 * kOne, 3 * kOne);
    m(3, 3) = fixed::FromInt(2);
    m(3, 0) = fixed::FromInt(7);
    EXPECT_EQ(m.TransformPoint(Point(1, 1, 1)), Point(2, 3, 4));
}

TEST(Matrix4, SetRotationWritesOnlyTheRotationBlock) {
    Matrix4 m = Translation(4 * kOne, 5 * kOne, 6 * kOne);
    m(3, 0) = fixed::FromInt(9);
    m(0, 0) = fixed::FromInt(3);
    m.SetRotation(fixed(), fixed(), fixed());
    Matrix4 expected = Translation(4 * kOne, 5 * kOne, 6 * kOne);
    expected(3, 0) = fixed::FromInt(9);
    EXPECT_EQ(m, expected);
}

TEST(Matrix4, QuarterTurnAboutZ) {
    const fixed quarterTurn = fixed::FromRaw(102944);  // π/2
    Matrix4 m;
    m.SetRotation(fixed(), fixed(), quarterTurn);
    const Vector3 turned = m.TransformPoint(Point(1, 0, 0));
    EXPECT_NEAR(turned.GetX().raw(), 0, 64);
    EXPECT_NEAR(turned.GetY().raw(), kOne, 64);
    EXPECT_EQ(turned.GetZ().raw(), 0);
}

TEST(Matrix4, InverseOfSimpleMatrices) {
    struct Case {
        const char* name;
        Matrix4 matrix;
        Matrix4 inverse;
    };
    const Case cases[] = {
        {"identity", Matrix4(), Matrix4()},
        {"scale by 2", Scale(2 * kOne, 2 * kOne, 2 * kOne), Scale(32768, 32768, 32768)},
        // 0 at (0, 0): one row swap; the swap is its own inverse.
        {"swap x and y", Rows({0, kOne, 0, 0, kOne, 0, 0, 0, 0, 0, kOne, 0, 0, 0, 0, kOne}),
         Rows({0, kOne, 0, 0, kOne, 0, 0, 0, 0, 0, kOne, 0, 0, 0, 0, kOne})},
        {"translation", Translation(3 * kOne, -2 * kOne, kOne / 2), Translation(-3 * kOne, 2 * kOne, -kOne / 2)},
    };
    for (const Case& c : cases) {
        Matrix4 inverse = Scale(7, 7, 7);
        EXPECT_TRUE(Matrix4::Inverse(c.matrix, inverse)) << c.name;
        EXPECT_EQ(inverse, c.inverse) << c.name;
    }
}

TEST(Matrix4, InverseUndoesARotationWithTranslation) {
    Matrix4 m = Translation(10 * kOne, -4 * kOne, 2 * kOne);
    m.SetRotation(fixed::FromRaw(20000), fixed::FromRaw(-35000), fixed::FromRaw(51000));
    Matrix4 inverse;
    ASSERT_TRUE(Matrix4::Inverse(m, inverse));
    const Vector3 p = Point(3, -7, 11);
    const Vector3 back = inverse.TransformPoint(m.TransformPoint(p));
    EXPECT_NEAR(back.GetX().raw(), p.GetX().raw(), 128);
    EXPECT_NEAR(back.GetY().raw(), p.GetY().raw(), 128);
    EXPECT_NEAR(back.GetZ().raw(), p.GetZ().raw(), 128);
}

TEST(Matrix4, SingularMatrixHasNoInverse) {
    const Matrix4 singular[] = {
        Scale(0, 0, 0),                                                  // a node scaled to 0
        Scale(kOne, 0, kOne),                                            // flattened on one axis
        Rows({kOne, 2 * kOne, 0, 0, 2 * kOne, 4 * kOne, 0, 0, 0, 0, kOne, 0, 0, 0, 0, kOne}),  // equal rows
        Rows({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}),
    };
    for (const Matrix4& m : singular) {
        Matrix4 result = Translation(1, 2, 3);
        EXPECT_FALSE(Matrix4::Inverse(m, result));
        EXPECT_EQ(result, Translation(1, 2, 3));
    }
}

TEST(Matrix4, OrthographicProjectionOfTheDefaultView) {
    Matrix4 m = Scale(5, 5, 5);
    // View edges 0 ... 480 across, 0 ... -640 down; clipping from -1 to 1.
    ASSERT_TRUE(m.SetOrthographic(fixed(), fixed::FromInt(480), fixed(), fixed::FromInt(-640), fixed::FromInt(-1),
                                  fixed::FromInt(1)));
    EXPECT_EQ(m(0, 0), fixed::FromInt(2) / fixed::FromInt(480));
    EXPECT_EQ(m(1, 1), fixed::FromInt(2) / fixed::FromInt(640));
    EXPECT_EQ(m(2, 2), fixed::FromInt(-1));
    EXPECT_EQ(m(0, 3), fixed::FromInt(-1));
    EXPECT_EQ(m(1, 3), fixed::FromInt(1));
    EXPECT_EQ(m(2, 3), fixed());
    EXPECT_EQ(m(3, 3), fixed::FromInt(1));
    EXPECT_EQ(m(0, 1), fixed());
    EXPECT_EQ(m(3, 0), fixed());
    // The bottom-right corner of the view lands near (1, -1) in clip space.
    const Vector3 corner = m.TransformPoint(Point(480, -640, 0));
    EXPECT_NEAR(corner.GetX().raw(), kOne, 1024);
    EXPECT_NEAR(corner.GetY().raw(), -kOne, 1024);
}

TEST(Matrix4, DegenerateOrthographicBoundsLeaveTheMatrix) {
    const fixed one = fixed::FromInt(1);
    const fixed two = fixed::FromInt(2);
    struct Case {
        const char* name;
        fixed left, right, top, bottom, nearPlane, farPlane;
    };
    const Case cases[] = {
        {"no width", one, one, fixed(), two, fixed(), one},
        {"no height", fixed(), one, two, two, fixed(), one},
        {"no depth", fixed(), one, fixed(), two, one, one},
    };
    for (const Case& c : cases) {
        Matrix4 m = Translation(1, 2, 3);
        EXPECT_FALSE(m.SetOrthographic(c.left, c.right, c.top, c.bottom, c.nearPlane, c.farPlane)) << c.name;
        EXPECT_EQ(m, Translation(1, 2, 3)) << c.name;
    }
}

}  // namespace
