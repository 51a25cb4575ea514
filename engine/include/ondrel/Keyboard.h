#pragma once
// Keyboard: the movie's key object as scripts see it; its events hear every key before the focused object.

#include "ondrel/Export.h"
#include "ondrel/Input.h"
#include "tarnwell/event.h"

namespace ondrel {

class ONDREL_API Keyboard {
public:
    using KeyEvent = tarnwell::event<Key*>;

    KeyEvent onKeyDown;
    KeyEvent onKeyUp;

    static void* s_pvSwigType;
};

}  // namespace ondrel
