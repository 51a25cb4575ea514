#pragma once
// The file layer's error for a failed host call.

#include "platform/DevicePath.h"

namespace platform::devicepath {

// The platform's error number for an errno value of a host call on a file or a name.
FileError HostError(int error);

}  // namespace platform::devicepath
