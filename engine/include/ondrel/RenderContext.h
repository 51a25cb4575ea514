#pragma once
// RenderContext: what the stage hands to every drawable while it renders a frame: the surface rectangle,
// the stack of scissor rectangles that masks push and pop during the pass, and the record of the GL state
// the pass has set (which the stage starts tracking when it begins the pass). The host owns the context,
// sets its rectangle and passes the same context to every frame. A copy holds its own stack and a record
// that knows nothing.

#include "ondrel/GLState.h"

#include <cstdint>
#include <vector>

namespace ondrel {

class RenderContext {
public:
    // A surface rectangle in window pixels; the surface starts at 0, 0.
    struct Rect {
        std::int32_t left = 0;
        std::int32_t top = 0;
        std::int32_t right = 0;
        std::int32_t bottom = 0;
    };

    // A scissor rectangle in window pixels, origin at the bottom left as GL counts.
    struct ScissorRect {
        std::int32_t x = 0;
        std::int32_t y = 0;
        std::int32_t width = 0;
        std::int32_t height = 0;
    };

    // The rectangle the host writes its surface size into.
    Rect* GetSurfaceRect() { return &surface_; }
    const Rect* GetSurfaceRect() const { return &surface_; }
    std::int32_t GetWidth() const { return surface_.right; }
    std::int32_t GetHeight() const { return surface_.bottom; }

    // The scissor rectangles of the masks now drawing, innermost last.
    std::vector<ScissorRect>& GetScissorStack() { return scissors_; }
    const std::vector<ScissorRect>& GetScissorStack() const { return scissors_; }

    // What the drawables of the pass have set in GL; they ask it for the state they need.
    GLState& GetGLState() { return glState_; }

private:
    std::vector<ScissorRect> scissors_;
    Rect surface_;
    GLState glState_;
};

}  // namespace ondrel
