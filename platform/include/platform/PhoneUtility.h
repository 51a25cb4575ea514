#pragma once
// The phone utility library ("tpcutil.dll") that the contacts pages load by name for its entry 77, which offers
// the user to save a phone number to a contact over a window. The library is installed unless a test removes
// it; every call of the entry is recorded.

#include "platform/Window.h"

#include <string>
#include <vector>

namespace platform::phone_utility {

// Whether the library loads.
bool Load();
// Entry 77: the save-number screen over the window, for the number.
void Entry77(HWND window, const char16_t* number);

}  // namespace platform::phone_utility

namespace platform::phone_utility_simulation {

void SetInstalled(bool installed);
// "entry 77 <window> <number>", one line a call, the window as "0x..." hexadecimal.
// The journal keeps what platform/Journals.h allows: every line for tests and tools, none in a running shell.
std::vector<std::u16string> Calls();
// Installed again, no calls.
void Reset();

}  // namespace platform::phone_utility_simulation
