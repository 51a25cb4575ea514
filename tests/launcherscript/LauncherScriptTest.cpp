// "launcher_svc" from scripts: the managers and their lists, the items, the active index, the icon task and the
// player controller.

#include "LauncherScriptFixture.h"

#include "platform/Registry.h"
#include "platform/RegistryNotify.h"

#include <gtest/gtest.h>

namespace launcherscript {
namespace {

// Exercises the launcher's script interface through small Lua chunks, with Run returning an error
// text and Eval an expression's value as text. Registry values written from C++ appear in the
// lists that scripts fetch, and what scripts update is read back from the registry. Managers
// outlive a single script handle, so a test that connects to a manager's event disconnects again.
// Icon loads finish only while the UI thread is pumped, which is why that test waits with
// PumpUntil.
constexpr const char16_t* kProgramSlots = u"Software\\Orvo\\Vortan\\Program";

class LauncherScriptTest : public LauncherScriptFixture {
protected:
    static void Slot(const std::u16string& index, const std::u16string& name) {
        // A display name alone is enough for a slot to be listed; no path is needed.
        platform::SimulateRegistryWrite(platform::HKEY_LOCAL_MACHINE, std::u16string(kProgramSlots) + u"\\" + index,
                                        u"DispName", std::u16string_view(name));
    }
};

TEST_F(LauncherScriptTest, OneManagerWhateverItsHandlesBecome) {
    ASSERT_EQ(Run("first = ProgramManager_Instance() second = ProgramManager_Instance()"), "");
    EXPECT_EQ(Eval("swig_equals(first, second)"), "true");
    EXPECT_EQ(Eval("swig_type(first)"), "Orvo::Services::Launcher::ProgramManager *");
    // The manager lives for the program: letting every handle go keeps what it holds.
    const std::string count = Eval("first:GetLaunchItems():GetCount()");
    // Two collections, because Lua runs an object's finalizer in one cycle and frees its memory in
    // a later one.
    ASSERT_EQ(Run("first = nil second = nil collectgarbage() collectgarbage()"), "");
    EXPECT_EQ(Eval("ProgramManager_Instance():GetLaunchItems():GetCount()"), count);
    for (const char* manager : {"ProgramFolderManager", "ParvelManager", "OperatorManager", "PhoneManager",
                                "CompositeManager"}) {
        EXPECT_EQ(Eval(std::string(manager) + "_Instance():GetLaunchItems() ~= nil"), "true") << manager;
    }
}

TEST_F(LauncherScriptTest, TheActiveIndexIsTheIntegerPartOfWhatWasSet) {
    EXPECT_EQ(Eval("ProgramItem_GetActiveIndex()"), "-1");
    ASSERT_EQ(Run("ProgramItem_SetActiveIndex(3.9)"), "");
    EXPECT_EQ(Eval("ProgramItem_GetActiveIndex()"), "3");
    // -0.5 becomes -1, which is rounding down; cutting toward zero would give 0. It also leaves
    // the index at the -1 the test began with.
    ASSERT_EQ(Run("ProgramItem_SetActiveIndex(-0.5)"), "");
    EXPECT_EQ(Eval("ProgramItem_GetActiveIndex()"), "-1");
}

TEST_F(LauncherScriptTest, ProgramFolderItemHasTwoForms) {
    // Four backslashes in the C++ source are two in the Lua chunk and one in the resulting path.
    ASSERT_EQ(Run("item = ProgramFolderItem('Notes', '\\\\Windows\\\\notes.exe')"), "");
    EXPECT_EQ(Eval("item:GetName()"), "Notes");
    EXPECT_EQ(Eval("item:GetPath()"), "\\Windows\\notes.exe");
    EXPECT_EQ(Eval("item:GetIndex()"), "-1");
    EXPECT_EQ(Eval("ProgramFolderItem():GetName()"), "");
    // One argument, three arguments, and two with a table where a text belongs: none fits the
    // empty or the two-text form, so overload selection itself fails.
    for (const char* call : {"ProgramFolderItem('Notes')", "ProgramFolderItem('a', 'b', 'c')",
                             "ProgramFolderItem({}, 'b')"}) {
        EXPECT_NE(Run(call).find("No matching function for overloaded 'new_ProgramFolderItem'"), std::string::npos)
            << call;
    }
}

TEST_F(LauncherScriptTest, ItemsFromAListKeepTheirCollectionAndEndWithIt) {
    Slot(u"0", u"Mail");
    Slot(u"1", u"Calendar");
    ASSERT_EQ(Run("items = ProgramManager_Instance():GetLaunchItems()"), "");
    EXPECT_EQ(Eval("swig_type(items)"),
              "Orvo::Services::Launcher::LICollection< Orvo::Services::Launcher::ProgramItem > *");
    EXPECT_EQ(Eval("items:GetCount()"), "2");
    // With two entries the valid indices are 0 and 1. Index 2, one past the end, and -1 both
    // answer nil instead of raising an error.
    EXPECT_EQ(Eval("items:GetItem(items:GetCount())"), "nil");
    EXPECT_EQ(Eval("items:GetItem(-1)"), "nil");
    // From here the item is the script's sole handle, so the reads below show that it does not
    // depend on the collection's handle.
    ASSERT_EQ(Run("item = items:GetItem(1) items = nil collectgarbage() collectgarbage()"), "");
    EXPECT_EQ(Eval("item:GetName()"), "Calendar");
    EXPECT_EQ(Eval("item:GetIndex()"), "1");
    // The held item is the list's own entry: a rebuild refreshes it.
    Slot(u"1", u"Tasks");
    // The returned list is ignored; the call is made because it reads the slots again, which turns
    // the held item's name from Calendar into Tasks.
    ASSERT_EQ(Run("ProgramManager_Instance():GetLaunchItems()"), "");
    EXPECT_EQ(Eval("item:GetName()"), "Tasks");
}

TEST_F(LauncherScriptTest, MembersRefuseObjectsOfOtherClasses) {
    // The dot call passes the manager as self, which counts as argument 1. In the colon call of
    // the next check the manager is self, so the phone item is argument 2.
    EXPECT_EQ(Run("ProgramItem().ClearIcon(ProgramManager_Instance())"), "Invalid argument 1");
    EXPECT_EQ(Run("ProgramManager_Instance():Update(PhoneItem())"), "Invalid argument 2");
    EXPECT_EQ(Run("PhoneItem().Launch(nil)"), "Invalid argument 1");
}

TEST_F(LauncherScriptTest, ReadOnlyAttributesAreImmutable) {
    for (const char* assignment : {"CompositeItem().ReadOnly = true", "ProgramManager_Instance().OnUpdate = 1",
                                   "PlayerController_Instance().Title = 1", "AsyncIconLoader().Image = 1",
                                   "AsyncIconLoader().OnComplete = 1", "PlayerController_Instance().Duration.Exists = 1"}) {
        EXPECT_NE(Run(assignment).find("This variable is immutable"), std::string::npos) << assignment;
    }
    EXPECT_EQ(Eval("CompositeItem().ReadOnly"), "false");
    EXPECT_EQ(Eval("CompositeItem():GetReadOnly()"), "false");
}

TEST_F(LauncherScriptTest, TextsAndNumbersOfItems) {
    // Covers the conversions: a nil name empties the earlier one, index 4.7 is stored as 4, and
    // the number 12 is accepted as the text "12".
    ASSERT_EQ(Run("item = ProgramItem() item:SetName('Mail') item:SetName(nil) item:SetIndex(4.7) "
                  "item:SetPath('\\\\Windows\\\\mail.exe') item:SetIconPath(12)"),
              "");
    EXPECT_EQ(Eval("item:GetName()"), "");
    EXPECT_EQ(Eval("item:GetIndex()"), "4");
    EXPECT_EQ(Eval("item:GetPath()"), "\\Windows\\mail.exe");
    EXPECT_EQ(Eval("item:GetIconPath()"), "12");
    EXPECT_EQ(Eval("PhoneItem():Launch()"), "true");
    EXPECT_EQ(Eval("OperatorItem():Launch()"), "false") << "an item without a path opens nothing";
}

TEST_F(LauncherScriptTest, UpdateWritesTheSlotAndFiresOnUpdateWithTheIndex) {
    Slot(u"0", u"First");
    // The listener is kept in a global because disconnect at the end needs the same function value
    // that was connected.
    ASSERT_EQ(Run("fired = {} manager = ProgramManager_Instance() "
                  "listener = function(index) fired[#fired + 1] = index end manager.OnUpdate:connect(listener) "
                  "item = ProgramItem() item:SetIndex(4) item:SetName('Four') written = manager:Update(item)"),
              "");
    EXPECT_EQ(Eval("written"), "true");
    // The event carries the item's own index, 4, although slot 0 was the only one present; slots 1
    // to 3 are not needed for the write.
    EXPECT_EQ(Eval("fired[1]"), "4");
    char16_t name[16] = {};
    // A result of 0 or more means success, so the buffer is compared only as a check on top of
    // that.
    EXPECT_GE(platform::RegistryGetString(platform::HKEY_LOCAL_MACHINE,
                                          (std::u16string(kProgramSlots) + u"\\4").c_str(), u"DispName", name, 16),
              0);
    EXPECT_EQ(std::u16string(name), u"Four");
    ASSERT_EQ(Run("manager.OnUpdate:disconnect(listener)"), "") << "leave the process-wide manager's event empty";
}

TEST_F(LauncherScriptTest, BeginLoadIconCompletesWithTheTaskAndTrueAndGivesTheImage) {
    // Two loads run side by side: the icon provider has an icon for the first path and returns
    // null for the one starting with \none. Both must complete, the second with false.
    ASSERT_EQ(Run("task = AsyncIconLoader() "
                  "task.OnComplete:connect(function(t, ok) done = {task = t, ok = ok} end) "
                  "began = task:BeginLoadIcon('\\\\Windows\\\\a.exe') "
                  "missing = AsyncIconLoader() "
                  "missing.OnComplete:connect(function(t, ok) failed = {task = t, ok = ok} end) "
                  "missing:BeginLoadIcon('\\\\none\\\\b.exe')"),
              "");
    EXPECT_EQ(Eval("began"), "true");
    // Nothing has pumped the UI thread since the load began, so no image is there yet.
    EXPECT_EQ(Eval("task:GetImage()"), "nil");
    ASSERT_TRUE(PumpUntil("done ~= nil and failed ~= nil"));
    EXPECT_EQ(Eval("swig_equals(done.task, task)"), "true");
    EXPECT_EQ(Eval("done.ok"), "true");
    // Eval turns values into text, so the check above would also pass for the string "true"; the
    // type is checked separately.
    EXPECT_EQ(Eval("type(done.ok)"), "boolean");
    EXPECT_EQ(Eval("failed.ok"), "false");
    // The provider creates its icon with a size of 1 by 1, yet the image is 32 wide, so the
    // image's size does not follow the icon's.
    EXPECT_EQ(Eval("task.Image:GetWidth()"), "32");
    EXPECT_EQ(Eval("missing:GetImage()"), "nil");
    // The image handle keeps the task: it stays readable after the script dropped the task.
    ASSERT_EQ(Run("image = task.Image task = nil done = nil collectgarbage() collectgarbage()"), "");
    EXPECT_EQ(Eval("image:GetHeight()"), "32");
}

TEST_F(LauncherScriptTest, ThePlayerControllersCommandsAnswerBooleans) {
    platform::HKEY key = nullptr;
    // The commands answer true only while this key exists. Its handle can be closed at once, since
    // the key stays without it.
    ASSERT_EQ(platform::RegCreateKeyEx(platform::HKEY_LOCAL_MACHINE, u"\\Software\\Orvo\\Melvane_Eng\\information",
                                       &key, nullptr),
              0);
    platform::RegCloseKey(key);
    ASSERT_EQ(Run("player = PlayerController_Instance()"), "");
    for (const char* command : {"Play", "Pause", "PlayNextSong", "PlayPreviousSong", "LoadAllSongs"}) {
        EXPECT_EQ(Eval(std::string("player:") + command + "()"), "true") << command;
    }
    // Removing the key makes the same Play call answer false.
    platform::RegDeleteKey(platform::HKEY_LOCAL_MACHINE, u"\\Software\\Orvo\\Melvane_Eng\\information");
    EXPECT_EQ(Eval("player:Play()"), "false") << "a command that was not sent reads false";
    EXPECT_EQ(Eval("type(player:IsNextSong())"), "boolean");
    EXPECT_EQ(Eval("swig_type(player.RemainTime)"), "Parvel::Services::RegistryValue< unsigned int,Bstrlib::BString > *");
    // With no stored value behind them, Duration still reads as "0:00" and PlayingIndex reports
    // through Exists that it is absent.
    EXPECT_EQ(Eval("player.Duration.Value"), "0:00");
    EXPECT_EQ(Eval("player.PlayingIndex.Exists"), "false");
}

}  // namespace
}  // namespace launcherscript
