/*
 * Gives cameras their view volume, their viewport and their place in the scene's update. Property
 * changes only set dirty flags; Update then refreshes the view, updates the subtree with this
 * camera as the current one and refreshes the projection, which Render later loads. Derived
 * classes supply UpdateView and UpdateProjection and clear the flags there.
 */
#include "ondrel/GLESBaseCamera.h"

#include "ondrel/DisplayList.h"
#include "ondrel/InheritedState.h"
#include "ondrel/NameHash.h"
#include "ondrel/UpdateContext.h"

namespace ondrel {

using tarnwell::fixed;

void* GLESBaseCamera::s_pvSwigType = nullptr;

GLESBaseCamera::GLESBaseCamera()
    : viewRight_(fixed::FromInt(480)),
      viewBottom_(fixed::FromInt(-640)),
      clippingStart_(fixed::FromInt(-1)),
      clippingEnd_(fixed::FromInt(1)),
      viewport_(RectF{fixed(), fixed(), fixed::FromInt(480), fixed::FromInt(640)}) {
    PropertyList* properties = GetPropertyList();
    const struct {
        const char16_t* name;
        FixedProperty* property;
    } edges[] = {{u"View Left", &viewLeft_},          {u"View Right", &viewRight_},
                 {u"View Top", &viewTop_},            {u"View Bottom", &viewBottom_},
                 {u"Clipping Start", &clippingStart_}, {u"Clipping End", &clippingEnd_}};
    for (const auto& edge : edges) {
        edge.property->SetAnimatable(true);
        properties->Add(NameHash(edge.name), edge.property);
    }
    properties->Add(NameHash(u"Viewport"), &viewport_);
    types_.AddType(u"GLESBaseCamera");
}

// A derived destructor that has already unloaded clears the loaded flag, so the unload does not
// run twice. The qualified call names the version whose members still exist at this point.
GLESBaseCamera::~GLESBaseCamera() {
    if (IsLoaded()) {
        GLESBaseCamera::OnUnload();
        SetLoaded(false);
    }
}

const char16_t* GLESBaseCamera::GetType() { return u"GLESBaseCamera"; }

ViewVolume GLESBaseCamera::GetViewVolume() const {
    return ViewVolume{viewLeft_.Get(),   viewRight_.Get(),     viewTop_.Get(),
                      viewBottom_.Get(), clippingStart_.Get(), clippingEnd_.Get()};
}

void GLESBaseCamera::Update(UpdateContext& uc) {
    // Taken before this camera becomes the current one, so camera_ is the enclosing camera and not
    // this one.
    camera_ = uc.currentCamera;
    if (!UpdateLifeWindow(uc)) {
        return;
    }

    GLESBaseCamera* const previousCamera = uc.currentCamera;
    uc.currentCamera = this;
    // A new view moves everything below just as a new local transform does.
    const bool changed = transformChanged_ || viewDirty_;
    // The flags have to be read before this point: UpdateView clears viewDirty_, and the change
    // would be lost to the children.
    CalculateTransform();
    UpdateView();
    InheritedState state;
    BuildCameraState(state, uc.inheritedState, changed);
    InheritedState* const previousState = uc.inheritedState;
    uc.inheritedState = &state;

    EnterUpdate(uc);
    UpdateChildren(uc);
    UpdateProjection();

    // The state lives on this stack frame, so the pointer to it must be replaced before returning.
    uc.inheritedState = previousState;
    uc.currentCamera = previousCamera;
    // The nodes after this subtree draw with the outer camera's viewport and projection again.
    if (previousCamera != nullptr && uc.displayList != nullptr) {
        uc.displayList->GetNodes().push_back(previousCamera);
    }
}

void GLESBaseCamera::BuildCameraState(InheritedState& state, const InheritedState* enclosing, bool changed) {
    // Without a change the matrix of the last update is kept; the flag is passed on either way.
    if (changed) {
        worldTransform_ = localTransform_;
        worldTransform_ *= view_;
    }
    FillInheritedState(state, enclosing, changed);
}

void GLESBaseCamera::Render(RenderContext* context) {
    if (context != nullptr) {
        ApplyViewport(viewport_.Get(), projection_, *context);
    }
}

void GLESBaseCamera::OnLoad() {
    Node::OnLoad();
    ConnectProjectionMarkers(true);
    // Changes made before the markers were connected went unnoticed, so projection and view both
    // start as stale.
    projectionDirty_ = true;
    viewDirty_ = true;
}

void GLESBaseCamera::OnUnload() {
    ConnectProjectionMarkers(false);
    Node::OnUnload();
}

void GLESBaseCamera::ConnectProjectionMarkers(bool connect) {
    for (FixedProperty* property :
         {&viewLeft_, &viewRight_, &viewTop_, &viewBottom_, &clippingStart_, &clippingEnd_}) {
        if (connect) {
            property->OnValueChanged.Connect(this, &GLESBaseCamera::MarkProjectionDirty);
        } else {
            property->OnValueChanged.Disconnect(this, &GLESBaseCamera::MarkProjectionDirty);
        }
    }
}

void GLESBaseCamera::MarkProjectionDirty(const fixed& /*value*/) { projectionDirty_ = true; }

tarnwell::SwigScriptObject GLESBaseCamera::CreateScriptObject() {
    return tarnwell::SwigScriptObject{static_cast<swig_type_info*>(s_pvSwigType), this, false};
}

}  // namespace ondrel
