// Launch items: icons loaded once and kept, shell launches in the launch
// journal, page launches through the shell's watched command line.

#include "IconLoader.h"
#include "LauncherFixture.h"
#include "items/ParvelItem.h"
#include "items/PhoneItem.h"
#include "items/ProgramFolderItem.h"
#include "items/ShellItem.h"
#include "platform/Gdi.h"
#include "platform/Launch.h"
#include "platform/ShellFiles.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace {

using namespace Orvo::Services::Launcher;
using Bstrlib::BString;

class LaunchItems : public LauncherFixture {
protected:
    // The base fixture is set up first, then the journal is emptied so that a test finds only its
    // own launches in it.
    void SetUp() override {
        LauncherFixture::SetUp();
        platform::launch_simulation::ClearLaunches();
    }

    // A 4 x 4 bitmap file at the host path.
    void MakeImageFile(const std::string& relative) const {
        // Sixteen red pixels, none of them masked, so the image is opaque throughout.
        const platform::HICON icon = platform::icon_simulation::CreateIcon(
            4, 4, std::vector<std::uint32_t>(16, 0xFF0000), std::vector<bool>(16, false));
        const auto image = IconLoader::CreateImageFromIcon(icon, 4, 4);
        platform::DestroyIcon(icon);
        unsigned char* data = nullptr;
        unsigned long length = 0;
        ASSERT_TRUE(image->SaveMemory(&data, &length, ondrel::Image::BMP));
        // The length is passed explicitly because BMP data contains zero bytes, at which a plain C
        // string would end.
        MakeHostFile(relative, std::string(reinterpret_cast<const char*>(data), length));
        std::free(data);
    }

    // The count is a running total, so tests note it first and compare differences.
    static std::size_t Requests() { return platform::shell_simulation::IconRequestCount(); }
};

TEST_F(LaunchItems, AShellIconIsLoadedOnceAtTheSystemIconSize) {
    MakeHostFile("Windows/notes.exe");
    ProgramItem item;
    item.SetPath(BString(u"\\Windows\\notes.exe"));
    const std::size_t before = Requests();
    ondrel::Image* icon = item.GetIcon();
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->GetWidth(), platform::GetSystemMetrics(platform::SM_CXICON));
    EXPECT_EQ(icon->GetHeight(), platform::GetSystemMetrics(platform::SM_CYICON));
    // The same pointer and a count of only before + 1 show that the second call was answered from
    // the kept icon.
    EXPECT_EQ(item.GetIcon(), icon);
    EXPECT_EQ(Requests(), before + 1);

    // Clearing drops the kept image, so the next GetIcon asks the shell again and the count
    // reaches before + 2. The pointer taken earlier is not used after this.
    item.ClearIcon();
    EXPECT_NE(item.GetIcon(), nullptr);
    EXPECT_EQ(Requests(), before + 2);
}

TEST_F(LaunchItems, AMissingIconFileIsTriedAgainAndEmptyTextsNeverAskTheShell) {
    CompositeItem item;
    item.SetPath(BString(u"\\Windows\\notes.exe"));
    item.SetIconPath(BString(u"\\Icons\\notes.bmp"));
    const std::size_t before = Requests();
    // A failed load is not remembered: the file is created only after this call, and the next
    // GetIcon finds it without a ClearIcon in between.
    EXPECT_EQ(item.GetIcon(), nullptr);
    MakeImageFile("Icons/notes.bmp");
    ASSERT_NE(item.GetIcon(), nullptr);
    EXPECT_EQ(item.GetIcon()->GetWidth(), 4);

    // Items without a path or icon text return null before any request. The unchanged count at the
    // end also covers the composite item above, whose icon comes from its image file although it
    // has a program path.
    ProgramItem empty;
    EXPECT_EQ(empty.GetIcon(), nullptr);
    ProgramFolderItem folderItem;
    EXPECT_EQ(folderItem.GetIcon(), nullptr);
    ParvelItem page;
    PhoneItem phone;
    EXPECT_EQ(page.GetIcon(), nullptr);
    EXPECT_EQ(phone.GetIcon(), nullptr);
    EXPECT_EQ(Requests(), before);
}

TEST_F(LaunchItems, ACopyHasTheTextsButLoadsItsOwnIcon) {
    MakeHostFile("Windows/notes.exe");
    ProgramItem item;
    item.SetName(BString(u"Notes"));
    item.SetIndex(3);
    item.SetPath(BString(u"\\Windows\\notes.exe"));
    ASSERT_NE(item.GetIcon(), nullptr);
    // Taken after the original has loaded its icon, so the one further request below can only be
    // the copy's.
    const std::size_t before = Requests();
    ProgramItem copy(item);
    EXPECT_EQ(copy.GetName(), u"Notes");
    EXPECT_EQ(copy.GetIndex(), 3);
    EXPECT_NE(copy.GetIcon(), item.GetIcon());
    EXPECT_EQ(Requests(), before + 1);

    // The cast selects the overload that takes a text pointer. Null clears the name, which then
    // reads as length 0.
    item.SetName(static_cast<const char16_t*>(nullptr));
    EXPECT_EQ(item.GetName().length(), 0);
}

TEST_F(LaunchItems, ShellLaunchesOpenThePathAndReportTheShellsAnswer) {
    ProgramItem program;
    program.SetPath(BString(u"\\Windows\\notes.exe"));
    EXPECT_TRUE(program.Launch());
    const ProgramFolderItem file(BString(u"Calc"), BString(u"\\Windows\\Start Menu\\Calc.lnk"));
    EXPECT_TRUE(file.Launch());
    // An item without a path reports failure and leaves no journal entry.
    const ProgramItem nothing;
    EXPECT_FALSE(nothing.Launch());
    // A phone item reports success but opens nothing through the shell, so four launches leave two
    // entries in the journal.
    EXPECT_TRUE(PhoneItem().Launch());

    const auto launches = platform::launch_simulation::Launches();
    ASSERT_EQ(launches.size(), 2u);
    for (const auto& launch : launches) {
        EXPECT_EQ(launch.call, u"ShellExecuteEx");
        EXPECT_EQ(launch.verb, u"Open");
        EXPECT_EQ(launch.show, 1);
        EXPECT_EQ(launch.flags, 0x40u);
        EXPECT_EQ(launch.owner, nullptr);  // no home screen runs in this test
    }
    EXPECT_EQ(launches[0].image, u"\\Windows\\notes.exe");
    EXPECT_EQ(launches[1].image, u"\\Windows\\Start Menu\\Calc.lnk");
}

TEST_F(LaunchItems, APageLaunchWritesTheSwitchCommandWithoutATerminator) {
    const ParvelItem music(BString(u"Music"), 0, BString(u"Music"), BString(u"icon"), BString(u"lib"));
    ASSERT_TRUE(music.Launch());
    platform::HKEY key = nullptr;
    ASSERT_EQ(platform::RegOpenKeyEx(platform::HKEY_CURRENT_USER, u"Software\\Orvo", &key), platform::ERROR_SUCCESS);
    platform::DWORD type = 0;
    platform::DWORD size = 0;
    // A null data pointer asks for the type and size only. The value name ends in "Line" here and
    // "line" below; both find the same value because registry names ignore case.
    EXPECT_EQ(platform::RegQueryValueEx(key, u"ParvelTestCommandLine", &type, nullptr, &size), platform::ERROR_SUCCESS);
    platform::RegCloseKey(key);
    EXPECT_EQ(type, platform::REG_SZ);
    EXPECT_EQ(size, 58u);
    EXPECT_EQ(ReadText(platform::HKEY_CURRENT_USER, u"Software\\Orvo", u"ParvelTestCommandline"),
              u"--switchtopage Parvel://Music");
}

TEST_F(LaunchItems, PageNamesThatWouldChangeTheCommandLineAreRefused) {
    // A space, a quote, a tab and a line break, each of which could split or alter the command
    // line that the shell reads.
    for (const char16_t* page : {u"My Music", u"Music\"x", u"Music\t", u"a\nb"}) {
        const ParvelItem item(BString(u"x"), 0, BString(page), BString(u"c"), BString(u"l"));
        // The message prints the length instead of the UTF-16 text. The lengths 8, 7, 6 and 3 all
        // differ, so the number identifies the failing case.
        EXPECT_FALSE(item.Launch()) << static_cast<int>(BString(page).length());
    }
    // Refusal must come before the write: after all four attempts the value still does not exist.
    EXPECT_EQ(ReadText(platform::HKEY_CURRENT_USER, u"Software\\Orvo", u"ParvelTestCommandline"), std::nullopt);
}

TEST_F(LaunchItems, AttachNeedsANode) {
    // The item itself is complete, with the page name that launches above, so the missing node is
    // the reason for the refusal.
    const ParvelItem item(BString(u"x"), 0, BString(u"Music"), BString(u"c"), BString(u"l"));
    EXPECT_FALSE(item.Attach(nullptr));
}

}  // namespace
