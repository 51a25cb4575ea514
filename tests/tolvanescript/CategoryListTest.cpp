// Categories in a headless list view through LibraryGeneratorTolvaneCategory: one row a category in the
// collection's order, each ItemCreated handler getting the category; an appended category adds no row until
// the view reads the collection again.

#include "TolvaneDownloadsWrapper.h"
#include "TolvaneScriptModule.h"
#include "swig/MachineStatusModule.h"

#include "shellscript/ListsMovie.h"

#include "ondrel/script/ListClassTables.h"

#include <gtest/gtest.h>

namespace {

using namespace Parvel::Operators::Tolvane;

class CategoryListTest : public shellscript::ListsMovie {
protected:
    void SetUp() override {
        ListsMovie::SetUp();
        // In the shell's order: the machine status's module declares its types before this one does.
        luaopen_machine_status_svc(L());
        luaopen_tolvane_svc(L());
        lua_settop(L(), 0);
        auto* categories = new TolvaneCategoryCollection();
        for (const auto& [name, id] : {std::pair{u"News", 10}, std::pair{u"Games", 11}, std::pair{u"Music", 12}}) {
            categories->AddItem({Bstrlib::BString(name), Bstrlib::BString(u"icon.png"), id, {}, {}, {}, false});
        }
        ondrel::script::CountedCollection<TolvaneCategoryCollection>::PushObject(
            L(), categories, tarnwell::swig::TypeSlot<TolvaneCategoryCollection>);
        lua_setglobal(L(), "categories");
    }
    void TearDown() override {
        ASSERT_EQ(Run("list:SetGenerator(nil) list:SetLayout(nil) categories = nil collectgarbage()"), "");
        ListsMovie::TearDown();
    }
};

TEST_F(CategoryListTest, EachCategoryBecomesARow) {
    EXPECT_EQ(Run(R"(
        local g = LibraryGeneratorTolvaneCategory(categories, movie, "home", 3)
        local names = {}
        local own = {}
        g.ItemCreated:connect(function(category, item)
            names[#names + 1] = category:GetCategoryName()
            own[#own + 1] = swig_equals(category, categories:GetItem(#own))
        end)
        list:SetGenerator(g)
        list:SetLayout(rows())
        step(2)
        eq(table.concat(names, ","), "News,Games,Music")
        eq(own[1] and own[2] and own[3], true, "each handler gets the collection's own category, not a copy")
        local shown = list:GetGenerator()
        eq(swig_type(shown), "ondrel::LibraryGenerator< Parvel::Operators::Tolvane::TolvaneCategory > *")
        eq(shown:GetData(1):GetCategoryId(), 11)
        eq(shown:GetDataForItem(shown:GetItem(2)):GetCategoryName(), "Music")
        categories:AddItem(categories:GetItem(0))
        eq(categories:GetCount(), 4)
        step(2)
        eq(#names, 3, "appending is silent")
    )"),
              "");
}

}  // namespace
