#pragma once
// Node: the scene graph object with a place on screen: a local transform from position, rotation, scale and
// center, a world transform and render opacity inherited from the enclosing nodes, child nodes, pointer and
// swipe input, and arrow-key focus navigation between named neighbours.

#include "ondrel/Export.h"
#include "ondrel/Input.h"
#include "ondrel/Matrix4.h"
#include "ondrel/PropertyKinds.h"
#include "ondrel/RectF.h"
#include "ondrel/SceneGraphObject.h"
#include "ondrel/Vector3.h"
#include "tarnwell/event.h"
#include "tarnwell/fixed.h"

#include <vector>

namespace ondrel {

class GLESBaseCamera;
class RenderContext;

class ONDREL_API Node : public SceneGraphObject {
public:
    using PointerEvent = tarnwell::event<tarnwell::SwigScriptObject, bool*>;
    using KeyEvent = tarnwell::event<tarnwell::SwigScriptObject, Key*, bool*>;

    Node();
    ~Node() override;

    void Update(UpdateContext& uc) override;
    bool ProcessKey(KeyboardEvent::Value event, Key& key) override;
    bool AcceptsFocus() override;
    SceneGraphObject* GetLeftFocus() override;
    SceneGraphObject* GetRightFocus() override;
    SceneGraphObject* GetUpFocus() override;
    SceneGraphObject* GetDownFocus() override;

    virtual void Render(RenderContext* context);
    virtual void GetBounds(Vector3 (&corners)[4]);
    virtual void GetBounds(RectF& bounds);
    virtual bool HandlesMouse();
    virtual bool HandlesSwipe();
    virtual bool ProcessMouseButton(MouseButtonEvent::Value event, MouseButton::Value button, const Point& point);
    virtual void ProcessMouseMove(MouseButton::Value button, const Point& point);
    virtual bool ProcessSwipeComplete(Key& key, const Point& point);
    virtual void PlayAll();
    virtual void StopAll();
    virtual void SetFrameAll(int frame);

    static const char16_t* GetType();
    const std::vector<Node*>* GetChildren() const { return &children_; }
    int GetRenderOpacity() const { return renderOpacity_.raw(); }
    const Matrix4& GetWorldTransform() const { return worldTransform_; }

    static void* s_pvSwigType;

protected:
    void OnLoad() override;
    void OnUnload() override;
    bool InternalOnDetached() override;
    void UnregisterScriptInstance() override;
    tarnwell::SwigScriptObject CreateScriptObject() override;
    virtual bool ProcessKeyPreFocus(KeyboardEvent::Value event, Key& key);
    virtual void CalculateTransform();

    Vector3Property position_;
    Vector3Property rotation_;
    Vector3Property scale_;
    Vector3Property center_;
    FixedProperty opacity_;
    BoolProperty positionCentering_;
    PointerEvent onPress_;
    PointerEvent onRelease_;
    PointerEvent onReleaseOutside_;
    ScriptEvent onRollOver_;
    ScriptEvent onRollOut_;
    KeyEvent onKeyDown_;
    KeyEvent onKeyUp_;
    ScriptEvent onMouseDown_;
    ScriptEvent onMouseMove_;
    ScriptEvent onMouseUp_;
    BoolProperty focusable_;
    StringProperty upFocusName_;
    StringProperty downFocusName_;
    StringProperty leftFocusName_;
    StringProperty rightFocusName_;
    tarnwell::fixed renderOpacity_;
    Matrix4 localTransform_;
    Matrix4 worldTransform_;
    bool transformChanged_ = true;
    bool pressed_ = false;
    bool pointerInside_ = false;
    GLESBaseCamera* camera_ = nullptr;
    std::vector<Node*> children_;
};

}  // namespace ondrel
