#pragma once
// The icon the shell shows for a file, as an engine image at the system icon
// size.

#include "Bstrlib/BString.h"
#include "ondrel/Image.h"

#include <boost/intrusive_ptr.hpp>

namespace Orvo::Services::Launcher {

// Null when the shell has no icon for the path or no image could be made of it.
boost::intrusive_ptr<ondrel::Image> LoadShellIcon(const Bstrlib::BString& path);

// The image file at iconPath, else the shell's icon of path; false when both
// texts are empty or the image file does not load (icon then null). A shell
// without an icon still counts as loaded.
bool LoadProgramIcon(const Bstrlib::BString& path, const Bstrlib::BString& iconPath,
                     boost::intrusive_ptr<ondrel::Image>& icon);

}  // namespace Orvo::Services::Launcher
