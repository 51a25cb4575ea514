/*
 * Turns a path into an engine image, taking a named image file first and the shell's icon
 * otherwise.
 */
#include "items/ShellIcon.h"

#include "IconLoader.h"
#include "platform/Gdi.h"
#include "platform/ShellFiles.h"

namespace Orvo::Services::Launcher {

boost::intrusive_ptr<ondrel::Image> LoadShellIcon(const Bstrlib::BString& path) {
    platform::SHFILEINFO info{};
    if (platform::SHGetFileInfo(path.data(), 0, &info, sizeof info, platform::SHGFI_ICON | platform::SHGFI_LARGEICON) ==
            0 ||
        info.hIcon == nullptr) {
        return nullptr;
    }
    auto image = IconLoader::CreateImageFromIcon(info.hIcon, platform::GetSystemMetrics(platform::SM_CXICON),
                                                 platform::GetSystemMetrics(platform::SM_CYICON));
    // SHGetFileInfo gives the caller ownership of the icon handle, so it is destroyed here, also
    // when the conversion returned null.
    platform::DestroyIcon(info.hIcon);
    return image;
}

bool LoadProgramIcon(const Bstrlib::BString& path, const Bstrlib::BString& iconPath,
                     boost::intrusive_ptr<ondrel::Image>& icon) {
    if (iconPath.length() == 0 && path.length() == 0) return false;
    if (iconPath.length() == 0) {
        icon = LoadShellIcon(path);
        return true;
    }
    icon = new ondrel::Image();
    if (!icon->LoadFile(iconPath)) {
        // The image object exists before its file is read, so a failed load must drop it or the
        // caller would hold an image without content.
        icon.reset();
        return false;
    }
    return true;
}

}  // namespace Orvo::Services::Launcher
