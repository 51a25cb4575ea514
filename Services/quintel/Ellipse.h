#pragma once
// The carousel's ellipse: positions of the contact pictures for angles in whole degrees, in the 16.16
// arithmetic the pictures are laid out with.

#include "tarnwell/fixed.h"

namespace Parvel::Operator::Vexo::Quintel {

class Ellipse {
public:
    // Centre (0, 0); the radii keep their whole units only.
    Ellipse(tarnwell::fixed radiusX, tarnwell::fixed radiusY);

    // The centre keeps its whole units only.
    void SetCenter(tarnwell::fixed x, tarnwell::fixed y);
    // The point at the angle, where angle 0 is the left end and 90 the top (y grows downwards).
    tarnwell::fixed GetPosX(int angle) const;
    tarnwell::fixed GetPosY(int angle) const;

private:
    tarnwell::fixed centerX_;
    tarnwell::fixed centerY_;
    tarnwell::fixed radiusX_;
    tarnwell::fixed radiusY_;
};

}  // namespace Parvel::Operator::Vexo::Quintel
