// The shell's special folders that the launcher reads: the Start Menu and its
// Programs folder.

#include "platform/Files.h"
#include "platform/ShellFiles.h"

#include <algorithm>
#include <optional>

namespace platform {
namespace {

std::optional<std::u16string_view> SpecialFolderPath(int folder) {
    switch (folder) {
    case CSIDL_PROGRAMS: return u"\\Windows\\Start Menu\\Programs";
    case CSIDL_STARTMENU: return u"\\Windows\\Start Menu";
    default: return std::nullopt;
    }
}

// Makes the folder and every missing folder above it.
bool CreateFolders(std::u16string_view path) {
    for (std::size_t end = path.find(u'\\', 1);; end = path.find(u'\\', end + 1)) {
        const std::u16string_view prefix = path.substr(0, end);
        const FileError error = CreateDirectory(prefix);
        if (error != FileError::None && error != FileError::AlreadyExists) return false;
        if (end == std::u16string_view::npos) return true;
    }
}

}  // namespace

BOOL SHGetSpecialFolderPath(HWND, char16_t* path, int folder, BOOL create) {
    const auto folderPath = SpecialFolderPath(folder);
    if (path == nullptr || !folderPath) return 0;
    const auto attributes = GetFileAttributes(*folderPath);
    const bool present = attributes && attributes->isDirectory;
    if (!present && (create == 0 || !CreateFolders(*folderPath))) return 0;
    *std::copy(folderPath->begin(), folderPath->end(), path) = 0;
    return 1;
}

}  // namespace platform
