/*
 * Projects without perspective and hit-tests a node's rectangle. HitTest turns the window point
 * into view units through the viewport and the view volume, then tests it in the node's own space.
 * The projection is rebuilt only when a property change or a load has marked it dirty.
 */
#include "ondrel/GLES2DCamera.h"

namespace ondrel {

void* GLESOrthographicCamera::s_pvSwigType = nullptr;

GLESOrthographicCamera::GLESOrthographicCamera() {
    types_.AddType(u"2D Camera");
    typeName_ = u"2D Camera";
}

GLESOrthographicCamera::~GLESOrthographicCamera() = default;

bool GLESOrthographicCamera::HitTest(const Point& point, Node* node, tarnwell::fixed* u, tarnwell::fixed* v) {
    if (node == nullptr) {
        return false;
    }
    RectF bounds{};
    node->GetBounds(bounds);
    return HitTestPlane(ScreenToCamera(point), node->GetWorldTransform(), bounds, u, v);
}

Vector2 GLESOrthographicCamera::ScreenToCamera(const Point& point) {
    return MapWindowPoint(point, viewport_.Get(), GetViewVolume());
}

void GLESOrthographicCamera::UpdateProjection() {
    if (!projectionDirty_) {
        return;
    }
    projection_.SetOrthographic(viewLeft_.Get(), viewRight_.Get(), viewTop_.Get(), viewBottom_.Get(),
                                clippingStart_.Get(), clippingEnd_.Get());
    projectionDirty_ = false;
}

// Nothing here alters view_; clearing the flag keeps the next Update from treating the whole
// subtree as moved.
void GLESOrthographicCamera::UpdateView() { viewDirty_ = false; }

tarnwell::SwigScriptObject GLESOrthographicCamera::CreateScriptObject() {
    return tarnwell::SwigScriptObject{static_cast<swig_type_info*>(s_pvSwigType), this, false};
}

}  // namespace ondrel
