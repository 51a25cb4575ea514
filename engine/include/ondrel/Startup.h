#pragma once
// The engine library's start-up and shutdown, which the host calls once each (in pairs), and the optional
// hashed file names under the system folder.

#include "ondrel/Export.h"

// Counts one start-up. The first (count 0 before) starts the image library; every call makes sure the QTC1
// texture format is registered with it, once per process. Always true.
ONDREL_API bool ondrelInitialize();

// Counts one shutdown; the one that brings the count to 0 shuts the image library down. Unpaired calls only
// lower the count.
ONDREL_API void ondrelDeinitialize();

// From now on every file the system opens under "\windows\" is first looked for under its hashed name,
// "\windows\<8 hex digits>_<suffix>" (the digits are the name hash of the lower-case canonical path), and
// under the given name when no such file exists. A later call changes the suffix. 0 (nothing changed) for a
// null suffix or one longer than 250 units, else 1.
ONDREL_API int ondrelInitializeHashPaths(const char16_t* suffix);
