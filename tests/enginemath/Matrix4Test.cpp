/*
 * Checks the 16.16 fixed-point Matrix4: products, point transforms, rotation, inversion and
 * orthographic projection. Small helpers build matrices from raw words, and results are compared
 * exactly where fixed point allows it and within a tolerance elsewhere. Inverses of node-like
 * transforms are measured against a separate computation in double precision. Operations that can
 * fail are also checked to leave their output matrix untouched, which is why those tests fill it
 * with recognizable values first.
 */
#include "kit/FixedRaw.h"
#include "ondrel/Matrix4.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <random>

namespace {

using ondrel::Matrix4;
using ondrel::Vector3;
using tarnwell::fixed;

using testkit::kOne;

// A matrix from 16 raw words, row by row.
Matrix4 Rows(std::initializer_list<std::int32_t> raw) {
    Matrix4 m;
    int index = 0;
    for (std::int32_t word : raw) {
        // Word 6 goes to row 1, column 2. Callers pass exactly 16 words: fewer would leave
        // elements of the identity in place, and more would index past row 3.
        m(index / 4, index % 4) = fixed::FromRaw(word);
        ++index;
    }
    return m;
}

// The factors are raw 16.16 words: 2 * kOne doubles, while a plain 2 would scale by 2/65536.
Matrix4 Scale(std::int32_t x, std::int32_t y, std::int32_t z) {
    return Rows({x, 0, 0, 0, 0, y, 0, 0, 0, 0, z, 0, 0, 0, 0, kOne});
}

// The offsets sit in the fourth column, so points are treated as column vectors. Like those of
// Scale, the arguments are raw words.
Matrix4 Translation(std::int32_t x, std::int32_t y, std::int32_t z) {
    return Rows({kOne, 0, 0, x, 0, kOne, 0, y, 0, 0, kOne, z, 0, 0, 0, kOne});
}

// Takes whole units, unlike Scale and Translation, which take raw words.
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
    // Checks the value returned by *= here and the changed matrix on the next line.
    EXPECT_EQ(product *= Matrix4::Identity, a);
    EXPECT_EQ(product, a);

    Matrix4 identity;
    // The identity is now on the left, so a shortcut for the argument alone would not be enough.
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
    // Scaling (1, 2, 3) gives (2, 6, 3), and moving that by (5, -1, 2) gives (7, 5, 5).
    EXPECT_EQ(ab.TransformPoint(p), Point(7, 5, 5));

    Matrix4 ba = b;
    ba *= a;
    // The other order moves first, to (6, 1, 5), and then scales to (12, 3, 5).
    EXPECT_EQ(ba.TransformPoint(p), Point(12, 3, 5));
}

TEST(Matrix4, ProductWithItself) {
    Matrix4 m = Rows({kOne, 2 * kOne, 0, kOne, 0, kOne, 0, 0, 0, 0, 2 * kOne, 0, 0, 0, 0, kOne});
    // The argument is the object being written, so the product must not read elements it has
    // already replaced. Element (0, 1), for example, is 1 * 2 + 2 * 1 = 4.
    m *= m;
    EXPECT_EQ(m, Rows({kOne, 4 * kOne, 0, 2 * kOne, 0, kOne, 0, 0, 0, 0, 4 * kOne, 0, 0, 0, 0, kOne}));
}

TEST(Matrix4, TransformPointIgnoresTheFourthRow) {
    Matrix4 m = Translation(kOne, 2 * kOne, 3 * kOne);
    m(3, 3) = fixed::FromInt(2);
    m(3, 0) = fixed::FromInt(7);
    // A perspective divide would use w = 7 * 1 + 2 = 9. The plain sum (2, 3, 4) shows that neither
    // element of the fourth row takes part.
    EXPECT_EQ(m.TransformPoint(Point(1, 1, 1)), Point(2, 3, 4));
}

TEST(Matrix4, SetRotationWritesOnlyTheRotationBlock) {
    Matrix4 m = Translation(4 * kOne, 5 * kOne, 6 * kOne);
    m(3, 0) = fixed::FromInt(9);
    m(0, 0) = fixed::FromInt(3);
    // Zero angles give the identity as rotation, so the 3 at (0, 0) must become 1, while the
    // fourth column and the 9 in the fourth row survive.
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
    // A positive angle turns x towards y. The tolerance of 64 raw units is about 0.001.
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
        // Starts from a matrix that is none of the expected results, so an inverse that was not
        // written would show.
        Matrix4 inverse = Scale(7, 7, 7);
        EXPECT_TRUE(Matrix4::Inverse(c.matrix, inverse)) << c.name;
        EXPECT_EQ(inverse, c.inverse) << c.name;
    }
}

TEST(Matrix4, InverseUndoesARotationWithTranslation) {
    Matrix4 m = Translation(10 * kOne, -4 * kOne, 2 * kOne);
    // SetRotation leaves the fourth column alone, so the translation set above stays. The angles
    // are raw radians, about 0.31, -0.53 and 0.78.
    m.SetRotation(fixed::FromRaw(20000), fixed::FromRaw(-35000), fixed::FromRaw(51000));
    Matrix4 inverse;
    ASSERT_TRUE(Matrix4::Inverse(m, inverse));
    const Vector3 p = Point(3, -7, 11);
    const Vector3 back = inverse.TransformPoint(m.TransformPoint(p));
    // The point passes through two rounded transforms and a rounded inverse, hence the allowance
    // of 128 raw units, about 0.002.
    EXPECT_NEAR(back.GetX().raw(), p.GetX().raw(), 128);
    EXPECT_NEAR(back.GetY().raw(), p.GetY().raw(), 128);
    EXPECT_NEAR(back.GetZ().raw(), p.GetZ().raw(), 128);
}

// Matrices 16.16 cannot invert meaningfully are refused, whether exactly singular or rounding to a pivot of
// a few units; the output stays as it was.
TEST(Matrix4, SingularMatrixHasNoInverse) {
    struct Case {
        const char* name;
        Matrix4 matrix;
    };
    // In the rows with uneven numbers the dependency is exact in raw words, such as 3 * 45875 =
    // 137625 and 45875 + 13107 = 58982. "rows one unit apart" is not singular on paper:
    // elimination leaves a pivot of a single raw unit, which must be refused too.
    const Case cases[] = {
        {"a node scaled to 0", Scale(0, 0, 0)},
        {"flattened on one axis", Scale(kOne, 0, kOne)},
        {"equal rows", Rows({3 * kOne, kOne, 0, 0, 3 * kOne, kOne, 0, 0, 0, 0, kOne, 0, 0, 0, 0, kOne})},
        {"a row twice another", Rows({kOne, 2 * kOne, 0, 0, 2 * kOne, 4 * kOne, 0, 0, 0, 0, kOne, 0, 0, 0, 0, kOne})},
        {"a row three times another",
         Rows({45875, -20317, 7, 1000, 137625, -60951, 21, 0, 0, 0, kOne, 0, 0, 0, 0, kOne})},
        {"a row the sum of two others",
         Rows({45875, -20317, 9000, 0, 13107, 85197, -4001, 0, 58982, 64880, 4999, 0, 0, 0, 0, kOne})},
        {"rows one unit apart", Rows({kOne, kOne, 0, 0, kOne, kOne + 1, 0, 0, 0, 0, kOne, 0, 0, 0, 0, kOne})},
        {"all zero", Rows({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0})},
    };
    for (const Case& c : cases) {
        Matrix4 result = Translation(1, 2, 3);
        EXPECT_FALSE(Matrix4::Inverse(c.matrix, result)) << c.name;
        EXPECT_EQ(result, Translation(1, 2, 3)) << c.name;
    }
}

// The inverse of an affine matrix (last row 0 0 0 1) in double precision, computed another way: the 3 × 3
// block through its adjugate, the translation carried back through that.
using Mat = std::array<std::array<double, 4>, 4>;

// The matrix must be invertible, because the determinant is used as a divisor without a check. The
// tests call this only after Matrix4::Inverse has succeeded on the same matrix.
Mat AffineInverse(const Matrix4& matrix) {
    Mat m{};
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            m[i][j] = matrix(i, j).raw() / 65536.0;
        }
    }
    const auto cofactor = [&](int i, int j) {
        // Taking the next two indices cyclically builds the sign into the cofactor, so no separate
        // factor of -1 is needed. For (0, 1) it gives m12 * m20 - m10 * m22.
        const int i1 = (i + 1) % 3, i2 = (i + 2) % 3, j1 = (j + 1) % 3, j2 = (j + 2) % 3;
        return m[i1][j1] * m[i2][j2] - m[i1][j2] * m[i2][j1];
    };
    const double determinant = m[0][0] * cofactor(0, 0) + m[0][1] * cofactor(0, 1) + m[0][2] * cofactor(0, 2);
    Mat inverse{};
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            // The swapped indices transpose the cofactors, which makes this the adjugate.
            inverse[i][j] = cofactor(j, i) / determinant;
        }
    }
    for (int i = 0; i < 3; ++i) {
        // Undoes the move after the block is inverted: with a scale of 2 and a move of 3 the
        // result is -(0.5 * 3) = -1.5.
        inverse[i][3] = -(inverse[i][0] * m[0][3] + inverse[i][1] * m[1][3] + inverse[i][2] * m[2][3]);
    }
    inverse[3][3] = 1.0;
    return inverse;
}

// The largest deviation of any element from the reference, relative to the reference's largest element.
double RelativeError(const Matrix4& inverse, const Mat& reference) {
    // Dividing by the largest element lets a big translation loosen the bound for the others. With
    // an inverse translation of 260, an error of 1e-3 allows a deviation of 0.26 in any element.
    double deviation = 0.0;
    double largest = 0.0;
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            deviation = std::max(deviation, std::abs(inverse(i, j).raw() / 65536.0 - reference[i][j]));
            largest = std::max(largest, std::abs(reference[i][j]));
        }
    }
    return deviation / largest;
}

// Rounds to the nearest raw word, so 0.1 becomes 6554 (from 6553.6). The value must fit 16.16,
// below 32768 in size.
fixed Fx(double value) { return fixed::FromRaw(static_cast<std::int32_t>(std::lround(value * 65536.0))); }

// Scaled, turned about x, y and z (radians), then moved, as a node's transform is built.
Matrix4 NodeTransform(double sx, double sy, double sz, double ax, double ay, double az, double tx, double ty,
                      double tz) {
    Matrix4 m = Scale(Fx(sx).raw(), Fx(sy).raw(), Fx(sz).raw());
    Matrix4 turn;
    turn.SetRotation(Fx(ax), Fx(ay), Fx(az));
    // *= applies its argument after what is already in m, so the order of these lines is the order
    // scale, turn, move.
    m *= turn;
    m *= Translation(Fx(tx).raw(), Fx(ty).raw(), Fx(tz).raw());
    return m;
}

// Every whole degree about z, with the scales and moves of page nodes: well-conditioned matrices invert to
// within 1e-3 of the exact inverse.
TEST(Matrix4, InverseOfTurnedNodesMatchesADoubleReference) {
    struct Shape {
        double sx, sy, tx, ty;
    };
    const Shape shapes[] = {{1, 1, 0, 0}, {1, 1, 120, -260}, {2.5, 2.5, -30.5, 410.25}, {0.5, 1.5, 200, -600},
                            {0.1, 0.1, 240, -320}, {4, 3, -2000, 1500}};
    for (const Shape& shape : shapes) {
        double worst = 0.0;
        int worstDegrees = 0;
        for (int degrees = 0; degrees < 360; ++degrees) {
            const Matrix4 m = NodeTransform(shape.sx, shape.sy, 1, 0, 0, degrees * M_PI / 180.0, shape.tx, shape.ty, 0);
            Matrix4 inverse;
            ASSERT_TRUE(Matrix4::Inverse(m, inverse)) << degrees << " degrees";
            // The reference is computed from the already rounded m, so the error measures the
            // inversion and not the rounding of the inputs.
            const double error = RelativeError(inverse, AffineInverse(m));
            if (error > worst) {
                worst = error;
                worstDegrees = degrees;
            }
        }
        EXPECT_LT(worst, 1e-3) << "scale " << shape.sx << " x " << shape.sy << ", moved by " << shape.tx << ", "
                               << shape.ty << ": worst at " << worstDegrees << " degrees";
    }
}

// Random node transforms (turned about every axis, scaled 0.25 to 4 per axis, moved up to 500 units): every
// one inverts within 1e-3 of the exact inverse.
TEST(Matrix4, InverseOfRandomNodeTransformsMatchesADoubleReference) {
    // A fixed seed repeats the same series on each run of a build, so the index in a failure
    // message leads back to the same matrix.
    std::mt19937 random(15);
    std::uniform_real_distribution<double> angle(-M_PI, M_PI);
    std::uniform_real_distribution<double> scale(0.25, 4.0);
    std::uniform_real_distribution<double> move(-500.0, 500.0);
    double worst = 0.0;
    for (int i = 0; i < 2000; ++i) {
        const Matrix4 m = NodeTransform(scale(random), scale(random), scale(random), angle(random), angle(random),
                                        angle(random), move(random), move(random), move(random));
        Matrix4 inverse;
        ASSERT_TRUE(Matrix4::Inverse(m, inverse)) << "matrix " << i;
        worst = std::max(worst, RelativeError(inverse, AffineInverse(m)));
    }
    EXPECT_LT(worst, 1e-3);
}

TEST(Matrix4, OrthographicProjectionOfTheDefaultView) {
    // Filled with small nonzero values on the diagonal, so an element that the projection fails to
    // write is noticed.
    Matrix4 m = Scale(5, 5, 5);
    // View edges 0 ... 480 across, 0 ... -640 down; clipping from -1 to 1.
    ASSERT_TRUE(m.SetOrthographic(fixed(), fixed::FromInt(480), fixed(), fixed::FromInt(-640), fixed::FromInt(-1),
                                  fixed::FromInt(1)));
    EXPECT_EQ(m(0, 0), fixed::FromInt(2) / fixed::FromInt(480));
    // Top minus bottom is 0 - (-640) = 640, so the y scale is positive. The offset at (1, 3) is
    // -(0 - 640) / 640 = 1.
    EXPECT_EQ(m(1, 1), fixed::FromInt(2) / fixed::FromInt(640));
    // This is -2 / (far - near) with a depth of 2, and the depth offset vanishes because the
    // planes lie evenly around 0.
    EXPECT_EQ(m(2, 2), fixed::FromInt(-1));
    EXPECT_EQ(m(0, 3), fixed::FromInt(-1));
    EXPECT_EQ(m(1, 3), fixed::FromInt(1));
    EXPECT_EQ(m(2, 3), fixed());
    EXPECT_EQ(m(3, 3), fixed::FromInt(1));
    EXPECT_EQ(m(0, 1), fixed());
    EXPECT_EQ(m(3, 0), fixed());
    // The bottom-right corner of the view lands near (1, -1) in clip space.
    const Vector3 corner = m.TransformPoint(Point(480, -640, 0));
    // 2 / 640 is 204.8 raw units. Losing that fraction and multiplying by 640 shifts the corner by
    // about 512 units, which the tolerance of 1024 covers.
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
    // In each case one pair of bounds is equal, so its difference, a divisor of the projection,
    // would be 0.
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
