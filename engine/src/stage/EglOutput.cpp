/*
 * Opens the EGL display for the stage, picks a configuration and creates the surface to draw on,
 * either an X window or an offscreen pbuffer. OpenDisplay decides which and reports it in
 * windowed; the same value must be passed to ChooseConfig and CreateSurface, because a
 * configuration chosen for one kind of surface need not support the other. EGL also requires the
 * display to be initialised before a configuration is chosen.
 */
#include "EglOutput.h"

#include "X11Window.h"
#include "platform/Window.h"
#include "platform/XDisplay.h"

#include <EGL/eglext.h>

#include <vector>

namespace ondrel::stage {

namespace {

EGLint Attribute(EGLDisplay display, EGLConfig config, EGLint attribute) {
    // Stays zero if the query fails, so such a configuration cannot pass the exact size test.
    EGLint value = 0;
    eglGetConfigAttrib(display, config, attribute, &value);
    return value;
}

bool IsExact565Depth16(EGLDisplay display, EGLConfig config) {
    return Attribute(display, config, EGL_RED_SIZE) == 5 && Attribute(display, config, EGL_GREEN_SIZE) == 6 &&
           Attribute(display, config, EGL_BLUE_SIZE) == 5 && Attribute(display, config, EGL_DEPTH_SIZE) == 16;
}

}  // namespace

EGLDisplay OpenDisplay(bool windowsAllowed, bool& windowed) {
    // The window system's own connection when it has one: the stage then draws into its windows.
    void* connection = nullptr;
    // The platform's own X display comes first and XServerConnection is the fallback. If neither
    // gives a connection, or windows are not allowed, the surfaceless Mesa platform is used.
    if (windowsAllowed) connection = platform::GetXDisplay() != nullptr ? platform::GetXDisplay() : XServerConnection();
    windowed = connection != nullptr;
    if (windowed) {
        return eglGetPlatformDisplay(EGL_PLATFORM_X11_KHR, connection, nullptr);
    }
    return eglGetPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
}

bool ChooseConfig(EGLDisplay display, bool windowed, EGLConfig& config) {
    // The colour and depth sizes are minimums to EGL, not exact values, so deeper formats can
    // match as well.
    const EGLint attributes[] = {
        EGL_RED_SIZE,     5,
        EGL_GREEN_SIZE,   6,
        EGL_BLUE_SIZE,    5,
        EGL_ALPHA_SIZE,   EGL_DONT_CARE,
        EGL_DEPTH_SIZE,   16,
        EGL_STENCIL_SIZE, EGL_DONT_CARE,
        EGL_SURFACE_TYPE, windowed ? EGL_WINDOW_BIT : EGL_PBUFFER_BIT,
        EGL_NONE,
    };
    EGLint count = 0;
    // With no array given, this call only counts the matches. The second call fills the array and
    // rewrites count with the number stored, which is why the vector is resized afterwards.
    if (eglChooseConfig(display, attributes, nullptr, 0, &count) == EGL_FALSE || count <= 0) {
        return false;
    }
    std::vector<EGLConfig> configs(static_cast<std::size_t>(count));
    if (eglChooseConfig(display, attributes, configs.data(), count, &count) == EGL_FALSE || count <= 0) {
        return false;
    }
    configs.resize(static_cast<std::size_t>(count));
    config = configs.front();
    // EGL sorts larger colour sizes first, so the front entry may be 8-8-8 even when 5-6-5 with
    // 16-bit depth exists. An exact match further down is preferred, and the front entry serves
    // only when there is none.
    for (EGLConfig candidate : configs) {
        if (IsExact565Depth16(display, candidate)) {
            config = candidate;
            break;
        }
    }
    return true;
}

OutputSurface CreateSurface(EGLDisplay display, EGLConfig config, platform::HWND window, bool windowed) {
    OutputSurface result;
    platform::RECT client{};
    // A missing window, a failed query or an empty client area ends here with an error, so both
    // branches below work with a width and height of at least 1.
    if (window == nullptr || !platform::GetClientRect(window, &client) || client.right - client.left <= 0 ||
        client.bottom - client.top <= 0) {
        result.error = EGL_BAD_NATIVE_WINDOW;
        return result;
    }
    const EGLint width = client.right - client.left;
    const EGLint height = client.bottom - client.top;
    if (windowed) {
        const std::uintptr_t shared = platform::GetXWindow(window);
        // An X window that already belongs to the platform window is used as it is; otherwise one
        // is created with the size of the client area.
        result.nativeWindow = shared != 0 ? shared : CreateXWindow(width, height);
        if (result.nativeWindow == 0) {
            result.error = EGL_BAD_NATIVE_WINDOW;
            return result;
        }
        // On a broken X connection Mesa's software driver faults making the surface: once the loss shows, none is
        // asked for (marked first, as the swap is: a loss noticed meanwhile finds the call under way).
        const platform::XDriverCall call;
        if (platform::XDisplayLost()) {
            result.error = EGL_BAD_NATIVE_WINDOW;
        } else {
            result.surface = eglCreateWindowSurface(display, config, result.nativeWindow, nullptr);
            // Read directly after the creation call, because each further EGL call replaces the
            // stored error. On success it is EGL_SUCCESS.
            result.error = eglGetError();
        }
    } else {
        const EGLint size[] = {EGL_WIDTH, width, EGL_HEIGHT, height, EGL_NONE};
        result.surface = eglCreatePbufferSurface(display, config, size);
        result.error = eglGetError();
    }
    if (result.surface == EGL_NO_SURFACE && result.nativeWindow != 0) {
        DestroyXWindow(result.nativeWindow);
        result.nativeWindow = 0;
    }
    return result;
}

}  // namespace ondrel::stage
