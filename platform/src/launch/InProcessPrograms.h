#pragma once
// The in-process programs that tests and simulators map to device images.

#include "platform/Launch.h"

#include <optional>
#include <string_view>

namespace platform::launch {

// The starter mapped to the image, if any (a copy, so it runs outside the table's lock).
std::optional<launch_simulation::InProcessProgram> InProcessProgramFor(std::u16string_view image);

}  // namespace platform::launch
