#pragma once
// Node: the scene graph object with a place on screen: a local transform from position, rotation, scale and
// center, a world transform and render opacity inherited from the enclosing nodes, child nodes, pointer and
// swipe input, and arrow-key focus navigation between named neighbours.
//
// Within its life window a node is loaded, keeps its transform current, enters its clip's display list and
// (when visible, not fully transparent and listening) the movie's pointer and swipe lists anew every frame.
// Detaching or destroying a node takes it out of those lists and out of the movie's focus at once.

#include "Bstrlib/BString.h"
#include "ondrel/Export.h"
#include "ondrel/Input.h"
#include "ondrel/Matrix4.h"
#include "ondrel/OutParamArgument.h"
#include "ondrel/PropertyKinds.h"
#include "ondrel/RectF.h"
#include "ondrel/SceneGraphObject.h"
#include "ondrel/Vector3.h"
#include "tarnwell/ScriptArgument.h"
#include "tarnwell/ScriptObject.h"
#include "tarnwell/event.h"
#include "tarnwell/firing_ref.h"
#include "tarnwell/out_param.h"
#include "tarnwell/fixed.h"

#include <vector>

namespace ondrel {

class DisplayList;
class GLESBaseCamera;
class RenderContext;
struct InheritedState;

class ONDREL_API Node : public SceneGraphObject {
public:
    // Listeners set the handled flag to claim the input. The flag and the key are lent for the firing: a
    // script that keeps one gets a script error when it uses it later.
    using HandledFlag = tarnwell::out_param<bool>;
    using PointerEvent = tarnwell::event<tarnwell::SwigScriptObject, HandledFlag*>;
    using KeyEvent = tarnwell::event<tarnwell::SwigScriptObject, tarnwell::firing_ref<Key>, HandledFlag*>;

    Node();
    // Unloads a loaded node, leaves the movie's input lists, display list and focus, and deletes the children.
    ~Node() override;

    void Update(UpdateContext& uc) override;
    // onKeyDown/onKeyUp, then arrow-key navigation to the named neighbours, then the focus ancestors.
    bool ProcessKey(KeyboardEvent::Value event, Key& key) override;
    // "Focusable", visible up to the root, and not being detached.
    bool AcceptsFocus() override;
    // The scene graph object that the neighbour name finds in the namespace; null otherwise.
    SceneGraphObject* GetLeftFocus() override;
    SceneGraphObject* GetRightFocus() override;
    SceneGraphObject* GetUpFocus() override;
    SceneGraphObject* GetDownFocus() override;

    virtual void Render(RenderContext* context);
    virtual void GetBounds(Vector3 (&corners)[4]);
    virtual void GetBounds(RectF& bounds);
    // Whether any pointer event has a listener.
    virtual bool HandlesMouse();
    // Whether onReleaseOutside or onMouseUp has a listener.
    virtual bool HandlesSwipe();
    // A press or release at the window point; the handled flag of the press/release event fired.
    virtual bool ProcessMouseButton(MouseButtonEvent::Value event, MouseButton::Value button, const Point& point);
    virtual void ProcessMouseMove(MouseButton::Value button, const Point& point);
    // A swipe ended: the pointer went up away from the press. The handled flag of onReleaseOutside.
    virtual bool ProcessSwipeComplete(Key& key, const Point& point);
    virtual void PlayAll();
    virtual void StopAll();
    virtual void SetFrameAll(int frame);

    static const char16_t* GetType();
    const std::vector<Node*>* GetChildren() const { return &children_; }
    // The opacity after inheritance, 16.16 (65536 = opaque).
    int GetRenderOpacity() const { return renderOpacity_.raw(); }
    const Matrix4& GetWorldTransform() const { return worldTransform_; }

    PointerEvent& GetOnPress() { return nodeCold_->onPress; }
    PointerEvent& GetOnRelease() { return nodeCold_->onRelease; }
    PointerEvent& GetOnReleaseOutside() { return nodeCold_->onReleaseOutside; }
    ScriptEvent& GetOnRollOver() { return nodeCold_->onRollOver; }
    ScriptEvent& GetOnRollOut() { return nodeCold_->onRollOut; }
    KeyEvent& GetOnKeyDown() { return nodeCold_->onKeyDown; }
    KeyEvent& GetOnKeyUp() { return nodeCold_->onKeyUp; }
    ScriptEvent& GetOnMouseDown() { return nodeCold_->onMouseDown; }
    ScriptEvent& GetOnMouseMove() { return nodeCold_->onMouseMove; }
    ScriptEvent& GetOnMouseUp() { return nodeCold_->onMouseUp; }

    const Vector3& GetPosition() const { return nodeCold_->position.Get(); }
    // Notifies the "Position" property when the value changes, so the transform follows.
    void SetPosition(const Vector3& position) { nodeCold_->position.Set(position); }
    // Scale, rotation (degrees) and opacity (percent) through their properties, notified on change.
    const Vector3& GetScale() const { return nodeCold_->scale.Get(); }
    void SetScale(const Vector3& scale) { nodeCold_->scale.Set(scale); }
    const Vector3& GetRotation() const { return nodeCold_->rotation.Get(); }
    void SetRotation(const Vector3& rotation) { nodeCold_->rotation.Set(rotation); }
    tarnwell::fixed GetOpacity() const { return nodeCold_->opacity.Get(); }
    void SetOpacity(tarnwell::fixed opacity) { nodeCold_->opacity.Set(opacity); }
    // The transform and opacity properties themselves, which scripts read and assign as members.
    Vector3Property& GetPositionProperty() { return nodeCold_->position; }
    Vector3Property& GetRotationProperty() { return nodeCold_->rotation; }
    Vector3Property& GetScaleProperty() { return nodeCold_->scale; }
    Vector3Property& GetCenterProperty() { return nodeCold_->center; }
    FixedProperty& GetOpacityProperty() { return nodeCold_->opacity; }
    bool GetFocusable() const { return nodeCold_->focusable.Get(); }
    void SetFocusable(bool focusable) { nodeCold_->focusable.Set(focusable); }
    Bstrlib::BString GetFocusUpName() const { return nodeCold_->upFocusName.Get(); }
    void SetFocusUpName(const Bstrlib::BString& name) { nodeCold_->upFocusName.Set(name); }
    Bstrlib::BString GetFocusDownName() const { return nodeCold_->downFocusName.Get(); }
    void SetFocusDownName(const Bstrlib::BString& name) { nodeCold_->downFocusName.Set(name); }
    Bstrlib::BString GetFocusLeftName() const { return nodeCold_->leftFocusName.Get(); }
    void SetFocusLeftName(const Bstrlib::BString& name) { nodeCold_->leftFocusName.Set(name); }
    Bstrlib::BString GetFocusRightName() const { return nodeCold_->rightFocusName.Get(); }
    void SetFocusRightName(const Bstrlib::BString& name) { nodeCold_->rightFocusName.Set(name); }

    // Moves a child to the end or the front of the children at once (even inside an update); false for a
    // node that is not a child.
    bool MoveAssetToEnd(Node* node);
    bool MoveAssetToBeginning(Node* node);
    // The children's script objects, in order.
    std::vector<tarnwell::SwigScriptObject> GetLuaNodes();

    // Takes the nodes out of the display lists they entered and out of the movie's input lists, in one pass
    // over each list however many nodes go. A parent about to tear all its children down calls it first, so
    // that each child's own withdrawal finds nothing left to do and the teardown stays linear in the children.
    static void WithdrawAll(const std::vector<Node*>& nodes);

    static void* s_pvSwigType;

protected:
    void OnLoad() override;
    void OnUnload() override;
    bool InternalOnDetached() override;
    void UnregisterScriptInstance() override;
    tarnwell::SwigScriptObject CreateScriptObject() override;
    virtual bool ProcessKeyPreFocus(KeyboardEvent::Value event, Key& key);
    // Rebuilds the local transform when a transform property changed.
    virtual void CalculateTransform();

    // The part of an update inside the life window: transform, inheritance, display list, load, onUpdate,
    // input lists and the children.
    void UpdateInWindow(UpdateContext& uc);
    // The steps every node takes in its window once its inherited state is in place: enters the update's
    // display list (left again on detach or destruction), loads on first use, runs UpdateAfterLoad and calls
    // onUpdate.
    void EnterUpdate(UpdateContext& uc);
    // Runs between the load and onUpdate, inside the node's inherited state; nothing by default.
    virtual void UpdateAfterLoad(UpdateContext& uc);
    // The display list entered in the last update; null before any.
    DisplayList* GetEnteredDisplayList() const { return displayList_; }
    // Fills the record handed to the children: world transform (rebuilt when `changed` or the enclosing
    // transform changed), render opacity, visibility. Sets the node's render opacity and effective visible.
    void BuildInheritedState(InheritedState& state, const InheritedState* enclosing, bool changed);
    // The part of that record that does not depend on how the world transform is made: sets the render
    // opacity and effective visible from the enclosing record and points the record at this node's values.
    void FillInheritedState(InheritedState& state, const InheritedState* enclosing, bool transformChanged);

    // What a frame does not read of a node: its document properties and input events, in a block of their own
    // (as the asset's cold part).
    struct ColdPart {
        static constexpr tarnwell::fixed kOne = tarnwell::fixed::FromInt(1);

        Vector3Property position;
        Vector3Property rotation;
        Vector3Property scale{Vector3(kOne, kOne, kOne)};
        Vector3Property center;
        FixedProperty opacity{tarnwell::fixed::FromInt(100)};
        BoolProperty positionCentering;
        PointerEvent onPress;
        PointerEvent onRelease;
        PointerEvent onReleaseOutside;
        ScriptEvent onRollOver;
        ScriptEvent onRollOut;
        KeyEvent onKeyDown;
        KeyEvent onKeyUp;
        ScriptEvent onMouseDown;
        ScriptEvent onMouseMove;
        ScriptEvent onMouseUp;
        BoolProperty focusable;
        StringProperty upFocusName;
        StringProperty downFocusName;
        StringProperty leftFocusName;
        StringProperty rightFocusName;
    };

    PooledPtr<ColdPart> nodeCold_;
    Matrix4 localTransform_;
    bool pressed_ = false;
    bool pointerInside_ = false;
    // What the update pass and the draws read of every node each frame comes last, so that it lies beside what
    // the drawables keep first of their own, and after what the asset keeps first (the fewer lines a frame
    // reaches per node, the less a page of thousands of nodes pays once it outgrows the caches).
    tarnwell::fixed renderOpacity_;
    bool transformChanged_ = true;
    GLESBaseCamera* camera_ = nullptr;
    std::vector<Node*> children_;
    Matrix4 worldTransform_;

private:
    void MarkTransformChanged(const Vector3& value);
    void MarkCenteringChanged(const bool& value);
    void ConnectTransformMarkers(bool connect);
    // Whether the camera of the last update sees the point on this node; never without a camera.
    bool IsHit(const Point& point);
    SceneGraphObject* FindNeighbour(const StringProperty& name);
    // Leaves the movie's input lists and the display list of the last update, forgets the camera.
    void Withdraw();

    // The display list this node entered in its last update; erased from on detach.
    DisplayList* displayList_ = nullptr;
    // Whether the node joined the movie's input lists since it last left them: only then is there anything
    // to look for in them when it goes.
    bool inInputLists_ = false;
    // "Opacity" as its property holds it (the property keeps this copy current).
    tarnwell::fixed opacityNow_;
    // Set for good by the first listener connected to any pointer event: until then the node listens to no
    // pointer input, and the per-frame question need not look at the eight events.
    bool pointerListenerSeen_ = false;
};

}  // namespace ondrel
