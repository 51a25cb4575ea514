#include "ondrel/Node.h"

#include "ondrel/AssetLists.h"
#include "ondrel/DisplayList.h"
#include "ondrel/InheritedState.h"
#include "ondrel/Movie.h"
#include "ondrel/NameHash.h"
#include "ondrel/UpdateContext.h"

#include <algorithm>
#include <cstdint>

namespace ondrel {

namespace {

// Degrees to radians as a 16.16 factor (0.0174560546875).
constexpr tarnwell::fixed kRadiansPerDegree = tarnwell::fixed::FromRaw(1144);
constexpr std::int64_t kHundredPercent = std::int64_t{100} * 65536;

Matrix4 Translation(const Vector3& by) {
    Matrix4 matrix;
    matrix(0, 3) = by.GetX();
    matrix(1, 3) = by.GetY();
    matrix(2, 3) = by.GetZ();
    return matrix;
}

Matrix4 Scaling(const Vector3& by) {
    Matrix4 matrix;
    matrix(0, 0) = by.GetX();
    matrix(1, 1) = by.GetY();
    matrix(2, 2) = by.GetZ();
    return matrix;
}

Vector3 NegatedVector(const Vector3& v) { return Vector3(-v.GetX(), -v.GetY(), -v.GetZ()); }

// A percentage (16.16) as a fraction (16.16): 50.0 gives 0.5.
tarnwell::fixed PercentToFraction(tarnwell::fixed percent) {
    return tarnwell::fixed::FromRaw(static_cast<std::int32_t>(std::int64_t{percent.raw()} * 65536 / kHundredPercent));
}

}  // namespace

void* Node::s_pvSwigType = nullptr;

Node::Node() : nodeCold_(MakePooled<ColdPart>()), renderOpacity_(tarnwell::fixed::FromInt(100)) {
    PropertyList* properties = GetPropertyList();
    ColdPart& cold = *nodeCold_;
    for (IProperty* animatable : {static_cast<IProperty*>(&cold.position), static_cast<IProperty*>(&cold.rotation),
                                  static_cast<IProperty*>(&cold.scale), static_cast<IProperty*>(&cold.center),
                                  static_cast<IProperty*>(&cold.opacity)}) {
        animatable->SetAnimatable(true);
    }
    properties->Add(NameHash(u"Position"), &cold.position);
    properties->Add(NameHash(u"Rotation"), &cold.rotation);
    properties->Add(NameHash(u"Scale"), &cold.scale);
    properties->Add(NameHash(u"Center"), &cold.center);
    properties->Add(NameHash(u"Opacity"), &cold.opacity);
    properties->Add(NameHash(u"Position Centering"), &cold.positionCentering);
    properties->Add(NameHash(u"Focusable"), &cold.focusable);
    properties->Add(NameHash(u"Up Focus Name"), &cold.upFocusName);
    properties->Add(NameHash(u"Down Focus Name"), &cold.downFocusName);
    properties->Add(NameHash(u"Left Focus Name"), &cold.leftFocusName);
    properties->Add(NameHash(u"Right Focus Name"), &cold.rightFocusName);
    cold.opacity.KeepCopyIn(&opacityNow_);
    const tarnwell::CallbackFunctor connected([this] { pointerListenerSeen_ = true; });
    for (PointerEvent* event : {&cold.onPress, &cold.onRelease, &cold.onReleaseOutside}) {
        event->SetCountCallback(connected);
    }
    for (ScriptEvent* event :
         {&cold.onRollOver, &cold.onRollOut, &cold.onMouseDown, &cold.onMouseMove, &cold.onMouseUp}) {
        event->SetCountCallback(connected);
    }
    types_.AddType(u"Node");
    effectiveVisible_ = true;
    AddAssetList(u"Node", std::make_shared<AssetList<Node>>(children_));
}

Node::~Node() {
    if (IsLoaded()) {
        Node::OnUnload();
        SetLoaded(false);
    }
    // A node destroyed while attached must leave nothing of the movie pointing at it.
    Withdraw();
    if (Movie* movie = GetMovie()) {
        Selection* selection = movie->GetSelection();
        if (selection->GetFocus() == this) {
            selection->Focus(nullptr);
        }
    }
    WithdrawAll(children_);
    for (Node* child : children_) {
        delete child;
    }
    children_.clear();
}

const char16_t* Node::GetType() { return u"Node"; }

void Node::Update(UpdateContext& uc) {
    camera_ = uc.currentCamera;
    if (UpdateLifeWindow(uc)) {
        UpdateInWindow(uc);
    }
}

void Node::UpdateInWindow(UpdateContext& uc) {
    const bool changed = transformChanged_;
    CalculateTransform();
    InheritedState state;
    BuildInheritedState(state, uc.inheritedState, changed);
    InheritedState* previous = uc.inheritedState;
    uc.inheritedState = &state;

    EnterUpdate(uc);
    Movie* movie = GetMovie();
    if (renderOpacity_.raw() != 0 && effectiveVisible_ && movie != nullptr) {
        if (HandlesMouse()) {
            movie->AddMouseListener(this);
            inInputLists_ = true;
        }
        if (HandlesSwipe()) {
            movie->AddSwipeListener(this);
            inInputLists_ = true;
        }
    }
    UpdateChildren(uc);
    uc.inheritedState = previous;
}

void Node::EnterUpdate(UpdateContext& uc) {
    displayList_ = uc.displayList;
    if (displayList_ != nullptr) {
        displayList_->GetNodes().push_back(this);
    }
    if (!IsLoaded()) {
        OnLoad();
        SetLoaded(true);
    }
    UpdateAfterLoad(uc);
    if (HasUpdateListener()) {
        GetOnUpdate().Invoke(GetScriptObject());
    }
}

void Node::UpdateAfterLoad(UpdateContext& /*uc*/) {}

void Node::BuildInheritedState(InheritedState& state, const InheritedState* enclosing, bool changed) {
    const bool enclosingChanged = enclosing != nullptr && enclosing->transformChanged;
    if (changed || enclosingChanged) {
        worldTransform_ = localTransform_;
        if (enclosing != nullptr && enclosing->worldTransform != nullptr) {
            worldTransform_ *= *enclosing->worldTransform;
        }
    }
    FillInheritedState(state, enclosing, changed || enclosingChanged);
}

void Node::FillInheritedState(InheritedState& state, const InheritedState* enclosing, bool transformChanged) {
    renderOpacity_ = PercentToFraction(opacityNow_);
    if (enclosing != nullptr && enclosing->renderOpacity != nullptr) {
        renderOpacity_ = renderOpacity_ * *enclosing->renderOpacity;
    }
    effectiveVisible_ = GetVisible() && (enclosing == nullptr || enclosing->visible);

    state.enclosing = enclosing;
    state.worldTransform = &worldTransform_;
    state.renderOpacity = &renderOpacity_;
    state.transformChanged = transformChanged;
    state.visible = effectiveVisible_;
}

void Node::CalculateTransform() {
    if (!transformChanged_) {
        return;
    }
    const Vector3& center = nodeCold_->center.Get();
    Vector3 translation = nodeCold_->position.Get();
    if (nodeCold_->positionCentering.Get()) {
        translation -= center;
    }
    const Vector3& degrees = nodeCold_->rotation.Get();
    Matrix4 rotation;
    rotation.SetRotation(degrees.GetX() * kRadiansPerDegree, degrees.GetY() * kRadiansPerDegree,
                         degrees.GetZ() * kRadiansPerDegree);

    // Moved by minus the center first, then rotated, scaled, translated and moved back by the center.
    localTransform_ = Translation(NegatedVector(center));
    localTransform_ *= rotation;
    localTransform_ *= Scaling(nodeCold_->scale.Get());
    localTransform_ *= Translation(translation);
    localTransform_ *= Translation(center);
    transformChanged_ = false;
}

void Node::OnLoad() {
    SceneGraphObject::OnLoad();
    ConnectTransformMarkers(true);
    transformChanged_ = true;
}

void Node::OnUnload() {
    ConnectTransformMarkers(false);
    SceneGraphObject::OnUnload();
}

void Node::ConnectTransformMarkers(bool connect) {
    ColdPart& cold = *nodeCold_;
    for (Vector3Property* property : {&cold.position, &cold.rotation, &cold.scale, &cold.center}) {
        if (connect) {
            property->OnValueChanged.Connect(this, &Node::MarkTransformChanged);
        } else {
            property->OnValueChanged.Disconnect(this, &Node::MarkTransformChanged);
        }
    }
    if (connect) {
        nodeCold_->positionCentering.OnValueChanged.Connect(this, &Node::MarkCenteringChanged);
    } else {
        nodeCold_->positionCentering.OnValueChanged.Disconnect(this, &Node::MarkCenteringChanged);
    }
}

void Node::MarkTransformChanged(const Vector3& /*value*/) { transformChanged_ = true; }

void Node::MarkCenteringChanged(const bool& /*value*/) { transformChanged_ = true; }

bool Node::InternalOnDetached() {
    Withdraw();
    // The children are detached next, each withdrawing on its own: they leave their lists together first.
    WithdrawAll(children_);
    return SceneGraphObject::InternalOnDetached();
}

void Node::Withdraw() {
    if (inInputLists_) {
        inInputLists_ = false;
        if (Movie* movie = GetMovie()) {
            movie->RemoveMouseListener(this);
            movie->RemoveSwipeListener(this);
        }
    }
    if (displayList_ != nullptr) {
        std::vector<Node*>& nodes = displayList_->GetNodes();
        nodes.erase(std::remove(nodes.begin(), nodes.end(), this), nodes.end());
        displayList_ = nullptr;
    }
    camera_ = nullptr;
}

void Node::WithdrawAll(const std::vector<Node*>& nodes) {
    std::vector<Node*> leaving;
    leaving.reserve(nodes.size());
    // Siblings enter the display list of the clip they update in: one list, rarely a few.
    std::vector<DisplayList*> lists;
    Movie* movie = nullptr;
    for (Node* node : nodes) {
        if (node == nullptr) {
            continue;
        }
        leaving.push_back(node);
        DisplayList* list = node->displayList_;
        if (list != nullptr && !list->GetNodes().empty() && std::find(lists.begin(), lists.end(), list) == lists.end()) {
            lists.push_back(list);
        }
        if (node->inInputLists_ && movie == nullptr) {
            movie = node->GetMovie();
        }
        node->inInputLists_ = false;
    }
    if (lists.empty() && movie == nullptr) {
        return;
    }
    std::sort(leaving.begin(), leaving.end());
    const auto isLeaving = [&leaving](Node* node) { return std::binary_search(leaving.begin(), leaving.end(), node); };
    for (DisplayList* list : lists) {
        std::vector<Node*>& entries = list->GetNodes();
        entries.erase(std::remove_if(entries.begin(), entries.end(), isLeaving), entries.end());
    }
    if (movie != nullptr) {
        movie->RemoveInputListeners(leaving);
    }
    for (Node* node : leaving) {
        node->displayList_ = nullptr;
    }
}

void Node::UnregisterScriptInstance() {
    ColdPart& cold = *nodeCold_;
    for (PointerEvent* event : {&cold.onPress, &cold.onRelease, &cold.onReleaseOutside}) {
        event->DisconnectAll();
    }
    for (ScriptEvent* event :
         {&cold.onRollOver, &cold.onRollOut, &cold.onMouseDown, &cold.onMouseMove, &cold.onMouseUp}) {
        event->DisconnectAll();
    }
    cold.onKeyDown.DisconnectAll();
    cold.onKeyUp.DisconnectAll();
    SceneGraphObject::UnregisterScriptInstance();
}

tarnwell::SwigScriptObject Node::CreateScriptObject() {
    return tarnwell::SwigScriptObject{static_cast<swig_type_info*>(s_pvSwigType), this, false};
}

void Node::Render(RenderContext* /*context*/) {}

void Node::GetBounds(Vector3 (&/*corners*/)[4]) {}

void Node::GetBounds(RectF& /*bounds*/) {}

void Node::PlayAll() {
    // A child may change the children while it plays (a component creating its clip): walk a snapshot.
    const std::vector<Node*> children = children_;
    for (Node* child : children) {
        child->PlayAll();
    }
}

void Node::StopAll() {
    const std::vector<Node*> children = children_;
    for (Node* child : children) {
        child->StopAll();
    }
}

void Node::SetFrameAll(int frame) {
    const std::vector<Node*> children = children_;
    for (Node* child : children) {
        child->SetFrameAll(frame);
    }
}

bool Node::MoveAssetToEnd(Node* node) {
    const auto it = std::find(children_.begin(), children_.end(), node);
    if (node == nullptr || it == children_.end()) {
        return false;
    }
    std::rotate(it, it + 1, children_.end());
    return true;
}

bool Node::MoveAssetToBeginning(Node* node) {
    const auto it = std::find(children_.begin(), children_.end(), node);
    if (node == nullptr || it == children_.end()) {
        return false;
    }
    std::rotate(children_.begin(), it, it + 1);
    return true;
}

std::vector<tarnwell::SwigScriptObject> Node::GetLuaNodes() {
    std::vector<tarnwell::SwigScriptObject> objects;
    objects.reserve(children_.size());
    for (Node* child : children_) {
        objects.push_back(child->GetScriptObject());
    }
    return objects;
}

}  // namespace ondrel
