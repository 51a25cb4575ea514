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

// Runs until the shell's ending is decided (Parvel/ShellEnding.h: it leaves after the message in hand, ahead of
// any queued input, and answers the decided code) or a quit message nobody decided arrives (its exit code),
// rendering with the application's UpdateAndRender.
int RunMessageLoop();
// The same loop with another render step (tests count and steer the steps).
int RunMessageLoop(const RenderStep& render);

}  // namespace Parvel
