#pragma once
// The input value types that the movie builds from window messages and hands to the scene.

#include "Bstrlib/BString.h"
#include "ondrel/Export.h"

#include <cstdint>

namespace ondrel {

// Pointer codes of Movie::ProcessMouseEvent: the window-message numbers of move, button down and up.
struct MouseEvent {
    enum Value : std::int32_t { Move = 512, Down = 513, Up = 514 };
};

struct MouseButtonEvent {
    enum Value : std::int32_t { Down = 1, Up = 2, DoubleClick = 3 };
};

struct MouseButton {
    enum Value : std::int32_t { None = 0, Left = 1, Middle = 2, Right = 4 };
};

struct KeyboardEvent {
    enum Value : std::int32_t { Down = 1, Up = 2 };
};

// The direction of a focus move; None for a move asked for by code.
struct FocusMovedDirection {
    enum Value : std::int32_t { None = 0, Up = 1, Down = 2, Left = 3, Right = 4 };
};

// Arrow-key codes (the platform's virtual-key codes).
enum : std::uint32_t { kKeyLeft = 37, kKeyUp = 38, kKeyRight = 39, kKeyDown = 40 };

// The engine's own key codes, above the platform's virtual-key range: the phone's keys, and a completed
// swipe, which reaches nodes as a key.
struct KeyCode {
    enum Value : std::uint32_t {
        Home = 224,
        Back = 225,
        Send = 226,
        End = 227,
        SwipeUp = 228,
        SwipeDown = 229,
        SwipeLeft = 230,
        SwipeRight = 231,
    };
};

struct Point {
    std::int32_t x = 0;
    std::int32_t y = 0;
};

struct ONDREL_API Key {
    std::uint32_t code = 0;
    // The low 16 bits of the code as one character.
    Bstrlib::BString text;
    bool repeat = false;

    // Script type of Key, stored by the engine's script module; until then key events give listeners nil.
    static void* s_pvSwigType;
};

}  // namespace ondrel
