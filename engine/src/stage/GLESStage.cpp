#include "ondrel/GLESStage.h"

#include "EglOutput.h"
#include "X11Window.h"
#include "ondrel/Debug.h"
#include "ondrel/RenderContext.h"
#include "platform/FrameTap.h"
#include "platform/XDisplay.h"

#include <EGL/egl.h>
#include <GLES/gl.h>

#include <atomic>
#include <cstdint>
#include <vector>

namespace ondrel {

namespace {

std::atomic<StageOutput> g_output{StageOutput::Automatic};

}  // namespace

GLESStage::~GLESStage() {
    if (display_ != nullptr) {
        eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        if (surface_ != nullptr) {
            eglDestroySurface(display_, surface_);
        }
        if (context_ != nullptr) {
            eglDestroyContext(display_, context_);
        }
        eglTerminate(display_);
    }
    stage::DestroyXWindow(nativeWindow_);
}

void GLESStage::SetOutput(StageOutput output) { g_output.store(output); }

bool GLESStage::Initialize(platform::HWND window) {
    window_ = window;

    bool windowed = false;
    display_ = stage::OpenDisplay(g_output.load() == StageOutput::Automatic, windowed);
    if (eglInitialize(display_, nullptr, nullptr) == EGL_FALSE) {
        Debug::Trace(u"[ondrel] eglInitialize failed: %d - eglGetError Returned: 0x%04X\n", 0, eglGetError());
        ONDREL_ASSERT(false, u"GLESStage", 58);
        return false;
    }

    EGLConfig config = nullptr;
    if (!stage::ChooseConfig(display_, windowed, config)) {
        Debug::Trace(u"[ondrel] eglChooseConfig failed: %d - eglGetError Returned: 0x%04X\n", 0, eglGetError());
        ONDREL_ASSERT(false, u"GLESStage", 96);
        return false;
    }
    config_ = config;

    const stage::OutputSurface output = stage::CreateSurface(display_, config, window, windowed);
    surface_ = output.surface;
    nativeWindow_ = output.nativeWindow;
    if (output.error != EGL_SUCCESS || surface_ == EGL_NO_SURFACE) {
        Debug::Trace(u"[ondrel] eglCreateWindowSurface failed - eglGetError Returned: 0x%04X\n", output.error);
        ONDREL_ASSERT(false, u"GLESStage", 105);
        return false;
    }

    context_ = eglCreateContext(display_, config, EGL_NO_CONTEXT, nullptr);
    EGLint error = eglGetError();
    if (error != EGL_SUCCESS || context_ == EGL_NO_CONTEXT) {
        Debug::Trace(u"[ondrel] eglCreateContext failed - eglGetError Returned: 0x%04X\n", error);
        ONDREL_ASSERT(false, u"GLESStage", 113);
        return false;
    }

    const EGLBoolean made = eglMakeCurrent(display_, surface_, surface_, context_);
    error = eglGetError();
    if (error != EGL_SUCCESS) {
        Debug::Trace(u"[ondrel] eglMakeCurrent failed: %d - eglGetError Returned: 0x%04X\n", made, error);
        ONDREL_ASSERT(false, u"GLESStage", 121);
        return false;
    }

    glClearColorx(0, 0, 0, 0);
    glFrontFace(GL_CCW);
    glEnable(GL_DITHER);
    glShadeModel(GL_SMOOTH);
    glEnable(GL_BLEND);
    glTexEnvx(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glActiveTexture(GL_TEXTURE0);
    glClientActiveTexture(GL_TEXTURE0);
    glEnableClientState(GL_VERTEX_ARRAY);
    return true;
}

bool GLESStage::BeginScene(RenderContext* context) {
    // Between passes anything may have changed GL's state: the pass's record starts from nothing.
    if (context != nullptr) {
        context->GetGLState().Track();
    }
    glDisable(GL_SCISSOR_TEST);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    return true;
}

bool GLESStage::EndScene() {
    // The frame tap reads the frame back before the swap, while the back buffer still holds it.
    if (platform::frame_tap::Wanted()) {
        EGLint width = 0;
        EGLint height = 0;
        eglQuerySurface(display_, surface_, EGL_WIDTH, &width);
        eglQuerySurface(display_, surface_, EGL_HEIGHT, &height);
        if (width > 0 && height > 0) {
            std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
            glPixelStorei(GL_PACK_ALIGNMENT, 1);
            glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
            platform::frame_tap::Capture(width, height, std::move(pixels));
        }
    }
    glFlush();
    if (nativeWindow_ == 0) {
        eglSwapBuffers(display_, surface_);
        return true;
    }
    // On a broken X connection Mesa's software swap never returns (it cuts the image into pieces of the
    // server's request size, which reads as 0 then): once the loss is known the frame stays undrawn. The swap
    // is marked first, so a loss noticed meanwhile either stops it here or finds it under way (the program then
    // ends rather than wait on it for ever).
    const platform::XDriverCall swap;
    if (!platform::XDisplayLost()) eglSwapBuffers(display_, surface_);
    return true;
}

}  // namespace ondrel
