#pragma once
// RenderContext: what the stage hands to every drawable while it renders a frame.

namespace ondrel {

class RenderContext;

}  // namespace ondrel
