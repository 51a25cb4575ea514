/*
 * Supplies the plain stage behaviour: Initialize only remembers the window, and both scene calls
 * report success.
 */
#include "ondrel/Stage.h"

namespace ondrel {

Stage::~Stage() = default;

bool Stage::Initialize(platform::HWND window) {
    window_ = window;
    return true;
}

bool Stage::BeginScene(RenderContext*) { return true; }

bool Stage::EndScene() { return true; }

}  // namespace ondrel
