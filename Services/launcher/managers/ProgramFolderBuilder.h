#pragma once
// Builds the list of the Start Menu's files: every file of the tree (hidden
// files, "icon.lnk", the debug tools folder and links to folders left out),
// named without their last four characters, sorted by name.

#include "items/ProgramFolderItem.h"
#include "managers/ItemList.h"

namespace Orvo::Services::Launcher {

class ProgramFolderBuilder {
public:
    bool operator()(ItemList<ProgramFolderItem>& items) const;
    // Appends the files of folder and, depth first, of its folders.
    static void ScanFolder(const Bstrlib::BString& folder, ItemList<ProgramFolderItem>& items);
};

}  // namespace Orvo::Services::Launcher
