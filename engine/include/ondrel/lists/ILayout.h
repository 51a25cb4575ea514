#pragma once
// The layout interfaces. A list view shows its collection through a generator, which makes the items, and a
// layout, which decides which items must exist for the viewport, where each item node stands, how far the
// list is scrolled and how scrolling moves on by itself (momentum) and springs back at the ends. The view
// calls Arrange from its update and UpdateItems when it updates its children; a layout does nothing until
// something invalidates it, and each pass that leaves motion behind invalidates it again.
//
// Scroll offsets are in list coordinates, which grow downwards (and to the right) from the content origin;
// item positions use the engine's axes (y up), so an item d below the viewport's top edge stands at y = -d.

#include "ondrel/Export.h"
#include "ondrel/Input.h"
#include "ondrel/Vector3F.h"
#include "tarnwell/ScriptObject.h"
#include "tarnwell/swig/ScriptVisible.h"

#include <cstdint>

namespace ondrel {

class IItemGenerator;
class IItemHost;
class ISequentialItemGenerator;
class Node;
class UpdateContext;

// The low four bits carry the vertical choice, the next four the horizontal one; the two are added.
struct ListAlignment {
    enum Value : std::int32_t {
        ClosestVertical = 0,
        Top = 1,
        Bottom = 2,
        ClosestHorizontal = 0,
        Left = 16,
        Right = 32,
    };
    static constexpr std::int32_t kVerticalMask = 0x0f;
    static constexpr std::int32_t kHorizontalMask = 0xf0;
};

struct ListAlignmentOptions {
    enum Value : std::int32_t { Snap = 0, Animate = 1 };
};

// ScriptVisible: a view deletes the layouts it replaces while scripts may still hold handles of them; such a
// handle raises a script error instead of reaching the deleted layout.
class ONDREL_API ILayout : public tarnwell::ScriptVisible {
public:
    ILayout() = default;
    ILayout(const ILayout&) = delete;
    ILayout& operator=(const ILayout&) = delete;
    virtual ~ILayout();

    // One layout pass: realizes and positions items and moves the scrolling on; nothing while clean.
    virtual void Arrange() = 0;
    // Passes the view's update to the realized items.
    virtual void UpdateItems(UpdateContext& context) = 0;
    // The list may scroll until its last item is at the top of the viewport.
    virtual bool GetAllowScrollToEnd() = 0;
    virtual void SetAllowScrollToEnd(bool allow) = 0;
    virtual void ResetScrolling() = 0;
    virtual bool SupportsRelativeScrolling() = 0;
    virtual void ApplyScrollDelta(const Vector3F& delta) = 0;
    virtual bool SupportsAbsoluteScrolling() = 0;
    virtual Vector3F GetScrollOffset() = 0;
    virtual void SetScrollOffset(const Vector3F& offset) = 0;
    virtual bool SupportsMomentum() = 0;
    // Adds to the scroll velocity (list units per pass).
    virtual void ApplyMomentum(const Vector3F& momentum) = 0;
    virtual Vector3F GetMomentum() = 0;
    // Stops all motion.
    virtual void ClearMomentum() = 0;
    virtual void EnableMomentum() = 0;
    virtual void DisableMomentum() = 0;
    virtual bool IsScrolling() = 0;
    virtual bool AcceptsFocus() = 0;
    // Focus enters the list moving in the direction; true when an item took it.
    virtual bool AcceptFocus(FocusMovedDirection::Value direction) = 0;
    // An item node received the focus.
    virtual void NotifyChildHasFocus(Node* node) = 0;
    // Key input before the focused item sees it; true when handled.
    virtual bool ProcessKeyPreFocus(KeyboardEvent::Value event, Key& key) = 0;
    // Scrolls so that the item at the index is shown.
    virtual void JumpToIndex(std::int32_t index, std::int32_t alignment, std::int32_t options) = 0;
    virtual void JumpToIndex(std::int32_t index) = 0;
    virtual void JumpToFirstVisible() = 0;
    // When true every item of the collection is realized.
    virtual bool GetDisableVirtualization() = 0;
    virtual void SetDisableVirtualization(bool disable) = 0;
};

class ONDREL_API IListLayout : public ILayout {
public:
    ~IListLayout() override;

    virtual bool IsInitialized() = 0;
    // Binds the layout to a generator and the view's item host (neither owned).
    virtual void Initialize(IItemGenerator* generator, IItemHost* host) = 0;
    virtual void Finalize() = 0;
    // The list index of the item at the point (view coordinates, y up), or -1.
    virtual std::int32_t GetIndexAtPoint(float x, float y) = 0;
    // The layout as a script object of its class's script type, not owned by the script.
    virtual tarnwell::SwigScriptObject CreateScriptObject() = 0;
};

class ONDREL_API ISequentialListLayout : public ILayout {
public:
    ~ISequentialListLayout() override;

    virtual bool IsInitialized() = 0;
    // Binds the layout to a sequential generator and the view's item host (neither owned).
    virtual void Initialize(ISequentialItemGenerator* generator, IItemHost* host) = 0;
    virtual void Finalize() = 0;
    // The realized index of the entry at the point (view coordinates, y up), or -1.
    virtual std::int32_t GetRealizedIndexAtPoint(float x, float y) = 0;
    // The layout as a script object of its class's script type, not owned by the script.
    virtual tarnwell::SwigScriptObject CreateScriptObject() = 0;
};

}  // namespace ondrel
