#pragma once
// Opens a program, document or shortcut through the shell, owned by the home
// screen's main window.

#include "Bstrlib/BString.h"

namespace Orvo::Services::Launcher {

// The shell's answer: false when the path could not be opened.
bool ShellLaunch(const Bstrlib::BString& path);

}  // namespace Orvo::Services::Launcher
