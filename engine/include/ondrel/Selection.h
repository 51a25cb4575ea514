#pragma once
// Selection: which scene graph object of a movie holds the input focus, and the focus move that changes it.
// Listeners of onFocusChange hear (old holder, new holder, cancel flag) and may cancel a move.

#include "ondrel/Export.h"
#include "ondrel/Input.h"
#include "tarnwell/ScriptObject.h"
#include "tarnwell/event.h"

namespace ondrel {

class SceneGraphObject;

// The cancel flag of a focus change; listeners set `cancel` to keep the old holder.
struct ONDREL_API FocusChangeCancel {
    bool cancel = false;
    // Script type of the flag, stored by the engine's script module; null until it opens.
    static void* s_pvSwigType;
};

class ONDREL_API Selection {
public:
    using FocusChangeEvent = tarnwell::event<tarnwell::SwigScriptObject, tarnwell::SwigScriptObject, FocusChangeCancel*>;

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
