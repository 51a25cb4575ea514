#pragma once
// Where a stage's EGL surface lives: the display to initialise, the configuration to draw with and the
// surface for the host's window. An X11 window when an X server is reachable and windows are allowed,
// otherwise a pbuffer on Mesa's surfaceless platform (the default display needs an X server).

#include "platform/Types.h"

#include <EGL/egl.h>

#include <cstdint>

namespace ondrel::stage {

// The display the stage's surfaces belong to; `windowed` tells whether it is the X server's.
EGLDisplay OpenDisplay(bool windowsAllowed, bool& windowed);

// The configurations for RGB 565 with a 16-bit depth buffer (sizes as minimums, alpha and stencil
// don't-care) of the surface kind the display offers. False when eglChooseConfig fails or finds none.
// Prefers an exact 565 / 16-bit-depth configuration (surfaceless offers one, though not first); otherwise
// the first found (an X server may only have 8888).
bool ChooseConfig(EGLDisplay display, bool windowed, EGLConfig& config);

struct OutputSurface {
    EGLSurface surface = EGL_NO_SURFACE;
    // The EGL error of the creation, or EGL_BAD_NATIVE_WINDOW.
    EGLint error = EGL_SUCCESS;
    // The X window of the surface: the window system's own for the host window when it has one, else one
    // made for the surface (DestroyXWindow once the surface is gone); 0 for a pbuffer.
    std::uintptr_t nativeWindow = 0;
};

// A surface sized like the window's client area: an X window (the window system's own when the host window
// has one) and its window surface, or a pbuffer. A
// window that does not exist or has an empty client area gives EGL_BAD_NATIVE_WINDOW.
OutputSurface CreateSurface(EGLDisplay display, EGLConfig config, platform::HWND window, bool windowed);

}  // namespace ondrel::stage
