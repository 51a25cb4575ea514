#pragma once
// Reaching a name under the device root without a window for a link to be put on the way: every component is
// opened relative to its folder's open descriptor without following links, a link met on the way is read from
// its own descriptor and followed only where its target stays under the root, and the caller acts on the final
// descriptor or through *at calls on the folder's. No name is looked up twice from the top.

#include "Descriptor.h"

#include "platform/DevicePath.h"

#include <filesystem>
#include <string>
#include <sys/types.h>
#include <vector>

namespace platform::devicepath {

// The device root as the walk needs it.
struct RootFolder {
    std::filesystem::path root;      // as configured: absolute and normalised
    std::filesystem::path resolved;  // with the host's own links resolved, as absolute link targets may name it
};

// The root with its own links resolved (as far as it exists).
std::filesystem::path ResolvedRoot(const std::filesystem::path& root);

// What the walk does with a link as the last component.
enum class LastLink {
    Follow,  // goes on to where it leads: the name to open or to inspect
    Name,    // stops at the link itself (the name to delete, move or create), once it is known to lead somewhere
             // under the root
};

// Where a name lies under the root: the open folder that holds it and the name's host spelling there. The root
// itself is its own folder with an empty name.
struct Location {
    RootFolder root;
    Descriptor folder;       // opened with O_PATH
    std::string folderPath;  // the folder below the root, '/' between its components; empty for the root
    std::string name;
    bool exists = false;  // whether the name existed when it was reached

    // folderPath/name: the name below the root.
    std::string Relative() const;
    // The host path of the name, for what keeps host paths (the hidden table, libraries that open by name).
    std::filesystem::path HostPath() const;
};

// Walks host components (plain names: no "", "." or "..") from the root. Each component matches an existing
// entry without regard to case (an exact match wins, else the first caseless one in byte order); a missing last
// component keeps its given spelling. A missing folder on the way gives PathNotFound; a link that leads out of
// the root or nowhere, or more than 40 links, give AccessDenied.
FileResult<Location> Walk(const RootFolder& root, std::vector<std::string> components, LastLink last);

// As Walk, but a missing folder (or a file) on the way ends the walk there: the location's name then holds the
// components from there on as given, '/' between them. For mapping names about to be made.
FileResult<Location> WalkAsFarAsExists(const RootFolder& root, std::vector<std::string> components, LastLink last);

// The location of an entry of a walked folder, reached from the root as Walk does.
FileResult<Location> WalkToEntry(const Location& folder, const std::string& name, LastLink last);

// Opens a location's name (the folder itself for the root) with the open(2) flags given, never following a link
// by name: a link found there (put there since the walk) is walked again from the root, and the location then
// names where it leads. A missing name gives FileNotFound.
FileResult<Descriptor> OpenAt(Location& location, int flags, mode_t mode = 0);

}  // namespace platform::devicepath
