#pragma once
// Puts a host file (a system font, say) into a device root. A link would not do: the file layer refuses links
// that lead out of the root. A hard link costs nothing where the file system allows it; otherwise a copy.

#include <filesystem>
#include <system_error>

namespace testkit {

inline void PlaceHostFile(const std::filesystem::path& source, const std::filesystem::path& target) {
    std::error_code error;
    std::filesystem::create_hard_link(source, target, error);
    if (error) std::filesystem::copy_file(source, target, std::filesystem::copy_options::overwrite_existing);
}

}  // namespace testkit
