/*
 * Keeps the focused object of a movie and moves the focus in a fixed order: ask the target, let
 * script listeners cancel, record the new holder, notify the old one, then the new one. The holder
 * is a raw pointer paired with a life token, so GetFocus yields null once that object is gone.
 */
#include "ondrel/Selection.h"

#include "ondrel/SceneGraphObject.h"

namespace ondrel {

void* Selection::s_pvSwigType = nullptr;

SceneGraphObject* Selection::GetFocus() const {
    return focusedLife_ != nullptr && focusedLife_->IsAlive() ? focused_ : nullptr;
}

bool Selection::Focus(SceneGraphObject* target, FocusMovedDirection::Value direction) {
    if (target != nullptr) {
        if (target == GetFocus() || target->HasFocus()) {
            return true;
        }
        if (!target->AcceptsFocus()) {
            return false;
        }
    }
    SceneGraphObject* previous = GetFocus();
    if (previous != nullptr || target != nullptr) {
        bool cancel = false;
        {
            const tarnwell::FiringLifetime firing;
            CancelFlag flag(cancel, firing);
            onFocusChange_.Invoke(previous != nullptr ? previous->GetScriptObject() : tarnwell::SwigScriptObject(),
                                  target != nullptr ? target->GetScriptObject() : tarnwell::SwigScriptObject(),
                                  &flag);
        }
        if (cancel) {
            return false;
        }
        // A listener may have destroyed the old holder, or moved the focus itself.
        if (GetFocus() != previous) {
            previous = nullptr;
        }
    }
    // Recorded before either object is notified, so a handler run by NotifyFocusLost that calls
    // GetFocus already gets the new target.
    focused_ = target;
    focusedLife_.reset(target != nullptr ? target->AcquireLifeToken() : nullptr);
    if (previous != nullptr && previous->HasFocus()) {
        previous->NotifyFocusLost();
    }
    // Clearing the focus with a null target returns false, since no object accepted it.
    return target != nullptr && target->AcceptFocus(direction);
}

}  // namespace ondrel
