#pragma once
// FileOperation: the few file operations page scripts may run on device paths. Failures come back as false
// (or -1 from FileSize), never as errors; missing folders are not created and wildcards are not followed.

#include "Bstrlib/BString.h"

#include <cstdint>

namespace Parvel::IO {

class FileOperation {
public:
    // True when the file or folder exists.
    bool FindFile(const Bstrlib::BString& path);
    // Removes an empty folder.
    bool DelDir(const Bstrlib::BString& path);
    // Deletes a file, read-only or not.
    bool DelFile(const Bstrlib::BString& path);
    // Moves a file or folder; an existing destination is replaced in one step, so a failed move keeps it.
    // False (destination untouched) when the source is missing.
    bool Move(const Bstrlib::BString& source, const Bstrlib::BString& destination);
    // The size of the file in bytes; -1 when it cannot be opened. Writes its trace lines to the debug output.
    std::int64_t FileSize(const Bstrlib::BString& path);
};

}  // namespace Parvel::IO
