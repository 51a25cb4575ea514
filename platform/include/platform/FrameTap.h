#pragma once
// Frames saved as pictures, to look at a running shell without a screen. When the setting PARVEL_FRAME_TAP
// (platform/Settings.h) names a folder, the stage hands every finished frame here before showing it, and the
// last frame of a render burst is saved as "frame-NNNNNN.png" (numbered from 1 in each process) when the
// burst ends; with PARVEL_FRAME_TAP_EACH=1 every frame is saved at once. Each picture appears whole (it is
// written under another name first) and is then named on the debug output as "Frame tap: saved <file>", so a
// program reading that output knows which picture was drawn after a line it waits for. Thread-safe.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

namespace platform::frame_tap {

// True when a folder is set: only then is reading frames back worth its cost.
bool Wanted();

// A frame read back before the swap: width x height RGBA pixels, the bottom row first (as GL reads them).
// Ignored when no folder is set or the size does not match the pixels.
void Capture(int width, int height, std::vector<std::uint8_t> bottomUpRgba);

// The render burst ended: saves the last frame captured since the previous save. The file written, or
// nullopt when there was nothing new or it could not be written.
std::optional<std::filesystem::path> EndOfBurst();

}  // namespace platform::frame_tap
