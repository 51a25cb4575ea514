#pragma once
// Opening the operator's places from a page: the call-plan and device-status programs (the edition's settings,
// platform/Settings.h) and the file explorer. Programs start through the launch stand-in; the system neither
// waits for them nor learns whether they started.

#include "TolvaneTypes.h"

#include <cstdint>

namespace Parvel::Operators::Tolvane {

// Starts the program of that location; HomeTab and numbers that name no location do nothing.
void NavigateTo(std::int64_t location);

}  // namespace Parvel::Operators::Tolvane
