#pragma once
// GLESBaseCamera: a scene node that sets up the projection for the nodes below it. As an entry of its clip's
// display list it sets the GL viewport and loads its projection; the nodes after it draw with transforms that
// start from its view matrix. It also turns a window point into a node's own coordinates for hit tests.
// Both matrices are rebuilt lazily, each only while its dirty flag is set: the view at the start of the
// camera's update, the projection after its children's. UI thread only.

#include "ondrel/Export.h"
#include "ondrel/Input.h"
#include "ondrel/Matrix4.h"
#include "ondrel/Node.h"
#include "ondrel/PropertyKinds.h"
#include "ondrel/RectF.h"
#include "ondrel/Vector2.h"
#include "tarnwell/fixed.h"

namespace ondrel {

class RenderContext;
struct InheritedState;

// The edges of the view volume and the clipping planes, in the camera's units.
struct ViewVolume {
    tarnwell::fixed left;
    tarnwell::fixed right;
    tarnwell::fixed top;
    tarnwell::fixed bottom;
    tarnwell::fixed nearPlane;
    tarnwell::fixed farPlane;
};

class ONDREL_API GLESBaseCamera : public Node {
public:
    GLESBaseCamera();
    // Unloads a loaded camera and leaves the display list it entered.
    ~GLESBaseCamera() override;

    // A node's update, except that the camera is current for its children, enters the display list before
    // them, hands them a state that starts from its view, rebuilds its projection after them, and enters the
    // display list again for the camera it interrupted. It never takes pointer or swipe input.
    void Update(UpdateContext& uc) override;
    // Sets the GL viewport and loads the projection.
    void Render(RenderContext* context) override;

    // Whether the window point falls on the node; on a hit, u and v (when both are given) receive the point's
    // place across the node's bounds, 0 to 1 in each direction.
    virtual bool HitTest(const Point& point, Node* node, tarnwell::fixed* u, tarnwell::fixed* v) = 0;
    // The window point in the camera's 16.16 coordinates.
    virtual Vector2 ScreenToCamera(const Point& point) = 0;
    virtual void UpdateProjection() = 0;
    virtual void UpdateView() = 0;

    const Matrix4& GetProjection() const { return projection_; }
    const Matrix4& GetView() const { return view_; }
    ViewVolume GetViewVolume() const;
    RectF GetViewport() const { return viewport_.Get(); }
    // Takes effect at the next draw.
    void SetViewport(const RectF& viewport) { viewport_.Set(viewport); }
    // The viewport property itself, which scripts read and assign as a member.
    RectFProperty& GetViewportProperty() { return viewport_; }

    // Sets the GL viewport for `viewport` (x, y, width, height in 16.16 window pixels, y counted upwards from
    // the surface's bottom edge minus the height) and loads `projection` as GL's projection matrix. A height
    // below one pixel is drawn as one pixel and reported on the debug output.
    static void ApplyViewport(const RectF& viewport, const Matrix4& projection, const RenderContext& context);

    static const char16_t* GetType();
    static void* s_pvSwigType;

protected:
    // Connects the view properties' changes to the projection flag and sets both flags.
    void OnLoad() override;
    void OnUnload() override;
    tarnwell::SwigScriptObject CreateScriptObject() override;

    // Fills the record handed to the children: the world transform (the local transform followed by the
    // view) is rebuilt when `changed`; render opacity and visibility are a node's.
    void BuildCameraState(InheritedState& state, const InheritedState* enclosing, bool changed);
    void MarkProjectionDirty(const tarnwell::fixed& value);

    FixedProperty viewLeft_;
    FixedProperty viewRight_;
    FixedProperty viewTop_;
    FixedProperty viewBottom_;
    FixedProperty clippingStart_;
    FixedProperty clippingEnd_;
    RectFProperty viewport_;
    Matrix4 projection_;
    Matrix4 view_;
    bool projectionDirty_ = true;
    bool viewDirty_ = true;

private:
    void ConnectProjectionMarkers(bool connect);
};

}  // namespace ondrel
