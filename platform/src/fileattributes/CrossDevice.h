#pragma once
// Replacing a file with one that lies on another file system, where one rename cannot do it.

#include "platform/DevicePath.h"

#include <filesystem>

namespace platform::crossdevice {

// Copies the source beside the target under a temporary name, renames the copy over the target in one step
// and then deletes the source: readers of the target see the old file or the whole new one.
FileError Replace(const std::filesystem::path& source, const std::filesystem::path& target);

}  // namespace platform::crossdevice
