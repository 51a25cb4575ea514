// The module's type table, written out sorted by mangled name (types are found by binary search). Engine types
// are declared under the engine module's names, so their handles get the engine's classes; the casts let the
// engine's list members take this module's collections and generators, and the loader's members take the
// hotlist loader. FILETIME has no class: scripts only hold it and pass it back.

#include "FavoritesModuleTypes.h"

#include "ondrel/Movie.h"
#include "ondrel/lists/IListItem.h"
#include "ondrel/script/SharedTypeNames.h"
#include "tarnwell/out_param.h"
#include "tarnwell/swig/Types.h"

namespace Parvel::Services::WebFavorites::script {
namespace {

using namespace tarnwell::swig;
using Collection = ondrel::ICollection<WebFavorite>;
using Simple = WebFavoriteCollection;
using GeneratorBase = ondrel::ItemGeneratorBase<WebFavorite>;
using Generator = ondrel::LibraryGenerator<WebFavorite>;

swig_type_info type_FileTime = MakeType<platform::FILETIME>("_p_FILETIME", "FILETIME *");
swig_type_info type_OperaLoader = MakeType<OperaFavoriteLoader>("_p_Parvel__Services__WebFavorites__OperaFavoriteLoader",
                                                                "Parvel::Services::WebFavorites::OperaFavoriteLoader *");
swig_type_info type_Favorite = MakeType<WebFavorite>("_p_Parvel__Services__WebFavorites__WebFavorite",
                                                     "Parvel::Services::WebFavorites::WebFavorite *");
// The readable name is repeated in kOperaFavoriteLoaderBaseNames, which refers to the base class
// by this text; the two must stay identical, spaces included.
swig_type_info type_Loader = MakeType<WebFavoriteLoader>("_p_Parvel__Services__WebFavorites__WebFavoriteLoader",
                                                         "Parvel::Services::WebFavorites::WebFavoriteLoader *");
// In the mangled form "::" becomes "__", "<" becomes "T" and ">" becomes "_t", so
// SimpleCollection< ...WebFavorite > ends in "SimpleCollectionT...WebFavorite_t".
swig_type_info type_Simple =
    MakeType<Simple>("_p_Parvel__SimpleCollectionTParvel__Services__WebFavorites__WebFavorite_t",
                     "Parvel::SimpleCollection< Parvel::Services::WebFavorites::WebFavorite > *");
// A foreign type supplies its own table entry through Entry(), so it has no cast list below: this
// module adds no class that converts to it.
ForeignType<ondrel::Asset> type_Asset;
// Unlike the foreign types, the shared engine interfaces get a cast list of their own below,
// because classes of this module derive from them.
swig_type_info type_Notify = MakeSharedType<ondrel::ICollectionNotify>();
swig_type_info type_Collection =
    MakeType<Collection>("_p_ondrel__ICollectionTParvel__Services__WebFavorites__WebFavorite_t",
                         "ondrel::ICollection< Parvel::Services::WebFavorites::WebFavorite > *");
swig_type_info type_IGenerator = MakeSharedType<ondrel::IGenerator>();
swig_type_info type_IItemGenerator = MakeSharedType<ondrel::IItemGenerator>();
swig_type_info type_ILibraryGenerator = MakeSharedType<ondrel::ILibraryGenerator>();
ForeignType<ondrel::IListItem> type_IListItem;
swig_type_info type_GeneratorBase =
    MakeType<GeneratorBase>("_p_ondrel__ItemGeneratorBaseTParvel__Services__WebFavorites__WebFavorite_t",
                            "ondrel::ItemGeneratorBase< Parvel::Services::WebFavorites::WebFavorite > *");
swig_type_info type_Generator =
    MakeType<Generator>("_p_ondrel__LibraryGeneratorTParvel__Services__WebFavorites__WebFavorite_t",
                        "ondrel::LibraryGenerator< Parvel::Services::WebFavorites::WebFavorite > *");
ForeignType<ondrel::Movie> type_Movie;
ForeignType<ondrel::Node> type_Node;
ForeignType<ondrel::SceneGraphObject> type_SceneGraphObject;
ForeignType<tarnwell::out_param<bool>> type_OutBool;

// Each list belongs to the type a wrapper asks for and names the types whose handles it accepts,
// beginning with the type itself and closed by CastEnd. A list that holds only its own type
// accepts no other handle.
swig_cast_info casts_FileTime[] = {CastFrom(type_FileTime), CastEnd()};
swig_cast_info casts_OperaLoader[] = {CastFrom(type_OperaLoader), CastEnd()};
swig_cast_info casts_Favorite[] = {CastFrom(type_Favorite), CastEnd()};
// OperaFavoriteLoader registers no methods of its own, so Load and IsDataStaleSinceLoad reach it
// through the base class's wrappers; this cast is what lets them take its handle.
swig_cast_info casts_Loader[] = {CastFrom(type_Loader), CastFrom<OperaFavoriteLoader, WebFavoriteLoader>(type_OperaLoader),
                                 CastEnd()};
swig_cast_info casts_Simple[] = {CastFrom(type_Simple), CastEnd()};
// A lookup searches only the wanted type's own list and does not chain through others. Simple is
// therefore listed here as well as under Collection, and Generator as well as GeneratorBase; a new
// descendant has to be added to the list of every base it should pass for.
swig_cast_info casts_Notify[] = {CastFrom(type_Notify),
                                 CastFrom<Collection, ondrel::ICollectionNotify>(type_Collection),
                                 CastFrom<Simple, ondrel::ICollectionNotify>(type_Simple),
                                 CastFrom<GeneratorBase, ondrel::ICollectionNotify>(type_GeneratorBase),
                                 CastFrom<Generator, ondrel::ICollectionNotify>(type_Generator),
                                 CastEnd()};
// The template arguments give the derived type first and the base second. The conversion goes
// through the real C++ types because a base subobject may sit at another address than the whole
// object.
swig_cast_info casts_Collection[] = {CastFrom(type_Collection), CastFrom<Simple, Collection>(type_Simple), CastEnd()};
swig_cast_info casts_IGenerator[] = {CastFrom(type_IGenerator),
                                     CastFrom<GeneratorBase, ondrel::IGenerator>(type_GeneratorBase),
                                     CastFrom<Generator, ondrel::IGenerator>(type_Generator), CastEnd()};
swig_cast_info casts_IItemGenerator[] = {CastFrom(type_IItemGenerator),
                                         CastFrom<GeneratorBase, ondrel::IItemGenerator>(type_GeneratorBase),
                                         CastFrom<Generator, ondrel::IItemGenerator>(type_Generator), CastEnd()};
// GeneratorBase is absent here: ILibraryGenerator is a second base that only Generator brings in,
// as kLibraryGeneratorBaseNames also shows.
swig_cast_info casts_ILibraryGenerator[] = {CastFrom(type_ILibraryGenerator),
                                            CastFrom<Generator, ondrel::ILibraryGenerator>(type_Generator), CastEnd()};
swig_cast_info casts_GeneratorBase[] = {CastFrom(type_GeneratorBase), CastFrom<Generator, GeneratorBase>(type_Generator),
                                        CastEnd()};
// Casts run from derived to base only, so a GeneratorBase handle is refused where a Generator is
// wanted.
swig_cast_info casts_Generator[] = {CastFrom(type_Generator), CastEnd()};

// The order is by byte value of the mangled names, and a new entry must go in its sorted place or
// the binary search can miss it and its neighbours. Capitals come before small letters, so
// "_p_Parvel..." precedes "_p_ondrel..."; "Services" precedes "SimpleCollection" because 'e' is
// below 'i'; and WebFavorite precedes WebFavoriteLoader, being its prefix. Each entry must also
// pair a type with the cast list of that same type.
const swig_type_entry kTypes[] = {
    TypeEntry<platform::FILETIME>(type_FileTime, casts_FileTime),
    TypeEntry<OperaFavoriteLoader>(type_OperaLoader, casts_OperaLoader),
    TypeEntry<WebFavorite>(type_Favorite, casts_Favorite),
    TypeEntry<WebFavoriteLoader>(type_Loader, casts_Loader),
    TypeEntry<Simple>(type_Simple, casts_Simple),
    type_Asset.Entry(),
    TypeEntry<ondrel::ICollectionNotify>(type_Notify, casts_Notify),
    TypeEntry<Collection>(type_Collection, casts_Collection),
    TypeEntry<ondrel::IGenerator>(type_IGenerator, casts_IGenerator),
    TypeEntry<ondrel::IItemGenerator>(type_IItemGenerator, casts_IItemGenerator),
    TypeEntry<ondrel::ILibraryGenerator>(type_ILibraryGenerator, casts_ILibraryGenerator),
    type_IListItem.Entry(),
    TypeEntry<GeneratorBase>(type_GeneratorBase, casts_GeneratorBase),
    TypeEntry<Generator>(type_Generator, casts_Generator),
    type_Movie.Entry(),
    type_Node.Entry(),
    type_SceneGraphObject.Entry(),
    type_OutBool.Entry(),
};

// Defined after the table because objects in one source file are initialised in order of
// definition, so the entries are ready when the record is built over them.
ModuleRecord module(kTypes);

}  // namespace

// Hands out the same record on every call; it stays owned here, and luaopen_favorites_svc passes
// it on when a state opens the module.
swig_module_info* FavoritesTypes() { return module.get(); }

}  // namespace Parvel::Services::WebFavorites::script
