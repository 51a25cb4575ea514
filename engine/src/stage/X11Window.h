#pragma once
// The X11 side of the stage's output. Kept apart so that Xlib's macros reach no other source file.

#include <cstdint>

namespace ondrel::stage {

// The process's connection to the X server that $DISPLAY names, opened on first use and kept for the life
// of the process (EGL keeps its display for it); null when no server is reachable.
void* XServerConnection();

// Creates and shows a top-level window of that size on the connection; 0 when it can't.
std::uintptr_t CreateXWindow(int width, int height);

// Destroys a window that CreateXWindow made; any other window (the window system's own) is left alone.
void DestroyXWindow(std::uintptr_t window);

}  // namespace ondrel::stage
