#include "ondrel/Selection.h"

#include "ondrel/SceneGraphObject.h"

namespace ondrel {

void* Selection::s_pvSwigType = nullptr;

bool Selection::Focus(SceneGraphObject* target, FocusMovedDirection::Value direction) {
    if (target != nullptr) {
        if (target == focused_ || target->HasFocus()) {
            return true;
        }
        if (!target->AcceptsFocus()) {
            return false;
        }
    }
    SceneGraphObject* previous = focused_;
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
    }
    focused_ = target;
    if (previous != nullptr && previous->HasFocus()) {
        previous->NotifyFocusLost();
    }
    return target != nullptr && target->AcceptFocus(direction);
}

}  // namespace ondrel
