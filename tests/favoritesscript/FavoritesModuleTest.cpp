// "favorites_svc" as pages use it: the hotlist loaded through Load's forms, staleness after the browser saved
// the file, favourites read and written in their collection, script-made collections, and Created as an
// opaque FILETIME copy.

#include "FavoritesScriptState.h"
#include "FavoritesModuleTypes.h"

#include "ondrel/script/ListClassTables.h"
#include "platform/FileAttributes.h"

#include <gtest/gtest.h>

namespace {

using namespace Parvel::Services::WebFavorites;

// Each test gets a fresh state with the module loaded and the three-favourite hotlist at the root
// of the device.
class FavoritesModuleTest : public favoritesscript::FavoritesScriptState {
protected:
    void SetUp() override {
        FavoritesScriptState::SetUp();
        MakeHostFile("hotlist.adr", favoritesscript::kHotlist);
        // eq and raises are made globals because each Run is a chunk of its own, and its locals
        // are gone when the next one starts.
        ASSERT_EQ(Run("require 'favorites_svc' local e = require 'expect' eq, raises = e.eq, e.raises"), "");
    }

    // Sets the hotlist's last-write time to that many seconds after a fixed moment, counted in
    // steps of 100 nanoseconds, so a test can make a later save without waiting.
    static void SaveAt(std::uint64_t seconds) {
        ASSERT_EQ(platform::SetFileLastWriteTime(u"\\hotlist.adr",
                                                 platform::UInt64ToFileTime(132223104000000000ULL + seconds * 10000000)),
                  platform::FileError::None);
    }
};

// The overload is chosen by argument count and type, so a number or nil in place of the flag
// matches none, while a wrong object as the loader itself is reported as argument 1. The maximum
// is unsigned: -7 wraps to 4294967289, far above the three favourites, so all are read. With
// skipping on and -1 the count is 2 because of the folder, not the limit.
TEST_F(FavoritesModuleTest, LoadTakesNothingASkipFlagOrAlsoAMaximum) {
    EXPECT_EQ(Run(R"(
        local loader = OperaFavoriteLoader("\\hotlist.adr")
        eq(swig_type(loader), "Parvel::Services::WebFavorites::OperaFavoriteLoader *")
        local all = loader:Load()
        eq(swig_type(all), "Parvel::SimpleCollection< Parvel::Services::WebFavorites::WebFavorite > *")
        eq(all:GetCount(), 3)
        eq(loader:Load(true):GetCount(), 2, "the folder's favourite skipped")
        eq(loader:Load(false):GetCount(), 3)
        eq(loader:Load(false, 2):GetCount(), 2)
        eq(loader:Load(true, -1):GetCount(), 2, "-1: no limit")
        eq(loader:Load(false, -7):GetCount(), 3, "counted without sign")
        eq(loader:Load(false, 0):GetCount(), 0)
        eq(loader:Load(false, 1):GetItem(0).Name, "News")
        local noMatch = "No matching function for overloaded 'WebFavoriteLoader_Load'"
        raises(noMatch, loader.Load, loader, false, 1, 2)
        raises(noMatch, loader.Load, loader, 1)
        raises(noMatch, loader.Load, loader, nil)
        raises(noMatch, loader.Load, loader, true, {})
        raises(noMatch, loader.Load)
        raises("Invalid argument 1", loader.Load, all)
        raises("Invalid argument 1", loader.IsDataStaleSinceLoad, nil)
        eq(all:GetCount(), 3, "earlier collections stay as they were")
        local missing = OperaFavoriteLoader("\\none.adr")
        eq(missing:Load(), nil)
        eq(missing:IsDataStaleSinceLoad(), false)
        eq(OperaFavoriteLoader():Load(), nil, "no path")
    )"),
              "");
}

// The script is split in two so that the file time can be moved between the chunks; `loader` and
// `favorites` are globals to survive from the first to the second. Going stale does not touch the
// collection already loaded, which still counts 3.
TEST_F(FavoritesModuleTest, StaleAfterTheBrowserSavedTheFile) {
    SaveAt(100);
    ASSERT_EQ(Run(R"(
        loader = OperaFavoriteLoader("\\hotlist.adr")
        eq(loader:IsDataStaleSinceLoad(), true, "before any Load")
        favorites = loader:Load()
        eq(loader:IsDataStaleSinceLoad(), false)
    )"),
              "");
    // One second after the time the first chunk loaded, which is enough to count as later.
    SaveAt(101);
    EXPECT_EQ(Run(R"(
        eq(loader:IsDataStaleSinceLoad(), true)
        eq(favorites:GetCount(), 3)
        loader:Load()
        eq(loader:IsDataStaleSinceLoad(), false)
    )"),
              "");
}

// Follows a record through both kinds of sharing. GetItem gives the stored record, so a change
// through `news` shows in `again`; AddItem copies, so renaming `news` later leaves `first` alone.
// The 2000 further additions make the collection grow, and `first` must still reach its record. At
// the end the other handles are dropped and collected, and `first` alone keeps its collection
// alive.
TEST_F(FavoritesModuleTest, FavoritesAreTheCollectionsOwnRecords) {
    EXPECT_EQ(Run(R"(
        local favorites = OperaFavoriteLoader("\\hotlist.adr"):Load()
        collectgarbage() collectgarbage()
        local news = favorites:GetItem(0)
        eq(swig_type(news), "Parvel::Services::WebFavorites::WebFavorite *")
        eq(news.Id, 11) eq(news.Name, "News") eq(news.Url, "http://news.example/")
        eq(favorites:GetItem(2).Name, "Maps")
        eq(favorites:GetItem(3), nil, "an index equal to the count")
        eq(favorites:GetItem(-1), nil)
        news.Name = "Мир новостей" news.Url = "http://新聞.example/" news.Id = 2147483647
        local again = favorites:GetItem(0)
        eq(again.Name, "Мир новостей", "the stored record, not a copy")
        eq(again.Url, "http://新聞.example/")
        eq(again.Id, 2147483647)
        news.Id = 3.9 eq(news.Id, 3, "floored")
        local own = SimpleCollectionWebFavorite()
        eq(own:GetCount(), 0)
        own:AddItem(news)
        local first = own:GetItem(0)
        news.Name = "changed"
        eq(first.Name, "Мир новостей", "AddItem copies")
        for i = 1, 2000 do own:AddItem(news) end
        eq(first.Name, "Мир новостей", "a handle taken before the collection grew")
        eq(own:GetCount(), 2001)
        raises("Invalid argument 2", own.AddItem, own, nil)
        raises("Invalid argument 2", own.AddItem, own, own)
        raises("Invalid argument 1", own.GetCount, news)
        favorites = nil news = nil again = nil collectgarbage() collectgarbage()
        eq(first.Url, "http://新聞.example/", "a record handle keeps its collection")
    )"),
              "");
}

TEST_F(FavoritesModuleTest, CreatedIsAnOpaqueCopy) {
    // All eight bytes differ, so a lost, cut or swapped byte would change the value.
    constexpr std::uint64_t kStamp = 0x0123456789ABCDEFULL;
    // Held from C++ for the whole test, so the records can be checked after the script has dropped
    // its handles.
    WebFavoriteCollectionPtr native(new WebFavoriteCollection());
    for (int i = 0; i < 3; ++i) native->AddItem(WebFavorite{i, Bstrlib::BString(u"n"), {}, Bstrlib::BString(u"u")});
    // Only record 0 gets the stamp; records 1 and 2 start at zero, which lets each assignment in
    // the script show.
    native->GetItem(0)->Created = platform::UInt64ToFileTime(kStamp);
    // The script handle takes a reference of its own beside `native`; the last check sees that it
    // was given back.
    ondrel::script::CountedCollection<WebFavoriteCollection>::PushObject(
        L(), native.get(), tarnwell::swig::TypeSlot<WebFavoriteCollection>);
    // Pops the pushed handle from the stack and makes it reachable by name, so the chunk's `native
    // = nil` can release it.
    lua_setglobal(L(), "native");
    // `kept` is read before record 0 is overwritten with record 2's zero, and only then written to
    // record 1. Were it a view into record 0, record 1 would end up zero as well. The three
    // refused assignments come after that and must leave the stamp in place.
    EXPECT_EQ(Run(R"(
        local kept = native:GetItem(0).Created
        eq(swig_type(kept), "FILETIME *")
        assert(not rawequal(kept, native:GetItem(0).Created), "each read is a new copy")
        native:GetItem(0).Created = native:GetItem(2).Created
        native:GetItem(1).Created = kept
        raises("Invalid argument 2", function() native:GetItem(1).Created = 5 end)
        raises("Invalid argument 2", function() native:GetItem(1).Created = nil end)
        raises("Invalid argument 2", function() native:GetItem(1).Created = native end)
        kept = nil native = nil collectgarbage() collectgarbage()
    )"),
              "");
    EXPECT_EQ(platform::FileTimeToUInt64(native->GetItem(0)->Created), 0u);
    EXPECT_EQ(platform::FileTimeToUInt64(native->GetItem(1)->Created), kStamp) << "the copy kept its 8 bytes";
    // Needs the collection inside the script to have run: until the handles are finalised they
    // still hold references.
    EXPECT_EQ(native->GetReferenceCount(), 1);
}

}  // namespace
