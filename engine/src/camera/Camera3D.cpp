/*
 * Adds an eye, a target, an up vector and a viewing angle to the base camera and turns them into
 * view and perspective matrices. Once loaded, a change to one of the vectors marks the view dirty
 * and a change of angle the projection; the next update rebuilds what is marked. Hit tests cast a
 * ray from the window point against the node's four corners.
 */
#include "ondrel/GLES3DCamera.h"

#include "ondrel/NameHash.h"

namespace ondrel {

using tarnwell::fixed;

void* GLESPerspectiveCamera::s_pvSwigType = nullptr;

GLESPerspectiveCamera::GLESPerspectiveCamera()
    : cameraPosition_(Vector3(fixed(), fixed(), fixed::FromInt(-1))),
      upVector_(Vector3(fixed(), fixed::FromInt(1), fixed())),
      viewingAngle_(fixed::FromInt(45)) {
    // Replaces the base range of -1 to 1. BuildProjection scales its extents by the near plane, so
    // a near plane of 0 would make it fail.
    clippingStart_.Set(fixed::FromFloat(0.1f));
    clippingEnd_.Set(fixed::FromInt(100));
    PropertyList* properties = GetPropertyList();
    for (IProperty* property : {static_cast<IProperty*>(&cameraPosition_), static_cast<IProperty*>(&lookAtPosition_),
                                static_cast<IProperty*>(&upVector_), static_cast<IProperty*>(&viewingAngle_)}) {
        property->SetAnimatable(true);
    }
    properties->Add(NameHash(u"Camera Position"), &cameraPosition_);
    properties->Add(NameHash(u"Look At Position"), &lookAtPosition_);
    properties->Add(NameHash(u"Up Vector"), &upVector_);
    properties->Add(NameHash(u"Viewing Angle"), &viewingAngle_);
    types_.AddType(u"GLESPerspectiveCamera");
    typeName_ = u"3D Camera";
}

// Unloads here, while the properties of this class still exist; clearing the flag makes the base
// destructor skip its own unload.
GLESPerspectiveCamera::~GLESPerspectiveCamera() {
    if (IsLoaded()) {
        GLESPerspectiveCamera::OnUnload();
        SetLoaded(false);
    }
}

const char16_t* GLESPerspectiveCamera::GetType() { return u"GLESPerspectiveCamera"; }

bool GLESPerspectiveCamera::HitTest(const Point& point, Node* node, fixed* u, fixed* v) {
    if (node == nullptr) {
        return false;
    }
    Vector3 corners[4];
    node->GetBounds(corners);
    // The ray is taken back through the projection alone, because BuildCameraState has already
    // multiplied view_ into the camera's world transform.
    return HitTestRay(ScreenToCamera(point), viewport_.Get(), projection_, node->GetWorldTransform(), corners, u, v);
}

Vector2 GLESPerspectiveCamera::ScreenToCamera(const Point& point) { return MapWindowPoint(point, viewport_.Get()); }

void GLESPerspectiveCamera::UpdateProjection() {
    if (!projectionDirty_) {
        return;
    }
    // A degenerate volume or angle leaves the previous matrix in projection_, and the flag is
    // cleared all the same.
    BuildProjection(GetViewVolume(), viewingAngle_.Get(), projection_);
    projectionDirty_ = false;
}

void GLESPerspectiveCamera::UpdateView() {
    if (!viewDirty_) {
        return;
    }
    BuildView(cameraPosition_.Get(), lookAtPosition_.Get(), upVector_.Get(), view_);
    viewDirty_ = false;
}

void GLESPerspectiveCamera::OnLoad() {
    GLESBaseCamera::OnLoad();
    ConnectViewMarkers(true);
}

void GLESPerspectiveCamera::OnUnload() {
    ConnectViewMarkers(false);
    GLESBaseCamera::OnUnload();
}

void GLESPerspectiveCamera::ConnectViewMarkers(bool connect) {
    // MarkProjectionDirty is a member of the base class, so it is connected through a base
    // pointer; Disconnect has to name the same pair.
    GLESBaseCamera* const base = this;
    for (Vector3Property* property : {&cameraPosition_, &lookAtPosition_, &upVector_}) {
        if (connect) {
            property->OnValueChanged.Connect(this, &GLESPerspectiveCamera::MarkViewDirty);
        } else {
            property->OnValueChanged.Disconnect(this, &GLESPerspectiveCamera::MarkViewDirty);
        }
    }
    if (connect) {
        viewingAngle_.OnValueChanged.Connect(base, &GLESPerspectiveCamera::MarkProjectionDirty);
    } else {
        viewingAngle_.OnValueChanged.Disconnect(base, &GLESPerspectiveCamera::MarkProjectionDirty);
    }
}

void GLESPerspectiveCamera::MarkViewDirty(const Vector3& /*value*/) { viewDirty_ = true; }

tarnwell::SwigScriptObject GLESPerspectiveCamera::CreateScriptObject() {
    return tarnwell::SwigScriptObject{static_cast<swig_type_info*>(s_pvSwigType), this, false};
}

}  // namespace ondrel
