// Favourites in a headless list view through LibraryGeneratorWebFavorite: one row a favourite in the hotlist's
// order, each ItemCreated handler getting the hotlist's own favourite, which it may keep.

#include "FavoritesScriptModule.h"

#include "shellscript/ListsMovie.h"

#include <gtest/gtest.h>

namespace favoritesscript {
// Defined in FavoritesScriptState.cpp. The type here must match that definition exactly, both
// consts included.
extern const char* const kHotlist;
}

namespace {

// Puts the favourites module and a hotlist into the state that ListsMovie prepares, so scripts can
// use its list together with the loader.
class FavoritesListTest : public shellscript::ListsMovie {
protected:
    void SetUp() override {
        // Has to come first: the lines below use the script state and the device root.
        ListsMovie::SetUp();
        luaopen_favorites_svc(L());
        // Drops whatever opening the module left on the Lua stack, so the test starts with an
        // empty one.
        lua_settop(L(), 0);
        MakeHostFile("hotlist.adr", favoritesscript::kHotlist);
    }
    void TearDown() override {
        // `kept` is a global, so it would hold its favourite until the state closes. Generator,
        // layout and favourite are released and collected while the base fixture is still up.
        ASSERT_EQ(Run("list:SetGenerator(nil) list:SetLayout(nil) kept = nil collectgarbage()"), "");
        ListsMovie::TearDown();
    }
};

// The handler stores each row's text before it renames the favourite, so the joined rows show
// "News" while a later GetData(0) shows "News*". `kept` takes only the first favourite, as `kept
// or favorite` leaves it alone afterwards.
TEST_F(FavoritesListTest, EachFavoriteBecomesARow) {
    EXPECT_EQ(Run(R"(
        local g = LibraryGeneratorWebFavorite(OperaFavoriteLoader("\\hotlist.adr"):Load(), movie, "home", 3)
        local rows_ = {}
        g.ItemCreated:connect(function(favorite, item)
            rows_[#rows_ + 1] = favorite.Name .. " " .. favorite.Url
            kept = kept or favorite
            favorite.Name = favorite.Name .. "*"
        end)
        list:SetGenerator(g)
        list:SetLayout(rows())
        step(2)
        eq(table.concat(rows_, ","), "News http://news.example/,Mail http://mail.example/,Maps http://maps.example/")
        eq(list:GetGenerator():GetData(0).Name, "News*", "the handler renamed the hotlist's own favourite")
        local shown = list:GetGenerator()
        eq(swig_type(shown), "ondrel::LibraryGenerator< Parvel::Services::WebFavorites::WebFavorite > *")
        eq(shown:GetData(1).Id, 12)
        eq(shown:GetDataForItem(shown:GetItem(2)).Name, "Maps*")
        eq(swig_type(shown.Collection), "ondrel::ICollection< Parvel::Services::WebFavorites::WebFavorite > *")
        eq(shown.Collection:GetItem(0).Name, "News*")
        list:SetGenerator(nil)
        collectgarbage() collectgarbage()
        eq(kept.Name, "News*", "a handler's favourite outlives the list")
    )"),
              "");
}

}  // namespace
