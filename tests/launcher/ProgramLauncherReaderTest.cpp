// The program launcher's slot reader: values, the repair of a moved shortcut
// through the Start Menu, and what the search never enters.

#include "readers/ProgramLauncherReader.h"
#include "LauncherFixture.h"

#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

#include <filesystem>

namespace {

using namespace Orvo::Services::Launcher;
using Bstrlib::BString;

// Checks how ProgramLauncherReader turns the values of one registry slot into a CompositeItem and
// back. A test plants values, and files on the device root where the search matters, calls Read or
// Write, then compares the item, what the registry holds afterwards and the debug text. The tests
// can share this one slot because the fixture's SetUp makes a new registry and a new output
// capture for each of them.
constexpr const char16_t* kSlot = u"Software\\Orvo\\Parvel\\ProgramLauncher\\0";

class ProgramLauncherRead : public LauncherFixture {
protected:
    // The slot need not exist: Read is expected to return true for an empty registry too.
    // EXPECT_TRUE does not end the test, so the caller's own checks still run after a failure.
    CompositeItem Read() {
        CompositeItem item;
        EXPECT_TRUE(ProgramLauncherReader::Read(
            item, boost::make_shared<RegistryKey>(platform::HKEY_LOCAL_MACHINE, BString(kSlot))));
        return item;
    }
};

TEST_F(ProgramLauncherRead, AMovedShortcutIsFoundInTheStartMenuAndStoredAgain) {
    // The link lies two folders below Start Menu, so the search has to descend. Nothing is created
    // at \Storage\Old, which makes the stored path a dead one.
    MakeHostFile("Windows/Start Menu/Programs/Games/Game.lnk");
    WriteText(kSlot, u"Path", u"\\Storage\\Old\\Game.lnk");
    WriteText(kSlot, u"DispName", u"Game");
    const CompositeItem item = Read();
    const std::u16string found = u"\\Windows\\Start Menu\\Programs\\Games\\Game.lnk";
    EXPECT_EQ(item.GetPath(), found.c_str());
    // The new path has to reach the registry as well as the item, or the next read would have to
    // search again.
    EXPECT_EQ(ReadText(platform::HKEY_LOCAL_MACHINE, kSlot, u"Path"), found);
    EXPECT_EQ(Output(),
              "[ProgramLauncher Read] - Link Game does not exist\r\n"
              "[ProgramLauncher Read] Search Link Success, Link = "
              "\\Windows\\Start Menu\\Programs\\Games\\Game.lnk\r\n"
              "[ProgramLauncher Read] Write Link = \\Windows\\Start "
              "Menu\\Programs\\Games\\Game.lnk\r\n");
}

TEST_F(ProgramLauncherRead, NoRepairIsTriedOrFoundWhereItShouldNotBe) {
    struct Case {
        const char* name;
        const char16_t* path;
        const char16_t* displayName;
        const char* expectedOutput;
    };
    MakeHostFile("Windows/notes.exe");
    // The one file that could match Tool sits in a subfolder of the debug tools, so a search that
    // entered that folder would change the path and log a success.
    MakeHostFile("Windows/Start Menu/Programs/Orvo Debug Tools/Sub/Tool.lnk");
    const Case cases[] = {
        {"existing path", u"\\Windows\\notes.exe", u"Notes", ""},
        {"no display name", u"\\Gone\\Tool.lnk", u"", ""},
        {"only in the debug tools", u"\\Gone\\Tool.lnk", u"Tool",
         "[ProgramLauncher Read] - Link Tool does not exist\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one capture and one slot, so the text is emptied and both values are
        // rewritten before each exact comparison.
        ClearOutput();
        WriteText(kSlot, u"Path", c.path);
        WriteText(kSlot, u"DispName", c.displayName);
        EXPECT_EQ(Read().GetPath(), c.path);
        EXPECT_EQ(ReadText(platform::HKEY_LOCAL_MACHINE, kSlot, u"Path"), std::u16string(c.path));
        EXPECT_EQ(Output(), c.expectedOutput);
    }
}

TEST_F(ProgramLauncherRead, ASearchDoesNotFollowAFolderLinkRoundInALoop) {
    MakeHostFolder("Windows/Start Menu/Programs");
    // Loop points back at its own ancestor, giving Programs\Loop\Programs\Loop and so on without
    // end. No file matches Missing, so an early hit cannot cut the walk short.
    std::filesystem::create_directory_symlink(root() / "Windows/Start Menu",
                                              root() / "Windows/Start Menu/Programs/Loop");
    WriteText(kSlot, u"Path", u"\\Gone\\Missing.lnk");
    WriteText(kSlot, u"DispName", u"Missing");
    EXPECT_EQ(Read().GetPath(), u"\\Gone\\Missing.lnk");
}

TEST_F(ProgramLauncherRead, ValuesAndTheirDefaults) {
    CompositeItem empty = Read();
    EXPECT_EQ(empty.GetName().length(), 0);
    EXPECT_EQ(empty.GetPath().length(), 0);
    EXPECT_EQ(empty.GetIconPath().length(), 0);
    EXPECT_FALSE(empty.GetReadOnly());

    WriteText(kSlot, u"IconPath", u"\\Icons\\a.png");
    // The value 2 shows that a nonzero number other than 1 also reads as true.
    platform::SimulateRegistryWrite(platform::HKEY_LOCAL_MACHINE, kSlot, u"IsReadOnly", platform::DWORD{2});
    const CompositeItem item = Read();
    EXPECT_EQ(item.GetIconPath(), u"\\Icons\\a.png");
    EXPECT_TRUE(item.GetReadOnly());
}

TEST_F(ProgramLauncherRead, WriteStoresTheThreeTextsAndCreatesTheSlot) {
    CompositeItem item;
    item.SetName(BString(u"Mail"));
    item.SetPath(BString(u"\\Windows\\mail.exe"));
    item.SetIconPath(BString(u"\\Icons\\mail.png"));
    ProgramLauncherReader::Write(item, boost::make_shared<RegistryKey>(platform::HKEY_LOCAL_MACHINE, BString(kSlot)));
    EXPECT_EQ(ReadText(platform::HKEY_LOCAL_MACHINE, kSlot, u"DispName"), u"Mail");
    EXPECT_EQ(ReadText(platform::HKEY_LOCAL_MACHINE, kSlot, u"Path"), u"\\Windows\\mail.exe");
    EXPECT_EQ(ReadText(platform::HKEY_LOCAL_MACHINE, kSlot, u"IconPath"), u"\\Icons\\mail.png");
    // ReadText does not look at a value's type, so nullopt here means that Write stored nothing at
    // all under this name.
    EXPECT_EQ(ReadText(platform::HKEY_LOCAL_MACHINE, kSlot, u"IsReadOnly"), std::nullopt);
}

}  // namespace
