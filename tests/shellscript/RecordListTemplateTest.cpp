// The record-list template as a service module uses it: a small module of its own registers the list classes of
// one record type (a song) in a few lines, and a query result of songs then reaches a list view through them.

#include "ListsMovie.h"

#include "Parvel/script/RecordListClasses.h"
#include "SimplePtrQueryResult.h"

#include "Bstrlib/BString.h"
#include "tarnwell/swig/Types.h"

#include <boost/intrusive_ptr.hpp>

#include <gtest/gtest.h>

#include <vector>

namespace testrecords {

// A record a service keeps and lends to its query results.
struct Song {
    // The record owns its text, and GetName lends it by reference, so a caller's reference is good
    // only as long as the Song itself.
    Bstrlib::BString name;
    const Bstrlib::BString& GetName() const { return name; }
};

}  // namespace testrecords

namespace tarnwell {
// Taking over RecordArgument lets the binding templates accept and return Song like any other
// bound type. The specialization has to stand in tarnwell, the namespace of the primary template,
// and before the first binding that uses Song.
template <>
struct ScriptArgument<testrecords::Song> : Parvel::script::RecordArgument<testrecords::Song> {};
}  // namespace tarnwell

namespace shellscript {
namespace {

using namespace tarnwell::swig;
using namespace Parvel::script;
using testrecords::Song;
using Generator = ondrel::LibraryGenerator<Song>;
using GeneratorBase = ondrel::ItemGeneratorBase<Song>;
using Result = Parvel::database::IQueryResult<Song>;
using Results = Parvel::SimplePtrQueryResult<Song>;

// ---- the module's type table, sorted by mangled name

swig_type_info type_Collection = MakeType<ondrel::ICollection<Song>>("_p_ICollectionTtestrecords__Song_t",
                                                                     "ICollection< testrecords::Song > *");
swig_type_info type_Result = MakeType<Result>("_p_Parvel__database__IQueryResultTtestrecords__Song_t",
                                              "Parvel::database::IQueryResult< testrecords::Song > *");
swig_type_info type_Results = MakeType<Results>("_p_Parvel__SimplePtrQueryResultTtestrecords__Song_t",
                                                "Parvel::SimplePtrQueryResult< testrecords::Song > *");
swig_type_info type_Notify = MakeType<ondrel::ICollectionNotify>("_p_ondrel__ICollectionNotify",
                                                                 "ondrel::ICollectionNotify *");
swig_type_info type_IGenerator = MakeType<ondrel::IGenerator>("_p_ondrel__IGenerator", "ondrel::IGenerator *");
swig_type_info type_IItemGenerator =
    MakeType<ondrel::IItemGenerator>("_p_ondrel__IItemGenerator", "ondrel::IItemGenerator *");
swig_type_info type_ILibraryGenerator =
    MakeType<ondrel::ILibraryGenerator>("_p_ondrel__ILibraryGenerator", "ondrel::ILibraryGenerator *");
swig_type_info type_GeneratorBase = MakeType<GeneratorBase>("_p_ondrel__ItemGeneratorBaseTtestrecords__Song_t",
                                                            "ondrel::ItemGeneratorBase< testrecords::Song > *");
swig_type_info type_Generator = MakeType<Generator>("_p_ondrel__LibraryGeneratorTtestrecords__Song_t",
                                                    "ondrel::LibraryGenerator< testrecords::Song > *");
swig_type_info type_Song = MakeType<Song>("_p_testrecords__Song", "testrecords::Song *");

// Each cast list belongs to the target type and names the types that may be passed where it is
// expected, starting with the type itself and closed by CastEnd. Here a Result or Results handle
// is accepted as a collection of songs.
swig_cast_info casts_Collection[] = {CastFrom(type_Collection),
                                     CastFrom<Result, ondrel::ICollection<Song>>(type_Result),
                                     CastFrom<Results, ondrel::ICollection<Song>>(type_Results), CastEnd()};
// No type of this module derives from Results, so only the type itself converts.
swig_cast_info casts_Results[] = {CastFrom(type_Results), CastEnd()};
swig_cast_info casts_Result[] = {CastFrom(type_Result), CastFrom<Results, Result>(type_Results), CastEnd()};
// SWIG searches only the target's own list and doesn't chain casts. Generator is therefore listed
// here directly, although it also converts to GeneratorBase, which converts to ICollectionNotify.
// A new derived type must be added to the list of every base it has.
swig_cast_info casts_Notify[] = {CastFrom(type_Notify),
                                 CastFrom<ondrel::ICollection<Song>, ondrel::ICollectionNotify>(type_Collection),
                                 CastFrom<Result, ondrel::ICollectionNotify>(type_Result),
                                 CastFrom<Results, ondrel::ICollectionNotify>(type_Results),
                                 CastFrom<GeneratorBase, ondrel::ICollectionNotify>(type_GeneratorBase),
                                 CastFrom<Generator, ondrel::ICollectionNotify>(type_Generator),
                                 CastEnd()};
swig_cast_info casts_IGenerator[] = {CastFrom(type_IGenerator),
                                     CastFrom<GeneratorBase, ondrel::IGenerator>(type_GeneratorBase),
                                     CastFrom<Generator, ondrel::IGenerator>(type_Generator), CastEnd()};
swig_cast_info casts_IItemGenerator[] = {CastFrom(type_IItemGenerator),
                                         CastFrom<GeneratorBase, ondrel::IItemGenerator>(type_GeneratorBase),
                                         CastFrom<Generator, ondrel::IItemGenerator>(type_Generator), CastEnd()};
// GeneratorBase is absent because ILibraryGenerator comes in only with LibraryGenerator, as its
// second base. The typed CastFrom matters for such a base, whose subobject may lie at another
// address than the whole object.
swig_cast_info casts_ILibraryGenerator[] = {CastFrom(type_ILibraryGenerator),
                                            CastFrom<Generator, ondrel::ILibraryGenerator>(type_Generator), CastEnd()};
swig_cast_info casts_GeneratorBase[] = {CastFrom(type_GeneratorBase),
                                        CastFrom<Generator, GeneratorBase>(type_Generator), CastEnd()};
swig_cast_info casts_Generator[] = {CastFrom(type_Generator), CastEnd()};
swig_cast_info casts_Song[] = {CastFrom(type_Song), CastEnd()};

// SWIG finds a mangled name by binary search, so the rows must stay in byte order. Capitals sort
// before small letters: "_p_Parvel__S..." comes before "_p_Parvel__d...", which puts Results ahead
// of Result, the reverse of the declarations above. Each row must pair a type with its own cast
// list.
const swig_type_entry kTypes[] = {
    TypeEntry<ondrel::ICollection<Song>>(type_Collection, casts_Collection),
    TypeEntry<Results>(type_Results, casts_Results),
    TypeEntry<Result>(type_Result, casts_Result),
    TypeEntry<ondrel::ICollectionNotify>(type_Notify, casts_Notify),
    TypeEntry<ondrel::IGenerator>(type_IGenerator, casts_IGenerator),
    TypeEntry<ondrel::IItemGenerator>(type_IItemGenerator, casts_IItemGenerator),
    TypeEntry<ondrel::ILibraryGenerator>(type_ILibraryGenerator, casts_ILibraryGenerator),
    TypeEntry<GeneratorBase>(type_GeneratorBase, casts_GeneratorBase),
    TypeEntry<Generator>(type_Generator, casts_Generator),
    TypeEntry<Song>(type_Song, casts_Song)};
// The record's size is taken from the table, so a type added to kTypes needs no second count to be
// kept in step.
ModuleRecord<std::size(kTypes)> g_module(kTypes);

// ---- the module's classes: the record's own, then the template's rows

const swig_lua_method kSongMethods[] = {{"GetName", Method<&Song::GetName>}, {nullptr, nullptr}};
// The list of bases and the list of their names both end with a null. Song has no base, so each
// holds the terminator alone.
swig_lua_class* kSongBases[] = {nullptr};
const char* kSongBaseNames[] = {nullptr};
const swig_lua_attribute kNoAttributes[] = {{nullptr, nullptr, nullptr}};
// The null after the type slot stands where a constructor would be: scripts can't make a Song,
// they only receive one from a result or a generator.
swig_lua_class Song_class = {"Song",         &TypeSlot<Song>, nullptr, Destructor<Song>, kSongMethods, kNoAttributes,
                             kSongBases, kSongBaseNames, nullptr};

// Bases are named by the readable type name, not the script class name. The text must match the
// second argument of MakeType character for character, including the spaces and the star, or the
// base isn't found and its members are missing.
const char* kResultBaseNames[] = {"ICollection< testrecords::Song > *", nullptr};
// Two bases: the item generator's members come through the first, and SetHeadItemComponent through
// the second.
const char* kLibraryBaseNames[] = {"ondrel::ItemGeneratorBase< testrecords::Song > *", "ondrel::ILibraryGenerator *",
                                   nullptr};
swig_lua_class ICollectionSong_class = CollectionClass<Song>("ICollectionSong");
swig_lua_class IQueryResultSong_class = QueryResultClass<Song>("IQueryResultSong", kResultBaseNames);
swig_lua_class ItemGeneratorBaseSong_class = ItemGeneratorClass<Song>("ItemGeneratorBaseSong");
swig_lua_class LibraryGeneratorSong_class = LibraryGeneratorClass<Song>("LibraryGeneratorSong", kLibraryBaseNames);

// A class stands after the base that this module gives it: ICollectionSong before
// IQueryResultSong, ItemGeneratorBaseSong before LibraryGeneratorSong. ILibraryGenerator has a
// type entry but no class here, so its members must come from another module of the same Lua
// state.
swig_lua_class* const kClasses[] = {&ICollectionSong_class,       &IQueryResultSong_class, &Song_class,
                                    &ItemGeneratorBaseSong_class, &LibraryGeneratorSong_class, nullptr};

// The service's query: every song, as a new result the handle holds one reference of.
std::vector<Song> g_songs;
// The result holds pointers into g_songs, not copies, in the order of the vector. Adding to or
// reassigning g_songs while a result is alive would leave those pointers dangling.
Result* SelectSongs() {
    std::vector<Song*> found;
    for (Song& song : g_songs) found.push_back(&song);
    return new Results(std::move(found));
}
// CountedCollection<Result> governs how the returned pointer becomes a script handle. The
// function's declared type is Result, so a script sees an IQueryResult and not the
// SimplePtrQueryResult behind it.
const swig_lua_method kFunctions[] = {{"SelectSongs", Function<&SelectSongs, CountedCollection<Result>>},
                                      {nullptr, nullptr}};
// Only the closing row: the module defines no constants.
const swig_lua_const_info kConstants[] = {{0, nullptr, 0, 0, nullptr, nullptr}};

int OpenSongModule(lua_State* L) {
    return SWIG_Lua_OpenModule(L, swig_lua_module{g_module.get(), kFunctions, kClasses, kConstants});
}

class RecordListTemplateTest : public ListsMovie {
protected:
    // The base class goes first because it provides the state that L() returns.
    void SetUp() override {
        ListsMovie::SetUp();
        // The songs are replaced while no result points at them, since TearDown has released those
        // of the test before.
        g_songs = {Song{Bstrlib::BString(u"alpha")}, Song{Bstrlib::BString(u"beta")}, Song{Bstrlib::BString(u"gamma")}};
        // The opener is called as a plain C++ function, not through lua_call, so whatever it
        // pushes stays on the stack until the next line clears it.
        OpenSongModule(L());
        lua_settop(L(), 0);
    }
    void TearDown() override {
        // The list drops its generator and layout first, and only then can the collection free the
        // handles that still refer to songs. It has to happen while the movie and its state exist,
        // thus before the base class tears them down. A test that set neither passes through
        // unchanged.
        ASSERT_EQ(Run("list:SetGenerator(nil) list:SetLayout(nil) collectgarbage()"), "");
        ListsMovie::TearDown();
    }
};

// Positions count from 0: with three songs, GetItem(1) is "beta" and GetItem(3) is already past
// the end and gives nil. The event is compared with swig_equals because two reads may give two
// proxies of one object. The assignment runs in pcall since it raises.
TEST_F(RecordListTemplateTest, AQueryResultCarriesItsCollectionMembersAndItsEvent) {
    EXPECT_EQ(Run(R"(
        local songs = SelectSongs()
        eq(swig_type(songs), "Parvel::database::IQueryResult< testrecords::Song > *")
        eq(songs:GetCount(), 3, "ICollectionNotify's member")
        eq(songs:GetItem(1):GetName(), "beta", "ICollectionSong's member")
        eq(songs:GetItem(3), nil, "out of range")
        eq(swig_type(songs.QueryOutDated), "tarnwell::detail::ILuaEvent *")
        eq(swig_equals(songs.QueryOutDated, songs:GetQueryOutDated()), true)
        local ok, message = pcall(function() songs.QueryOutDated = 1 end)
        eq(ok, false)
        eq(message, "This variable is immutable")
    )"),
              "");
}

// The listener is connected before the list gets its generator and layout, so no item is created
// unnoticed. Dropping g and collecting shows that the list keeps the generator alive without the
// script's handle. The head item takes position 0 and shifts the songs by one: the count goes from
// 3 to 4, and position 1 holds song 0, "alpha".
TEST_F(RecordListTemplateTest, AQueryResultReachesAListViewThroughTheLibraryGenerator) {
    EXPECT_EQ(Run(R"(
        local g = LibraryGeneratorSong(SelectSongs(), movie, "home", 3)
        local names = {}
        g.ItemCreated:connect(function(song, item) names[#names + 1] = song:GetName() end)
        list:SetGenerator(g)
        g = nil
        collectgarbage()
        list:SetLayout(rows())
        step(2)
        eq(table.concat(names, ","), "alpha,beta,gamma")
        local shown = list:GetGenerator()
        eq(swig_type(shown), "ondrel::LibraryGenerator< testrecords::Song > *", "the generator's own class")
        eq(shown:GetData(2):GetName(), "gamma")
        eq(shown:GetDataForItem(shown:GetItem(0)):GetName(), "alpha")
        eq(swig_type(shown.Collection), "ICollection< testrecords::Song > *")
        eq(shown.Collection:GetItem(1):GetName(), "beta")
        shown:SetHeadItemComponent(movie, "home", 3)
        eq(shown:GetCount(), 4, "ILibraryGenerator's member, through the second base")
        eq(shown:GetData(1):GetName(), "alpha", "position 1 follows the head item")
    )"),
              "");
}

}  // namespace
}  // namespace shellscript
