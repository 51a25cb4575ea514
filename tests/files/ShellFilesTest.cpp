// The shell's file icons and special folders.

#include "kit/TempDeviceRoot.h"
#include "platform/Gdi.h"
#include "platform/ShellFiles.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace platform;

class ShellFiles : public TempDeviceRoot {};

// The order of the calls matters: Start Menu is refused while it does not exist, then making
// Programs also makes its parent, and so the third call finds Start Menu without being asked to
// create it.
TEST_F(ShellFiles, SpecialFoldersAreMadeOnlyWhenAskedTo) {
    // The call takes no buffer length, so the caller must provide room for a full path.
    char16_t path[260] = {};
    EXPECT_FALSE(SHGetSpecialFolderPath(nullptr, path, CSIDL_STARTMENU, 0));
    EXPECT_TRUE(SHGetSpecialFolderPath(nullptr, path, CSIDL_PROGRAMS, 1));
    EXPECT_EQ(std::u16string(path), u"\\Windows\\Start Menu\\Programs");
    EXPECT_TRUE(SHGetSpecialFolderPath(nullptr, path, CSIDL_STARTMENU, 0));
    EXPECT_EQ(std::u16string(path), u"\\Windows\\Start Menu");
    // The create flag does not help with a folder id that is not supported.
    EXPECT_FALSE(SHGetSpecialFolderPath(nullptr, path, 5, 1));
}

TEST_F(ShellFiles, IconsForExistingPathsOnly) {
    MakeHostFile("Windows/notes.exe");
    MakeHostFolder("Windows/Games");
    for (const char16_t* existing : {u"\\Windows\\notes.exe", u"\\Windows\\Games"}) {
        SHFILEINFO info{};
        EXPECT_NE(SHGetFileInfo(existing, 0, &info, sizeof info, SHGFI_ICON), 0u);
        ASSERT_NE(info.hIcon, nullptr);
        // The caller owns the icon it receives and has to destroy it.
        EXPECT_TRUE(DestroyIcon(info.hIcon));
    }
    SHFILEINFO info{};
    EXPECT_EQ(SHGetFileInfo(u"\\Windows\\gone.exe", 0, &info, sizeof info, SHGFI_ICON), 0u);
    EXPECT_EQ(info.hIcon, nullptr);
    // The file exists, but without SHGFI_ICON nothing is requested and the result is 0.
    EXPECT_EQ(SHGetFileInfo(u"\\Windows\\notes.exe", 0, &info, sizeof info, 0), 0u);
}

TEST_F(ShellFiles, AnotherProviderAnswersEveryRequest) {
    const HICON given = icon_simulation::CreateIcon(1, 1, {0}, {false});
    // The provider replaces the lookup of files: "x" names nothing in the device root and still
    // gets an icon.
    shell_simulation::SetIconProvider([given](std::u16string_view path) { return path == u"x" ? given : nullptr; });
    SHFILEINFO info{};
    EXPECT_NE(SHGetFileInfo(u"x", 0, &info, sizeof info, SHGFI_ICON), 0u);
    EXPECT_EQ(info.hIcon, given);
    // An empty provider brings back the normal lookup, which finds no "x". The provider is set
    // through a free function, not held by the fixture, so it is taken out before the test ends.
    shell_simulation::SetIconProvider({});
    EXPECT_EQ(SHGetFileInfo(u"x", 0, &info, sizeof info, SHGFI_ICON), 0u);
    // info.hIcon held this same handle, so it is destroyed once only.
    DestroyIcon(given);
}

}  // namespace
