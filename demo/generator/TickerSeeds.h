#pragma once
// What the demo's ticker page reads: the news ticker's current entry in the user hive, as its ticker program
// left it, and where that program lives. The program is the companion program's ticker mode, which the demo's
// launch map starts for the program's image; it publishes the entries that follow this one. Every text is
// invented.

#include <string>

namespace demo {

// User-hive sections ("HKEY_CURRENT_USER.reg" text without its header): the ticker's first entry, announced
// as "Id" 1.
std::string TickerEntrySections();

// Machine-hive sections ("HKEY_LOCAL_MACHINE.reg" text without its header): the ticker program's image.
std::string TickerProgramSections();

}  // namespace demo
