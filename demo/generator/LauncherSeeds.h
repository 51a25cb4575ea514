#pragma once
// What the demo's launcher page reads besides the page list: a Start Menu tree of shortcuts with their icons,
// the program slots in the machine hive and a browser hotlist. Every name and address is invented.

#include <string>

namespace demo {

// The hotlist the launcher page reads its web favourites from.
inline constexpr const char16_t* kHotlistPath = u"\\Application Data\\Parvel\\hotlist.adr";

// Shortcuts in "\Windows\Start Menu" (one in a folder of its own), each with a hidden "<shortcut>.png" icon
// beside it, and the hotlist; false when a file cannot be written.
bool WriteLauncherFiles();

// Machine-hive sections ("HKEY_LOCAL_MACHINE.reg" text without its header): the program slots.
std::string ProgramSlotSections();

}  // namespace demo
