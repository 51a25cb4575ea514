// A launcher list in a headless list view: ItemCreated handlers get the manager's own items, so an icon a
// handler loads is the item's.

#include "LauncherScriptFixture.h"

#include "shellscript/ListsMovie.h"

#include "platform/Registry.h"

#include <gtest/gtest.h>

namespace launcherscript {
namespace {

// Runs a program list through a scripted list view and checks that the item passed to ItemCreated
// is the collection's own object and not a copy. Registry slots feed the manager's collection, a
// generator hands its items to the list, and stepping the movie creates them and calls the
// handler.
class LauncherListTest : public shellscript::ListsMovieOn<LauncherScriptFixture> {
protected:
    void SetUp() override {
        ListsMovieOn::SetUp();
        // The base SetUp has to run first, since L() is null until the state exists. Clearing the
        // stack afterwards drops whatever the module's open function left there.
        luaopen_launcher_svc(L());
        lua_settop(L(), 0);
    }
    void TearDown() override {
        // The list lets go of its generator and layout while the script state is still alive to
        // collect them.
        EXPECT_EQ(Run("list:SetGenerator(nil) list:SetLayout(nil) collectgarbage()"), "");
        ListsMovieOn::TearDown();
    }
};

TEST_F(LauncherListTest, AnIconLoadedInItemCreatedIsTheListedItemsIcon) {
    for (const char16_t* slot : {u"0", u"1"}) {
        const std::u16string key = std::u16string(u"Software\\Orvo\\Vortan\\Program\\") + slot;
        platform::SimulateRegistryWrite(platform::HKEY_LOCAL_MACHINE, key, u"DispName", std::u16string_view(u"Mail"));
        platform::SimulateRegistryWrite(platform::HKEY_LOCAL_MACHINE, key, u"Path",
                                        std::u16string_view(u"\\Windows\\mail.exe"));
    }
    // The handler counts from 0 through #same, read before the new entry is added, so its first
    // call compares with GetItem(0). The Lua tables start at 1, hence icons[1] belongs to item 0
    // and icons[2] to item 1.
    EXPECT_EQ(Run(R"lua(
        local items = ProgramManager_Instance():GetLaunchItems()
        local g = ProgramLibraryGenerator(items, movie, "home", 3)
        icons, same = {}, {}
        g.ItemCreated:connect(function(item)
            icons[#icons + 1] = item:GetIcon()
            same[#same + 1] = swig_equals(item, items:GetItem(#same))
        end)
        list:SetGenerator(g)
        list:SetLayout(rows())
        step(2)
        eq(#icons, 2)
        eq(icons[1] ~= nil, true, "an icon was loaded")
        eq(swig_equals(items:GetItem(0):GetIcon(), icons[1]), true, "the listed item keeps the icon the handler loaded")
        eq(swig_equals(items:GetItem(1):GetIcon(), icons[2]), true)
        eq(same[1] and same[2], true, "the handler's item is the collection's")
    )lua"),
              "");
}

}  // namespace
}  // namespace launcherscript
