#pragma once
// The system's default language, from the settings (platform/Settings.h).

#include <cstdint>

namespace platform {

using LANGID = std::uint16_t;

LANGID GetSystemDefaultLangID();

}  // namespace platform
