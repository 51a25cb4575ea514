#pragma once
// Basic types of the platform layer, named as the platform's own interfaces name them.

#include <cstdint>

namespace platform {

using BOOL = int;
using UINT = std::uint32_t;
using DWORD = std::uint32_t;
using LONG = std::int32_t;
using WPARAM = std::uintptr_t;  // pointer-sized, as on the device
using LPARAM = std::intptr_t;
using LRESULT = std::intptr_t;
using UINT_PTR = std::uintptr_t;
using DWORD_PTR = std::uintptr_t;
using LONG_PTR = std::intptr_t;
using ATOM = std::uint16_t;

struct Window;
using HWND = Window*;

struct RegistryKeyObject;
using HKEY = RegistryKeyObject*;

}  // namespace platform
