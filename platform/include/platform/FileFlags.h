#pragma once
// The creation and attribute values that the file, volume and device calls share.

#include "platform/Types.h"

namespace platform {

constexpr DWORD OPEN_EXISTING = 3;
constexpr DWORD FILE_ATTRIBUTE_NORMAL = 0x80;

}  // namespace platform
