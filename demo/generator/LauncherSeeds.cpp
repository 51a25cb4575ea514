/*
 * Writes what the launcher page reads: Start Menu shortcuts with drawn icons, the browser's
 * hotlist, and registry text for the program slots. A table of shortcuts drives the first part,
 * and each entry becomes a ".lnk" file and a PNG beside it. The file writers work through device
 * paths, so the device root must be set first. The slot text is just returned, for the caller to
 * join into the machine hive.
 */
#include "LauncherSeeds.h"

#include "PackageFiles.h"

#include "kit/DocumentBuilder.h"
#include "platform/DevicePath.h"
#include "platform/FileAttributes.h"

#include <FreeImage.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace demo {

namespace {

struct Shortcut {
    // Starts with a backslash, since it is appended directly to the Start Menu's path.
    const char16_t* folder;  // below "\Windows\Start Menu"
    const char16_t* name;
    // A narrow string, as the shortcut file holds its target as single bytes.
    const char* target;
    std::uint32_t colour;  // the icon's, 0xRRGGBB
};

constexpr Shortcut kShortcuts[] = {
    {u"\\Programs", u"Notes", "\\Windows\\notes.exe", 0xE0B040},
    {u"\\Programs", u"Calculator", "\\Windows\\calc.exe", 0x4080D0},
    {u"\\Programs\\Tools", u"Stopwatch", "\\Windows\\stopwatch.exe", 0x50B070},
};

// Lets unique_ptr release a FreeImage bitmap, so that the early return in IconPng frees it too.
struct Unload {
    void operator()(FIBITMAP* bitmap) const { FreeImage_Unload(bitmap); }
};
struct CloseMemory {
    void operator()(FIMEMORY* memory) const { FreeImage_CloseMemory(memory); }
};

// A 32 x 32 PNG of one colour with a lighter frame, as the shell's icon provider reads it.
std::vector<std::uint8_t> IconPng(std::uint32_t rgb) {
    const std::unique_ptr<FIBITMAP, Unload> picture(FreeImage_Allocate(32, 32, 24));
    for (int y = 0; y < 32; ++y) {
        // FreeImage stores scan lines bottom up; the icon is symmetrical, so the order makes no
        // difference here.
        BYTE* row = FreeImage_GetScanLine(picture.get(), y);
        for (int x = 0; x < 32; ++x) {
            // The frame is two pixels wide: columns and rows 0, 1, 30 and 31.
            const bool frame = x < 2 || y < 2 || x > 29 || y > 29;
            const std::uint32_t colour = frame ? 0xF0F0F0 : rgb;
            // The FI_RGBA constants give the place of each channel in a pixel, as the byte order
            // differs between platforms. For 0xE0B040 red is E0, green B0 and blue 40.
            row[x * 3 + FI_RGBA_RED] = static_cast<BYTE>(colour >> 16);
            row[x * 3 + FI_RGBA_GREEN] = static_cast<BYTE>(colour >> 8);
            row[x * 3 + FI_RGBA_BLUE] = static_cast<BYTE>(colour);
        }
    }
    const std::unique_ptr<FIMEMORY, CloseMemory> memory(FreeImage_OpenMemory());
    // An empty result stands for failure, and WriteShortcut checks for it.
    if (!FreeImage_SaveToMemory(FIF_PNG, picture.get(), memory.get(), PNG_DEFAULT)) return {};
    BYTE* data = nullptr;
    DWORD size = 0;
    FreeImage_AcquireMemory(memory.get(), &data, &size);
    // The acquired bytes still belong to the memory stream, so they are copied before it closes on
    // return.
    return std::vector<std::uint8_t>(data, data + size);
}

// A shortcut's text: the target's length, "#", then the quoted target.
std::vector<std::uint8_t> ShortcutText(const std::string& target) {
    // The length counts the quotes as well: "\Windows\notes.exe" has 18 characters, so the file
    // reads 20#"\Windows\notes.exe".
    const std::string quoted = "\"" + target + "\"";
    const std::string text = std::to_string(quoted.size()) + "#" + quoted;
    return std::vector<std::uint8_t>(text.begin(), text.end());
}

// The checks run left to right and stop at the first failure: the folder before the files in it,
// and the hidden attribute last, once the icon exists to carry it. The icon's name keeps the
// shortcut's extension, as in "Notes.lnk.png".
bool WriteShortcut(const Shortcut& shortcut) {
    const std::u16string folder = std::u16string(u"\\Windows\\Start Menu") + shortcut.folder;
    const std::u16string path = folder + u"\\" + shortcut.name + u".lnk";
    const std::u16string icon = path + u".png";
    const std::vector<std::uint8_t> png = IconPng(shortcut.colour);
    // The icon is hidden, so the Start Menu walk lists the shortcut alone.
    return MakeDeviceFolders(folder) && !png.empty() &&
           testkit::WriteDeviceFile(path, ShortcutText(shortcut.target)) && testkit::WriteDeviceFile(icon, png) &&
           platform::SetFileAttributes(icon, platform::FILE_ATTRIBUTE_HIDDEN) == platform::FileError::None;
}

// The browser's hotlist: three favourites, one of them in a folder.
constexpr const char* kHotlist =
    "Opera Hotlist version 2.0\n"
    "Options: encoding = utf8, version=3\n"
    "\n"
    "#URL\n\tID=101\n\tNAME=Parvel news\n\tURL=http://news.parvel.example/\n\n"
    "#FOLDER\n\tID=102\n\tNAME=Travel\n\n"
    "#URL\n\tID=103\n\tNAME=Timetables\n\tURL=http://trains.parvel.example/\n\n"
    "-\n\n"
    "#URL\n\tID=104\n\tNAME=Recipes\n\tURL=http://kitchen.parvel.example/\n\n";

}  // namespace

bool WriteLauncherFiles() {
    for (const Shortcut& shortcut : kShortcuts) {
        if (!WriteShortcut(shortcut)) return false;
    }
    const std::string hotlist(kHotlist);
    // Resolved here because KeepPrivate takes a host path, while WriteDeviceFile takes the device
    // path. The result is tested just before it is dereferenced, after the file has been written.
    const platform::FileResult<std::filesystem::path> hostHotlist = platform::HostPath(kHotlistPath);
    // The user's favourites are the user's own, as the browser keeps them.
    return MakeDeviceFolders(u"\\Application Data\\Parvel") &&
           testkit::WriteDeviceFile(kHotlistPath, std::vector<std::uint8_t>(hotlist.begin(), hotlist.end())) &&
           hostHotlist && KeepPrivate(*hostHotlist);
}

// Backslashes in values are escaped twice, once for C++ and once for the registry text, where "\\"
// stands for one; key names need the C++ escape alone. The slots are numbered from 0.
std::string ProgramSlotSections() {
    return "[HKEY_LOCAL_MACHINE\\Software\\Orvo\\Vortan\\Program\\0]\n"
           "\"DispName\"=\"Camera\"\n"
           "\"Path\"=\"\\\\Windows\\\\camera.exe\"\n"
           "\"IconPath\"=\"\\\\Windows\\\\camera.exe\"\n"
           "[HKEY_LOCAL_MACHINE\\Software\\Orvo\\Vortan\\Program\\1]\n"
           "\"DispName\"=\"Browser\"\n"
           "\"Path\"=\"\\\\Windows\\\\browser.exe\"\n"
           "\"IconPath\"=\"\\\\Windows\\\\browser.exe\"\n";
}

}  // namespace demo
