/*
 * Places list items whose position, opacity, scale and rotation can each come from script events
 * instead of the plain tile. RealizeRange asks the generator for items and hands newly created
 * ones on for placement. SetItemPosition turns a tile into targets, lets the AtPoint getters fire
 * their events, and writes the results to the node. With smoothing on, the node itself holds the
 * state between passes: a pass moves it part of the way and asks for another layout until it comes
 * to rest.
 */
#include "ondrel/lists/PathLayout.h"

#include "ondrel/Node.h"
#include "ondrel/lists/IGenerator.h"
#include "ondrel/lists/IListItem.h"
#include "tarnwell/fixed.h"

namespace ondrel {

namespace {

// A step this small (in every component) lands on the target.
constexpr float kLanding = 0.01f;

bool Lands(float step) { return step >= -kLanding && step <= kLanding; }

float PerViewport(float value, float extent) { return extent != 0.0f ? value / extent : 0.0f; }

Vector3 ToFixed(const Vector3F& v) {
    return Vector3(tarnwell::fixed::FromFloat(v.x), tarnwell::fixed::FromFloat(v.y), tarnwell::fixed::FromFloat(v.z));
}

// One smoothing step of a vector towards its target.
struct VectorStep {
    Vector3F value;
    bool landed;
    bool moved;
};

// The step is the remaining distance divided by factor, so for factors above 1 the steps shrink
// near the target: from 0 to 10 with a factor of 4 the first step is 2.5 and the next 1.875. The
// landing jump can be as long as 0.01 times the factor.
VectorStep StepTowards(const Vector3F& current, const Vector3F& target, float factor) {
    // A factor of 0 or less cannot divide the distance: the item goes to its target.
    if (factor <= 0.0f) {
        return {target, true, current != target};
    }
    const Vector3F d((target.x - current.x) / factor, (target.y - current.y) / factor,
                     (target.z - current.z) / factor);
    if (Lands(d.x) && Lands(d.y) && Lands(d.z)) {
        // The last short jump counts as landed but still as moved; moved is false only when the
        // step is exactly zero.
        return {target, true, d != Vector3F()};
    }
    Vector3F next = current;
    next += d;
    return {next, false, true};
}

}  // namespace

void* PathLayout::s_pvSwigType = nullptr;

PathLayout::~PathLayout() = default;

tarnwell::SwigScriptObject PathLayout::CreateScriptObject() {
    return tarnwell::SwigScriptObject{static_cast<swig_type_info*>(s_pvSwigType), this, false};
}

// The handled flag is not read afterwards, so origin and size keep what the caller put in them
// unless a handler changes them.
void PathLayout::GetRealizedViewport(Vector3F& origin, Vector3F& size) {
    bool handled = false;
    const tarnwell::FiringLifetime firing;
    OutVector3F originHolder(origin, firing);
    OutVector3F sizeHolder(size, firing);
    OutBool handledHolder(handled, firing);
    ExtendGetRealizedViewport.Invoke(&originHolder, &sizeHolder, &handledHolder);
}

Vector3F PathLayout::AskVector(VectorPathEvent& event, std::int32_t index, const Vector3F& position,
                               const Vector3F& point, const Vector3F& fallback) {
    Vector3F value;
    bool handled = false;
    {
        // The inner block ends the holders and their firing lifetime before value and handled are
        // read.
        const tarnwell::FiringLifetime firing;
        OutVector3F valueHolder(value, firing);
        OutBool handledHolder(handled, firing);
        event.Invoke(index, position, point, &valueHolder, &handledHolder);
    }
    return handled ? value : fallback;
}

Vector3F PathLayout::GetPositionAtPoint(std::int32_t index, const Vector3F& position, const Vector3F& point) {
    return AskVector(ExtendGetPositionAtPoint, index, position, point, position);
}

float PathLayout::GetOpacityAtPoint(std::int32_t index, const Vector3F& position, const Vector3F& point) {
    float value = 0.0f;
    bool handled = false;
    {
        const tarnwell::FiringLifetime firing;
        OutFloat valueHolder(value, firing);
        OutBool handledHolder(handled, firing);
        ExtendGetOpacityAtPoint.Invoke(index, position, point, &valueHolder, &handledHolder);
    }
    // With no handler answering, the item is shown at 100.
    return handled ? value : 100.0f;
}

Vector3F PathLayout::GetScaleAtPoint(std::int32_t index, const Vector3F& position, const Vector3F& point) {
    return AskVector(ExtendGetScaleAtPoint, index, position, point, Vector3F(1.0f, 1.0f, 1.0f));
}

Vector3F PathLayout::GetRotationAtPoint(std::int32_t index, const Vector3F& position, const Vector3F& point) {
    return AskVector(ExtendGetRotationAtPoint, index, position, point, Vector3F());
}

void PathLayout::RealizeRange(std::uint32_t first, std::uint32_t count, const TilePass& pass) {
    // Comparing index - first with count avoids the sum first + count, which could wrap around.
    // Ready is asked again on each turn, so the loop stops as soon as the layout is no longer
    // ready.
    for (std::uint32_t index = first; index - first < count && Ready(); ++index) {
        bool created = false;
        IListItem* item = GetGenerator()->RealizeItem(index, &created);
        if (item != nullptr && created) {
            PositionItem(index, item, pass, true);
        }
    }
}

void PathLayout::SetItemPosition(std::uint32_t index, Node* node, const TilePass& pass, const Vector3F& tile,
                                 bool snap) {
    const auto scriptIndex = static_cast<std::int32_t>(index);
    // The point is the tile as a fraction of the viewport, with y turned to grow downwards: a tile
    // y of -150 in a viewport 600 high gives 0.25. A viewport extent of 0 gives 0 instead of a
    // division by zero.
    const Vector3F point(PerViewport(tile.x, pass.viewport.x), PerViewport(-tile.y, pass.viewport.y),
                         PerViewport(tile.z, pass.viewport.z));
    bool anotherPass = false;

    const Vector3F target = usePositionPath_ ? GetPositionAtPoint(scriptIndex, tile, point) : tile;
    if ((usePositionPath_ || smoothPosition_) && !snap) {
        // The step starts from the node's own position, so no separate progress is stored. A
        // position path is smoothed even when smoothPosition_ is off.
        const VectorStep step = StepTowards(Vector3F(node->GetPosition()), target, positionSmoothFactor_);
        node->SetPosition(ToFixed(step.value));
        anotherPass = anotherPass || !step.landed;
    } else {
        node->SetPosition(ToFixed(target));
    }

    if (useOpacityPath_) {
        const float opacity = GetOpacityAtPoint(scriptIndex, tile, point);
        float next = opacity;
        // A factor of 0 or less skips the division and sets the opacity directly.
        if (smoothOpacity_ && opacitySmoothFactor_ > 0.0f) {
            const float current = node->GetOpacity().ToFloat();
            const float d = (opacity - current) / opacitySmoothFactor_;
            if (!Lands(d)) {
                next = current + d;
                anotherPass = true;
            }
        }
        node->SetOpacity(tarnwell::fixed::FromFloat(next));
    }

    // Scale and rotation: smoothing goes on while a step still moves the value.
    const auto applyVector = [&](bool smooth, float factor, const Vector3F& value, const Vector3& current,
                                 void (Node::*set)(const Vector3&)) {
        if (smooth && !snap) {
            const VectorStep step = StepTowards(Vector3F(current), value, factor);
            (node->*set)(ToFixed(step.value));
            // This tests moved where position tests landed, so a landing jump still asks for one
            // more pass, and that pass finds a zero step.
            anotherPass = anotherPass || step.moved;
        } else {
            (node->*set)(ToFixed(value));
        }
    };
    if (useScalePath_) {
        applyVector(smoothScale_, scaleSmoothFactor_, GetScaleAtPoint(scriptIndex, tile, point),
                    node->GetScale(), &Node::SetScale);
    }
    if (useRotationPath_) {
        applyVector(smoothRotation_, rotationSmoothFactor_, GetRotationAtPoint(scriptIndex, tile, point),
                    node->GetRotation(), &Node::SetRotation);
    }

    // Fired after all properties are set, so handlers find the node already arranged for this
    // pass.
    OnItemArranged.Invoke(scriptIndex, node->GetScriptObject(), tile, point);
    if (anotherPass) {
        InvalidateLayout();
    }
}

}  // namespace ondrel
