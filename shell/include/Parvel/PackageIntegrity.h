#pragma once
// The root package's integrity check: the file's last 64 bytes are two 32-byte blocks, and the first block
// combined byte by byte with the key by exclusive or must equal the second. The key is a device setting, the
// binary value "PackageKey" of HKLM "Software\Orvo\Parvel", never a constant of the program.

#include "Bstrlib/BString.h"

#include <array>
#include <cstdint>
#include <optional>

namespace Parvel {

using PackageKey = std::array<std::uint8_t, 32>;

// The configured key; nullopt when the value is missing or is not exactly 32 bytes of binary data.
std::optional<PackageKey> ReadPackageKey();

// Whether the package file (a device path) passes: a file shorter than 32 bytes passes; one of 32 to 63
// bytes, one that cannot be opened or read, and one whose trailer does not match fail.
bool CheckPackageIntegrity(const Bstrlib::BString& devicePath, const PackageKey& key);

}  // namespace Parvel
