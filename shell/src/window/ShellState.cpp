/*
 * Keeps the shell's shared state and resets it together with any decided ending.
 */
#include "Parvel/ShellState.h"

#include "Parvel/ShellEnding.h"

namespace Parvel {

namespace {
ShellState g_shellState;
}

ShellState& GetShellState() { return g_shellState; }

void ResetShellState() {
    g_shellState = ShellState{};
    ResetShellEnding();
}

}  // namespace Parvel
