#pragma once
// Selection: which scene graph object of a movie holds the input focus, and the focus move that changes it.
// Listeners of onFocusChange hear (old holder, new holder, cancel flag) and may cancel a move.

#include "ondrel/Export.h"
#include "ondrel/Input.h"
#include "ondrel/OutParamArgument.h"
#include "tarnwell/ScriptObject.h"
#include "tarnwell/event.h"
#include "tarnwell/out_param.h"

namespace ondrel {

class SceneGraphObject;

class ONDREL_API Selection {
public:
    // Listeners set the cancel flag to keep the old holder; the flag is lent for the firing ("out_param_bool").
    using CancelFlag = tarnwell::out_param<bool>;
    using FocusChangeEvent = tarnwell::event<tarnwell::SwigScriptObject, tarnwell::SwigScriptObject, CancelFlag*>;

    Selection() = default;
    Selection(const Selection&) = delete;
    Selection& operator=(const Selection&) = delete;

    // The object holding the focus; null when nothing does.
    SceneGraphObject* GetFocus() const { return focused_; }
    FocusChangeEvent& GetOnFocusChange() { return onFocusChange_; }

    // Moves the focus to `target` (null clears it). True when the target holds the focus afterwards; a
    // move to null, a refused or a cancelled move answer false.
    bool Focus(SceneGraphObject* target, FocusMovedDirection::Value direction = FocusMovedDirection::None);

    // Script type of Selection, stored by the engine's script module; null until it opens.
    static void* s_pvSwigType;

private:
    FocusChangeEvent onFocusChange_;
    SceneGraphObject* focused_ = nullptr;
};

}  // namespace ondrel
