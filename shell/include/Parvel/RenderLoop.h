#pragma once
// The UI thread's message loop. Between bursts it sleeps in the message queue; a render trigger starts a
// burst that renders step after step, handling waiting messages between the steps, until the movie reports
// that nothing is pending.

#include <cstdint>
#include <functional>

namespace Parvel {

// One render step: the engine's still-pending result (non-zero while something moves); `force` renders even
// when the shell is hidden.
using RenderStep = std::function<std::int32_t(bool force)>;

// Runs until the quit message, rendering with the application's UpdateAndRender; answers the quit's exit code.
int RunMessageLoop();
// The same loop with another render step (tests count and steer the steps).
int RunMessageLoop(const RenderStep& render);

}  // namespace Parvel
