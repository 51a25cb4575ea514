#pragma once
// What the shell knows about files: the icon it shows for a file and the paths
// of its special folders. Icons come from a replaceable, thread-safe provider;
// the standard one takes "<path>.png" or "<path>.ico" beside the file (its
// alpha below one half becomes the icon's mask) and otherwise a default icon
// per kind (folder, program, other file), and has nothing for a path that does
// not exist.

#include "platform/Types.h"
#include "platform/Window.h"

#include <functional>
#include <string_view>

namespace platform {

constexpr UINT SHGFI_ICON = 0x100;
constexpr UINT SHGFI_LARGEICON = 0x0;

struct SHFILEINFO {
    HICON hIcon;
    int iIcon;
    DWORD dwAttributes;
    char16_t szDisplayName[260];
    char16_t szTypeName[80];
};

// With SHGFI_ICON: a new icon in info->hIcon that the caller destroys
// (DestroyIcon); nonzero when one was given, 0 (and a null handle) when the
// provider has none. Other flags give 0.
DWORD_PTR SHGetFileInfo(const char16_t* path, DWORD attributes, SHFILEINFO* info, UINT infoSize, UINT flags);

constexpr int CSIDL_PROGRAMS = 2;
constexpr int CSIDL_STARTMENU = 11;

// The device path of a special folder ("\Windows\Start Menu\Programs",
// "\Windows\Start Menu") into path (260 units with the terminator). With
// create, a missing folder is made. False for other folders, or a missing
// folder without create.
BOOL SHGetSpecialFolderPath(HWND owner, char16_t* path, int folder, BOOL create);

namespace shell_simulation {

// The icon for a device path, or null for none; called on any thread.
using IconProvider = std::function<HICON(std::u16string_view devicePath)>;
// Replaces the provider; an empty function restores the standard one.
void SetIconProvider(IconProvider provider);
// The calls of SHGetFileInfo with SHGFI_ICON so far.
std::size_t IconRequestCount();

}  // namespace shell_simulation

}  // namespace platform
