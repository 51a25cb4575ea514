// MovieClip: the focus child, resolved from "Default Focus" and followed as the focus moves below the clip.

#include "ondrel/MovieClip.h"

namespace ondrel {

void MovieClip::EnsureFocusChild() {
    if (focusChild_ != nullptr) {
        return;
    }
    INamespace* names = GetNamespace();
    const Bstrlib::BString& name = defaultFocus_.Get();
    if (name.length() == 0 || names == nullptr) {
        return;
    }
    Asset* named = nullptr;
    if (names->Find(name, named) && named != nullptr && named->TypeOf(u"SceneGraphObject")) {
        focusChild_ = static_cast<SceneGraphObject*>(named);
    }
}

bool MovieClip::AcceptsFocus() {
    EnsureFocusChild();
    return focusChild_ != nullptr && focusChild_->AcceptsFocus();
}

bool MovieClip::AcceptFocus(FocusMovedDirection::Value direction) {
    EnsureFocusChild();
    return focusChild_ != nullptr && focusChild_->Focus(direction);
}

void MovieClip::NotifyChildHasFocus(SceneGraphObject* /*child*/, SceneGraphObject* focused) {
    focusChild_ = focused;
    if (SceneGraphObject* ancestor = GetFocusAncestor()) {
        ancestor->NotifyChildHasFocus(this, this);
    }
}

bool MovieClip::NotifyChildOrphaningFocus(SceneGraphObject* child, SceneGraphObject* focused) {
    if (focused == focusChild_) {
        focusChild_ = nullptr;
    }
    return SceneGraphObject::NotifyChildOrphaningFocus(child, focused);
}

}  // namespace ondrel
