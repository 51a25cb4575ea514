#pragma once
// Reads and writes one slot of the program launcher (a numbered registry key),
// and repairs a slot whose shortcut has moved within the Start Menu.

#include "Registry/RegistryKey.h"
#include "items/ShellItem.h"

#include <boost/shared_ptr.hpp>

namespace Orvo::Services::Launcher {

class ProgramLauncherReader {
public:
    // Fills the item from the slot's "Path", "DispName", "IconPath" and
    // "IsReadOnly" (absent values read as empty or 0). A named slot whose path no
    // longer exists is searched for by file name in the Start Menu; a find is
    // stored back in "Path". Always true.
    static bool Read(CompositeItem& item, const boost::shared_ptr<RegistryKey>& key);
    // Stores the item's path, name and icon path, creating the key when missing;
    // registry failures are ignored. "IsReadOnly" is never written.
    static void Write(const ShellItem& item, const boost::shared_ptr<RegistryKey>& key);
    // Depth first from folder (the debug tools folder and links excluded): the
    // first folder holding fileName becomes the item's path. False when none
    // does.
    static bool SearchLink(CompositeItem& item, const Bstrlib::BString& fileName, const Bstrlib::BString& folder);
};

}  // namespace Orvo::Services::Launcher
