// The launch managers: slot lists from numbered registry keys, the Start Menu's
// files, write-back and the update event, and items that stay readable while
// scripts hold them.

#include "LauncherFixture.h"
#include "managers/Managers.h"
#include "ondrel/Debug.h"
#include "platform/FileAttributes.h"
#include "kit/TraceCapture.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace Orvo::Services::Launcher;
using Bstrlib::BString;

// Each slot is a numbered subkey of one of these keys, such as Program\4, and the tests find them
// under HKEY_LOCAL_MACHINE.
constexpr const char16_t* kProgram = u"Software\\Orvo\\Vortan\\Program";
constexpr const char16_t* kOperator = u"Software\\Orvo\\Vortan\\Operator";
constexpr const char16_t* kComposite = u"Software\\Orvo\\Parvel\\ProgramLauncher";

// The builder and the source access get the same key, so what Update writes is what the next list
// is built from.
ProgramManager MakeProgramManager() {
    return ProgramManager{ProgramBuilder{BString(kProgram)}, SlotSourceAccess{BString(kProgram)}};
}

// The event connects to an object and a member function, hence a struct. The indices are kept in
// the order they fired, so a test can check order and number at once.
struct UpdateRecorder {
    void OnUpdate(std::int32_t index) { fired.push_back(index); }
    std::vector<std::int32_t> fired;
};

// Decimal digits and the minus sign are ASCII, so widening each char gives correct UTF-16.
std::u16string Decimal(std::int32_t value) {
    const std::string text = std::to_string(value);
    return std::u16string(text.begin(), text.end());
}

class LaunchManagers : public LauncherFixture {
protected:
    static void Slot(const std::u16string& source, const std::u16string& name, const std::u16string& displayName) {
        WriteText(source + u"\\" + name, u"DispName", displayName);
    }

    // Flattens a view into index and name pairs that compare in one step. The names are copied, so
    // the result does not depend on the items. A position that no slot filled shows up as {-1,
    // u""}.
    template <class Item>
    static std::vector<std::pair<std::int32_t, std::u16string>> Entries(ondrel::ICollection<Item>& view) {
        std::vector<std::pair<std::int32_t, std::u16string>> entries;
        for (std::uint32_t i = 0; i < view.GetCount(); ++i) {
            const Item* item = view.GetItem(i);
            entries.emplace_back(item->GetIndex(), std::u16string(Bstrlib::View(item->GetName())));
        }
        return entries;
    }
    using Entry = std::pair<std::int32_t, std::u16string>;
};

// The number of subkeys sets the length of the list, and a subkey's number sets its position,
// provided that it lies inside the list and is not above the highest slot. For 0, 1, 5 the list
// has three positions; 5 is outside, so position 2 stays empty. In "program 9", ten subkeys give
// ten positions, but 9 and 10 exceed 8, so the last two stay empty. "3abc" counts as 3, while
// "abc" adds to the length without taking position 0.
TEST_F(LaunchManagers, SlotSubkeysFillTheirPositions) {
    struct Case {
        const char* name;
        const char16_t* source;
        std::vector<std::u16string> subkeys;
        int highest;  // 8 program, 11 operator, 17 program launcher
        std::vector<Entry> expected;
    };
    const Case cases[] = {
        {"2, 0, 1", kProgram, {u"2", u"0", u"1"}, 8, {{0, u"s0"}, {1, u"s1"}, {2, u"s2"}}},
        {"0, 1, 5", kProgram, {u"0", u"1", u"5"}, 8, {{0, u"s0"}, {1, u"s1"}, {-1, u""}}},
        {"program 9",
         kProgram,
         {u"0", u"1", u"2", u"3", u"4", u"5", u"6", u"7", u"9", u"10"},
         8,
         {{0, u"s0"},
          {1, u"s1"},
          {2, u"s2"},
          {3, u"s3"},
          {4, u"s4"},
          {5, u"s5"},
          {6, u"s6"},
          {7, u"s7"},
          {-1, u""},
          {-1, u""}}},
        {"3abc, abc",
         kProgram,
         {u"0", u"1", u"2", u"3abc", u"abc"},
         8,
         {{0, u"s0"}, {1, u"s1"}, {2, u"s2"}, {3, u"s3abc"}, {-1, u""}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The registry outlives a single case, so the slots of the previous one are removed first.
        platform::SimulateRegistryDeleteKey(platform::HKEY_LOCAL_MACHINE, c.source);
        for (const auto& name : c.subkeys) Slot(c.source, name, u"s" + name);
        // A new manager for each case starts without items from the case before.
        ProgramManager manager = MakeProgramManager();
        const auto view = manager.GetLaunchItems();
        EXPECT_EQ(Entries(*view), c.expected);
    }
}

TEST_F(LaunchManagers, HighestSlotsOfOperatorAndProgramLauncher) {
    // Slots 0 to 17 give both lists 18 positions. Only the highest slot differs: the operator list
    // stops filling after 11, so position 12 stays at -1, while the composite list fills 17.
    for (std::int32_t i = 0; i <= 17; ++i) {
        Slot(kOperator, Decimal(i), u"o");
        Slot(kComposite, Decimal(i), u"c");
    }
    OperatorManager operators{OperatorBuilder{BString(kOperator)}, ReadOnlySourceAccess{}};
    CompositeManager composite{CompositeBuilder{BString(kComposite)}, SlotSourceAccess{BString(kComposite)}};
    const auto operatorView = operators.GetLaunchItems();
    const auto compositeView = composite.GetLaunchItems();
    ASSERT_EQ(operatorView->GetCount(), 18u);
    EXPECT_EQ(operatorView->GetItem(11)->GetIndex(), 11);
    EXPECT_EQ(operatorView->GetItem(12)->GetIndex(), -1);
    ASSERT_EQ(compositeView->GetCount(), 18u);
    EXPECT_EQ(compositeView->GetItem(17)->GetIndex(), 17);
    // An index just past the end gives null and does not fail.
    EXPECT_EQ(compositeView->GetItem(18), nullptr);
}

TEST_F(LaunchManagers, OperatorPathsThatDoNotExistMoveToThePrograms) {
    // Only the folder is made, not Game.lnk, so the rewritten path is not checked for existence
    // either.
    MakeHostFolder("Windows/Start Menu/Programs");
    // Of a path that does not exist only the file name is kept: the full path and the bare name
    // both end up as Game.lnk in the Programs folder.
    WriteText(std::u16string(kOperator) + u"\\0", u"Path", u"\\Storage\\Old\\Game.lnk");
    WriteText(std::u16string(kOperator) + u"\\1", u"Path", u"Game.lnk");
    OperatorManager operators{OperatorBuilder{BString(kOperator)}, ReadOnlySourceAccess{}};
    const auto view = operators.GetLaunchItems();
    ASSERT_EQ(view->GetCount(), 2u);
    for (std::uint32_t i = 0; i < 2; ++i) {
        EXPECT_EQ(view->GetItem(i)->GetPath(), u"\\Windows\\Start Menu\\Programs\\Game.lnk");
    }
}

TEST_F(LaunchManagers, TheStartMenuListsItsFilesByName) {
    MakeHostFile("Windows/Start Menu/Calculator.lnk");
    // This file is left out of the expected list, as are the hidden Secret.lnk and everything
    // below "Orvo Debug Tools", its subfolder included.
    MakeHostFile("Windows/Start Menu/ICON.LNK");
    MakeHostFile("Windows/Start Menu/Secret.lnk");
    ASSERT_EQ(platform::SetFileAttributes(u"\\Windows\\Start Menu\\Secret.lnk", platform::FILE_ATTRIBUTE_HIDDEN),
              platform::FileError::None);
    MakeHostFile("Windows/Start Menu/Programs/Zeta.lnk");
    MakeHostFile("Windows/Start Menu/Programs/alpha.lnk");
    MakeHostFile("Windows/Start Menu/Programs/Orvo Debug Tools/Tool.lnk");
    MakeHostFile("Windows/Start Menu/Programs/Orvo Debug Tools/Sub/Deep.lnk");
    // A hidden folder is still searched: its visible file appears in the list, whereas a hidden
    // file does not.
    MakeHostFile("Windows/Start Menu/Programs/Hidden/Shown.lnk");
    ASSERT_EQ(platform::SetFileAttributes(u"\\Windows\\Start Menu\\Programs\\Hidden", platform::FILE_ATTRIBUTE_HIDDEN),
              platform::FileError::None);
    // A link back to the Start Menu makes the tree endless for a walk that follows it. The
    // expected list has each file once, so the link must add nothing.
    std::filesystem::create_directory_symlink(root() / "Windows/Start Menu",
                                              root() / "Windows/Start Menu/Programs/Loop");

    ProgramFolderManager manager{ProgramFolderBuilder{}, ReadOnlySourceAccess{}};
    const auto view = manager.GetLaunchItems();
    // Files of all folders are sorted together by name, not by path. The comparison is by code
    // unit, so "Zeta" (Z is 0x5A) comes before "alpha" (a is 0x61). Indices follow the sorted
    // order and names lose their extension.
    EXPECT_EQ(Entries(*view), (std::vector<Entry>{{0, u"Calculator"}, {1, u"Shown"}, {2, u"Zeta"}, {3, u"alpha"}}));
    EXPECT_EQ(view->GetItem(1)->GetPath(), u"\\Windows\\Start Menu\\Programs\\Hidden\\Shown.lnk");
}

TEST_F(LaunchManagers, UpdateWritesTheSlotOrReportsAReadOnlySource) {
    Slot(kProgram, u"0", u"First");
    ProgramManager manager = MakeProgramManager();
    const auto view = manager.GetLaunchItems();
    UpdateRecorder recorder;
    std::vector<std::int32_t>& fired = recorder.fired;
    manager.OnUpdate.Connect(&recorder, &UpdateRecorder::OnUpdate);
    ProgramItem item;
    item.SetIndex(4);
    item.SetName(BString(u"Four"));
    EXPECT_TRUE(manager.Update(item));
    EXPECT_EQ(ReadText(platform::HKEY_LOCAL_MACHINE, std::u16string(kProgram) + u"\\4", u"DispName"), u"Four");
    // The view still has its single entry for slot 0: Update writes slot 4 to the registry but
    // does not add an item to a list already built.
    EXPECT_EQ(view->GetCount(), 1u);
    EXPECT_EQ(fired, std::vector<std::int32_t>{4});

    OperatorManager operators{OperatorBuilder{BString(kOperator)}, ReadOnlySourceAccess{}};
    operators.OnUpdate.Connect(&recorder, &UpdateRecorder::OnUpdate);
    // Created just before the failing update, so the exact comparison below sees that update's
    // lines only.
    TraceCapture trace;
    OperatorItem operatorItem;
    operatorItem.SetIndex(2);
    // With a read-only source Update returns false and traces an assertion, yet the event still
    // fires, which is why 2 follows 4 in the record. Listeners cannot take the event as proof of a
    // write.
    EXPECT_FALSE(operators.Update(operatorItem));
    EXPECT_EQ(fired, (std::vector<std::int32_t>{4, 2}));
    EXPECT_EQ(trace.Lines(), std::vector<std::string>{"ASSERT FAIL! [DISABLE ASSERTS BEFORE SHIP] - !\"it should never "
                                                      "happened.\" in launcher\\SourceAccess at line 82"});

    PhoneManager phones{PhoneBuilder{}, ReadOnlySourceAccess{}};
    EXPECT_EQ(phones.GetLaunchItems()->GetCount(), 0u);
}

// Random slot writes and deletions by another program, and updates, against a
// mirror of the builder's rules; handles taken earlier stay readable however
// the list changes.
TEST_F(LaunchManagers, ModelOfSlotChangesAndHeldItems) {
    // A fixed seed repeats the same sequence on each run, so the step number in a failure message
    // leads back to the same state.
    std::mt19937 random(48);
    ProgramManager manager = MakeProgramManager();
    std::map<std::int32_t, std::u16string> slots;  // what the registry holds
    std::vector<Entry> mirror;
    std::vector<std::shared_ptr<ProgramItem>> held;
    // Slot keys the other program writes: the readable ones and some that are out
    // of range.
    const std::int32_t keys[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 12, 17};
    for (int step = 0; step < 200; ++step) {
        const std::int32_t key = keys[random() % std::size(keys)];
        // Names are an "n" and one random letter, so always two units long; the check on held
        // items relies on this.
        const std::u16string name = u"n" + std::u16string(1, char16_t(u'a' + random() % 26));
        switch (random() % 3) {
        case 0:
            Slot(kProgram, Decimal(key), name);
            slots[key] = name;
            break;
        // The key may not exist at this point; then neither the registry nor the map changes.
        case 1:
            platform::SimulateRegistryDeleteKey(platform::HKEY_LOCAL_MACHINE,
                                                std::u16string(kProgram) + u"\\" + Decimal(key));
            slots.erase(key);
            break;
        default: {
            // Brings the key into the readable range 0 to 8: 9 becomes 0, 12 becomes 3 and 17
            // becomes 8.
            const std::int32_t index = key % 9;
            ProgramItem item;
            item.SetIndex(index);
            item.SetName(BString(name.c_str()));
            manager.Update(item);
            slots[index] = name;
            // An update changes the text of a listed entry at once but adds none; a new slot
            // enters the mirror only with the rebuild below.
            for (auto& [entryIndex, text] : mirror) {
                if (entryIndex == index) {
                    text = name;
                    break;
                }
            }
        }
        }
        const auto view = manager.GetLaunchItems();
        const std::size_t count = slots.size();
        // Resizing cuts or extends the end only, and entries are never cleared. With slots 0, 1
        // and 2 listed, deleting 1 leaves a count of 2: position 0 is written again, 2 no longer
        // fits, and position 1 keeps the deleted slot's entry.
        mirror.resize(count, Entry{-1, u""});
        for (const auto& [key, text] : slots) {
            // A key above 8 or beyond the end fills nothing, though it has already counted towards
            // the length.
            if (key <= 8 && static_cast<std::size_t>(key) < count) mirror[static_cast<std::size_t>(key)] = {key, text};
        }
        // Stops at the first difference, since each later step builds on this state.
        ASSERT_EQ(Entries(*view), mirror) << "step " << step;
        // The check for an empty list also prevents a modulo by zero. The handle shares ownership,
        // so the item outlives its place in the list.
        if (view->GetCount() > 0) held.push_back(view->GetItemHandle(random() % view->GetCount()));
        // Reads every handle again after each change. A name is either empty or two units long, so
        // a greater length would mean the item's text was damaged.
        for (const auto& item : held) EXPECT_LE(item->GetName().length(), 2);
    }
}

}  // namespace
