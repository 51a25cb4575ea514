#pragma once
// The launch map: which device images start which host programs.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace platform::launch {

// The host program mapped to the image in the map file, or nullopt. Images match by their file name (the text
// after the last '\' or '/'), without regard to case, so "\Windows\ctlpnl.exe" and "CTLPNL.EXE" are one
// image. Lines are "image=program"; blank lines and lines starting with '#' are ignored.
// The image's file name (after the last '\\' or '/') in upper case: the key both mappings match images by.
std::u16string FoldedFileName(std::u16string_view path);

std::optional<std::filesystem::path> MappedProgram(const std::filesystem::path& mapFile, std::u16string_view image);

}  // namespace platform::launch
