#pragma once
// The demo package's files that are not movies: text sources stored as the device reads them, pictures, the
// root package's integrity trailer and the settings hive that holds its key.

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace demo {

using PackageKey = std::array<std::uint8_t, 32>;

// The key from 64 hexadecimal digits; nullopt for anything else.
std::optional<PackageKey> ParsePackageKey(std::string_view hex);

// Writes bytes to a host file, making its folder; false when it cannot be written.
bool WriteHostFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes);
// Makes a file that holds the user's own data (settings, favourites) readable by the user only, as the device
// keeps it; false when it could not.
bool KeepPrivate(const std::filesystem::path& path);

// Makes a device folder and every folder above it that is missing; false when one cannot be made.
bool MakeDeviceFolders(std::u16string_view folder);

// Copies every file below `sources` to the same place below `root`, turning its UTF-8 text into UTF-16LE that
// begins with a byte-order mark (the device reads configuration, movies, string tables and scripts only so).
// False, with a message on standard error, when a source is not UTF-8 or a file cannot be written.
bool CopyTextTree(const std::filesystem::path& sources, const std::filesystem::path& root);

// Appends the trailer the shell checks on a binary root package: 32 bytes, then the same bytes combined with
// the key by exclusive or.
void AppendIntegrityTrailer(std::vector<std::uint8_t>& package, const PackageKey& key);

// A 24-bit bottom-up bitmap file of width x height pixels whose colours `pixel(x, y)` gives as 0xRRGGBB, y
// counted from the top.
std::vector<std::uint8_t> Bitmap(int width, int height, const std::function<std::uint32_t(int x, int y)>& pixel);

// The machine hive file ("HKEY_LOCAL_MACHINE.reg" text) that gives the shell the package key.
std::string MachineHive(const PackageKey& key);

}  // namespace demo
