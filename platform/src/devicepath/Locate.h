#pragma once
// The file layer's way to a device path under the current device root.

#include "Walk.h"

#include <string_view>

namespace platform::devicepath {

// Where a device path lies, reached as Walk says (failing as CanonicalDevicePath does first); an installed
// redirection's alternative is taken when it exists, as HostPath takes it.
FileResult<Location> Locate(std::u16string_view devicePath, LastLink last);

}  // namespace platform::devicepath
