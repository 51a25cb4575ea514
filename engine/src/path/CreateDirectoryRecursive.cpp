#include "ondrel/FilePath.h"

#include "platform/Files.h"

#include <string_view>

namespace ondrel {

using Bstrlib::BString;

namespace {

bool IsFolder(std::u16string_view path) {
    const auto info = platform::GetFileAttributes(path);
    return info.ok() && info->isDirectory;
}

}  // namespace

bool CreateDirectoryRecursive(const char16_t* path) {
    BString folder;
    if (!RemoveFileSpec(path, folder)) {
        return false;
    }
    const std::u16string_view target(folder.data(), static_cast<std::size_t>(folder.length()));
    // A bare file name lives in the device root, which always exists.
    if (target.empty()) {
        return true;
    }
    const platform::FileError made = platform::CreateDirectory(target);
    if (made == platform::FileError::None) {
        return true;
    }
    if (made != platform::FileError::AlreadyExists) {
        // Some parents are missing: make every folder along the way, from the root down. Failures here are
        // expected (a parent that exists already) and only the final answer counts.
        for (std::size_t i = 0; i < target.size(); ++i) {
            if (target[i] == u'\\' || target[i] == u'/') {
                (void)platform::CreateDirectory(target.substr(0, i + 1));
            }
        }
    }
    // A file of that name also answers "already exists": only a folder counts as success.
    return IsFolder(target);
}

}  // namespace ondrel
