#pragma once
// Keyboard: the movie's key object as scripts see it; its events hear every key before the focused object.

#include "ondrel/Export.h"
#include "ondrel/Input.h"
#include "tarnwell/event.h"
#include "tarnwell/firing_ref.h"

namespace ondrel {

class ONDREL_API Keyboard {
public:
    // The key is lent for the firing: a script that keeps it gets a script error when it uses it later.
    using KeyEvent = tarnwell::event<tarnwell::firing_ref<Key>>;

    KeyEvent onKeyDown;
    KeyEvent onKeyUp;

    static void* s_pvSwigType;
};

}  // namespace ondrel
