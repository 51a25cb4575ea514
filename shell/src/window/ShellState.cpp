#include "Parvel/ShellState.h"

namespace Parvel {

namespace {
ShellState g_shellState;
}

ShellState& GetShellState() { return g_shellState; }

void ResetShellState() { g_shellState = ShellState{}; }

}  // namespace Parvel
