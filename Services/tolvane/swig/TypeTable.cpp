// The module's type table, written out sorted by mangled name (types are found by binary search). Engine types,
// the machine status and its value classes are declared under their own modules' names, so their handles get
// those modules' classes; the casts let the engine's list members take this module's collections and generators
// and the machine status's members take a TolvaneStatus.

#include "TolvaneModuleTypes.h"

#include "ondrel/Movie.h"
#include "ondrel/lists/IListItem.h"
#include "ondrel/script/SharedTypeNames.h"
#include "tarnwell/out_param.h"
#include "tarnwell/swig/Types.h"

namespace Parvel::Operators::Tolvane::script {
namespace {

using namespace tarnwell::swig;
using Services::MachineStatus;
using Category = TolvaneCategory;
using Collection = ondrel::ICollection<Category>;
using Simple = SimpleCollection<Category>;
using GeneratorBase = ondrel::ItemGeneratorBase<Category>;
using Generator = ondrel::LibraryGenerator<Category>;
using ClockItem = TolvaneStatus::ClockTypeItem;
using PositionItem = TolvaneStatus::PositionItem;
using TextItem = TolvaneStatus::TextItem;

// The type records come first, then the cast lists that refer to them, then the table rows and the
// module record built from those rows. Dynamic initialisation within one source file runs in order
// of definition, so this order sets up each object before the ones that use it. MakeType takes two
// names: the mangled one decides the type's place in the table, while the C++ spelling after it
// plays no part in the order.
swig_type_info type_BString = MakeType<Bstrlib::BString>("_p_Bstrlib__BString", "Bstrlib::BString *");
// Made for void, like the records of Tolvane, TolvaneLocation and TolvanePhotos: the native class
// is named only in the type's row in kTypes.
swig_type_info type_ClockTypes =
    MakeType<void>("_p_Parvel__Operators__Tolvane__ClockTypes", "Parvel::Operators::Tolvane::ClockTypes *");
// This mangled name is the beginning of the five that follow it, from TolvaneCategory to
// TolvaneStatus, and a name sorts before its own extensions. The row in kTypes pairs it with
// TolvaneFunctions, so the name scripts see and the native holder class differ; TolvanePhotos and
// TolvanePhotosFunctions are paired the same way.
swig_type_info type_Tolvane = MakeType<void>("_p_Parvel__Operators__Tolvane__Tolvane", "Parvel::Operators::Tolvane::Tolvane *");
swig_type_info type_Category = MakeType<Category>("_p_Parvel__Operators__Tolvane__TolvaneCategory",
                                                  "Parvel::Operators::Tolvane::TolvaneCategory *");
swig_type_info type_Wrapper = MakeType<TolvaneDownloadsWrapper>(
    "_p_Parvel__Operators__Tolvane__TolvaneDownloadsWrapper", "Parvel::Operators::Tolvane::TolvaneDownloadsWrapper *");
swig_type_info type_TolvaneLocation = MakeType<void>("_p_Parvel__Operators__Tolvane__TolvaneLocation",
                                                     "Parvel::Operators::Tolvane::TolvaneLocation *");
swig_type_info type_TolvanePhotos =
    MakeType<void>("_p_Parvel__Operators__Tolvane__TolvanePhotos", "Parvel::Operators::Tolvane::TolvanePhotos *");
swig_type_info type_Status = MakeType<TolvaneStatus>("_p_Parvel__Operators__Tolvane__TolvaneStatus",
                                                     "Parvel::Operators::Tolvane::TolvaneStatus *");
swig_type_info type_MachineStatus =
    MakeType<MachineStatus>("_p_Parvel__Services__MachineStatus", "Parvel::Services::MachineStatus *");
swig_type_info type_Simple = MakeType<Simple>("_p_Parvel__SimpleCollectionTParvel__Operators__Tolvane__TolvaneCategory_t",
                                              "Parvel::SimpleCollection< Parvel::Operators::Tolvane::TolvaneCategory > *");
// The ondrel names follow the Parvel names because the order goes by character code: capital P is
// 0x50 and small o is 0x6F. A sort that ignores case would swap the two groups. A ForeignType
// supplies its table row itself through Entry(), so it has no cast list below.
ForeignType<ondrel::Asset> type_Asset;
swig_type_info type_Notify = MakeSharedType<ondrel::ICollectionNotify>();
swig_type_info type_Collection =
    MakeType<Collection>("_p_ondrel__ICollectionTParvel__Operators__Tolvane__TolvaneCategory_t",
                         "ondrel::ICollection< Parvel::Operators::Tolvane::TolvaneCategory > *");
swig_type_info type_IGenerator = MakeSharedType<ondrel::IGenerator>();
swig_type_info type_IItemGenerator = MakeSharedType<ondrel::IItemGenerator>();
swig_type_info type_ILibraryGenerator = MakeSharedType<ondrel::ILibraryGenerator>();
ForeignType<ondrel::IListItem> type_IListItem;
// ItemGeneratorBase comes after IListItem for the same reason: in second place the capital L sorts
// before the small t.
swig_type_info type_GeneratorBase =
    MakeType<GeneratorBase>("_p_ondrel__ItemGeneratorBaseTParvel__Operators__Tolvane__TolvaneCategory_t",
                            "ondrel::ItemGeneratorBase< Parvel::Operators::Tolvane::TolvaneCategory > *");
swig_type_info type_Generator =
    MakeType<Generator>("_p_ondrel__LibraryGeneratorTParvel__Operators__Tolvane__TolvaneCategory_t",
                        "ondrel::LibraryGenerator< Parvel::Operators::Tolvane::TolvaneCategory > *");
ForeignType<ondrel::Movie> type_Movie;
ForeignType<ondrel::Node> type_Node;
ForeignType<ondrel::SceneGraphObject> type_SceneGraphObject;
ForeignType<tarnwell::out_param<bool>> type_OutBool;
// The three value items have short mangled names that don't spell out their template, so they sort
// by those short names: "string" before "unsignedint", and then "clocktypes_value" before "int".
swig_type_info type_TextItem = MakeType<TextItem>(
    "_p_registryvalue_string", "Parvel::Services::RegistryValue< Bstrlib::BString,Bstrlib::BString > *");
swig_type_info type_ClockItem = MakeType<ClockItem>(
    "_p_registryvalue_unsignedint_clocktypes_value",
    "Parvel::Services::RegistryValue< unsigned int,Parvel::Operators::Tolvane::ClockTypes::Value > *");
swig_type_info type_PositionItem =
    MakeType<PositionItem>("_p_registryvalue_unsignedint_int", "Parvel::Services::RegistryValue< unsigned int,int > *");
ForeignType<tarnwell::detail::ILuaEvent> type_Event;

// Each list belongs to the type in its name and holds the types whose handles are accepted where
// that type is wanted: the type itself first, then derived classes with the conversion to this
// base, then CastEnd. The end mark is what closes the list, so it must stay last. A list holding
// only its own type accepts no other.
swig_cast_info casts_BString[] = {CastFrom(type_BString), CastEnd()};
swig_cast_info casts_ClockTypes[] = {CastFrom(type_ClockTypes), CastEnd()};
swig_cast_info casts_Tolvane[] = {CastFrom(type_Tolvane), CastEnd()};
swig_cast_info casts_Category[] = {CastFrom(type_Category), CastEnd()};
swig_cast_info casts_Wrapper[] = {CastFrom(type_Wrapper), CastEnd()};
swig_cast_info casts_TolvaneLocation[] = {CastFrom(type_TolvaneLocation), CastEnd()};
swig_cast_info casts_TolvanePhotos[] = {CastFrom(type_TolvanePhotos), CastEnd()};
swig_cast_info casts_Status[] = {CastFrom(type_Status), CastEnd()};
// CastFrom names the class the handle has first and the wanted base second. The conversion goes
// from derived to base, so a MachineStatus handle is not accepted where a TolvaneStatus is wanted.
swig_cast_info casts_MachineStatus[] = {CastFrom(type_MachineStatus), CastFrom<TolvaneStatus, MachineStatus>(type_Status),
                                        CastEnd()};
swig_cast_info casts_Simple[] = {CastFrom(type_Simple), CastEnd()};
// Indirect bases are spelled out too: LibraryGenerator has its own element here although it
// derives from ItemGeneratorBase, which is also listed. A further collection or generator class
// therefore needs an element in the list of every base it should pass for.
swig_cast_info casts_Notify[] = {CastFrom(type_Notify),
                                 CastFrom<Collection, ondrel::ICollectionNotify>(type_Collection),
                                 CastFrom<Simple, ondrel::ICollectionNotify>(type_Simple),
                                 CastFrom<GeneratorBase, ondrel::ICollectionNotify>(type_GeneratorBase),
                                 CastFrom<Generator, ondrel::ICollectionNotify>(type_Generator),
                                 CastEnd()};
// The generators are absent here: they pass as ICollectionNotify but not as ICollection, for which
// only SimpleCollection stands in.
swig_cast_info casts_Collection[] = {CastFrom(type_Collection), CastFrom<Simple, Collection>(type_Simple), CastEnd()};
swig_cast_info casts_IGenerator[] = {CastFrom(type_IGenerator), CastFrom<GeneratorBase, ondrel::IGenerator>(type_GeneratorBase),
                                     CastFrom<Generator, ondrel::IGenerator>(type_Generator), CastEnd()};
swig_cast_info casts_IItemGenerator[] = {CastFrom(type_IItemGenerator),
                                         CastFrom<GeneratorBase, ondrel::IItemGenerator>(type_GeneratorBase),
                                         CastFrom<Generator, ondrel::IItemGenerator>(type_Generator), CastEnd()};
// ItemGeneratorBase goes no further than IItemGenerator; of this module's classes only
// LibraryGenerator passes as an ILibraryGenerator.
swig_cast_info casts_ILibraryGenerator[] = {CastFrom(type_ILibraryGenerator),
                                            CastFrom<Generator, ondrel::ILibraryGenerator>(type_Generator), CastEnd()};
swig_cast_info casts_GeneratorBase[] = {CastFrom(type_GeneratorBase), CastFrom<Generator, GeneratorBase>(type_Generator),
                                        CastEnd()};
swig_cast_info casts_Generator[] = {CastFrom(type_Generator), CastEnd()};
swig_cast_info casts_TextItem[] = {CastFrom(type_TextItem), CastEnd()};
swig_cast_info casts_ClockItem[] = {CastFrom(type_ClockItem), CastEnd()};
swig_cast_info casts_PositionItem[] = {CastFrom(type_PositionItem), CastEnd()};

// The rows must follow the mangled names in ascending order, or the binary search can miss a type
// that is present. A new type needs a record, a cast list and a row at its sorted place. Check
// that each row names its own record and list: all the lists have the same element type, so the
// compiler accepts a row with another type's list.
const swig_type_entry kTypes[] = {
    TypeEntry<Bstrlib::BString>(type_BString, casts_BString),
    TypeEntry<ClockTypes>(type_ClockTypes, casts_ClockTypes),
    TypeEntry<TolvaneFunctions>(type_Tolvane, casts_Tolvane),
    TypeEntry<Category>(type_Category, casts_Category),
    TypeEntry<TolvaneDownloadsWrapper>(type_Wrapper, casts_Wrapper),
    TypeEntry<TolvaneLocation>(type_TolvaneLocation, casts_TolvaneLocation),
    TypeEntry<TolvanePhotosFunctions>(type_TolvanePhotos, casts_TolvanePhotos),
    TypeEntry<TolvaneStatus>(type_Status, casts_Status),
    TypeEntry<MachineStatus>(type_MachineStatus, casts_MachineStatus),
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
    TypeEntry<TextItem>(type_TextItem, casts_TextItem),
    TypeEntry<ClockItem>(type_ClockItem, casts_ClockItem),
    TypeEntry<PositionItem>(type_PositionItem, casts_PositionItem),
    type_Event.Entry(),
};

ModuleRecord module(kTypes);

}  // namespace

// The record stays with the static object above; callers only borrow the pointer.
swig_module_info* TolvaneTypes() { return module.get(); }

}  // namespace Parvel::Operators::Tolvane::script
