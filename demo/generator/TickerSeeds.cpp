#include "TickerSeeds.h"

namespace demo {

std::string TickerEntrySections() {
    // "Title" and "Description" are shown joined, so the title ends with its own separator.
    return "[HKEY_CURRENT_USER\\Software\\Orvo\\VendrillMessage]\n"
           "\"Channel\"=\"Harbour Radio\"\n"
           "\"Title\"=\"Ferries back on time. \"\n"
           "\"Description\"=\"The north pier reopened this morning.\"\n"
           "\"DateTime\"=\"15 Dec 2026, 08:10\"\n"
           "\"Id\"=dword:00000001\n";
}

std::string TickerProgramSections() {
    return "[HKEY_LOCAL_MACHINE\\Software\\Jeyo\\MobileRssTicker.Garsk]\n"
           "\"launch\"=\"\\\\Program Files\\\\Newsline\\\\newsline.exe\"\n";
}

}  // namespace demo
