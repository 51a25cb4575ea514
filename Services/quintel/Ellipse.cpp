#include "Ellipse.h"

#include <cstdint>

namespace Parvel::Operator::Vexo::Quintel {

namespace {

using tarnwell::fixed;

fixed Whole(fixed value) { return fixed::FromRaw(value.raw() & ~0xFFFF); }

// The angle in radians with 3.14 standing for pi, shifted so that angle 0 lies at -3.14.
fixed Radians(int angle) {
    return fixed::FromFloat(static_cast<float>(angle * 0.017444444444444446 - 3.14));
}

// 16.16 product keeping one bit more of the larger operand's range: (larger / 2) x other, then >> 15.
fixed Product(fixed a, fixed b) {
    const bool aLarger = a.raw() > b.raw();
    const std::int64_t halved = (aLarger ? a.raw() : b.raw()) >> 1;
    const std::int64_t other = aLarger ? b.raw() : a.raw();
    return fixed::FromRaw(static_cast<std::int32_t>((halved * other) >> 15));
}

}  // namespace

Ellipse::Ellipse(fixed radiusX, fixed radiusY)
    : centerX_(fixed::FromRaw(0)), centerY_(fixed::FromRaw(0)), radiusX_(Whole(radiusX)), radiusY_(Whole(radiusY)) {}

void Ellipse::SetCenter(fixed x, fixed y) {
    centerX_ = Whole(x);
    centerY_ = Whole(y);
}

fixed Ellipse::GetPosX(int angle) const {
    fixed sine, cosine;
    fixed::SinCos(Radians(angle), sine, cosine);
    return fixed::FromRaw(centerX_.raw() + Product(radiusX_, cosine).raw());
}

fixed Ellipse::GetPosY(int angle) const {
    fixed sine, cosine;
    fixed::SinCos(Radians(angle), sine, cosine);
    return fixed::FromRaw(centerY_.raw() + Product(radiusY_, sine).raw());
}

}  // namespace Parvel::Operator::Vexo::Quintel
