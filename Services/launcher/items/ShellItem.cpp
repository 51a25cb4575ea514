/*
 * Opens an item's path and loads its icon through the shared shell helpers.
 */
#include "items/ShellItem.h"

#include "items/ShellIcon.h"
#include "items/ShellLaunch.h"

namespace Orvo::Services::Launcher {

std::int32_t ProgramItem::ActiveIndex = -1;

bool ShellItem::Launch() const { return ShellLaunch(path_); }

bool ShellItem::LoadIcon() {
    boost::intrusive_ptr<ondrel::Image> icon;
    const bool loaded = LoadProgramIcon(path_, iconPath_, icon);
    // Set after a failed load too: the icon is then null, and the next GetIcon tries again.
    SetIcon(std::move(icon));
    return loaded;
}

}  // namespace Orvo::Services::Launcher
