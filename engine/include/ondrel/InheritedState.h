#pragma once
// InheritedState: what an object of the update pass hands down to its children: the nearest enclosing
// node's world transform and render opacity, whether everything above is visible, and whether the
// enclosing transform changed this frame. Records live on the stack of the update pass.

#include "ondrel/Matrix4.h"
#include "tarnwell/fixed.h"

namespace ondrel {

struct InheritedState {
    const InheritedState* enclosing = nullptr;
    const Matrix4* worldTransform = nullptr;
    const tarnwell::fixed* renderOpacity = nullptr;
    bool visible = false;
    bool transformChanged = false;
};

}  // namespace ondrel
