/*
 * File system helpers for the slot readers, which test stored paths, list folders and rebuild
 * paths from file names. Failures come back in the result, as an empty list, false or no value.
 */
#include "readers/StartMenu.h"

#include "platform/FileAttributes.h"
#include "platform/Files.h"
#include "platform/ShellFiles.h"

namespace Orvo::Services::Launcher {

bool FolderEntry::IsFolder() const { return (attributes & platform::FILE_ATTRIBUTE_DIRECTORY) != 0; }
bool FolderEntry::IsHidden() const { return (attributes & platform::FILE_ATTRIBUTE_HIDDEN) != 0; }
bool FolderEntry::IsLink() const { return (attributes & platform::FILE_ATTRIBUTE_REPARSE_POINT) != 0; }

std::vector<FolderEntry> ListFolder(const Bstrlib::BString& folder) {
    std::vector<FolderEntry> entries;
    const auto found = platform::FindFiles(std::u16string(Bstrlib::View(folder)) + u"\\*");
    // A folder that cannot be listed gives the same empty list as one without entries.
    if (!found) return entries;
    entries.reserve(found->size());
    for (const platform::DirectoryEntry& entry : *found) {
        FolderEntry item;
        item.name = Bstrlib::BString(entry.name.data(), static_cast<std::int32_t>(entry.name.size()));
        item.fullPath = folder + u"\\" + item.name;
        const auto bits = platform::GetFileAttributeBits(Bstrlib::View(item.fullPath));
        // If the attributes cannot be read, the listing's own directory flag still lets IsFolder
        // answer; the hidden and link bits then read as unset.
        item.attributes = bits ? *bits : (entry.isDirectory ? platform::FILE_ATTRIBUTE_DIRECTORY : 0);
        entries.push_back(std::move(item));
    }
    return entries;
}

bool PathExists(const Bstrlib::BString& path) {
    return path.length() > 0 && platform::GetFileAttributeBits(Bstrlib::View(path)).ok();
}

std::optional<Bstrlib::BString> SpecialFolder(int folder) {
    // SHGetSpecialFolderPath needs room for MAX_PATH, that is 260, characters. The final 0 in the
    // call asks it not to create a missing folder.
    char16_t path[260] = {};
    if (platform::SHGetSpecialFolderPath(nullptr, path, folder, 0) == 0) return std::nullopt;
    return Bstrlib::BString(path);
}

Bstrlib::BString FileNameOf(const Bstrlib::BString& path) {
    // In "\a\b.lnk", eight characters long, the last backslash is at index 2, so five characters
    // from index 3 give "b.lnk". A path without a backslash is returned whole.
    const std::int32_t slash = path.reversefindchr(u"\\", path.length());
    return slash < 0 ? path : path.midstr(slash + 1, path.length() - slash - 1);
}

}  // namespace Orvo::Services::Launcher
