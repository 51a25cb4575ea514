#pragma once
// SceneGraphObject: the asset that can hold the input focus. One object of a movie holds it at a time (the
// movie's Selection records which). Keys travel from the focused object up to its focus ancestors until one
// handles them; a focused object that leaves the tree offers the focus to its ancestors, nearest first.

#include "ondrel/Asset.h"
#include "ondrel/Export.h"
#include "ondrel/Input.h"
#include "tarnwell/event.h"

namespace ondrel {

class ONDREL_API SceneGraphObject : public Asset {
public:
    SceneGraphObject();

    // Passes the key to the nearest focus ancestor; false when there is none.
    virtual bool ProcessKey(KeyboardEvent::Value event, Key& key);
    // Tells the ancestors that `focused` below `child` took the focus.
    virtual void NotifyChildHasFocus(SceneGraphObject* child, SceneGraphObject* focused);
    // The focused object below `child` leaves: take the focus here, or ask further up. Whether one took it.
    virtual bool NotifyChildOrphaningFocus(SceneGraphObject* child, SceneGraphObject* focused);
    // Clears has-focus and fires onFocusOut.
    virtual void NotifyFocusLost();
    // Asks the movie's selection to move the focus here; false when not attached to a clip and a movie.
    virtual bool Focus(FocusMovedDirection::Value direction);
    virtual bool Focus();
    virtual bool AcceptsFocus();
    // Takes the focus: sets has-focus, notifies the ancestors, fires onFocusIn. True.
    virtual bool AcceptFocus(FocusMovedDirection::Value direction);
    // The named neighbours for arrow-key moves; null here.
    virtual SceneGraphObject* GetLeftFocus();
    virtual SceneGraphObject* GetRightFocus();
    virtual SceneGraphObject* GetUpFocus();
    virtual SceneGraphObject* GetDownFocus();

    bool HasFocus() const { return hasFocus_; }
    ScriptEvent& GetOnFocusIn() { return events_->onFocusIn; }
    ScriptEvent& GetOnFocusOut() { return events_->onFocusOut; }

    // The first neighbour in the direction (following each refusing neighbour's own neighbour) that accepts
    // the focus; null when the chain ends, returns to this object or cycles.
    SceneGraphObject* FindFocusLeft();
    SceneGraphObject* FindFocusRight();
    SceneGraphObject* FindFocusUp();
    SceneGraphObject* FindFocusDown();

    // The nearest ancestor that is a scene graph object; null when there is none.
    SceneGraphObject* GetFocusAncestor();

    static void* s_pvSwigType;

protected:
    // Offers the focus to the ancestors when this object holds it, else clears the selection; clears has-focus.
    bool InternalOnDetached() override;
    tarnwell::SwigScriptObject CreateScriptObject() override;

private:
    friend class Selection;

    using NeighbourGetter = SceneGraphObject* (SceneGraphObject::*)();
    SceneGraphObject* FindFocus(NeighbourGetter next);

    // The focus events, which a frame does not read, in a block of their own (as the asset's cold part).
    struct FocusEvents {
        ScriptEvent onFocusIn;
        ScriptEvent onFocusOut;
    };

    PooledPtr<FocusEvents> events_;
    bool hasFocus_ = false;
};

}  // namespace ondrel
