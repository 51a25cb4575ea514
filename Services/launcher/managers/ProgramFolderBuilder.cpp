/*
 * Walks the Start Menu tree and turns its files into a sorted, numbered list.
 */
#include "managers/ProgramFolderBuilder.h"

#include "platform/ShellFiles.h"
#include "readers/StartMenu.h"

#include <algorithm>

namespace Orvo::Services::Launcher {

bool ProgramFolderBuilder::operator()(ItemList<ProgramFolderItem>& items) const {
    items.clear();
    if (const auto startMenu = SpecialFolder(platform::CSIDL_STARTMENU)) ScanFolder(*startMenu, items);
    std::sort(items.begin(), items.end(),
              [](const auto& left, const auto& right) { return left->GetName() < right->GetName(); });
    // Numbered only after the sort, so an index is the position by name and can shift when files
    // come or go.
    for (std::size_t i = 0; i < items.size(); ++i) items[i]->SetIndex(static_cast<std::int32_t>(i));
    return true;
}

void ProgramFolderBuilder::ScanFolder(const Bstrlib::BString& folder, ItemList<ProgramFolderItem>& items) {
    for (const FolderEntry& entry : ListFolder(folder)) {
        if (entry.IsFolder()) {
            // Links to folders are not followed, since one pointing back up the tree could make
            // the recursion endless.
            if (!entry.IsLink() && entry.fullPath != kDebugToolsFolder) ScanFolder(entry.fullPath, items);
            continue;
        }
        if (entry.IsHidden() || entry.name.caselessEqual(Bstrlib::BString(u"icon.lnk")) != 0) continue;
        Bstrlib::BString name = entry.name;
        // Drops an extension such as ".lnk": "Mail.lnk" has 8 units, and 8 - 4 leaves "Mail".
        name.trunc(name.length() - 4);
        items.push_back(std::make_shared<ProgramFolderItem>(name, entry.fullPath));
    }
}

}  // namespace Orvo::Services::Launcher
