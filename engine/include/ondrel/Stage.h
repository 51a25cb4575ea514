#pragma once
// Stage: the rendering target of a movie. The host initialises it on its main window; the movie frames each
// render pass between BeginScene and EndScene. This base draws nothing: GLESStage is the real one.
//
// A stage owns what its initialisation created, so stages are neither copied nor moved.

#include "ondrel/Export.h"
#include "platform/Types.h"

#include <cstdint>

namespace ondrel {

class RenderContext;

class ONDREL_API Stage {
public:
    Stage() = default;
    Stage(const Stage&) = delete;
    Stage& operator=(const Stage&) = delete;
    virtual ~Stage();

    // Keeps the window; true.
    virtual bool Initialize(platform::HWND window);
    // Starts a render pass into the context's target; true.
    virtual bool BeginScene(RenderContext* context);
    // Ends the render pass and shows it; true.
    virtual bool EndScene();

protected:
    platform::HWND window_ = nullptr;
    std::int32_t width_ = 240;
    std::int32_t height_ = 320;
};

}  // namespace ondrel
