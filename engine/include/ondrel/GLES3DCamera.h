#pragma once
// GLESPerspectiveCamera: the 3D camera ("3D Camera"): a perspective projection over the view edges' aspect
// and a vertical viewing angle, and a look-at view from the camera position towards the look-at position.

#include "ondrel/Export.h"
#include "ondrel/GLESBaseCamera.h"
#include "ondrel/Vector3.h"

namespace ondrel {

class ONDREL_API GLESPerspectiveCamera : public GLESBaseCamera {
public:
    GLESPerspectiveCamera();
    ~GLESPerspectiveCamera() override;

    bool HitTest(const Point& point, Node* node, tarnwell::fixed* u, tarnwell::fixed* v) override;
    Vector2 ScreenToCamera(const Point& point) override;
    // Rebuild their matrix while it is dirty; degenerate values keep the old matrix.
    void UpdateProjection() override;
    void UpdateView() override;

    // The perspective projection of the view volume with a vertical viewing angle in degrees: aspect from the
    // view edges, near and far from the clipping planes. Equal near and far, equal top and bottom, or a zero
    // half extent (for instance a near plane at 0) give false and leave `projection` unchanged.
    static bool BuildProjection(const ViewVolume& volume, tarnwell::fixed viewingAngle, Matrix4& projection);
    // The look-at view from `eye` towards `centre` with `up`. An eye on the centre or an up along the line of
    // sight give false and leave `view` unchanged.
    static bool BuildView(const Vector3& eye, const Vector3& centre, const Vector3& up, Matrix4& view);
    // The window point with y counted upwards from the viewport's height.
    static Vector2 MapWindowPoint(const Point& point, const RectF& viewport);
    // Casts the ray through the camera point (unprojected over the viewport by the inverse projection) against
    // the quad of the four corners (c0, c1 down, c2 across, c3 opposite) placed by `world` in the camera's eye
    // space. On a hit in front of the camera and when both are given, u and v receive the point's fraction
    // across and down the quad. A point outside the viewport, a singular projection or a degenerate quad miss.
    static bool HitTestRay(const Vector2& cameraPoint, const RectF& viewport, const Matrix4& projection,
                           const Matrix4& world, const Vector3 (&corners)[4], tarnwell::fixed* u,
                           tarnwell::fixed* v);

    // The view properties by the names scripts see; setting one rebuilds its matrix at the next update.
    Vector3 GetCameraPosition() const { return cameraPosition_.Get(); }
    void SetCameraPosition(const Vector3& position) { cameraPosition_.Set(position); }
    Vector3 GetLookAtPosition() const { return lookAtPosition_.Get(); }
    void SetLookAtPosition(const Vector3& position) { lookAtPosition_.Set(position); }
    Vector3 GetUpVector() const { return upVector_.Get(); }
    void SetUpVector(const Vector3& up) { upVector_.Set(up); }
    // Degrees.
    tarnwell::fixed GetViewAngle() const { return viewingAngle_.Get(); }
    void SetViewAngle(tarnwell::fixed degrees) { viewingAngle_.Set(degrees); }
    // The properties themselves, which scripts read and assign as members.
    Vector3Property& GetCameraPositionProperty() { return cameraPosition_; }
    Vector3Property& GetLookAtPositionProperty() { return lookAtPosition_; }
    Vector3Property& GetUpVectorProperty() { return upVector_; }
    FixedProperty& GetViewAngleProperty() { return viewingAngle_; }

    static const char16_t* GetType();
    static void* s_pvSwigType;

protected:
    // The base's markers, then the look-at properties' changes to the view flag and the angle's to the
    // projection flag.
    void OnLoad() override;
    void OnUnload() override;
    tarnwell::SwigScriptObject CreateScriptObject() override;

    Vector3Property cameraPosition_;
    Vector3Property lookAtPosition_;
    Vector3Property upVector_;
    FixedProperty viewingAngle_;

private:
    void MarkViewDirty(const Vector3& value);
    void ConnectViewMarkers(bool connect);
};

}  // namespace ondrel
