#pragma once
// GLESOrthographicCamera: the 2D camera ("2D Camera", also in its type-name list): an orthographic projection
// in pixel-like units, with world y growing upwards, and an identity view.

#include "ondrel/Export.h"
#include "ondrel/GLESBaseCamera.h"

namespace ondrel {

class ONDREL_API GLESOrthographicCamera : public GLESBaseCamera {
public:
    GLESOrthographicCamera();
    ~GLESOrthographicCamera() override;

    bool HitTest(const Point& point, Node* node, tarnwell::fixed* u, tarnwell::fixed* v) override;
    Vector2 ScreenToCamera(const Point& point) override;
    // Rebuilds the projection from the view volume while it is dirty; degenerate edges keep the old one.
    void UpdateProjection() override;
    void UpdateView() override;

    // The window point in camera units: x from the viewport's left edge onto the view's left edge, y downwards
    // from the view's top edge (the viewport's y counts upwards, as the GL viewport does), scaled as the view's
    // extent fills the viewport, so that a point maps to where the projection draws it.
    static Vector2 MapWindowPoint(const Point& point, const RectF& viewport, const ViewVolume& view);
    // Whether the camera point, taken into the node's own space by the inverse of `world`, lies strictly inside
    // `bounds` {left, top, width, height (negative: it counts downwards)}. On a hit and when both are given,
    // u and v receive the point's fraction across the width and down the height. A singular world misses.
    static bool HitTestPlane(const Vector2& cameraPoint, const Matrix4& world, const RectF& bounds,
                             tarnwell::fixed* u, tarnwell::fixed* v);

    static void* s_pvSwigType;

protected:
    tarnwell::SwigScriptObject CreateScriptObject() override;
};

}  // namespace ondrel
