#pragma once
// ScrollMotion: the scrolling state every list layout shares: the scroll offset, the momentum (scroll
// velocity per layout pass) with its drag, and a spring per axis that pulls the offset to a target and ends
// exactly on it. A layout runs the momentum step and the spring step once per pass, in the order its
// algorithm gives, and starts springs where it finds the offset past an end. All arithmetic is float in one
// fixed order (the engine is built without fused multiply-add), so a given fling takes the same passes on
// every machine.

#include "ondrel/Export.h"
#include "ondrel/Vector3F.h"

namespace ondrel {

enum class ScrollAxis { X, Y };

// Where a spring's largest speed applies within a pass: after the cut near the target (the sequential
// layout), or before it (the tile layout, whose springs so arrive at most MaxElasticity × DampenFactor fast).
enum class SpringLimit { AfterDampen, BeforeDampen };

class ONDREL_API ScrollMotion {
public:
    const Vector3F& GetOffset() const { return offset_; }
    void SetOffset(const Vector3F& offset) { offset_ = offset; }
    void SetOffsetY(float y) { offset_.y = y; }
    void AddOffset(const Vector3F& delta) { offset_ += delta; }

    const Vector3F& GetMomentum() const { return momentum_; }
    void AddMomentum(const Vector3F& momentum) { momentum_ += momentum; }
    // Momentum to zero and both springs off.
    void Stop();
    // Both springs off; the momentum stays.
    void EndSprings();

    // The spring of the axis pulls the offset to the target from the next spring step on.
    void StartSpring(ScrollAxis axis, float target);
    bool IsSpringActive(ScrollAxis axis) const { return Axis(axis).springActive; }
    float GetSpringTarget(ScrollAxis axis) const { return Axis(axis).springTarget; }
    // A spring is active or the momentum's x or y is not 0: the layout needs another pass.
    bool IsMoving() const;

    // offset += momentum, then the drag; a momentum under 0.01 units a pass stops, and a spring whose axis
    // rests on its target ends. True while still moving.
    bool StepMomentum();
    // Each active spring adds its pull to the momentum of its axis, cut near the target and clamped to the
    // largest spring speed. True while still moving.
    bool StepSprings(SpringLimit limit = SpringLimit::AfterDampen);

    // Percentage of the momentum kept per pass.
    float GetDragValue() const { return dragValue_; }
    void SetDragValue(float value) { dragValue_ = value; }
    // Spring pull, percent of the remaining distance per pass.
    float GetElasticity() const { return elasticity_; }
    void SetElasticity(float value) { elasticity_ = value; }
    // Largest spring speed, list units per pass.
    float GetMaxElasticity() const { return maxElasticity_; }
    void SetMaxElasticity(float value) { maxElasticity_ = value; }
    // Percentage of the spring speed kept per pass within DampenDistance of the target.
    float GetDampenFactor() const { return dampenFactor_; }
    void SetDampenFactor(float value) { dampenFactor_ = value; }
    float GetDampenDistance() const { return dampenDistance_; }
    void SetDampenDistance(float value) { dampenDistance_ = value; }

private:
    struct Spring {
        bool springActive = false;
        float springTarget = 0.0f;
    };

    // The offset, momentum and spring of one axis, as references into the vectors.
    struct AxisState {
        float& offset;
        float& momentum;
        Spring& spring;
    };

    const Spring& Axis(ScrollAxis axis) const { return axis == ScrollAxis::X ? springX_ : springY_; }
    AxisState State(ScrollAxis axis);
    void MoveAxis(ScrollAxis axis);
    void EndSpringAtRest(ScrollAxis axis);
    void PullAxis(ScrollAxis axis, SpringLimit limit);

    Vector3F offset_;
    Vector3F momentum_;
    Spring springX_;
    Spring springY_;
    float dragValue_ = 90.0f;
    float elasticity_ = 30.0f;
    float maxElasticity_ = 50.0f;
    float dampenFactor_ = 35.0f;
    float dampenDistance_ = 100.0f;
};

}  // namespace ondrel
