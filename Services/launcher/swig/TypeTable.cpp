// The module's type table (written out sorted by mangled name: types are found by binary search). Engine
// types are declared under the engine module's names, so that handles of them get the engine's classes (the
// out-parameters, images and events among them); the casts let engine members that expect a generator, a
// collection or a collection notifier take this module's, and LaunchItem's members take every item kind.

#include "ModuleTypes.h"

#include "ondrel/Asset.h"
#include "ondrel/Image.h"
#include "ondrel/Movie.h"
#include "ondrel/Node.h"
#include "ondrel/Vector3.h"
#include "ondrel/Vector3F.h"
#include "ondrel/lists/IListItem.h"
#include "ondrel/lists/LibraryGenerator.h"
#include "ondrel/script/SharedTypeNames.h"
#include "tarnwell/out_param.h"
#include "tarnwell/swig/Types.h"

#include <iterator>

namespace Orvo::Services::Launcher::script {
namespace {

using namespace tarnwell::swig;

// SWIG's runtime stores cast lists and client data in these records when the module loads and
// keeps pointers to them, so they are non-const and have static lifetime. The first string is the
// mangled name that lookups compare; the second is the readable C++ spelling, which SWIG shows in
// type errors. BOOL is the Windows typedef for int, so the template argument alone cannot tell it
// from int here, and it is the two strings that keep this type apart.
swig_type_info type_p_BOOL = MakeType<BOOL>("_p_BOOL", "BOOL *");
// The mangled name is built from the C++ spelling: _p_ stands for the pointer and __ for every ::,
// so Orvo::Services::Launcher::AsyncIconLoader * becomes
// _p_Orvo__Services__Launcher__AsyncIconLoader. A misspelling still compiles, since the string is
// plain data, but lookups by the right name would then miss the type. Besides its own cast list,
// this record is used as a source in the one for Parvel::IO::AsyncTask.
swig_type_info type_p_Orvo__Services__Launcher__AsyncIconLoader = MakeType<AsyncIconLoader>("_p_Orvo__Services__Launcher__AsyncIconLoader", "Orvo::Services::Launcher::AsyncIconLoader *");
swig_type_info type_p_Orvo__Services__Launcher__CompositeItem = MakeType<CompositeItem>("_p_Orvo__Services__Launcher__CompositeItem", "Orvo::Services::Launcher::CompositeItem *");
swig_type_info type_p_Orvo__Services__Launcher__CompositeManager = MakeType<CompositeManager>("_p_Orvo__Services__Launcher__CompositeManager", "Orvo::Services::Launcher::CompositeManager *");
// For a template, SWIG's mangling writes T for the opening bracket and _t for the closing one, so
// LICollection< ...::CompositeItem > ends in
// LICollectionTOrvo__Services__Launcher__CompositeItem_t. Each item type makes a separate,
// unrelated C++ class, which is why every kind needs a record of its own instead of one for
// LICollection as a whole.
swig_type_info type_p_Orvo__Services__Launcher__LICollectionTOrvo__Services__Launcher__CompositeItem_t = MakeType<LICollection<CompositeItem>>("_p_Orvo__Services__Launcher__LICollectionTOrvo__Services__Launcher__CompositeItem_t", "Orvo::Services::Launcher::LICollection< Orvo::Services::Launcher::CompositeItem > *");
swig_type_info type_p_Orvo__Services__Launcher__LICollectionTOrvo__Services__Launcher__OperatorItem_t = MakeType<LICollection<OperatorItem>>("_p_Orvo__Services__Launcher__LICollectionTOrvo__Services__Launcher__OperatorItem_t", "Orvo::Services::Launcher::LICollection< Orvo::Services::Launcher::OperatorItem > *");
swig_type_info type_p_Orvo__Services__Launcher__LICollectionTOrvo__Services__Launcher__ParvelItem_t = MakeType<LICollection<ParvelItem>>("_p_Orvo__Services__Launcher__LICollectionTOrvo__Services__Launcher__ParvelItem_t", "Orvo::Services::Launcher::LICollection< Orvo::Services::Launcher::ParvelItem > *");
swig_type_info type_p_Orvo__Services__Launcher__LICollectionTOrvo__Services__Launcher__PhoneItem_t = MakeType<LICollection<PhoneItem>>("_p_Orvo__Services__Launcher__LICollectionTOrvo__Services__Launcher__PhoneItem_t", "Orvo::Services::Launcher::LICollection< Orvo::Services::Launcher::PhoneItem > *");
swig_type_info type_p_Orvo__Services__Launcher__LICollectionTOrvo__Services__Launcher__ProgramFolderItem_t = MakeType<LICollection<ProgramFolderItem>>("_p_Orvo__Services__Launcher__LICollectionTOrvo__Services__Launcher__ProgramFolderItem_t", "Orvo::Services::Launcher::LICollection< Orvo::Services::Launcher::ProgramFolderItem > *");
// ProgramItem comes after ProgramFolderItem because the names first differ at F and I, and F is
// lower in byte order. The same rule puts ProgramFolderManager before ProgramItem further down.
swig_type_info type_p_Orvo__Services__Launcher__LICollectionTOrvo__Services__Launcher__ProgramItem_t = MakeType<LICollection<ProgramItem>>("_p_Orvo__Services__Launcher__LICollectionTOrvo__Services__Launcher__ProgramItem_t", "Orvo::Services::Launcher::LICollection< Orvo::Services::Launcher::ProgramItem > *");
swig_type_info type_p_Orvo__Services__Launcher__LaunchItem = MakeType<LaunchItem>("_p_Orvo__Services__Launcher__LaunchItem", "Orvo::Services::Launcher::LaunchItem *");
swig_type_info type_p_Orvo__Services__Launcher__OperatorItem = MakeType<OperatorItem>("_p_Orvo__Services__Launcher__OperatorItem", "Orvo::Services::Launcher::OperatorItem *");
swig_type_info type_p_Orvo__Services__Launcher__OperatorManager = MakeType<OperatorManager>("_p_Orvo__Services__Launcher__OperatorManager", "Orvo::Services::Launcher::OperatorManager *");
// ParvelItem and ParvelManager come before PhoneItem because a is lower than h. Both live in the
// Launcher namespace and are separate from the types under the Parvel namespace, whose mangled
// names start with _p_Parvel__ and sort after all the _p_Orvo__ ones.
swig_type_info type_p_Orvo__Services__Launcher__ParvelItem = MakeType<ParvelItem>("_p_Orvo__Services__Launcher__ParvelItem", "Orvo::Services::Launcher::ParvelItem *");
swig_type_info type_p_Orvo__Services__Launcher__ParvelManager = MakeType<ParvelManager>("_p_Orvo__Services__Launcher__ParvelManager", "Orvo::Services::Launcher::ParvelManager *");
swig_type_info type_p_Orvo__Services__Launcher__PhoneItem = MakeType<PhoneItem>("_p_Orvo__Services__Launcher__PhoneItem", "Orvo::Services::Launcher::PhoneItem *");
swig_type_info type_p_Orvo__Services__Launcher__PhoneManager = MakeType<PhoneManager>("_p_Orvo__Services__Launcher__PhoneManager", "Orvo::Services::Launcher::PhoneManager *");
// PlayerController appears here as a type of its own, and it also supplies the aliases TextValue,
// NumberValue and TimeValue, from which the three registry value records below are made. Changing
// one of those aliases changes the C++ type behind its record, but not the strings written there,
// so the two have to be edited together.
swig_type_info type_p_Orvo__Services__Launcher__PlayerController = MakeType<PlayerController>("_p_Orvo__Services__Launcher__PlayerController", "Orvo::Services::Launcher::PlayerController *");
swig_type_info type_p_Orvo__Services__Launcher__ProgramFolderItem = MakeType<ProgramFolderItem>("_p_Orvo__Services__Launcher__ProgramFolderItem", "Orvo::Services::Launcher::ProgramFolderItem *");
swig_type_info type_p_Orvo__Services__Launcher__ProgramFolderManager = MakeType<ProgramFolderManager>("_p_Orvo__Services__Launcher__ProgramFolderManager", "Orvo::Services::Launcher::ProgramFolderManager *");
swig_type_info type_p_Orvo__Services__Launcher__ProgramItem = MakeType<ProgramItem>("_p_Orvo__Services__Launcher__ProgramItem", "Orvo::Services::Launcher::ProgramItem *");
swig_type_info type_p_Orvo__Services__Launcher__ProgramManager = MakeType<ProgramManager>("_p_Orvo__Services__Launcher__ProgramManager", "Orvo::Services::Launcher::ProgramManager *");
// AsyncTask belongs to neither the launcher nor the engine namespace, so both of its names are
// written out here. It is registered as a conversion target: its cast list lets an AsyncIconLoader
// handle be passed where an AsyncTask pointer is expected.
swig_type_info type_p_Parvel__IO__AsyncTask = MakeType<Parvel::IO::AsyncTask>("_p_Parvel__IO__AsyncTask", "Parvel::IO::AsyncTask *");
// A ForeignType carries its own table row, which kTypes takes through Entry(), so there is no
// casts_ array for it below. That is the visible difference from the MakeType and MakeSharedType
// records, which are paired with a cast list by TypeEntry. A type that has to accept this module's
// classes as sources needs the second form.
ForeignType<ondrel::Asset> type_p_ondrel__Asset;
// MakeSharedType is given no strings, so the names are not repeated here, where they could drift
// from the engine module's. SWIG merges types between modules by comparing mangled names: when
// another loaded module already has the name, its record is used and the casts listed here are
// added to it. With a differing name, the casts would hang on a separate type and engine members
// would not see them.
swig_type_info type_p_ondrel__ICollectionNotify = MakeSharedType<ondrel::ICollectionNotify>();
// The template is the engine's but its argument is a launcher item, so these records take written
// names through MakeType instead of MakeSharedType. The engine prefix decides their place: they
// sort among the _p_ondrel__ names, after ICollectionNotify, because the N of Notify is lower than
// the T that opens the template argument.
swig_type_info type_p_ondrel__ICollectionTOrvo__Services__Launcher__CompositeItem_t = MakeType<ondrel::ICollection<CompositeItem>>("_p_ondrel__ICollectionTOrvo__Services__Launcher__CompositeItem_t", "ondrel::ICollection< Orvo::Services::Launcher::CompositeItem > *");
swig_type_info type_p_ondrel__ICollectionTOrvo__Services__Launcher__OperatorItem_t = MakeType<ondrel::ICollection<OperatorItem>>("_p_ondrel__ICollectionTOrvo__Services__Launcher__OperatorItem_t", "ondrel::ICollection< Orvo::Services::Launcher::OperatorItem > *");
swig_type_info type_p_ondrel__ICollectionTOrvo__Services__Launcher__ParvelItem_t = MakeType<ondrel::ICollection<ParvelItem>>("_p_ondrel__ICollectionTOrvo__Services__Launcher__ParvelItem_t", "ondrel::ICollection< Orvo::Services::Launcher::ParvelItem > *");
swig_type_info type_p_ondrel__ICollectionTOrvo__Services__Launcher__PhoneItem_t = MakeType<ondrel::ICollection<PhoneItem>>("_p_ondrel__ICollectionTOrvo__Services__Launcher__PhoneItem_t", "ondrel::ICollection< Orvo::Services::Launcher::PhoneItem > *");
swig_type_info type_p_ondrel__ICollectionTOrvo__Services__Launcher__ProgramFolderItem_t = MakeType<ondrel::ICollection<ProgramFolderItem>>("_p_ondrel__ICollectionTOrvo__Services__Launcher__ProgramFolderItem_t", "ondrel::ICollection< Orvo::Services::Launcher::ProgramFolderItem > *");
swig_type_info type_p_ondrel__ICollectionTOrvo__Services__Launcher__ProgramItem_t = MakeType<ondrel::ICollection<ProgramItem>>("_p_ondrel__ICollectionTOrvo__Services__Launcher__ProgramItem_t", "ondrel::ICollection< Orvo::Services::Launcher::ProgramItem > *");
// The three generator interfaces are separate conversion targets, and each has its own cast list
// below. SWIG looks for a source in the target's list and does not chain through a type in
// between, so acceptance as IItemGenerator does not bring acceptance as IGenerator; both have to
// be listed.
swig_type_info type_p_ondrel__IGenerator = MakeSharedType<ondrel::IGenerator>();
swig_type_info type_p_ondrel__IItemGenerator = MakeSharedType<ondrel::IItemGenerator>();
// This is the narrowest of the three generator interfaces in terms of accepted sources: its list
// takes the LibraryGenerator classes but not the ItemGeneratorBase ones. It sorts before IListItem
// because the names first differ at b and s.
swig_type_info type_p_ondrel__ILibraryGenerator = MakeSharedType<ondrel::ILibraryGenerator>();
ForeignType<ondrel::IListItem> type_p_ondrel__IListItem;
// This is a pointer to a pointer, so it is a different SWIG type from the record above it and a
// handle of one does not pass for the other. It is declared beside IListItem for reading, but its
// name starts with _p_p_, so its row in kTypes stands after the out-parameter rows. Declaration
// order here carries no meaning for the search; the row order there does.
ForeignType<ondrel::IListItem*> type_p_p_ondrel__IListItem;
ForeignType<ondrel::Image> type_p_ondrel__Image;
// ItemGeneratorBase is registered although LibraryGenerator has records too, because members may
// be declared on either class and a handle is checked against the type that a member names. The
// cast lists then let a LibraryGenerator of the same item kind stand in for its ItemGeneratorBase.
swig_type_info type_p_ondrel__ItemGeneratorBaseTOrvo__Services__Launcher__CompositeItem_t = MakeType<ondrel::ItemGeneratorBase<CompositeItem>>("_p_ondrel__ItemGeneratorBaseTOrvo__Services__Launcher__CompositeItem_t", "ondrel::ItemGeneratorBase< Orvo::Services::Launcher::CompositeItem > *");
swig_type_info type_p_ondrel__ItemGeneratorBaseTOrvo__Services__Launcher__OperatorItem_t = MakeType<ondrel::ItemGeneratorBase<OperatorItem>>("_p_ondrel__ItemGeneratorBaseTOrvo__Services__Launcher__OperatorItem_t", "ondrel::ItemGeneratorBase< Orvo::Services::Launcher::OperatorItem > *");
swig_type_info type_p_ondrel__ItemGeneratorBaseTOrvo__Services__Launcher__ParvelItem_t = MakeType<ondrel::ItemGeneratorBase<ParvelItem>>("_p_ondrel__ItemGeneratorBaseTOrvo__Services__Launcher__ParvelItem_t", "ondrel::ItemGeneratorBase< Orvo::Services::Launcher::ParvelItem > *");
swig_type_info type_p_ondrel__ItemGeneratorBaseTOrvo__Services__Launcher__PhoneItem_t = MakeType<ondrel::ItemGeneratorBase<PhoneItem>>("_p_ondrel__ItemGeneratorBaseTOrvo__Services__Launcher__PhoneItem_t", "ondrel::ItemGeneratorBase< Orvo::Services::Launcher::PhoneItem > *");
swig_type_info type_p_ondrel__ItemGeneratorBaseTOrvo__Services__Launcher__ProgramFolderItem_t = MakeType<ondrel::ItemGeneratorBase<ProgramFolderItem>>("_p_ondrel__ItemGeneratorBaseTOrvo__Services__Launcher__ProgramFolderItem_t", "ondrel::ItemGeneratorBase< Orvo::Services::Launcher::ProgramFolderItem > *");
swig_type_info type_p_ondrel__ItemGeneratorBaseTOrvo__Services__Launcher__ProgramItem_t = MakeType<ondrel::ItemGeneratorBase<ProgramItem>>("_p_ondrel__ItemGeneratorBaseTOrvo__Services__Launcher__ProgramItem_t", "ondrel::ItemGeneratorBase< Orvo::Services::Launcher::ProgramItem > *");
// These are the most derived generator types in the table. Each is named as a source in five lists
// besides its own: ItemGeneratorBase of the same item, IGenerator, IItemGenerator,
// ILibraryGenerator and ICollectionNotify. Removing a record therefore means removing its entry
// from all of those lists as well.
swig_type_info type_p_ondrel__LibraryGeneratorTOrvo__Services__Launcher__CompositeItem_t = MakeType<ondrel::LibraryGenerator<CompositeItem>>("_p_ondrel__LibraryGeneratorTOrvo__Services__Launcher__CompositeItem_t", "ondrel::LibraryGenerator< Orvo::Services::Launcher::CompositeItem > *");
swig_type_info type_p_ondrel__LibraryGeneratorTOrvo__Services__Launcher__OperatorItem_t = MakeType<ondrel::LibraryGenerator<OperatorItem>>("_p_ondrel__LibraryGeneratorTOrvo__Services__Launcher__OperatorItem_t", "ondrel::LibraryGenerator< Orvo::Services::Launcher::OperatorItem > *");
swig_type_info type_p_ondrel__LibraryGeneratorTOrvo__Services__Launcher__ParvelItem_t = MakeType<ondrel::LibraryGenerator<ParvelItem>>("_p_ondrel__LibraryGeneratorTOrvo__Services__Launcher__ParvelItem_t", "ondrel::LibraryGenerator< Orvo::Services::Launcher::ParvelItem > *");
swig_type_info type_p_ondrel__LibraryGeneratorTOrvo__Services__Launcher__PhoneItem_t = MakeType<ondrel::LibraryGenerator<PhoneItem>>("_p_ondrel__LibraryGeneratorTOrvo__Services__Launcher__PhoneItem_t", "ondrel::LibraryGenerator< Orvo::Services::Launcher::PhoneItem > *");
swig_type_info type_p_ondrel__LibraryGeneratorTOrvo__Services__Launcher__ProgramFolderItem_t = MakeType<ondrel::LibraryGenerator<ProgramFolderItem>>("_p_ondrel__LibraryGeneratorTOrvo__Services__Launcher__ProgramFolderItem_t", "ondrel::LibraryGenerator< Orvo::Services::Launcher::ProgramFolderItem > *");
swig_type_info type_p_ondrel__LibraryGeneratorTOrvo__Services__Launcher__ProgramItem_t = MakeType<ondrel::LibraryGenerator<ProgramItem>>("_p_ondrel__LibraryGeneratorTOrvo__Services__Launcher__ProgramItem_t", "ondrel::LibraryGenerator< Orvo::Services::Launcher::ProgramItem > *");
ForeignType<ondrel::Movie> type_p_ondrel__Movie;
ForeignType<ondrel::Node> type_p_ondrel__Node;
// Vector3 comes before Vector3F because a name that is a prefix of another compares lower when
// strings are ordered by byte.
ForeignType<ondrel::Vector3> type_p_ondrel__Vector3;
ForeignType<ondrel::Vector3F> type_p_ondrel__Vector3F;
// The bool out-parameter is declared here, while the ones for list items and the two vector types
// come from objects declared outside this file: outParamListItemType, outParamVector3FType and
// outParamVector3Type. Those add two rows apiece to kTypes, a shared one and a second one, so
// three objects account for six rows.
ForeignType<tarnwell::out_param<bool>> type_p_out_paramTbool_t;
// The mangled name of the three registry value types is a short form that does not follow from the
// C++ spelling beside it. Code that looks the type up by its mangled name has to use
// _p_registryvalue_string exactly, not a name derived from RegistryValue. This record pairs a
// BString with a BString.
swig_type_info type_p_registryvalue_string = MakeType<PlayerController::TextValue>("_p_registryvalue_string", "Parvel::Services::RegistryValue< Bstrlib::BString,Bstrlib::BString > *");
// Both template arguments are unsigned int here. The name is a prefix of the next record's name,
// so it has to come first in the table.
swig_type_info type_p_registryvalue_unsignedint = MakeType<PlayerController::NumberValue>("_p_registryvalue_unsignedint", "Parvel::Services::RegistryValue< unsigned int,unsigned int > *");
// This one mixes the two others, with unsigned int as the first argument and BString as the
// second. It is a distinct C++ class with no casts to or from its neighbours, so a handle of one
// registry value type is not accepted for another.
swig_type_info type_p_registryvalue_unsignedint_string = MakeType<PlayerController::TimeValue>("_p_registryvalue_unsignedint_string", "Parvel::Services::RegistryValue< unsigned int,Bstrlib::BString > *");
// The ILuaEvent row closes kTypes, since t is higher than the first letters of the names before
// it. It has no list among the arrays that follow, because a ForeignType brings its own row.
ForeignType<tarnwell::detail::ILuaEvent> type_p_tarnwell__detail__ILuaEvent;

// A cast list belongs to the target type and names the sources that may be converted to it. The
// first entry is the type itself, because SWIG checks a handle by searching the target's list, and
// without it a BOOL handle could fail its own check. CastEnd closes the list: SWIG walks the
// entries until it meets an empty one, so leaving it out would let the walk run past the array.
swig_cast_info casts_p_BOOL[] = {CastFrom(type_p_BOOL), CastEnd()};
swig_cast_info casts_p_Orvo__Services__Launcher__AsyncIconLoader[] = {CastFrom(type_p_Orvo__Services__Launcher__AsyncIconLoader), CastEnd()};
swig_cast_info casts_p_Orvo__Services__Launcher__CompositeItem[] = {CastFrom(type_p_Orvo__Services__Launcher__CompositeItem), CastEnd()};
swig_cast_info casts_p_Orvo__Services__Launcher__CompositeManager[] = {CastFrom(type_p_Orvo__Services__Launcher__CompositeManager), CastEnd()};
// An LICollection list holds just the collection itself, since conversions go from derived to
// base. The collection appears as a source in two other lists: ICollection of the same item and
// ICollectionNotify. An LICollection of ProgramItem is not accepted for one of CompositeItem,
// because no list joins two item kinds.
swig_cast_info casts_p_Orvo__Services__Launcher__LICollectionTOrvo__Services__Launcher__CompositeItem_t[] = {CastFrom(type_p_Orvo__Services__Launcher__LICollectionTOrvo__Services__Launcher__CompositeItem_t), CastEnd()};
swig_cast_info casts_p_Orvo__Services__Launcher__LICollectionTOrvo__Services__Launcher__OperatorItem_t[] = {CastFrom(type_p_Orvo__Services__Launcher__LICollectionTOrvo__Services__Launcher__OperatorItem_t), CastEnd()};
swig_cast_info casts_p_Orvo__Services__Launcher__LICollectionTOrvo__Services__Launcher__ParvelItem_t[] = {CastFrom(type_p_Orvo__Services__Launcher__LICollectionTOrvo__Services__Launcher__ParvelItem_t), CastEnd()};
swig_cast_info casts_p_Orvo__Services__Launcher__LICollectionTOrvo__Services__Launcher__PhoneItem_t[] = {CastFrom(type_p_Orvo__Services__Launcher__LICollectionTOrvo__Services__Launcher__PhoneItem_t), CastEnd()};
swig_cast_info casts_p_Orvo__Services__Launcher__LICollectionTOrvo__Services__Launcher__ProgramFolderItem_t[] = {CastFrom(type_p_Orvo__Services__Launcher__LICollectionTOrvo__Services__Launcher__ProgramFolderItem_t), CastEnd()};
swig_cast_info casts_p_Orvo__Services__Launcher__LICollectionTOrvo__Services__Launcher__ProgramItem_t[] = {CastFrom(type_p_Orvo__Services__Launcher__LICollectionTOrvo__Services__Launcher__ProgramItem_t), CastEnd()};
// Here the six item kinds are accepted as LaunchItem, so a member wrapped once for the base works
// on a handle of any of them. The two-argument form names source and target, because converting a
// derived pointer to a base can change the address in C++; treating the pointer as unchanged would
// be wrong in that case. The order of the sources does not matter for matching, as each appears
// once.
swig_cast_info casts_p_Orvo__Services__Launcher__LaunchItem[] = {CastFrom(type_p_Orvo__Services__Launcher__LaunchItem), CastFrom<ProgramItem, LaunchItem>(type_p_Orvo__Services__Launcher__ProgramItem), CastFrom<ProgramFolderItem, LaunchItem>(type_p_Orvo__Services__Launcher__ProgramFolderItem), CastFrom<ParvelItem, LaunchItem>(type_p_Orvo__Services__Launcher__ParvelItem), CastFrom<OperatorItem, LaunchItem>(type_p_Orvo__Services__Launcher__OperatorItem), CastFrom<PhoneItem, LaunchItem>(type_p_Orvo__Services__Launcher__PhoneItem), CastFrom<CompositeItem, LaunchItem>(type_p_Orvo__Services__Launcher__CompositeItem), CastEnd()};
// Conversion is one-way. A ProgramItem handle passes as LaunchItem, but the lists of the concrete
// item kinds contain only themselves, so a LaunchItem handle is rejected where OperatorItem or
// another concrete kind is required, even if the object behind it is of that kind.
swig_cast_info casts_p_Orvo__Services__Launcher__OperatorItem[] = {CastFrom(type_p_Orvo__Services__Launcher__OperatorItem), CastEnd()};
swig_cast_info casts_p_Orvo__Services__Launcher__OperatorManager[] = {CastFrom(type_p_Orvo__Services__Launcher__OperatorManager), CastEnd()};
swig_cast_info casts_p_Orvo__Services__Launcher__ParvelItem[] = {CastFrom(type_p_Orvo__Services__Launcher__ParvelItem), CastEnd()};
swig_cast_info casts_p_Orvo__Services__Launcher__ParvelManager[] = {CastFrom(type_p_Orvo__Services__Launcher__ParvelManager), CastEnd()};
swig_cast_info casts_p_Orvo__Services__Launcher__PhoneItem[] = {CastFrom(type_p_Orvo__Services__Launcher__PhoneItem), CastEnd()};
swig_cast_info casts_p_Orvo__Services__Launcher__PhoneManager[] = {CastFrom(type_p_Orvo__Services__Launcher__PhoneManager), CastEnd()};
swig_cast_info casts_p_Orvo__Services__Launcher__PlayerController[] = {CastFrom(type_p_Orvo__Services__Launcher__PlayerController), CastEnd()};
swig_cast_info casts_p_Orvo__Services__Launcher__ProgramFolderItem[] = {CastFrom(type_p_Orvo__Services__Launcher__ProgramFolderItem), CastEnd()};
swig_cast_info casts_p_Orvo__Services__Launcher__ProgramFolderManager[] = {CastFrom(type_p_Orvo__Services__Launcher__ProgramFolderManager), CastEnd()};
swig_cast_info casts_p_Orvo__Services__Launcher__ProgramItem[] = {CastFrom(type_p_Orvo__Services__Launcher__ProgramItem), CastEnd()};
swig_cast_info casts_p_Orvo__Services__Launcher__ProgramManager[] = {CastFrom(type_p_Orvo__Services__Launcher__ProgramManager), CastEnd()};
// Listing AsyncIconLoader here lets a loader be handed to members that take, or are declared on,
// AsyncTask. The loader's own list does not mention AsyncTask, so a plain task is not taken for an
// icon loader.
swig_cast_info casts_p_Parvel__IO__AsyncTask[] = {CastFrom(type_p_Parvel__IO__AsyncTask), CastFrom<AsyncIconLoader, Parvel::IO::AsyncTask>(type_p_Orvo__Services__Launcher__AsyncIconLoader), CastEnd()};
// The widest list: for each of the six item kinds it accepts LICollection, ICollection,
// ItemGeneratorBase and LibraryGenerator, which gives 6 x 4 = 24 sources, or 25 entries with the
// type itself. All four levels are spelled out because SWIG does not follow a chain such as
// LibraryGenerator to ItemGeneratorBase to ICollectionNotify. A source left out is refused at run
// time when a script passes it, and nothing fails at compile time.
swig_cast_info casts_p_ondrel__ICollectionNotify[] = {CastFrom(type_p_ondrel__ICollectionNotify), CastFrom<LICollection<ProgramItem>, ondrel::ICollectionNotify>(type_p_Orvo__Services__Launcher__LICollectionTOrvo__Services__Launcher__ProgramItem_t), CastFrom<ondrel::ICollection<ProgramItem>, ondrel::ICollectionNotify>(type_p_ondrel__ICollectionTOrvo__Services__Launcher__ProgramItem_t), CastFrom<ondrel::ItemGeneratorBase<ProgramItem>, ondrel::ICollectionNotify>(type_p_ondrel__ItemGeneratorBaseTOrvo__Services__Launcher__ProgramItem_t), CastFrom<ondrel::LibraryGenerator<ProgramItem>, ondrel::ICollectionNotify>(type_p_ondrel__LibraryGeneratorTOrvo__Services__Launcher__ProgramItem_t), CastFrom<LICollection<ProgramFolderItem>, ondrel::ICollectionNotify>(type_p_Orvo__Services__Launcher__LICollectionTOrvo__Services__Launcher__ProgramFolderItem_t), CastFrom<ondrel::ICollection<ProgramFolderItem>, ondrel::ICollectionNotify>(type_p_ondrel__ICollectionTOrvo__Services__Launcher__ProgramFolderItem_t), CastFrom<ondrel::ItemGeneratorBase<ProgramFolderItem>, ondrel::ICollectionNotify>(type_p_ondrel__ItemGeneratorBaseTOrvo__Services__Launcher__ProgramFolderItem_t), CastFrom<ondrel::LibraryGenerator<ProgramFolderItem>, ondrel::ICollectionNotify>(type_p_ondrel__LibraryGeneratorTOrvo__Services__Launcher__ProgramFolderItem_t), CastFrom<LICollection<ParvelItem>, ondrel::ICollectionNotify>(type_p_Orvo__Services__Launcher__LICollectionTOrvo__Services__Launcher__ParvelItem_t), CastFrom<ondrel::ICollection<ParvelItem>, ondrel::ICollectionNotify>(type_p_ondrel__ICollectionTOrvo__Services__Launcher__ParvelItem_t), CastFrom<ondrel::ItemGeneratorBase<ParvelItem>, ondrel::ICollectionNotify>(type_p_ondrel__ItemGeneratorBaseTOrvo__Services__Launcher__ParvelItem_t), CastFrom<ondrel::LibraryGenerator<ParvelItem>, ondrel::ICollectionNotify>(type_p_ondrel__LibraryGeneratorTOrvo__Services__Launcher__ParvelItem_t), CastFrom<LICollection<OperatorItem>, ondrel::ICollectionNotify>(type_p_Orvo__Services__Launcher__LICollectionTOrvo__Services__Launcher__OperatorItem_t), CastFrom<ondrel::ICollection<OperatorItem>, ondrel::ICollectionNotify>(type_p_ondrel__ICollectionTOrvo__Services__Launcher__OperatorItem_t), CastFrom<ondrel::ItemGeneratorBase<OperatorItem>, ondrel::ICollectionNotify>(type_p_ondrel__ItemGeneratorBaseTOrvo__Services__Launcher__OperatorItem_t), CastFrom<ondrel::LibraryGenerator<OperatorItem>, ondrel::ICollectionNotify>(type_p_ondrel__LibraryGeneratorTOrvo__Services__Launcher__OperatorItem_t), CastFrom<LICollection<PhoneItem>, ondrel::ICollectionNotify>(type_p_Orvo__Services__Launcher__LICollectionTOrvo__Services__Launcher__PhoneItem_t), CastFrom<ondrel::ICollection<PhoneItem>, ondrel::ICollectionNotify>(type_p_ondrel__ICollectionTOrvo__Services__Launcher__PhoneItem_t), CastFrom<ondrel::ItemGeneratorBase<PhoneItem>, ondrel::ICollectionNotify>(type_p_ondrel__ItemGeneratorBaseTOrvo__Services__Launcher__PhoneItem_t), CastFrom<ondrel::LibraryGenerator<PhoneItem>, ondrel::ICollectionNotify>(type_p_ondrel__LibraryGeneratorTOrvo__Services__Launcher__PhoneItem_t), CastFrom<LICollection<CompositeItem>, ondrel::ICollectionNotify>(type_p_Orvo__Services__Launcher__LICollectionTOrvo__Services__Launcher__CompositeItem_t), CastFrom<ondrel::ICollection<CompositeItem>, ondrel::ICollectionNotify>(type_p_ondrel__ICollectionTOrvo__Services__Launcher__CompositeItem_t), CastFrom<ondrel::ItemGeneratorBase<CompositeItem>, ondrel::ICollectionNotify>(type_p_ondrel__ItemGeneratorBaseTOrvo__Services__Launcher__CompositeItem_t), CastFrom<ondrel::LibraryGenerator<CompositeItem>, ondrel::ICollectionNotify>(type_p_ondrel__LibraryGeneratorTOrvo__Services__Launcher__CompositeItem_t), CastEnd()};
// Each ICollection accepts its own type and the LICollection of the same item kind, and nothing
// else. Generators are not listed, so an ItemGeneratorBase of CompositeItem is taken as an
// ICollectionNotify but not as an ICollection of CompositeItem.
swig_cast_info casts_p_ondrel__ICollectionTOrvo__Services__Launcher__CompositeItem_t[] = {CastFrom(type_p_ondrel__ICollectionTOrvo__Services__Launcher__CompositeItem_t), CastFrom<LICollection<CompositeItem>, ondrel::ICollection<CompositeItem>>(type_p_Orvo__Services__Launcher__LICollectionTOrvo__Services__Launcher__CompositeItem_t), CastEnd()};
swig_cast_info casts_p_ondrel__ICollectionTOrvo__Services__Launcher__OperatorItem_t[] = {CastFrom(type_p_ondrel__ICollectionTOrvo__Services__Launcher__OperatorItem_t), CastFrom<LICollection<OperatorItem>, ondrel::ICollection<OperatorItem>>(type_p_Orvo__Services__Launcher__LICollectionTOrvo__Services__Launcher__OperatorItem_t), CastEnd()};
swig_cast_info casts_p_ondrel__ICollectionTOrvo__Services__Launcher__ParvelItem_t[] = {CastFrom(type_p_ondrel__ICollectionTOrvo__Services__Launcher__ParvelItem_t), CastFrom<LICollection<ParvelItem>, ondrel::ICollection<ParvelItem>>(type_p_Orvo__Services__Launcher__LICollectionTOrvo__Services__Launcher__ParvelItem_t), CastEnd()};
swig_cast_info casts_p_ondrel__ICollectionTOrvo__Services__Launcher__PhoneItem_t[] = {CastFrom(type_p_ondrel__ICollectionTOrvo__Services__Launcher__PhoneItem_t), CastFrom<LICollection<PhoneItem>, ondrel::ICollection<PhoneItem>>(type_p_Orvo__Services__Launcher__LICollectionTOrvo__Services__Launcher__PhoneItem_t), CastEnd()};
swig_cast_info casts_p_ondrel__ICollectionTOrvo__Services__Launcher__ProgramFolderItem_t[] = {CastFrom(type_p_ondrel__ICollectionTOrvo__Services__Launcher__ProgramFolderItem_t), CastFrom<LICollection<ProgramFolderItem>, ondrel::ICollection<ProgramFolderItem>>(type_p_Orvo__Services__Launcher__LICollectionTOrvo__Services__Launcher__ProgramFolderItem_t), CastEnd()};
swig_cast_info casts_p_ondrel__ICollectionTOrvo__Services__Launcher__ProgramItem_t[] = {CastFrom(type_p_ondrel__ICollectionTOrvo__Services__Launcher__ProgramItem_t), CastFrom<LICollection<ProgramItem>, ondrel::ICollection<ProgramItem>>(type_p_Orvo__Services__Launcher__LICollectionTOrvo__Services__Launcher__ProgramItem_t), CastEnd()};
// Two generator classes for each of six item kinds give 12 sources, plus the interface itself.
// Collections are absent, so passing an LICollection where a generator is expected is a type error
// in the script. These entries matter across modules: they are what lets engine members with an
// IGenerator parameter recognise a generator that this module hands out.
swig_cast_info casts_p_ondrel__IGenerator[] = {CastFrom(type_p_ondrel__IGenerator), CastFrom<ondrel::ItemGeneratorBase<ProgramItem>, ondrel::IGenerator>(type_p_ondrel__ItemGeneratorBaseTOrvo__Services__Launcher__ProgramItem_t), CastFrom<ondrel::LibraryGenerator<ProgramItem>, ondrel::IGenerator>(type_p_ondrel__LibraryGeneratorTOrvo__Services__Launcher__ProgramItem_t), CastFrom<ondrel::ItemGeneratorBase<ProgramFolderItem>, ondrel::IGenerator>(type_p_ondrel__ItemGeneratorBaseTOrvo__Services__Launcher__ProgramFolderItem_t), CastFrom<ondrel::LibraryGenerator<ProgramFolderItem>, ondrel::IGenerator>(type_p_ondrel__LibraryGeneratorTOrvo__Services__Launcher__ProgramFolderItem_t), CastFrom<ondrel::ItemGeneratorBase<ParvelItem>, ondrel::IGenerator>(type_p_ondrel__ItemGeneratorBaseTOrvo__Services__Launcher__ParvelItem_t), CastFrom<ondrel::LibraryGenerator<ParvelItem>, ondrel::IGenerator>(type_p_ondrel__LibraryGeneratorTOrvo__Services__Launcher__ParvelItem_t), CastFrom<ondrel::ItemGeneratorBase<OperatorItem>, ondrel::IGenerator>(type_p_ondrel__ItemGeneratorBaseTOrvo__Services__Launcher__OperatorItem_t), CastFrom<ondrel::LibraryGenerator<OperatorItem>, ondrel::IGenerator>(type_p_ondrel__LibraryGeneratorTOrvo__Services__Launcher__OperatorItem_t), CastFrom<ondrel::ItemGeneratorBase<PhoneItem>, ondrel::IGenerator>(type_p_ondrel__ItemGeneratorBaseTOrvo__Services__Launcher__PhoneItem_t), CastFrom<ondrel::LibraryGenerator<PhoneItem>, ondrel::IGenerator>(type_p_ondrel__LibraryGeneratorTOrvo__Services__Launcher__PhoneItem_t), CastFrom<ondrel::ItemGeneratorBase<CompositeItem>, ondrel::IGenerator>(type_p_ondrel__ItemGeneratorBaseTOrvo__Services__Launcher__CompositeItem_t), CastFrom<ondrel::LibraryGenerator<CompositeItem>, ondrel::IGenerator>(type_p_ondrel__LibraryGeneratorTOrvo__Services__Launcher__CompositeItem_t), CastEnd()};
// The sources are the same 12 as for IGenerator, but the target differs, and so may the address:
// with several base classes, one object can have a different pointer for each interface. That is
// why each pair has its own CastFrom and the entries of one list cannot be reused in the other. A
// generator added to one list belongs in both.
swig_cast_info casts_p_ondrel__IItemGenerator[] = {CastFrom(type_p_ondrel__IItemGenerator), CastFrom<ondrel::ItemGeneratorBase<ProgramItem>, ondrel::IItemGenerator>(type_p_ondrel__ItemGeneratorBaseTOrvo__Services__Launcher__ProgramItem_t), CastFrom<ondrel::LibraryGenerator<ProgramItem>, ondrel::IItemGenerator>(type_p_ondrel__LibraryGeneratorTOrvo__Services__Launcher__ProgramItem_t), CastFrom<ondrel::ItemGeneratorBase<ProgramFolderItem>, ondrel::IItemGenerator>(type_p_ondrel__ItemGeneratorBaseTOrvo__Services__Launcher__ProgramFolderItem_t), CastFrom<ondrel::LibraryGenerator<ProgramFolderItem>, ondrel::IItemGenerator>(type_p_ondrel__LibraryGeneratorTOrvo__Services__Launcher__ProgramFolderItem_t), CastFrom<ondrel::ItemGeneratorBase<ParvelItem>, ondrel::IItemGenerator>(type_p_ondrel__ItemGeneratorBaseTOrvo__Services__Launcher__ParvelItem_t), CastFrom<ondrel::LibraryGenerator<ParvelItem>, ondrel::IItemGenerator>(type_p_ondrel__LibraryGeneratorTOrvo__Services__Launcher__ParvelItem_t), CastFrom<ondrel::ItemGeneratorBase<OperatorItem>, ondrel::IItemGenerator>(type_p_ondrel__ItemGeneratorBaseTOrvo__Services__Launcher__OperatorItem_t), CastFrom<ondrel::LibraryGenerator<OperatorItem>, ondrel::IItemGenerator>(type_p_ondrel__LibraryGeneratorTOrvo__Services__Launcher__OperatorItem_t), CastFrom<ondrel::ItemGeneratorBase<PhoneItem>, ondrel::IItemGenerator>(type_p_ondrel__ItemGeneratorBaseTOrvo__Services__Launcher__PhoneItem_t), CastFrom<ondrel::LibraryGenerator<PhoneItem>, ondrel::IItemGenerator>(type_p_ondrel__LibraryGeneratorTOrvo__Services__Launcher__PhoneItem_t), CastFrom<ondrel::ItemGeneratorBase<CompositeItem>, ondrel::IItemGenerator>(type_p_ondrel__ItemGeneratorBaseTOrvo__Services__Launcher__CompositeItem_t), CastFrom<ondrel::LibraryGenerator<CompositeItem>, ondrel::IItemGenerator>(type_p_ondrel__LibraryGeneratorTOrvo__Services__Launcher__CompositeItem_t), CastEnd()};
// Six sources, one LibraryGenerator for each item kind. A new item kind X touches the shared lists
// in ten places: one entry here, two in IGenerator, two in IItemGenerator, four in
// ICollectionNotify and one in LaunchItem. It also needs its own records, lists and rows, with
// LICollection of X in the ICollection list and LibraryGenerator of X in the ItemGeneratorBase
// list.
swig_cast_info casts_p_ondrel__ILibraryGenerator[] = {CastFrom(type_p_ondrel__ILibraryGenerator), CastFrom<ondrel::LibraryGenerator<ProgramItem>, ondrel::ILibraryGenerator>(type_p_ondrel__LibraryGeneratorTOrvo__Services__Launcher__ProgramItem_t), CastFrom<ondrel::LibraryGenerator<ProgramFolderItem>, ondrel::ILibraryGenerator>(type_p_ondrel__LibraryGeneratorTOrvo__Services__Launcher__ProgramFolderItem_t), CastFrom<ondrel::LibraryGenerator<ParvelItem>, ondrel::ILibraryGenerator>(type_p_ondrel__LibraryGeneratorTOrvo__Services__Launcher__ParvelItem_t), CastFrom<ondrel::LibraryGenerator<OperatorItem>, ondrel::ILibraryGenerator>(type_p_ondrel__LibraryGeneratorTOrvo__Services__Launcher__OperatorItem_t), CastFrom<ondrel::LibraryGenerator<PhoneItem>, ondrel::ILibraryGenerator>(type_p_ondrel__LibraryGeneratorTOrvo__Services__Launcher__PhoneItem_t), CastFrom<ondrel::LibraryGenerator<CompositeItem>, ondrel::ILibraryGenerator>(type_p_ondrel__LibraryGeneratorTOrvo__Services__Launcher__CompositeItem_t), CastEnd()};
// A LibraryGenerator of CompositeItem is accepted here because it is listed directly; the shared
// interface lists do not help, since they describe conversions to other targets. The item kind has
// to match: the LibraryGenerator of PhoneItem appears in the PhoneItem version of this list and
// not in this one.
swig_cast_info casts_p_ondrel__ItemGeneratorBaseTOrvo__Services__Launcher__CompositeItem_t[] = {CastFrom(type_p_ondrel__ItemGeneratorBaseTOrvo__Services__Launcher__CompositeItem_t), CastFrom<ondrel::LibraryGenerator<CompositeItem>, ondrel::ItemGeneratorBase<CompositeItem>>(type_p_ondrel__LibraryGeneratorTOrvo__Services__Launcher__CompositeItem_t), CastEnd()};
swig_cast_info casts_p_ondrel__ItemGeneratorBaseTOrvo__Services__Launcher__OperatorItem_t[] = {CastFrom(type_p_ondrel__ItemGeneratorBaseTOrvo__Services__Launcher__OperatorItem_t), CastFrom<ondrel::LibraryGenerator<OperatorItem>, ondrel::ItemGeneratorBase<OperatorItem>>(type_p_ondrel__LibraryGeneratorTOrvo__Services__Launcher__OperatorItem_t), CastEnd()};
swig_cast_info casts_p_ondrel__ItemGeneratorBaseTOrvo__Services__Launcher__ParvelItem_t[] = {CastFrom(type_p_ondrel__ItemGeneratorBaseTOrvo__Services__Launcher__ParvelItem_t), CastFrom<ondrel::LibraryGenerator<ParvelItem>, ondrel::ItemGeneratorBase<ParvelItem>>(type_p_ondrel__LibraryGeneratorTOrvo__Services__Launcher__ParvelItem_t), CastEnd()};
swig_cast_info casts_p_ondrel__ItemGeneratorBaseTOrvo__Services__Launcher__PhoneItem_t[] = {CastFrom(type_p_ondrel__ItemGeneratorBaseTOrvo__Services__Launcher__PhoneItem_t), CastFrom<ondrel::LibraryGenerator<PhoneItem>, ondrel::ItemGeneratorBase<PhoneItem>>(type_p_ondrel__LibraryGeneratorTOrvo__Services__Launcher__PhoneItem_t), CastEnd()};
swig_cast_info casts_p_ondrel__ItemGeneratorBaseTOrvo__Services__Launcher__ProgramFolderItem_t[] = {CastFrom(type_p_ondrel__ItemGeneratorBaseTOrvo__Services__Launcher__ProgramFolderItem_t), CastFrom<ondrel::LibraryGenerator<ProgramFolderItem>, ondrel::ItemGeneratorBase<ProgramFolderItem>>(type_p_ondrel__LibraryGeneratorTOrvo__Services__Launcher__ProgramFolderItem_t), CastEnd()};
swig_cast_info casts_p_ondrel__ItemGeneratorBaseTOrvo__Services__Launcher__ProgramItem_t[] = {CastFrom(type_p_ondrel__ItemGeneratorBaseTOrvo__Services__Launcher__ProgramItem_t), CastFrom<ondrel::LibraryGenerator<ProgramItem>, ondrel::ItemGeneratorBase<ProgramItem>>(type_p_ondrel__LibraryGeneratorTOrvo__Services__Launcher__ProgramItem_t), CastEnd()};
// Nothing in this table converts to a LibraryGenerator apart from the type itself. A handle known
// only as ItemGeneratorBase or ILibraryGenerator therefore cannot be passed back where the full
// class is required.
swig_cast_info casts_p_ondrel__LibraryGeneratorTOrvo__Services__Launcher__CompositeItem_t[] = {CastFrom(type_p_ondrel__LibraryGeneratorTOrvo__Services__Launcher__CompositeItem_t), CastEnd()};
swig_cast_info casts_p_ondrel__LibraryGeneratorTOrvo__Services__Launcher__OperatorItem_t[] = {CastFrom(type_p_ondrel__LibraryGeneratorTOrvo__Services__Launcher__OperatorItem_t), CastEnd()};
swig_cast_info casts_p_ondrel__LibraryGeneratorTOrvo__Services__Launcher__ParvelItem_t[] = {CastFrom(type_p_ondrel__LibraryGeneratorTOrvo__Services__Launcher__ParvelItem_t), CastEnd()};
swig_cast_info casts_p_ondrel__LibraryGeneratorTOrvo__Services__Launcher__PhoneItem_t[] = {CastFrom(type_p_ondrel__LibraryGeneratorTOrvo__Services__Launcher__PhoneItem_t), CastEnd()};
swig_cast_info casts_p_ondrel__LibraryGeneratorTOrvo__Services__Launcher__ProgramFolderItem_t[] = {CastFrom(type_p_ondrel__LibraryGeneratorTOrvo__Services__Launcher__ProgramFolderItem_t), CastEnd()};
swig_cast_info casts_p_ondrel__LibraryGeneratorTOrvo__Services__Launcher__ProgramItem_t[] = {CastFrom(type_p_ondrel__LibraryGeneratorTOrvo__Services__Launcher__ProgramItem_t), CastEnd()};
// The registry value types stand alone: each of the three lists has just the type itself. They
// still need a list, because TypeEntry pairs every record with one, and the self entry is what a
// handle check finds.
swig_cast_info casts_p_registryvalue_string[] = {CastFrom(type_p_registryvalue_string), CastEnd()};
swig_cast_info casts_p_registryvalue_unsignedint[] = {CastFrom(type_p_registryvalue_unsignedint), CastEnd()};
swig_cast_info casts_p_registryvalue_unsignedint_string[] = {CastFrom(type_p_registryvalue_unsignedint_string), CastEnd()};

// Each row joins a record to its cast list, and the template argument repeats the type given to
// MakeType, so a new type needs all three to agree. Insert rows by byte order of the mangled name,
// not beside related types: capitals come before small letters, so BOOL, Orvo and Parvel precede
// ondrel, out_param, p_ondrel, registryvalue and tarnwell. A misplaced row can make the binary
// search miss it or others. The 58 records above plus six out-parameter rows make 64.
const swig_type_entry kTypes[] = {
    TypeEntry<BOOL>(type_p_BOOL, casts_p_BOOL),
    TypeEntry<AsyncIconLoader>(type_p_Orvo__Services__Launcher__AsyncIconLoader, casts_p_Orvo__Services__Launcher__AsyncIconLoader),
    TypeEntry<CompositeItem>(type_p_Orvo__Services__Launcher__CompositeItem, casts_p_Orvo__Services__Launcher__CompositeItem),
    TypeEntry<CompositeManager>(type_p_Orvo__Services__Launcher__CompositeManager, casts_p_Orvo__Services__Launcher__CompositeManager),
    TypeEntry<LICollection<CompositeItem>>(type_p_Orvo__Services__Launcher__LICollectionTOrvo__Services__Launcher__CompositeItem_t, casts_p_Orvo__Services__Launcher__LICollectionTOrvo__Services__Launcher__CompositeItem_t),
    TypeEntry<LICollection<OperatorItem>>(type_p_Orvo__Services__Launcher__LICollectionTOrvo__Services__Launcher__OperatorItem_t, casts_p_Orvo__Services__Launcher__LICollectionTOrvo__Services__Launcher__OperatorItem_t),
    TypeEntry<LICollection<ParvelItem>>(type_p_Orvo__Services__Launcher__LICollectionTOrvo__Services__Launcher__ParvelItem_t, casts_p_Orvo__Services__Launcher__LICollectionTOrvo__Services__Launcher__ParvelItem_t),
    TypeEntry<LICollection<PhoneItem>>(type_p_Orvo__Services__Launcher__LICollectionTOrvo__Services__Launcher__PhoneItem_t, casts_p_Orvo__Services__Launcher__LICollectionTOrvo__Services__Launcher__PhoneItem_t),
    TypeEntry<LICollection<ProgramFolderItem>>(type_p_Orvo__Services__Launcher__LICollectionTOrvo__Services__Launcher__ProgramFolderItem_t, casts_p_Orvo__Services__Launcher__LICollectionTOrvo__Services__Launcher__ProgramFolderItem_t),
    TypeEntry<LICollection<ProgramItem>>(type_p_Orvo__Services__Launcher__LICollectionTOrvo__Services__Launcher__ProgramItem_t, casts_p_Orvo__Services__Launcher__LICollectionTOrvo__Services__Launcher__ProgramItem_t),
    TypeEntry<LaunchItem>(type_p_Orvo__Services__Launcher__LaunchItem, casts_p_Orvo__Services__Launcher__LaunchItem),
    TypeEntry<OperatorItem>(type_p_Orvo__Services__Launcher__OperatorItem, casts_p_Orvo__Services__Launcher__OperatorItem),
    TypeEntry<OperatorManager>(type_p_Orvo__Services__Launcher__OperatorManager, casts_p_Orvo__Services__Launcher__OperatorManager),
    TypeEntry<ParvelItem>(type_p_Orvo__Services__Launcher__ParvelItem, casts_p_Orvo__Services__Launcher__ParvelItem),
    TypeEntry<ParvelManager>(type_p_Orvo__Services__Launcher__ParvelManager, casts_p_Orvo__Services__Launcher__ParvelManager),
    TypeEntry<PhoneItem>(type_p_Orvo__Services__Launcher__PhoneItem, casts_p_Orvo__Services__Launcher__PhoneItem),
    TypeEntry<PhoneManager>(type_p_Orvo__Services__Launcher__PhoneManager, casts_p_Orvo__Services__Launcher__PhoneManager),
    TypeEntry<PlayerController>(type_p_Orvo__Services__Launcher__PlayerController, casts_p_Orvo__Services__Launcher__PlayerController),
    TypeEntry<ProgramFolderItem>(type_p_Orvo__Services__Launcher__ProgramFolderItem, casts_p_Orvo__Services__Launcher__ProgramFolderItem),
    TypeEntry<ProgramFolderManager>(type_p_Orvo__Services__Launcher__ProgramFolderManager, casts_p_Orvo__Services__Launcher__ProgramFolderManager),
    TypeEntry<ProgramItem>(type_p_Orvo__Services__Launcher__ProgramItem, casts_p_Orvo__Services__Launcher__ProgramItem),
    TypeEntry<ProgramManager>(type_p_Orvo__Services__Launcher__ProgramManager, casts_p_Orvo__Services__Launcher__ProgramManager),
    TypeEntry<Parvel::IO::AsyncTask>(type_p_Parvel__IO__AsyncTask, casts_p_Parvel__IO__AsyncTask),
    type_p_ondrel__Asset.Entry(),
    TypeEntry<ondrel::ICollectionNotify>(type_p_ondrel__ICollectionNotify, casts_p_ondrel__ICollectionNotify),
    TypeEntry<ondrel::ICollection<CompositeItem>>(type_p_ondrel__ICollectionTOrvo__Services__Launcher__CompositeItem_t, casts_p_ondrel__ICollectionTOrvo__Services__Launcher__CompositeItem_t),
    TypeEntry<ondrel::ICollection<OperatorItem>>(type_p_ondrel__ICollectionTOrvo__Services__Launcher__OperatorItem_t, casts_p_ondrel__ICollectionTOrvo__Services__Launcher__OperatorItem_t),
    TypeEntry<ondrel::ICollection<ParvelItem>>(type_p_ondrel__ICollectionTOrvo__Services__Launcher__ParvelItem_t, casts_p_ondrel__ICollectionTOrvo__Services__Launcher__ParvelItem_t),
    TypeEntry<ondrel::ICollection<PhoneItem>>(type_p_ondrel__ICollectionTOrvo__Services__Launcher__PhoneItem_t, casts_p_ondrel__ICollectionTOrvo__Services__Launcher__PhoneItem_t),
    TypeEntry<ondrel::ICollection<ProgramFolderItem>>(type_p_ondrel__ICollectionTOrvo__Services__Launcher__ProgramFolderItem_t, casts_p_ondrel__ICollectionTOrvo__Services__Launcher__ProgramFolderItem_t),
    TypeEntry<ondrel::ICollection<ProgramItem>>(type_p_ondrel__ICollectionTOrvo__Services__Launcher__ProgramItem_t, casts_p_ondrel__ICollectionTOrvo__Services__Launcher__ProgramItem_t),
    TypeEntry<ondrel::IGenerator>(type_p_ondrel__IGenerator, casts_p_ondrel__IGenerator),
    TypeEntry<ondrel::IItemGenerator>(type_p_ondrel__IItemGenerator, casts_p_ondrel__IItemGenerator),
    TypeEntry<ondrel::ILibraryGenerator>(type_p_ondrel__ILibraryGenerator, casts_p_ondrel__ILibraryGenerator),
    type_p_ondrel__IListItem.Entry(),
    type_p_ondrel__Image.Entry(),
    TypeEntry<ondrel::ItemGeneratorBase<CompositeItem>>(type_p_ondrel__ItemGeneratorBaseTOrvo__Services__Launcher__CompositeItem_t, casts_p_ondrel__ItemGeneratorBaseTOrvo__Services__Launcher__CompositeItem_t),
    TypeEntry<ondrel::ItemGeneratorBase<OperatorItem>>(type_p_ondrel__ItemGeneratorBaseTOrvo__Services__Launcher__OperatorItem_t, casts_p_ondrel__ItemGeneratorBaseTOrvo__Services__Launcher__OperatorItem_t),
    TypeEntry<ondrel::ItemGeneratorBase<ParvelItem>>(type_p_ondrel__ItemGeneratorBaseTOrvo__Services__Launcher__ParvelItem_t, casts_p_ondrel__ItemGeneratorBaseTOrvo__Services__Launcher__ParvelItem_t),
    TypeEntry<ondrel::ItemGeneratorBase<PhoneItem>>(type_p_ondrel__ItemGeneratorBaseTOrvo__Services__Launcher__PhoneItem_t, casts_p_ondrel__ItemGeneratorBaseTOrvo__Services__Launcher__PhoneItem_t),
    TypeEntry<ondrel::ItemGeneratorBase<ProgramFolderItem>>(type_p_ondrel__ItemGeneratorBaseTOrvo__Services__Launcher__ProgramFolderItem_t, casts_p_ondrel__ItemGeneratorBaseTOrvo__Services__Launcher__ProgramFolderItem_t),
    TypeEntry<ondrel::ItemGeneratorBase<ProgramItem>>(type_p_ondrel__ItemGeneratorBaseTOrvo__Services__Launcher__ProgramItem_t, casts_p_ondrel__ItemGeneratorBaseTOrvo__Services__Launcher__ProgramItem_t),
    TypeEntry<ondrel::LibraryGenerator<CompositeItem>>(type_p_ondrel__LibraryGeneratorTOrvo__Services__Launcher__CompositeItem_t, casts_p_ondrel__LibraryGeneratorTOrvo__Services__Launcher__CompositeItem_t),
    TypeEntry<ondrel::LibraryGenerator<OperatorItem>>(type_p_ondrel__LibraryGeneratorTOrvo__Services__Launcher__OperatorItem_t, casts_p_ondrel__LibraryGeneratorTOrvo__Services__Launcher__OperatorItem_t),
    TypeEntry<ondrel::LibraryGenerator<ParvelItem>>(type_p_ondrel__LibraryGeneratorTOrvo__Services__Launcher__ParvelItem_t, casts_p_ondrel__LibraryGeneratorTOrvo__Services__Launcher__ParvelItem_t),
    TypeEntry<ondrel::LibraryGenerator<PhoneItem>>(type_p_ondrel__LibraryGeneratorTOrvo__Services__Launcher__PhoneItem_t, casts_p_ondrel__LibraryGeneratorTOrvo__Services__Launcher__PhoneItem_t),
    TypeEntry<ondrel::LibraryGenerator<ProgramFolderItem>>(type_p_ondrel__LibraryGeneratorTOrvo__Services__Launcher__ProgramFolderItem_t, casts_p_ondrel__LibraryGeneratorTOrvo__Services__Launcher__ProgramFolderItem_t),
    TypeEntry<ondrel::LibraryGenerator<ProgramItem>>(type_p_ondrel__LibraryGeneratorTOrvo__Services__Launcher__ProgramItem_t, casts_p_ondrel__LibraryGeneratorTOrvo__Services__Launcher__ProgramItem_t),
    type_p_ondrel__Movie.Entry(),
    type_p_ondrel__Node.Entry(),
    type_p_ondrel__Vector3.Entry(),
    type_p_ondrel__Vector3F.Entry(),
    type_p_out_paramTbool_t.Entry(),
    outParamListItemType.SharedEntry(),
    outParamListItemType.SecondEntry(),
    outParamVector3FType.SharedEntry(),
    outParamVector3FType.SecondEntry(),
    outParamVector3Type.SharedEntry(),
    outParamVector3Type.SecondEntry(),
    type_p_p_ondrel__IListItem.Entry(),
    TypeEntry<PlayerController::TextValue>(type_p_registryvalue_string, casts_p_registryvalue_string),
    TypeEntry<PlayerController::NumberValue>(type_p_registryvalue_unsignedint, casts_p_registryvalue_unsignedint),
    TypeEntry<PlayerController::TimeValue>(type_p_registryvalue_unsignedint_string, casts_p_registryvalue_unsignedint_string),
    type_p_tarnwell__detail__ILuaEvent.Entry(),
};

}  // namespace

// Gives the loader the module's description for SWIG. Every call returns the pointer from the same
// record, which matters because SWIG links a module's info into a ring shared by all loaded
// modules and writes to it; a fresh record for each call would not be the one that was linked.
swig_module_info* LauncherTypes() {
    // The record is built on the first call, and C++ runs that initialisation once even if threads
    // arrive together. By then the arrays above are normally initialised; a call from another
    // file's static initialiser would lose that assurance unless they are constant-initialised.
    // The size comes from std::size(kTypes), so adding a row resizes the record at compile time
    // and no count has to be kept by hand.
    static ModuleRecord<std::size(kTypes)> record(kTypes);
    // The static record lives until the program exits, so it outlasts the caller, and the caller
    // does not own it.
    return record.get();
}

}  // namespace Orvo::Services::Launcher::script
