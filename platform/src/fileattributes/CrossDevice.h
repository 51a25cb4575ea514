#pragma once
// Replacing a file with one that lies on another file system, where one rename cannot do it.

#include "../devicepath/Walk.h"

namespace platform::crossdevice {

// Copies the source beside the target under a temporary name, renames the copy over the target in one step
// and then deletes the source: readers of the target see the old file or the whole new one. Both names are
// reached through their folders' descriptors.
FileError Replace(const devicepath::Location& source, const devicepath::Location& target);

}  // namespace platform::crossdevice
