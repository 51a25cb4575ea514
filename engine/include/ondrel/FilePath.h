#pragma once
// The path rules of documents, libraries and path properties. Paths are 16-bit device paths whose
// components are separated by '\' or '/'; a drive is a letter and ':' at the start.

#include "Bstrlib/BString.h"
#include "ondrel/Export.h"

namespace ondrel {

// Splits a path into drive ("C:" or empty), directory (up to and including the last separator), file name
// and extension (after the last '.' of the file name, without the dot). Parsing ends at a ':' after the
// drive. Any output may be null. False only for a null path (the outputs are then left alone).
ONDREL_API bool SplitPath(const char16_t* path, Bstrlib::BString* drive, Bstrlib::BString* directory,
                          Bstrlib::BString* name, Bstrlib::BString* extension);

// The drive and directory of a path, with the trailing separator ("C:\a\b\" for "C:\a\b\c.txt", empty for
// a bare file name). False only for a null path.
ONDREL_API bool RemoveFileSpec(const char16_t* path, Bstrlib::BString& out);

// A value found in a document taken relative to that document's folder: an absolute value ("\x", "/x",
// "C:x") stays as it is; otherwise the folder up to its last separator, followed by the value without a
// leading ".\" and without leading '/'.
ONDREL_API void ResolvePath(const Bstrlib::BString& folder, const Bstrlib::BString& value, Bstrlib::BString& out);

// Creates the folder of a path (its last component is a file name and is not created) with every missing
// parent. True when that folder exists afterwards; false for a null path or when it could not be made.
ONDREL_API bool CreateDirectoryRecursive(const char16_t* path);

}  // namespace ondrel
