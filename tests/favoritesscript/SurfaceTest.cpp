// The module's script surface against the listing kept in data/surface.txt, and a sweep of every member of its
// classes with awkward arguments (each call returns or raises a text error; the sanitizers watch memory).

#include "FavoritesScriptState.h"

#include "kit/ScriptSurface.h"
#include "kit/ScriptSweep.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

class FavoritesSurfaceTest : public favoritesscript::FavoritesScriptState {};

TEST_F(FavoritesSurfaceTest, MatchesTheKeptListing) {
    const std::set<std::string> before = testkit::GlobalNames(L());
    ASSERT_EQ(Run("require 'favorites_svc'"), "");
    testkit::ExpectModuleListing(L(), "OperaFavoriteLoader", before, std::string(PARVEL_TEST_DATA) + "/surface.txt");
}

const char* const kSweepSettings = R"lua(
-- Every maker gives a fresh object: the sweep collects some of what they give.
local loader = OperaFavoriteLoader("\\hotlist.adr")
local function favorites() return loader:Load() end
return {
    makers = {
        WebFavorite = function() return favorites():GetItem(0) end,
        WebFavoriteLoader = function() return OperaFavoriteLoader("\\hotlist.adr") end,
        ICollectionWebFavorite = favorites,
        ItemGeneratorBaseWebFavorite = function() return LibraryGeneratorWebFavorite(favorites(), nil, "", 0) end,
        LibraryGeneratorWebFavorite = function() return LibraryGeneratorWebFavorite(favorites(), nil, "", 0) end,
    },
    other = function(class)
        return class:find("Loader") and favorites() or OperaFavoriteLoader("\\hotlist.adr")
    end,
}
)lua";

TEST_F(FavoritesSurfaceTest, EveryMemberTakesAwkwardArguments) {
    MakeHostFile("hotlist.adr", favoritesscript::kHotlist);
    ASSERT_EQ(Run("require 'favorites_svc'"), "");
    EXPECT_EQ(testkit::SweepModule(L(), "OperaFavoriteLoader", kSweepSettings), "");
    Collect();
}

}  // namespace
