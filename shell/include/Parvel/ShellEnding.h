#pragma once
// How the running shell ends, decided once. A close, the display's loss and an ending signal each decide it, from
// whatever thread they come on; the first decision stands and a later one changes nothing, so neither the exit
// code nor the teardown under way is cut short by a second ending. The message loop leaves as soon as an ending
// is decided, after the message in hand and ahead of any queued input.

#include "platform/Types.h"

#include <optional>
#include <string>

namespace Parvel {

// Decides the shell's ending with the exit code (any thread); true when this is the first decision. The first
// writes "Parvel: " and the line to the debug output (nothing for an empty line), withdraws the shared windows
// (no start hands its line to a shell about to go), posts the quit message with the code to the thread running
// the message loop (none running: to the caller's own queue) and ends the power queue's sleep in the dark.
bool DecideShellEnding(int exitCode, const std::string& line = {});

// The exit code decided; nothing while no ending is.
std::optional<int> DecidedShellEnding();

// Decides the shell's ending as the display's loss: kDisplayLostExitCode and "the display went away".
bool DecideDisplayLoss();

// The ending that a step which failed (a display or driver call, the window's set-up, the stage) ends the start
// or the shell with: the display's loss when the connection to the display is broken or breaks within a moment,
// decided now when its watch has not woken yet; else an ending decided meanwhile; nothing for a failure of the
// step's own.
std::optional<int> EndingAfterFailedStep();

// A descriptor that becomes readable when the ending is decided and stays so: a wait outside the message loop
// (the start's wait for the display) polls it to be cut short. Owned here; made on the first call; -1 when none
// could be made (nothing is then cut short: poll passes over it).
int ShellEndingDescriptor();

// Ends the process at once with the decided code (decide first), skipping the orderly teardown: for a thread
// lost for good in the display's driver, which no teardown could wait for. Not on that thread: the device-events
// socket is withdrawn (the shared windows were at the decision) and the hives are saved where they changed and
// let go, as in an orderly end; whatever of that waits on the lost thread is given up after 2 s.
[[noreturn]] void EndShellAtOnce();

// While it lives, the calling thread runs the shell's message loop: a decision's quit message goes to it.
class ShellEndingWakeTarget {
public:
    ShellEndingWakeTarget();
    ~ShellEndingWakeTarget();
    ShellEndingWakeTarget(const ShellEndingWakeTarget&) = delete;
    ShellEndingWakeTarget& operator=(const ShellEndingWakeTarget&) = delete;

private:
    platform::DWORD previous_;
};

// Back to no ending decided (tests).
void ResetShellEnding();

}  // namespace Parvel
