#pragma once
// The device libraries that exist here as plugins: each device name (compared without case) with the plugin's
// file name in the plugin folder and, for libraries the device calls by ordinal, the C name of each ordinal.

#include "platform/Library.h"

#include <string_view>

namespace platform::plugins {

struct OrdinalName {
    WORD ordinal;
    const char* name;
};

struct PluginEntry {
    std::u16string_view deviceName;
    const char* fileName;
    const OrdinalName* ordinals;  // ends with ordinal 0
};

// The entry of a bare device name; null for any other name.
const PluginEntry* FindPlugin(std::u16string_view deviceName);

// Whether two library names are the same name (ASCII letters compared without case).
bool SameLibraryName(std::u16string_view a, std::u16string_view b);

}  // namespace platform::plugins
