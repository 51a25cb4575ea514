#pragma once
// The shell's command lines: its own at start-up, those forwarded by later starts of the program and those
// written into the watched registry value all end here, on the UI thread.

#include "Bstrlib/BString.h"

namespace Parvel {

// Parses the command text and runs its options on the application; a line the parser refuses runs nothing.
void RunCommandLine(const Bstrlib::BString& commandText);

}  // namespace Parvel
