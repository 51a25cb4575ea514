#pragma once
// Component: a node that shows an instance of a reusable clip from a library, created on first use and
// attached under the component.

#include "ondrel/Export.h"
#include "ondrel/Node.h"
#include "ondrel/PropertyKinds.h"

namespace ondrel {

class ComponentClipCharacter;
class MovieClip;

class ONDREL_API Component : public virtual Node {
public:
    Component();
    ~Component() override;

    bool Detach(Asset* child) override;
    bool OnAttached(ObjectContext context) override;
    void Update(UpdateContext& uc) override;
    void Visit(IVisitor* visitor) override;
    bool Load(DeserializerNodePtr& node, Movie* movie) override;
    void NotifyChildHasFocus(SceneGraphObject* child, SceneGraphObject* focused) override;
    bool NotifyChildOrphaningFocus(SceneGraphObject* child, SceneGraphObject* focused) override;
    bool AcceptsFocus() override;
    bool AcceptFocus(FocusMovedDirection::Value direction) override;
    void Render(RenderContext* context) override;
    void PlayAll() override;
    void StopAll() override;
    void SetFrameAll(int frame) override;

    static const char16_t* GetType();
    // The clip, created on first call from the character.
    MovieClip* GetComponentClip();
    tarnwell::SwigScriptObject GetComponentClipLUA();
    ComponentClipCharacter* GetCharacter();

    static void* s_pvSwigType;

protected:
    bool InternalOnDetached() override;
    tarnwell::SwigScriptObject CreateScriptObject() override;

private:
    BoolProperty smartComponent_;
    BoolProperty independentNamespace_;
    MovieClip* clip_ = nullptr;
};

}  // namespace ondrel
