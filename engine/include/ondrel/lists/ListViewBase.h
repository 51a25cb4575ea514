#pragma once
// ListViewBase<Generator, Layout>: the scene node that shows a collection as a scrolling list. It owns two
// exchangeable companions, an item generator (makes and destroys the items) and a layout (decides which items
// exist, where they stand and how the list scrolls), hosts the items as its children, drives the layout from
// its update, forwards scrolling and focus, and maps touch points to list indices.
//
// Both companions are bound while the view is attached to a movie and unbound when it is detached or they are
// replaced. A companion belongs to one view at a time: handing it to a second view is refused. Only the
// layout listens to the generator. A generator dropped from inside one of its own events is deleted once that
// firing is over. Instantiated as ListView and SequentialListView (ListView.h). UI thread only.

#include "Bstrlib/BString.h"
#include "ondrel/CharacterReference.h"
#include "ondrel/ComponentClip.h"
#include "ondrel/Export.h"
#include "ondrel/Node.h"
#include "ondrel/PropertyKinds.h"
#include "ondrel/Vector3F.h"
#include "ondrel/lists/IItemHost.h"

#include <cstdint>

namespace ondrel {

namespace lists {

// Records `owner` as the one owner of the companion; false when another owner holds it. UI thread only.
ONDREL_API bool ClaimCompanion(const void* companion, const void* owner);
// The companion has no owner any more.
ONDREL_API void ReleaseCompanion(const void* companion);

}  // namespace lists

template <class Generator, class Layout>
class ONDREL_API ListViewBase : public Node, public IItemHost {
public:
    ListViewBase();
    // Finalizes (the generator after a reset) and destroys both companions.
    ~ListViewBase() override;

    // ---- IItemHost
    void HostItem(Node* node) override;
    // Clears the focused child when it lies within the node, then detaches the node.
    void UnhostItem(Node* node) override;
    Vector3F GetViewport() override;
    Node* GetHostObject() override { return this; }
    void RequestUpdate() override;
    CThreadDispatcher* GetDispatcher() override;

    // ---- Companions
    // Takes ownership and binds the generator (null drops the current one); the layout starts unscrolled.
    // False, and nothing changes, when another view owns it.
    bool SetGenerator(Generator* generator);
    // Takes ownership and binds the layout (null drops the current one); all items are made anew.
    // False, and nothing changes, when another view owns it.
    bool SetLayout(Layout* layout);
    Generator* GetCurrentGenerator() const { return generator_; }
    Layout* GetCurrentLayout() const { return layout_; }
    // The companions as scripts see them (not owned by the script); empty when none is set.
    tarnwell::SwigScriptObject GetGenerator();
    tarnwell::SwigScriptObject GetLayout();
    bool HasGenerator() const { return generator_ != nullptr; }
    bool HasLayout() const { return layout_ != nullptr; }

    // ---- Forwarders to an initialized layout
    // The layout takes the focus as for no direction.
    virtual bool FocusItems();
    // One layout pass now (nothing while the layout is clean).
    virtual void ForceLayout();
    virtual void ApplyScrollDelta(const Vector3F& delta);
    virtual void ApplyMomentum(const Vector3F& momentum);
    virtual Vector3F GetMomentum();
    virtual void ClearMomentum();
    virtual void EnableMomentum();
    virtual void DisableMomentum();
    virtual bool IsScrolling();
    virtual float GetVerticalScrollOffset();
    virtual void SetVerticalScrollOffset(float offset);
    virtual float GetHorizontalScrollOffset();
    virtual void SetHorizontalScrollOffset(float offset);
    virtual void JumpToIndex(std::int32_t index);
    virtual void JumpToFirstVisible();
    // The list index under the window point, through the camera of the last update; -1 when the point
    // misses the view or no update has reached it yet.
    virtual std::int32_t GetIndexAtMousePoint(float x, float y);
    // The list index under the view point (y up); a sequential list answers its realized index.
    virtual std::int32_t GetIndexAtPoint(float x, float y);

    // ---- Properties
    // The visible size (width, height, depth), loadable as "Viewport".
    Vector3Property& GetViewportProperty() { return viewport_; }
    bool GetAllowScrollToEnd() const { return allowScrollToEnd_; }
    // Stores the flag and passes it to the layout.
    void SetAllowScrollToEnd(bool allow);
    // Whether the item component ("CharacterReference" of the document) is bound.
    bool HasComponent() const { return component_.IsInitialized(); }
    // The library name and character id of the item component; "" and -1 (reported) without one.
    Bstrlib::BString GetComponentLibraryName() const;
    std::int32_t GetComponentLibraryID() const;
    // The descendant that last reported the focus through this view.
    SceneGraphObject* GetFocusedChild() const { return focusedChild_; }

    // ---- Node
    bool OnAttached(ObjectContext context) override;
    void Update(UpdateContext& uc) override;
    // The children are updated (and so drawn) only as the layout passes them on.
    void UpdateChildren(UpdateContext& uc) override;
    bool Load(DeserializerNodePtr& node, Movie* movie) override;
    void NotifyChildHasFocus(SceneGraphObject* child, SceneGraphObject* focused) override;
    bool NotifyChildOrphaningFocus(SceneGraphObject* child, SceneGraphObject* focused) override;
    bool AcceptsFocus() override;
    bool AcceptFocus(FocusMovedDirection::Value direction) override;
    // The view draws nothing of its own.
    void Render(RenderContext* context) override;
    // From the origin, the viewport's width to the right and its height downwards.
    void GetBounds(Vector3 (&corners)[4]) override;
    void GetBounds(RectF& bounds) override;

protected:
    bool InternalOnDetached() override;
    bool ProcessKeyPreFocus(KeyboardEvent::Value event, Key& key) override;

private:
    bool LayoutReady() const { return layout_ != nullptr && layout_->IsInitialized(); }
    // Binds the generator to this view in the movie (nothing outside one).
    void InitializeGenerator(Movie* movie);
    // Binds the layout to the generator once the generator is bound.
    void InitializeLayout();
    void DropGenerator();
    void DropLayout();
    // The character of the item component; null without one.
    ComponentClipCharacter* ComponentCharacter() const;

    Vector3Property viewport_;
    bool allowScrollToEnd_ = false;
    CharacterReference<ComponentClipCharacter> component_;
    Generator* generator_ = nullptr;
    Layout* layout_ = nullptr;
    SceneGraphObject* focusedChild_ = nullptr;
};

}  // namespace ondrel
