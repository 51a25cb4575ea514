// The module's type table: one record per type, sorted by mangled name (types are found by binary search),
// each with its cast list (the type itself, then every type derived from it with its up-cast). The engine's
// types (text nodes, events, out-parameters, the list interfaces) keep the engine module's mangled names, so a
// state's modules share one record each and the engine's classes serve them.

#include "TypeTable.h"

#include "Classes.h"
#include "MusicListRecords.h"

#include "IQueryResult.h"
#include "library/MusicDatabase.h"
#include "library/MusicRecords.h"
#include "library/MusicWhereConditions.h"
#include "music/MusicBrowseStack.h"
#include "music/MusicConfig.h"
#include "music/MusicPlayer.h"
#include "music/MusicPropertyInfo.h"
#include "ondrel/GLESText.h"
#include "ondrel/lists/ICollection.h"
#include "ondrel/script/SharedTypeNames.h"
#include "tarnwell/out_param.h"
#include "tarnwell/swig/Types.h"

namespace Parvel::Services::Melvane::script {
namespace {

using namespace tarnwell::swig;
using database::MusicInfo;
using database::MusicTreeInfo;
using database::PlaylistInfo;
using ondrel::ICollectionNotify;
using ondrel::IGenerator;
using ondrel::IItemGenerator;
using ondrel::ILibraryGenerator;

// Builds the table by which script handles are checked and converted. Type records come first,
// then a list for each of the types accepted in its place, then kTypes, which pairs the two, and
// last the module record that TypeTable returns. Two families need real casts: a query result is a
// collection, and a library generator is an item generator with ILibraryGenerator as a second
// base. A new type needs a record, its own cast list, an entry in the list of each of its bases, a
// sorted row in kTypes and, if this module supplies its class, a row in kClasses.
template <class T>
using Collection = ondrel::ICollection<T>;
// A result derives from the collection of the same element type, as the collection cast lists
// show, so it can be passed wherever that collection is expected.
template <class T>
using Result = database::IQueryResult<T>;
// The middle layer of the generators: it derives from IItemGenerator, and LibraryGenerator derives
// from it.
template <class T>
using GeneratorBase = ondrel::ItemGeneratorBase<T>;
template <class T>
using Generator = ondrel::LibraryGenerator<T>;

// The first string is the mangled name, which identifies the type and decides its place in the
// table; the second is the readable form. Mangling writes "_p_" for the pointer, "__" for "::" and
// "T" with "_t" for the template brackets, so ICollection< Parvel::database::MusicInfo > * gives
// _p_ICollectionTParvel__database__MusicInfo_t. These three names carry no ondrel prefix although
// the template lives in that namespace, so keep them as written and do not derive them from the
// C++ type.
swig_type_info type_MusicInfoCollection = MakeType<Collection<MusicInfo>>(
    "_p_ICollectionTParvel__database__MusicInfo_t", "ICollection< Parvel::database::MusicInfo > *");
swig_type_info type_MusicTreeInfoCollection = MakeType<Collection<MusicTreeInfo>>(
    "_p_ICollectionTParvel__database__MusicTreeInfo_t", "ICollection< Parvel::database::MusicTreeInfo > *");
swig_type_info type_PlaylistInfoCollection = MakeType<Collection<PlaylistInfo>>(
    "_p_ICollectionTParvel__database__PlaylistInfo_t", "ICollection< Parvel::database::PlaylistInfo > *");
swig_type_info type_MusicBrowseStack = MakeType<MusicBrowseStack>(
    "_p_Parvel__Services__Melvane__MusicBrowseStack", "Parvel::Services::Melvane::MusicBrowseStack *");
swig_type_info type_MusicBrowseStackData = MakeType<MusicBrowseStackData>(
    "_p_Parvel__Services__Melvane__MusicBrowseStackData", "Parvel::Services::Melvane::MusicBrowseStackData *");
swig_type_info type_MusicConfig =
    MakeType<MusicConfig>("_p_Parvel__Services__Melvane__MusicConfig", "Parvel::Services::Melvane::MusicConfig *");
// The record is made for void, so no C++ object type stands behind it, yet its row in kTypes is
// still typed with MusicHelper so that the class can find its record.
swig_type_info type_MusicHelper =
    MakeType<void>("_p_Parvel__Services__Melvane__MusicHelper", "Parvel::Services::Melvane::MusicHelper *");
swig_type_info type_MusicPlayer =
    MakeType<MusicPlayer>("_p_Parvel__Services__Melvane__MusicPlayer", "Parvel::Services::Melvane::MusicPlayer *");
swig_type_info type_MusicPropertyInfo = MakeType<MusicPropertyInfo>(
    "_p_Parvel__Services__Melvane__MusicPropertyInfo", "Parvel::Services::Melvane::MusicPropertyInfo *");
// The element type is part of the mangled name, so results of songs, tree nodes and playlists are
// three unrelated types to scripts, and one cannot stand in for another.
swig_type_info type_MusicInfoResult =
    MakeType<Result<MusicInfo>>("_p_Parvel__database__IQueryResultTParvel__database__MusicInfo_t",
                                "Parvel::database::IQueryResult< Parvel::database::MusicInfo > *");
swig_type_info type_MusicTreeInfoResult =
    MakeType<Result<MusicTreeInfo>>("_p_Parvel__database__IQueryResultTParvel__database__MusicTreeInfo_t",
                                    "Parvel::database::IQueryResult< Parvel::database::MusicTreeInfo > *");
swig_type_info type_PlaylistInfoResult =
    MakeType<Result<PlaylistInfo>>("_p_Parvel__database__IQueryResultTParvel__database__PlaylistInfo_t",
                                   "Parvel::database::IQueryResult< Parvel::database::PlaylistInfo > *");
swig_type_info type_MusicDatabase =
    MakeType<database::MusicDatabase>("_p_Parvel__database__MusicDatabase", "Parvel::database::MusicDatabase *");
swig_type_info type_MusicInfo = MakeType<MusicInfo>("_p_Parvel__database__MusicInfo", "Parvel::database::MusicInfo *");
swig_type_info type_MusicTreeInfo =
    MakeType<MusicTreeInfo>("_p_Parvel__database__MusicTreeInfo", "Parvel::database::MusicTreeInfo *");
swig_type_info type_MusicWhereConditions = MakeType<database::MusicWhereConditions>(
    "_p_Parvel__database__MusicWhereConditions", "Parvel::database::MusicWhereConditions *");
swig_type_info type_PlaylistInfo =
    MakeType<PlaylistInfo>("_p_Parvel__database__PlaylistInfo", "Parvel::database::PlaylistInfo *");
// A foreign type gets no cast list here and supplies its own table row through Entry(), because
// this module adds no type derived from it.
ForeignType<ondrel::GLESText> type_GLESText;
// These four take their names from the shared declarations and not from literals here, which keeps
// them equal to the engine's. Unlike the foreign types they need cast lists in this file, because
// the music collections and generators add derived types to them.
swig_type_info type_ICollectionNotify = MakeSharedType<ICollectionNotify>();
swig_type_info type_IGenerator = MakeSharedType<IGenerator>();
swig_type_info type_IItemGenerator = MakeSharedType<IItemGenerator>();
swig_type_info type_ILibraryGenerator = MakeSharedType<ILibraryGenerator>();
swig_type_info type_MusicInfoGeneratorBase =
    MakeType<GeneratorBase<MusicInfo>>("_p_ondrel__ItemGeneratorBaseTParvel__database__MusicInfo_t",
                                       "ondrel::ItemGeneratorBase< Parvel::database::MusicInfo > *");
swig_type_info type_MusicTreeInfoGeneratorBase =
    MakeType<GeneratorBase<MusicTreeInfo>>("_p_ondrel__ItemGeneratorBaseTParvel__database__MusicTreeInfo_t",
                                           "ondrel::ItemGeneratorBase< Parvel::database::MusicTreeInfo > *");
swig_type_info type_PlaylistInfoGeneratorBase =
    MakeType<GeneratorBase<PlaylistInfo>>("_p_ondrel__ItemGeneratorBaseTParvel__database__PlaylistInfo_t",
                                          "ondrel::ItemGeneratorBase< Parvel::database::PlaylistInfo > *");
// The most derived generator types. Each one appears in five cast lists besides its own:
// ItemGeneratorBase of the same element, IItemGenerator, IGenerator, ICollectionNotify and
// ILibraryGenerator.
swig_type_info type_MusicInfoGenerator =
    MakeType<Generator<MusicInfo>>("_p_ondrel__LibraryGeneratorTParvel__database__MusicInfo_t",
                                   "ondrel::LibraryGenerator< Parvel::database::MusicInfo > *");
swig_type_info type_MusicTreeInfoGenerator =
    MakeType<Generator<MusicTreeInfo>>("_p_ondrel__LibraryGeneratorTParvel__database__MusicTreeInfo_t",
                                       "ondrel::LibraryGenerator< Parvel::database::MusicTreeInfo > *");
swig_type_info type_PlaylistInfoGenerator =
    MakeType<Generator<PlaylistInfo>>("_p_ondrel__LibraryGeneratorTParvel__database__PlaylistInfo_t",
                                      "ondrel::LibraryGenerator< Parvel::database::PlaylistInfo > *");
// Like GLESText, these two are only named here, so functions of this module can take or return
// them while the engine's classes serve them.
ForeignType<tarnwell::out_param<bool>> type_out_param_bool;
ForeignType<tarnwell::detail::ILuaEvent> type_ILuaEvent;

// A cast list belongs to the type that is wanted and names what may be given instead. When a song
// collection is wanted and a script passes a song result, the second entry matches and its cast
// turns the result pointer into a collection pointer. The template arguments are the derived type,
// then the base; the record in parentheses must be that of the derived type. The first entry is
// the type itself and needs no conversion, and CastEnd stops the search.
swig_cast_info casts_MusicInfoCollection[] = {CastFrom(type_MusicInfoCollection),
                                              CastFrom<Result<MusicInfo>, Collection<MusicInfo>>(type_MusicInfoResult),
                                              CastEnd()};
// Only the result with the same element type is listed, so a song result is refused where a
// collection of tree nodes is wanted.
swig_cast_info casts_MusicTreeInfoCollection[] = {
    CastFrom(type_MusicTreeInfoCollection),
    CastFrom<Result<MusicTreeInfo>, Collection<MusicTreeInfo>>(type_MusicTreeInfoResult), CastEnd()};
swig_cast_info casts_PlaylistInfoCollection[] = {
    CastFrom(type_PlaylistInfoCollection),
    CastFrom<Result<PlaylistInfo>, Collection<PlaylistInfo>>(type_PlaylistInfoResult), CastEnd()};
// Lists with a single entry accept just the type itself, since nothing in this table derives from
// it. CastEnd is needed even so, because the list carries no length.
swig_cast_info casts_MusicBrowseStack[] = {CastFrom(type_MusicBrowseStack), CastEnd()};
swig_cast_info casts_MusicBrowseStackData[] = {CastFrom(type_MusicBrowseStackData), CastEnd()};
swig_cast_info casts_MusicConfig[] = {CastFrom(type_MusicConfig), CastEnd()};
swig_cast_info casts_MusicHelper[] = {CastFrom(type_MusicHelper), CastEnd()};
swig_cast_info casts_MusicPlayer[] = {CastFrom(type_MusicPlayer), CastEnd()};
swig_cast_info casts_MusicPropertyInfo[] = {CastFrom(type_MusicPropertyInfo), CastEnd()};
// There is no entry for the collections here: casts go from derived to base only, so a handle
// typed as a plain collection is refused where a query result is wanted, even if the object behind
// it is one.
swig_cast_info casts_MusicInfoResult[] = {CastFrom(type_MusicInfoResult), CastEnd()};
swig_cast_info casts_MusicTreeInfoResult[] = {CastFrom(type_MusicTreeInfoResult), CastEnd()};
swig_cast_info casts_PlaylistInfoResult[] = {CastFrom(type_PlaylistInfoResult), CastEnd()};
swig_cast_info casts_MusicDatabase[] = {CastFrom(type_MusicDatabase), CastEnd()};
swig_cast_info casts_MusicInfo[] = {CastFrom(type_MusicInfo), CastEnd()};
swig_cast_info casts_MusicTreeInfo[] = {CastFrom(type_MusicTreeInfo), CastEnd()};
swig_cast_info casts_MusicWhereConditions[] = {CastFrom(type_MusicWhereConditions), CastEnd()};
swig_cast_info casts_PlaylistInfo[] = {CastFrom(type_PlaylistInfo), CastEnd()};
// The root of both families, so indirect descendants are listed as well as direct ones, each with
// its own cast straight to ICollectionNotify. A song result, for example, matches its own entry
// here and does not pass through the collection's list. The cast has to be made from the exact
// derived type, since a base can sit at a different address inside the object. ILibraryGenerator
// is left out because it is a separate base and not a kind of ICollectionNotify.
swig_cast_info casts_ICollectionNotify[] = {
    CastFrom(type_ICollectionNotify),
    CastFrom<Collection<MusicInfo>, ICollectionNotify>(type_MusicInfoCollection),
    CastFrom<Collection<MusicTreeInfo>, ICollectionNotify>(type_MusicTreeInfoCollection),
    CastFrom<Collection<PlaylistInfo>, ICollectionNotify>(type_PlaylistInfoCollection),
    CastFrom<Result<MusicInfo>, ICollectionNotify>(type_MusicInfoResult),
    CastFrom<Result<MusicTreeInfo>, ICollectionNotify>(type_MusicTreeInfoResult),
    CastFrom<Result<PlaylistInfo>, ICollectionNotify>(type_PlaylistInfoResult),
    CastFrom<IGenerator, ICollectionNotify>(type_IGenerator),
    CastFrom<IItemGenerator, ICollectionNotify>(type_IItemGenerator),
    CastFrom<GeneratorBase<MusicInfo>, ICollectionNotify>(type_MusicInfoGeneratorBase),
    CastFrom<GeneratorBase<MusicTreeInfo>, ICollectionNotify>(type_MusicTreeInfoGeneratorBase),
    CastFrom<GeneratorBase<PlaylistInfo>, ICollectionNotify>(type_PlaylistInfoGeneratorBase),
    CastFrom<Generator<MusicInfo>, ICollectionNotify>(type_MusicInfoGenerator),
    CastFrom<Generator<MusicTreeInfo>, ICollectionNotify>(type_MusicTreeInfoGenerator),
    CastFrom<Generator<PlaylistInfo>, ICollectionNotify>(type_PlaylistInfoGenerator),
    CastEnd()};
// Collections and results are absent because they are lists but not generators. What remains is
// IItemGenerator with the three bases and three library generators below it.
swig_cast_info casts_IGenerator[] = {
    CastFrom(type_IGenerator),
    CastFrom<IItemGenerator, IGenerator>(type_IItemGenerator),
    CastFrom<GeneratorBase<MusicInfo>, IGenerator>(type_MusicInfoGeneratorBase),
    CastFrom<GeneratorBase<MusicTreeInfo>, IGenerator>(type_MusicTreeInfoGeneratorBase),
    CastFrom<GeneratorBase<PlaylistInfo>, IGenerator>(type_PlaylistInfoGeneratorBase),
    CastFrom<Generator<MusicInfo>, IGenerator>(type_MusicInfoGenerator),
    CastFrom<Generator<MusicTreeInfo>, IGenerator>(type_MusicTreeInfoGenerator),
    CastFrom<Generator<PlaylistInfo>, IGenerator>(type_PlaylistInfoGenerator),
    CastEnd()};
// The same chain one level down: IGenerator itself is not listed, since a general generator need
// not be an item generator.
swig_cast_info casts_IItemGenerator[] = {
    CastFrom(type_IItemGenerator),
    CastFrom<GeneratorBase<MusicInfo>, IItemGenerator>(type_MusicInfoGeneratorBase),
    CastFrom<GeneratorBase<MusicTreeInfo>, IItemGenerator>(type_MusicTreeInfoGeneratorBase),
    CastFrom<GeneratorBase<PlaylistInfo>, IItemGenerator>(type_PlaylistInfoGeneratorBase),
    CastFrom<Generator<MusicInfo>, IItemGenerator>(type_MusicInfoGenerator),
    CastFrom<Generator<MusicTreeInfo>, IItemGenerator>(type_MusicTreeInfoGenerator),
    CastFrom<Generator<PlaylistInfo>, IItemGenerator>(type_PlaylistInfoGenerator),
    CastEnd()};
// The second base of the library generators. Only those three derive from it, so an
// ItemGeneratorBase handle is refused here although it is accepted as an IItemGenerator.
swig_cast_info casts_ILibraryGenerator[] = {
    CastFrom(type_ILibraryGenerator),
    CastFrom<Generator<MusicInfo>, ILibraryGenerator>(type_MusicInfoGenerator),
    CastFrom<Generator<MusicTreeInfo>, ILibraryGenerator>(type_MusicTreeInfoGenerator),
    CastFrom<Generator<PlaylistInfo>, ILibraryGenerator>(type_PlaylistInfoGenerator),
    CastEnd()};
// The last step of the chain, and again bound to one element type: the song base accepts the song
// library generator and no other.
swig_cast_info casts_MusicInfoGeneratorBase[] = {
    CastFrom(type_MusicInfoGeneratorBase),
    CastFrom<Generator<MusicInfo>, GeneratorBase<MusicInfo>>(type_MusicInfoGenerator), CastEnd()};
swig_cast_info casts_MusicTreeInfoGeneratorBase[] = {
    CastFrom(type_MusicTreeInfoGeneratorBase),
    CastFrom<Generator<MusicTreeInfo>, GeneratorBase<MusicTreeInfo>>(type_MusicTreeInfoGenerator), CastEnd()};
swig_cast_info casts_PlaylistInfoGeneratorBase[] = {
    CastFrom(type_PlaylistInfoGeneratorBase),
    CastFrom<Generator<PlaylistInfo>, GeneratorBase<PlaylistInfo>>(type_PlaylistInfoGenerator), CastEnd()};
// Nothing derives from the library generators, so each is accepted only as itself. A handle typed
// as one of their bases does not convert down to them.
swig_cast_info casts_MusicInfoGenerator[] = {CastFrom(type_MusicInfoGenerator), CastEnd()};
swig_cast_info casts_MusicTreeInfoGenerator[] = {CastFrom(type_MusicTreeInfoGenerator), CastEnd()};
swig_cast_info casts_PlaylistInfoGenerator[] = {CastFrom(type_PlaylistInfoGenerator), CastEnd()};

// Each row joins a record to its cast list, and the two must name the same type. Rows follow the
// byte order of the mangled names, in which capitals come before small letters: "_p_ICollection"
// precedes "_p_Parvel", and "Services" precedes "database" because S is 83 and d is 100. A name
// that begins another comes first, so MusicBrowseStack stands before MusicBrowseStackData. A row
// out of order can make the binary search miss its type or others.
const swig_type_entry kTypes[] = {
    TypeEntry<Collection<MusicInfo>>(type_MusicInfoCollection, casts_MusicInfoCollection),
    TypeEntry<Collection<MusicTreeInfo>>(type_MusicTreeInfoCollection, casts_MusicTreeInfoCollection),
    TypeEntry<Collection<PlaylistInfo>>(type_PlaylistInfoCollection, casts_PlaylistInfoCollection),
    TypeEntry<MusicBrowseStack>(type_MusicBrowseStack, casts_MusicBrowseStack),
    TypeEntry<MusicBrowseStackData>(type_MusicBrowseStackData, casts_MusicBrowseStackData),
    TypeEntry<MusicConfig>(type_MusicConfig, casts_MusicConfig),
    TypeEntry<MusicHelper>(type_MusicHelper, casts_MusicHelper),
    TypeEntry<MusicPlayer>(type_MusicPlayer, casts_MusicPlayer),
    TypeEntry<MusicPropertyInfo>(type_MusicPropertyInfo, casts_MusicPropertyInfo),
    TypeEntry<Result<MusicInfo>>(type_MusicInfoResult, casts_MusicInfoResult),
    TypeEntry<Result<MusicTreeInfo>>(type_MusicTreeInfoResult, casts_MusicTreeInfoResult),
    TypeEntry<Result<PlaylistInfo>>(type_PlaylistInfoResult, casts_PlaylistInfoResult),
    TypeEntry<database::MusicDatabase>(type_MusicDatabase, casts_MusicDatabase),
    TypeEntry<MusicInfo>(type_MusicInfo, casts_MusicInfo),
    TypeEntry<MusicTreeInfo>(type_MusicTreeInfo, casts_MusicTreeInfo),
    TypeEntry<database::MusicWhereConditions>(type_MusicWhereConditions, casts_MusicWhereConditions),
    TypeEntry<PlaylistInfo>(type_PlaylistInfo, casts_PlaylistInfo),
    type_GLESText.Entry(),
    TypeEntry<ICollectionNotify>(type_ICollectionNotify, casts_ICollectionNotify),
    TypeEntry<IGenerator>(type_IGenerator, casts_IGenerator),
    TypeEntry<IItemGenerator>(type_IItemGenerator, casts_IItemGenerator),
    TypeEntry<ILibraryGenerator>(type_ILibraryGenerator, casts_ILibraryGenerator),
    TypeEntry<GeneratorBase<MusicInfo>>(type_MusicInfoGeneratorBase, casts_MusicInfoGeneratorBase),
    TypeEntry<GeneratorBase<MusicTreeInfo>>(type_MusicTreeInfoGeneratorBase, casts_MusicTreeInfoGeneratorBase),
    TypeEntry<GeneratorBase<PlaylistInfo>>(type_PlaylistInfoGeneratorBase, casts_PlaylistInfoGeneratorBase),
    TypeEntry<Generator<MusicInfo>>(type_MusicInfoGenerator, casts_MusicInfoGenerator),
    TypeEntry<Generator<MusicTreeInfo>>(type_MusicTreeInfoGenerator, casts_MusicTreeInfoGenerator),
    TypeEntry<Generator<PlaylistInfo>>(type_PlaylistInfoGenerator, casts_PlaylistInfoGenerator),
    type_out_param_bool.Entry(),
    type_ILuaEvent.Entry(),
};

// Comes after the records, lists and table because objects in one file are initialized in the
// order they are defined. kTypes has no closing null row, so its length is taken from the array
// itself.
ModuleRecord module(kTypes);

}  // namespace

// Returns the same record on every call, and it lives until static objects are destroyed, so each
// script state that opens the module works from one table. Call it only after this file's static
// objects have been initialized.
swig_module_info* TypeTable() { return module.get(); }

// out_param_bool, GLESText, the events and the list interfaces are the engine module's classes: their types are
// declared here without a class, so the records keep the engine's classes whichever module opens last.
swig_lua_class* const kClasses[] = {&ICollectionMusicInfo_class,
                                    &ICollectionMusicTreeInfo_class,
                                    &ICollectionPlaylistInfo_class,
                                    &MusicBrowseStack_class,
                                    &MusicBrowseStackData_class,
                                    &MusicConfig_class,
                                    &MusicHelper_class,
                                    &MusicPlayer_class,
                                    &MusicPropertyInfo_class,
                                    &IQueryResultMusicInfo_class,
                                    &IQueryResultMusicTreeInfo_class,
                                    &IQueryResultPlaylistInfo_class,
                                    &MusicDatabase_class,
                                    &MusicInfo_class,
                                    &MusicTreeInfo_class,
                                    &MusicWhereConditions_class,
                                    &PlaylistInfo_class,
                                    &ItemGeneratorBaseMusicInfo_class,
                                    &ItemGeneratorBaseMusicTreeInfo_class,
                                    &ItemGeneratorBasePlaylistInfo_class,
                                    &LibraryGeneratorMusicInfo_class,
                                    &LibraryGeneratorMusicTreeInfo_class,
                                    &LibraryGeneratorPlaylistInfo_class,
                                    nullptr};

}  // namespace Parvel::Services::Melvane::script
