#pragma once
// Selection: which scene graph object of a movie holds the input focus, and the focus move that changes it.
// Listeners of onFocusChange hear (old holder, new holder, cancel flag) and may cancel a move.
// A selection follows its holder's life: a movie's objects leave their movie's focus when they go, but a
// selection that a script made is told nothing, so it forgets a holder that no longer exists.

#include "ondrel/Export.h"
#include "ondrel/Input.h"
#include "ondrel/OutParamArgument.h"
#include "tarnwell/ScriptObject.h"
#include "tarnwell/event.h"
#include "tarnwell/out_param.h"
#include "tarnwell/swig/ScriptVisible.h"

#include <memory>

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

    // The object holding the focus; null when nothing does (or its holder no longer exists).
    SceneGraphObject* GetFocus() const;
    FocusChangeEvent& GetOnFocusChange() { return onFocusChange_; }

    // Moves the focus to `target` (null clears it). True when the target holds the focus afterwards; a
    // move to null, a refused or a cancelled move answer false.
    bool Focus(SceneGraphObject* target, FocusMovedDirection::Value direction = FocusMovedDirection::None);

    // Script type of Selection, stored by the engine's script module; null until it opens.
    static void* s_pvSwigType;

private:
    struct ReleaseLife {
        void operator()(tarnwell::ScriptLifeToken* token) const { token->Release(); }
    };

    FocusChangeEvent onFocusChange_;
    SceneGraphObject* focused_ = nullptr;
    // The holder's life token while there is a holder.
    std::unique_ptr<tarnwell::ScriptLifeToken, ReleaseLife> focusedLife_;
};

}  // namespace ondrel
