#pragma once
// Command lines of the running shell: its own at start-up, those forwarded by later starts (copy-data) and
// those written into the watched registry value. RunCommandLine parses one with the option table ("--home",
// "--switchtopage <address>", "--setting a=b c=d", ...) and runs the options' handlers on the Application.
// UI thread only.

#include "Bstrlib/BString.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace Parvel {

// The characters of a command line that arrived without a terminating zero (exactly `length` units).
Bstrlib::BString SplitCommandText(const char16_t* text, std::size_t length);

// Splits a command line as Windows programs do: white space separates, double quotes group, a quote preceded
// by 2n backslashes gives n backslashes and opens or closes a group, by 2n+1 backslashes n backslashes and a
// quote; other backslashes are plain characters.
std::vector<std::u16string> SplitWinMain(std::u16string_view text);

// Parses the command line and runs its handlers on Application::Instance(): first the options with values in
// the order of their names, then "enabletrace", "disabletrace", "back", "close", "home". A line the parser
// rejects (unknown, ambiguous or repeated options, missing or extra values) runs nothing.
void RunCommandLine(const Bstrlib::BString& commandText);

}  // namespace Parvel
