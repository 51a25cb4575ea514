#include "ondrel/lists/ScrollMotion.h"

#include <algorithm>

namespace ondrel {

namespace {

// Below this many units a pass the momentum stops, and a spring this close with this little speed lands.
constexpr float kRest = 0.01f;

}  // namespace

void ScrollMotion::Stop() {
    momentum_ = Vector3F();
    springX_.springActive = false;
    springY_.springActive = false;
}

void ScrollMotion::EndSprings() {
    springX_.springActive = false;
    springY_.springActive = false;
}

void ScrollMotion::StartSpring(ScrollAxis axis, float target) {
    Spring& spring = axis == ScrollAxis::X ? springX_ : springY_;
    spring.springActive = true;
    spring.springTarget = target;
}

bool ScrollMotion::IsMoving() const {
    return springX_.springActive || springY_.springActive || momentum_.x != 0.0f || momentum_.y != 0.0f;
}

ScrollMotion::AxisState ScrollMotion::State(ScrollAxis axis) {
    if (axis == ScrollAxis::X) {
        return {offset_.x, momentum_.x, springX_};
    }
    return {offset_.y, momentum_.y, springY_};
}

// Far from the origin a float step can be smaller than half the distance between neighbouring floats; the
// offset would then stay short of the target forever and the list would never rest. A springing axis whose
// step would not move it lands on the target instead.
void ScrollMotion::MoveAxis(ScrollAxis axis) {
    AxisState state = State(axis);
    const float moved = state.offset + state.momentum;
    if (state.spring.springActive && state.momentum != 0.0f && moved == state.offset) {
        state.offset = state.spring.springTarget;
        state.momentum = 0.0f;
        return;
    }
    state.offset = moved;
}

void ScrollMotion::EndSpringAtRest(ScrollAxis axis) {
    AxisState state = State(axis);
    if (state.momentum > -kRest && state.momentum < kRest) {
        state.momentum = 0.0f;
    }
    if (state.spring.springActive && state.offset == state.spring.springTarget && state.momentum == 0.0f) {
        state.spring.springActive = false;
    }
}

bool ScrollMotion::StepMomentum() {
    MoveAxis(ScrollAxis::X);
    MoveAxis(ScrollAxis::Y);
    offset_.z += momentum_.z;
    momentum_ *= dragValue_ * 0.01f;
    EndSpringAtRest(ScrollAxis::X);
    EndSpringAtRest(ScrollAxis::Y);
    return IsMoving();
}

void ScrollMotion::PullAxis(ScrollAxis axis, SpringLimit limit) {
    AxisState state = State(axis);
    if (!state.spring.springActive) {
        return;
    }
    // Not std::clamp: a script may set a negative largest speed, and the bounds must not be reversed there.
    const auto limitSpeed = [this](float momentum) {
        return std::max(-maxElasticity_, std::min(momentum, maxElasticity_));
    };
    const float distance = state.spring.springTarget - state.offset;
    state.momentum += elasticity_ * 0.01f * distance;
    if (limit == SpringLimit::BeforeDampen) {
        state.momentum = limitSpeed(state.momentum);
    }
    if (distance >= -dampenDistance_ && distance <= dampenDistance_) {
        if (distance >= -kRest && distance <= kRest && state.momentum >= -kRest && state.momentum <= kRest) {
            state.momentum = distance;
        } else {
            state.momentum *= dampenFactor_ * 0.01f;
        }
    }
    if (limit == SpringLimit::AfterDampen) {
        state.momentum = limitSpeed(state.momentum);
    }
}

bool ScrollMotion::StepSprings(SpringLimit limit) {
    PullAxis(ScrollAxis::X, limit);
    PullAxis(ScrollAxis::Y, limit);
    return IsMoving();
}

}  // namespace ondrel
