#pragma once
// PathLayout: a tile layout whose items need not stand on their tiles. The grid still decides which items
// exist and where each would stand; before an item is placed, the page's script handlers may answer where
// that tile position really goes, how opaque, large and turned the item is (the "paths"), and may widen the
// realized area. Items can approach their targets gradually (smoothing), which animates every change of the
// scroll offset and of the answers; items realized in a pass are put on their targets at once.

#include "ondrel/Export.h"
#include "ondrel/Vector3F.h"
#include "ondrel/lists/LayoutOutParams.h"
#include "ondrel/lists/TileLayout.h"
#include "tarnwell/event.h"

#include <cstdint>

namespace ondrel {

class ONDREL_API PathLayout : public TileLayout {
public:
    // (origin, size): written straight into the realized area of the pass.
    using ViewportEvent = tarnwell::event<OutVector3F*, OutVector3F*, OutBool*>;
    // (index, tile position, point in viewport units, value, handled)
    using VectorPathEvent = tarnwell::event<std::int32_t, Vector3F, Vector3F, OutVector3F*, OutBool*>;
    using FloatPathEvent = tarnwell::event<std::int32_t, Vector3F, Vector3F, OutFloat*, OutBool*>;
    // (index, node, tile position, point)
    using ArrangedEvent = tarnwell::event<std::int32_t, tarnwell::SwigScriptObject, Vector3F, Vector3F>;

    PathLayout() = default;
    ~PathLayout() override;

    ViewportEvent ExtendGetRealizedViewport;
    VectorPathEvent ExtendGetPositionAtPoint;
    FloatPathEvent ExtendGetOpacityAtPoint;
    VectorPathEvent ExtendGetScaleAtPoint;
    VectorPathEvent ExtendGetRotationAtPoint;
    ArrangedEvent OnItemArranged;

    tarnwell::SwigScriptObject CreateScriptObject() override;
    // Moves, fades, scales and turns the node towards its path targets (at once when snapping).
    void SetItemPosition(std::uint32_t index, Node* node, const TilePass& pass, const Vector3F& tile,
                         bool snap) override;
    // Items made in this pass are placed at once, snapped, so they appear at their final place.
    void RealizeRange(std::uint32_t first, std::uint32_t count, const TilePass& pass) override;
    void GetRealizedViewport(Vector3F& origin, Vector3F& size) override;

    // The handler's answer when it set handled, else the default: the tile position, opacity 100, scale
    // (1, 1, 1), rotation (0, 0, 0).
    virtual Vector3F GetPositionAtPoint(std::int32_t index, const Vector3F& position, const Vector3F& point);
    virtual float GetOpacityAtPoint(std::int32_t index, const Vector3F& position, const Vector3F& point);
    virtual Vector3F GetScaleAtPoint(std::int32_t index, const Vector3F& position, const Vector3F& point);
    virtual Vector3F GetRotationAtPoint(std::int32_t index, const Vector3F& position, const Vector3F& point);
    // The page changed its flags, factors or handlers: every realized item is placed again.
    virtual void NotifyPathChanged() { InvalidateLayout(); }

    // Consult the matching event; each setter only stores.
    bool GetUsePositionPath() const { return usePositionPath_; }
    void SetUsePositionPath(bool use) { usePositionPath_ = use; }
    bool GetUseOpacityPath() const { return useOpacityPath_; }
    void SetUseOpacityPath(bool use) { useOpacityPath_ = use; }
    bool GetUseScalePath() const { return useScalePath_; }
    void SetUseScalePath(bool use) { useScalePath_ = use; }
    bool GetUseRotationPath() const { return useRotationPath_; }
    void SetUseRotationPath(bool use) { useRotationPath_ = use; }
    // Approach the target gradually.
    bool GetSmoothPosition() const { return smoothPosition_; }
    void SetSmoothPosition(bool smooth) { smoothPosition_ = smooth; }
    bool GetSmoothOpacity() const { return smoothOpacity_; }
    void SetSmoothOpacity(bool smooth) { smoothOpacity_ = smooth; }
    bool GetSmoothScale() const { return smoothScale_; }
    void SetSmoothScale(bool smooth) { smoothScale_ = smooth; }
    bool GetSmoothRotation() const { return smoothRotation_; }
    void SetSmoothRotation(bool smooth) { smoothRotation_ = smooth; }
    // Divisor of the remaining distance per pass; 0 or less puts the item on its target.
    float GetPositionSmoothFactor() const { return positionSmoothFactor_; }
    void SetPositionSmoothFactor(float factor) { positionSmoothFactor_ = factor; }
    float GetOpacitySmoothFactor() const { return opacitySmoothFactor_; }
    void SetOpacitySmoothFactor(float factor) { opacitySmoothFactor_ = factor; }
    float GetScaleSmoothFactor() const { return scaleSmoothFactor_; }
    void SetScaleSmoothFactor(float factor) { scaleSmoothFactor_ = factor; }
    float GetRotationSmoothFactor() const { return rotationSmoothFactor_; }
    void SetRotationSmoothFactor(float factor) { rotationSmoothFactor_ = factor; }

    static void* s_pvSwigType;

private:
    Vector3F AskVector(VectorPathEvent& event, std::int32_t index, const Vector3F& position, const Vector3F& point,
                       const Vector3F& fallback);

    bool usePositionPath_ = false;
    bool useOpacityPath_ = false;
    bool useScalePath_ = false;
    bool useRotationPath_ = false;
    bool smoothPosition_ = false;
    bool smoothOpacity_ = false;
    bool smoothScale_ = false;
    bool smoothRotation_ = false;
    float positionSmoothFactor_ = 12.0f;
    float opacitySmoothFactor_ = 12.0f;
    float scaleSmoothFactor_ = 12.0f;
    float rotationSmoothFactor_ = 12.0f;
};

}  // namespace ondrel
