#pragma once
// The Start Menu tree as the launcher walks it: entries of one folder with
// their attributes, the folder that the walks never enter, and the shell's
// special folders.

#include "Bstrlib/BString.h"
#include "platform/Types.h"

#include <optional>
#include <vector>

namespace Orvo::Services::Launcher {

// Debug tools live in the Start Menu on test devices but are never offered.
inline constexpr const char16_t* kDebugToolsFolder = u"\\Windows\\Start Menu\\Programs\\Orvo Debug Tools";

struct FolderEntry {
    Bstrlib::BString name;
    Bstrlib::BString fullPath;  // folder + "\" + name
    platform::DWORD attributes = 0;

    bool IsFolder() const;
    bool IsHidden() const;
    // A link to another folder or file: walks do not enter it, since links can
    // form a loop.
    bool IsLink() const;
};

// The entries of folder in the file system's order; nothing when the folder
// cannot be listed.
std::vector<FolderEntry> ListFolder(const Bstrlib::BString& folder);

// Whether a file or folder exists at the path.
bool PathExists(const Bstrlib::BString& path);

// The path of a special folder without creating it (platform::CSIDL_*), or
// none.
std::optional<Bstrlib::BString> SpecialFolder(int folder);

// The part of a path after its last "\" (the whole path when it has none).
Bstrlib::BString FileNameOf(const Bstrlib::BString& path);

}  // namespace Orvo::Services::Launcher
