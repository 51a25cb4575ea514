#pragma once
// GLESStage: the OpenGL ES 1.1 stage. Initialize sets up EGL for the host's window and leaves a context
// current on the calling thread (the UI thread, which alone renders); BeginScene clears, EndScene shows.
//
// Where it draws: an X11 window sized like the host's window when an X server is reachable and the output
// is Automatic; otherwise an off-screen pbuffer of that size on Mesa's surfaceless platform, which is how
// every test renders. The destructor releases the context, the surface and the display.

#include "ondrel/Export.h"
#include "ondrel/Stage.h"

#include <cstdint>

namespace ondrel {

// Where stages initialised from now on draw.
enum class StageOutput {
    Automatic,  // an X11 window when an X server is reachable, else off-screen
    Offscreen,  // always off-screen, even with an X server (tests want the same configs everywhere)
};

class ONDREL_API GLESStage : public Stage {
public:
    GLESStage() = default;
    ~GLESStage() override;

    // Sets up EGL on the window (RGB 565 with a 16-bit depth buffer where the display offers it), makes the
    // context current and sets the fixed render state. A failure is traced with the EGL error, reported as
    // an assertion and answered with false; what was created so far stays until the destructor.
    bool Initialize(platform::HWND window) override;
    // Starts the context's GL state record afresh (tracking), turns the scissor test off and clears the
    // colour and depth buffers.
    bool BeginScene(RenderContext* context) override;
    // Flushes and swaps the surface's buffers.
    bool EndScene() override;

    // Process-wide; Automatic until changed.
    static void SetOutput(StageOutput output);

private:
    // EGL's handles are opaque pointers; the EGL headers stay out of this header because they bring X11's
    // macros with them.
    void* display_ = nullptr;
    void* config_ = nullptr;
    void* surface_ = nullptr;
    void* context_ = nullptr;
    // The X11 window shown for the host's window; 0 while the stage draws off-screen.
    std::uintptr_t nativeWindow_ = 0;
};

}  // namespace ondrel
