/*
 * Hands the stored path to the shell, both to open the file and to fetch its icon.
 */
#include "items/ProgramFolderItem.h"

#include "items/ShellIcon.h"
#include "items/ShellLaunch.h"

namespace Orvo::Services::Launcher {

bool ProgramFolderItem::Launch() const { return ShellLaunch(path_); }

bool ProgramFolderItem::LoadIcon() {
    if (path_.length() == 0) return false;
    SetIcon(LoadShellIcon(path_));
    return true;
}

}  // namespace Orvo::Services::Launcher
