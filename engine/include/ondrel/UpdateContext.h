#pragma once
// UpdateContext: the state handed down the tree during one update pass of a movie.

#include "ondrel/Export.h"

#include <cstdint>

namespace ondrel {

struct InheritedState;
class DisplayList;
class GLESBaseCamera;

class ONDREL_API UpdateContext {
public:
    UpdateContext() = default;
    UpdateContext(const UpdateContext&) = default;
    UpdateContext& operator=(const UpdateContext&) = default;
    virtual ~UpdateContext();

    // The record of the object whose children are being updated; null at the root.
    InheritedState* inheritedState = nullptr;
    std::int32_t reserved = 0;
    // The display list of the clip whose children are being updated.
    DisplayList* displayList = nullptr;
    // The camera in effect for the subtree being updated.
    GLESBaseCamera* currentCamera = nullptr;
    // A clip gave the focus to its default focus child (once per movie).
    bool focusAssigned = false;
    // Another update is wanted.
    bool updateRequested = true;
};

}  // namespace ondrel
