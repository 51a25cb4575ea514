/*
 * Finds the host program for an image by reducing the image and the left side of each map line to
 * the same folded file name; the first line that agrees wins.
 */
#include "LaunchMap.h"

#include "platform/Text.h"

#include <fstream>
#include <string>

namespace platform::launch {

std::u16string FoldedFileName(std::u16string_view path) {
    const std::size_t slash = path.find_last_of(u"\\/");
    std::u16string name(slash == std::u16string_view::npos ? path : path.substr(slash + 1));
    for (char16_t& unit : name) unit = ToUpper(unit);
    return name;
}

std::optional<std::filesystem::path> MappedProgram(const std::filesystem::path& mapFile, std::u16string_view image) {
    // A file that cannot be opened makes the first getline fail, so it gives nullopt just like a
    // file without a match.
    std::ifstream map(mapFile);
    const std::u16string wanted = FoldedFileName(image);
    std::string line;
    while (std::getline(map, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line.front() == '#') continue;
        const std::size_t equals = line.find('=');
        // A line such as "a.exe=" names no program and is passed over, so a later line for that
        // image can still match.
        if (equals == std::string::npos || equals + 1 == line.size()) continue;
        if (FoldedFileName(Utf8ToUtf16(line.substr(0, equals))) == wanted) {
            return std::filesystem::path(line.substr(equals + 1));
        }
    }
    return std::nullopt;
}

}  // namespace platform::launch
