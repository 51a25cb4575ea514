// The module's type table: one record per type, sorted by mangled name, each with its cast list. Types without a
// class here take the class another module of the state gives them (the engine's, the core module's).

#include "ContactsBindings.h"

#include "ondrel/Movie.h"
#include "ondrel/Node.h"
#include "ondrel/script/SharedTypeNames.h"
#include "tarnwell/event_detail.h"
#include "tarnwell/out_param.h"
#include "tarnwell/swig/Types.h"

namespace Parvel::services::contacts::script {
namespace {

using namespace tarnwell::swig;

// SWIG knows a type by its mangled name: _p_ marks a pointer, a double underscore stands for ::,
// and T with a closing _t encloses template arguments. The second string is the readable form,
// used in messages about wrong argument types. The records are not const, because the runtime
// hooks cast lists and class data onto them when the module loads.
swig_type_info t_HRESULT = MakeType<BoxedResult>("_p_HRESULT", "HRESULT *");
swig_type_info t_PropertyCollection =
    MakeType<PropertyCollection>("_p_ICollectionTParvel__services__contacts__ContactProperty_t",
                                 "ICollection< Parvel::services::contacts::ContactProperty > *");
// ICollection is written without a namespace, while IQueryResult derives from ondrel::ICollection.
// SWIG compares the strings as they stand, so adding the namespace here would make this a
// different type to it.
swig_type_info t_ContactCollection = MakeType<ContactCollection>(
    "_p_ICollectionTParvel__services__contacts__PoomContact_t", "ICollection< Parvel::services::contacts::PoomContact > *");
swig_type_info t_IDatabase = MakeType<ContactDatabaseBase>(
    "_p_Parvel__database__IDatabaseTParvel__services__contacts__PoomContact_t",
    "Parvel::database::IDatabase< Parvel::services::contacts::PoomContact > *");
// A query result derives from ICollection in C++, but SWIG sees nothing of that. For scripts the
// relation exists only through the entry for this record in c_ContactCollection.
swig_type_info t_IQueryResult = MakeType<ContactResult>(
    "_p_Parvel__database__IQueryResultTParvel__services__contacts__PoomContact_t",
    "Parvel::database::IQueryResult< Parvel::services::contacts::PoomContact > *");
swig_type_info t_ISortBy = MakeType<database::ISortBy>("_p_Parvel__database__ISortBy", "Parvel::database::ISortBy *");
swig_type_info t_IWhereCondition =
    MakeType<database::IWhereCondition>("_p_Parvel__database__IWhereCondition", "Parvel::database::IWhereCondition *");
swig_type_info t_ContactPicture = MakeType<ContactPicture>("_p_Parvel__services__contacts__ContactPicture",
                                                           "Parvel::services::contacts::ContactPicture *");
// An optional is a type of its own: no cast list joins it to ContactPicture, so a pointer to one
// is not taken for a pointer to the other.
swig_type_info t_optionalcontactpicture = MakeType<OptionalPicture>(
    "_p_tarnwell__optionalTParvel__services__contacts__ContactPicture_t",
    "tarnwell::optional< Parvel::services::contacts::ContactPicture > *");
swig_type_info t_RectF = MakeType<ondrel::RectF>("_p_ondrel__RectF", "ondrel::RectF *");
// The template argument and the strings are independent: C++ code here says TextureHandle, while
// scripts and other modules meet the type as ondrel::SPTextureResource.
swig_type_info t_SPTextureResource =
    MakeType<TextureHandle>("_p_ondrel__SPTextureResource", "ondrel::SPTextureResource *");
swig_type_info t_date = MakeType<boost::gregorian::date>("_p_boost__gregorian__date", "boost::gregorian::date *");
swig_type_info t_optionaldate = MakeType<OptionalDate>("_p_tarnwell__optionalTboost__gregorian__date_t",
                                                       "tarnwell::optional< boost::gregorian::date > *");
swig_type_info t_ByteArray =
    MakeType<ByteArray>("_p_Parvel__services__contacts__ByteArray", "Parvel::services::contacts::ByteArray *");
// Each element type has two generator records, the ItemGeneratorBase and the LibraryGenerator
// derived from it. Both are needed, since a pointer is tagged with one record and reaches its
// bases only through cast lists.
swig_type_info t_ItemGeneratorBase = MakeType<PropertyGeneratorBase>(
    "_p_ondrel__ItemGeneratorBaseTParvel__services__contacts__ContactProperty_t",
    "ondrel::ItemGeneratorBase< Parvel::services::contacts::ContactProperty > *");
swig_type_info t_LibraryGenerator = MakeType<PropertyGenerator>(
    "_p_ondrel__LibraryGeneratorTParvel__services__contacts__ContactProperty_t",
    "ondrel::LibraryGenerator< Parvel::services::contacts::ContactProperty > *");
// The contacts generators show counted references of contacts; scripts know them by the contacts.
swig_type_info t_ContactGeneratorBase = MakeType<ContactGeneratorBase>(
    "_p_ondrel__ItemGeneratorBaseTParvel__services__contacts__PoomContact_t",
    "ondrel::ItemGeneratorBase< Parvel::services::contacts::PoomContact > *");
swig_type_info t_ContactGenerator = MakeType<ContactGenerator>(
    "_p_ondrel__LibraryGeneratorTParvel__services__contacts__PoomContact_t",
    "ondrel::LibraryGenerator< Parvel::services::contacts::PoomContact > *");
// Opaque: no native object has this type.
swig_type_info t_PropertyPointers =
    MakeType<void>("_p_Parvel__SimplePtrCollectionTParvel__services__contacts__ContactProperty_t",
                               "Parvel::SimplePtrCollection< Parvel::services::contacts::ContactProperty > *");
// This record describes a pointer to an id. The ids themselves reach scripts as plain integers,
// through the constants in ContactsModule.cpp, and need no type record.
swig_type_info t_ContactPropertyID = MakeType<ContactPropertyID>("_p_Parvel__services__contacts__ContactPropertyID",
                                                                 "Parvel::services::contacts::ContactPropertyID *");
swig_type_info t_GetPropertyResult = MakeType<GetPropertyResult>("_p_Parvel__services__contacts__GetPropertyResult",
                                                                 "Parvel::services::contacts::GetPropertyResult *");
swig_type_info t_SetPropertyResult = MakeType<SetPropertyResult>("_p_Parvel__services__contacts__SetPropertyResult",
                                                                 "Parvel::services::contacts::SetPropertyResult *");
// No strings are passed for shared types, as the C++ type alone selects them. SWIG merges the
// records of different modules when their mangled names are equal, so one differing letter would
// split the interface into two unrelated types.
swig_type_info t_IGenerator = MakeSharedType<ondrel::IGenerator>();
swig_type_info t_IItemGenerator = MakeSharedType<ondrel::IItemGenerator>();
swig_type_info t_ILibraryGenerator = MakeSharedType<ondrel::ILibraryGenerator>();
// A foreign type has no c_ list in this file; its object supplies the complete table row through
// Entry(). It must be constructed before kTypes calls that, which the order of definitions in this
// file ensures.
ForeignType<ondrel::Movie> t_Movie;
ForeignType<ondrel::Node> t_Node;
ForeignType<tarnwell::out_param<bool>> t_out_param_bool;
swig_type_info t_ContactProperty = MakeType<ContactProperty>("_p_Parvel__services__contacts__ContactProperty",
                                                             "Parvel::services::contacts::ContactProperty *");
swig_type_info t_ContactPropertyCollection = MakeType<ContactPropertyCollection>(
    "_p_Parvel__services__contacts__ContactPropertyCollection",
    "Parvel::services::contacts::ContactPropertyCollection *");
swig_type_info t_PoomContact =
    MakeType<PoomContact>("_p_Parvel__services__contacts__PoomContact", "Parvel::services::contacts::PoomContact *");
// The bar separates equivalent spellings of one type. A lookup by readable name accepts either,
// and SWIG shows the last one in messages, here the fully qualified name.
swig_type_info t_PoomDatabase = MakeType<PoomDatabase>("_p_Parvel__services__contacts__PoomDatabase",
                                                       "PoomDatabase *|Parvel::services::contacts::PoomDatabase *");
swig_type_info t_PoomSortBy = MakeType<PoomSortBy>("_p_Parvel__services__contacts__PoomSortBy",
                                                   "PoomSortBy *|Parvel::services::contacts::PoomSortBy *");
swig_type_info t_PoomWhereCondition =
    MakeType<PoomWhereCondition>("_p_Parvel__services__contacts__PoomWhereCondition",
                                 "PoomWhereCondition *|Parvel::services::contacts::PoomWhereCondition *");
swig_type_info t_ICollectionNotify = MakeSharedType<ondrel::ICollectionNotify>();
ForeignType<tarnwell::detail::ILuaEvent> t_ILuaEvent;
// The mangled name says Parvel::string where the readable one says Bstrlib::BString. Sorting goes
// by the mangled name, so that is the one that decides the row's place in kTypes.
swig_type_info t_optionalstring =
    MakeType<OptionalText>("_p_tarnwell__optionalTParvel__string_t", "tarnwell::optional< Bstrlib::BString > *");

// A cast list belongs to the target type and names the types whose pointers are accepted for it.
// The first entry is the type itself, which needs no conversion. CastEnd stops the walk; without
// it the runtime would read past the array. The arrays are writable because the runtime links the
// entries in place and may move a match to the front.
swig_cast_info c_HRESULT[] = {CastFrom(t_HRESULT), CastEnd()};
// Suppose a ContactPropertyCollection is passed where this collection is expected: the type's own
// entry does not match, the second does, and its converter turns the pointer into a
// PropertyCollection pointer. The converter is needed because a base subobject may lie at another
// address than the whole object.
swig_cast_info c_PropertyCollection[] = {
    CastFrom(t_PropertyCollection),
    CastFrom<ContactPropertyCollection, PropertyCollection>(t_ContactPropertyCollection), CastEnd()};
swig_cast_info c_ContactCollection[] = {CastFrom(t_ContactCollection),
                                        CastFrom<ContactResult, ContactCollection>(t_IQueryResult), CastEnd()};
// This lets a PoomDatabase be used wherever the IDatabase interface is expected. The reverse is
// not offered: c_PoomDatabase holds only its own type, so a pointer tagged as the interface is
// refused there.
swig_cast_info c_IDatabase[] = {CastFrom(t_IDatabase), CastFrom<PoomDatabase, ContactDatabaseBase>(t_PoomDatabase),
                                CastEnd()};
// Only the result itself is accepted. A plain contact collection is not a query result, and an
// entry for it here would be an unchecked downcast.
swig_cast_info c_IQueryResult[] = {CastFrom(t_IQueryResult), CastEnd()};
swig_cast_info c_ISortBy[] = {CastFrom(t_ISortBy), CastFrom<PoomSortBy, database::ISortBy>(t_PoomSortBy), CastEnd()};
swig_cast_info c_IWhereCondition[] = {CastFrom(t_IWhereCondition),
                                      CastFrom<PoomWhereCondition, database::IWhereCondition>(t_PoomWhereCondition),
                                      CastEnd()};
swig_cast_info c_ContactPicture[] = {CastFrom(t_ContactPicture), CastEnd()};
swig_cast_info c_optionalcontactpicture[] = {CastFrom(t_optionalcontactpicture), CastEnd()};
swig_cast_info c_RectF[] = {CastFrom(t_RectF), CastEnd()};
swig_cast_info c_SPTextureResource[] = {CastFrom(t_SPTextureResource), CastEnd()};
swig_cast_info c_date[] = {CastFrom(t_date), CastEnd()};
swig_cast_info c_optionaldate[] = {CastFrom(t_optionaldate), CastEnd()};
swig_cast_info c_ByteArray[] = {CastFrom(t_ByteArray), CastEnd()};
// Upcasts run from the library generator to its base, so c_LibraryGenerator in turn lists nothing
// but itself.
swig_cast_info c_ItemGeneratorBase[] = {CastFrom(t_ItemGeneratorBase),
                                        CastFrom<PropertyGenerator, PropertyGeneratorBase>(t_LibraryGenerator),
                                        CastEnd()};
swig_cast_info c_LibraryGenerator[] = {CastFrom(t_LibraryGenerator), CastEnd()};
swig_cast_info c_ContactGeneratorBase[] = {CastFrom(t_ContactGeneratorBase),
                                           CastFrom<ContactGenerator, ContactGeneratorBase>(t_ContactGenerator),
                                           CastEnd()};
swig_cast_info c_ContactGenerator[] = {CastFrom(t_ContactGenerator), CastEnd()};
// The runtime looks through one list and does not follow chains. LibraryGenerator reaches
// ItemGeneratorBase through another list, yet it must be named here again to be accepted as an
// IGenerator. A new generator type therefore needs an entry in the list of every interface it
// implements.
swig_cast_info c_IGenerator[] = {CastFrom(t_IGenerator),
                                 CastFrom<PropertyGeneratorBase, ondrel::IGenerator>(t_ItemGeneratorBase),
                                 CastFrom<PropertyGenerator, ondrel::IGenerator>(t_LibraryGenerator),
                                 CastFrom<ContactGeneratorBase, ondrel::IGenerator>(t_ContactGeneratorBase),
                                 CastFrom<ContactGenerator, ondrel::IGenerator>(t_ContactGenerator), CastEnd()};
swig_cast_info c_IItemGenerator[] = {CastFrom(t_IItemGenerator),
                                     CastFrom<PropertyGeneratorBase, ondrel::IItemGenerator>(t_ItemGeneratorBase),
                                     CastFrom<PropertyGenerator, ondrel::IItemGenerator>(t_LibraryGenerator),
                                     CastFrom<ContactGeneratorBase, ondrel::IItemGenerator>(t_ContactGeneratorBase),
                                     CastFrom<ContactGenerator, ondrel::IItemGenerator>(t_ContactGenerator),
                                     CastEnd()};
// Only the two LibraryGenerator types appear here; the ItemGeneratorBase types are accepted as
// IGenerator and IItemGenerator but not as ILibraryGenerator.
swig_cast_info c_ILibraryGenerator[] = {CastFrom(t_ILibraryGenerator),
                                        CastFrom<PropertyGenerator, ondrel::ILibraryGenerator>(t_LibraryGenerator),
                                        CastFrom<ContactGenerator, ondrel::ILibraryGenerator>(t_ContactGenerator),
                                        CastEnd()};
swig_cast_info c_PropertyPointers[] = {CastFrom(t_PropertyPointers), CastEnd()};
swig_cast_info c_ContactPropertyID[] = {CastFrom(t_ContactPropertyID), CastEnd()};
swig_cast_info c_GetPropertyResult[] = {CastFrom(t_GetPropertyResult), CastEnd()};
swig_cast_info c_SetPropertyResult[] = {CastFrom(t_SetPropertyResult), CastEnd()};
swig_cast_info c_ContactProperty[] = {CastFrom(t_ContactProperty), CastEnd()};
swig_cast_info c_ContactPropertyCollection[] = {CastFrom(t_ContactPropertyCollection), CastEnd()};
swig_cast_info c_PoomContact[] = {CastFrom(t_PoomContact), CastEnd()};
swig_cast_info c_PoomDatabase[] = {CastFrom(t_PoomDatabase), CastEnd()};
swig_cast_info c_PoomSortBy[] = {CastFrom(t_PoomSortBy), CastEnd()};
swig_cast_info c_PoomWhereCondition[] = {CastFrom(t_PoomWhereCondition), CastEnd()};
// Collections and generators alike can be passed as ICollectionNotify, so this is the longest
// list. The two template arguments of CastFrom are source and target, and the source must agree
// with the record in parentheses: a mismatch would convert the pointer as if it were another
// class.
swig_cast_info c_ICollectionNotify[] = {
    CastFrom(t_ICollectionNotify),
    CastFrom<PropertyCollection, ondrel::ICollectionNotify>(t_PropertyCollection),
    CastFrom<ContactPropertyCollection, ondrel::ICollectionNotify>(t_ContactPropertyCollection),
    CastFrom<ContactCollection, ondrel::ICollectionNotify>(t_ContactCollection),
    CastFrom<ContactResult, ondrel::ICollectionNotify>(t_IQueryResult),
    CastFrom<PropertyGeneratorBase, ondrel::ICollectionNotify>(t_ItemGeneratorBase),
    CastFrom<PropertyGenerator, ondrel::ICollectionNotify>(t_LibraryGenerator),
    CastFrom<ContactGeneratorBase, ondrel::ICollectionNotify>(t_ContactGeneratorBase),
    CastFrom<ContactGenerator, ondrel::ICollectionNotify>(t_ContactGenerator),
    CastEnd()};
swig_cast_info c_optionalstring[] = {CastFrom(t_optionalstring), CastEnd()};

// SWIG finds a type by binary search on the mangled name, so a row out of order can be missed. The
// order is by character code, with capitals before small letters: SimplePtrCollection precedes
// database, and the Parvel types precede boost. Among the optionals, Parvel__services comes before
// Parvel__string because e precedes t, and boost comes last. The t_ definitions above follow
// another order, so a new type's place has to be worked out here. Each row must pair a record with
// its own cast list.
const swig_type_entry kTypes[] = {
    TypeEntry<BoxedResult>(t_HRESULT, c_HRESULT),
    TypeEntry<PropertyCollection>(t_PropertyCollection, c_PropertyCollection),
    TypeEntry<ContactCollection>(t_ContactCollection, c_ContactCollection),
    TypeEntry<PropertyPointers>(t_PropertyPointers, c_PropertyPointers),
    TypeEntry<ContactDatabaseBase>(t_IDatabase, c_IDatabase),
    TypeEntry<ContactResult>(t_IQueryResult, c_IQueryResult),
    TypeEntry<database::ISortBy>(t_ISortBy, c_ISortBy),
    TypeEntry<database::IWhereCondition>(t_IWhereCondition, c_IWhereCondition),
    TypeEntry<ByteArray>(t_ByteArray, c_ByteArray),
    TypeEntry<ContactPicture>(t_ContactPicture, c_ContactPicture),
    TypeEntry<ContactProperty>(t_ContactProperty, c_ContactProperty),
    TypeEntry<ContactPropertyCollection>(t_ContactPropertyCollection, c_ContactPropertyCollection),
    TypeEntry<ContactPropertyID>(t_ContactPropertyID, c_ContactPropertyID),
    TypeEntry<GetPropertyResult>(t_GetPropertyResult, c_GetPropertyResult),
    TypeEntry<PoomContact>(t_PoomContact, c_PoomContact),
    TypeEntry<PoomDatabase>(t_PoomDatabase, c_PoomDatabase),
    TypeEntry<PoomSortBy>(t_PoomSortBy, c_PoomSortBy),
    TypeEntry<PoomWhereCondition>(t_PoomWhereCondition, c_PoomWhereCondition),
    TypeEntry<SetPropertyResult>(t_SetPropertyResult, c_SetPropertyResult),
    TypeEntry<boost::gregorian::date>(t_date, c_date),
    TypeEntry<ondrel::ICollectionNotify>(t_ICollectionNotify, c_ICollectionNotify),
    TypeEntry<ondrel::IGenerator>(t_IGenerator, c_IGenerator),
    TypeEntry<ondrel::IItemGenerator>(t_IItemGenerator, c_IItemGenerator),
    TypeEntry<ondrel::ILibraryGenerator>(t_ILibraryGenerator, c_ILibraryGenerator),
    TypeEntry<PropertyGeneratorBase>(t_ItemGeneratorBase, c_ItemGeneratorBase),
    TypeEntry<ContactGeneratorBase>(t_ContactGeneratorBase, c_ContactGeneratorBase),
    TypeEntry<PropertyGenerator>(t_LibraryGenerator, c_LibraryGenerator),
    TypeEntry<ContactGenerator>(t_ContactGenerator, c_ContactGenerator),
    t_Movie.Entry(),
    t_Node.Entry(),
    TypeEntry<ondrel::RectF>(t_RectF, c_RectF),
    TypeEntry<TextureHandle>(t_SPTextureResource, c_SPTextureResource),
    t_out_param_bool.Entry(),
    t_ILuaEvent.Entry(),
    TypeEntry<OptionalPicture>(t_optionalcontactpicture, c_optionalcontactpicture),
    TypeEntry<OptionalText>(t_optionalstring, c_optionalstring),
    TypeEntry<OptionalDate>(t_optionaldate, c_optionaldate),
};

// Defined last, because objects at namespace scope in one file are initialized from top to bottom:
// records, cast lists and rows are ready when it receives them. It is not const, since the runtime
// links loaded modules to one another through this structure.
ModuleRecord kModule(kTypes);

}  // namespace

// Each call returns the same record, which stays owned by this file and must not be freed. Call it
// once static initialization is over, as luaopen_contacts_database_svc does; an initializer in
// another file could run before kModule is constructed.
swig_module_info* ContactsTypeTable() { return kModule.get(); }

}  // namespace Parvel::services::contacts::script
