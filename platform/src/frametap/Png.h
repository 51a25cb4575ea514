#pragma once
// A minimal PNG writer: 8-bit RGBA, no interlacing, one compressed data chunk.

#include <cstdint>
#include <filesystem>
#include <vector>

namespace platform::frame_tap {

// Writes top-down RGBA pixels as a PNG file; false when the file cannot be written.
bool WritePng(const std::filesystem::path& file, int width, int height, const std::vector<std::uint8_t>& topDownRgba);

}  // namespace platform::frame_tap
