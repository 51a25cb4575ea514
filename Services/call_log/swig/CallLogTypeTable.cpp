// The module's type table: one record per type, sorted by mangled name, each with its cast list (the type
// itself, then the classes derived from it). Types without a class here take the class another module of the
// state gives them (the engine's, the core module's, the contacts module's).

#include "CallLogBindings.h"

#include "ISortBy.h"
#include "Parvel/script/SharedTypeNames.h"
#include "Time.h"
#include "ondrel/Movie.h"
#include "ondrel/Node.h"
#include "ondrel/script/SharedTypeNames.h"
#include "tarnwell/event_detail.h"
#include "tarnwell/out_param.h"
#include "tarnwell/swig/Types.h"

namespace Parvel::database::script {
namespace {

using namespace tarnwell::swig;

// The entries of a query result, as its vector base sees them.
void* EntriesOf(void* result) { return &static_cast<CallLogQueryResult*>(result)->GetEntries(); }

// The strings spell out the template instance although the code uses the alias CallLogCollection.
// SWIG matches types between modules by the mangled text: "_p_" marks a pointer, "__" stands for
// "::", and "T" with "_t" encloses the template argument. Changing the spelling would make this a
// different type for the other modules.
swig_type_info t_ICollection = MakeType<CallLogCollection>(
    "_p_ICollectionTParvel__database__CallLogContact_t", "ICollection< Parvel::database::CallLogContact > *");
swig_type_info t_CallLogContact =
    MakeType<CallLogContact>("_p_Parvel__database__CallLogContact", "Parvel::database::CallLogContact *");
// This record covers the concrete database; its interface has a separate record, t_IDatabase, and
// c_IDatabase joins the two.
swig_type_info t_CallLogDatabase =
    MakeType<CallLogDatabase>("_p_Parvel__database__CallLogDatabase", "Parvel::database::CallLogDatabase *");
swig_type_info t_CallLogQueryResult = MakeType<CallLogQueryResult>("_p_Parvel__database__CallLogQueryResult",
                                                                   "Parvel::database::CallLogQueryResult *");
swig_type_info t_CallLogWhereCondition = MakeType<CallLogWhereCondition>(
    "_p_Parvel__database__CallLogWhereCondition", "Parvel::database::CallLogWhereCondition *");
swig_type_info t_IDatabase = MakeType<CallLogDatabaseBase>(
    "_p_Parvel__database__IDatabaseTParvel__database__CallLogContact_t",
    "Parvel::database::IDatabase< Parvel::database::CallLogContact > *");
// This is the middle of a three-step chain: a CallLogQueryResult is also a CallLogResult, which is
// also a CallLogCollection. The cast lists of both bases therefore name the types derived from
// them.
swig_type_info t_IQueryResult = MakeType<CallLogResult>(
    "_p_Parvel__database__IQueryResultTParvel__database__CallLogContact_t",
    "Parvel::database::IQueryResult< Parvel::database::CallLogContact > *");
swig_type_info t_ISortBy = MakeType<ISortBy>("_p_Parvel__database__ISortBy", "Parvel::database::ISortBy *");
swig_type_info t_IWhereCondition =
    MakeType<IWhereCondition>("_p_Parvel__database__IWhereCondition", "Parvel::database::IWhereCondition *");
// A ForeignType supplies its whole table row through Entry(), so it has neither a name string nor
// a cast array below.
ForeignType<Parvel::Services::Time> t_Time;
swig_type_info t_PoomContact = MakeType<services::contacts::PoomContact>(
    "_p_Parvel__services__contacts__PoomContact", "Parvel::services::contacts::PoomContact *");
// The shared interfaces take no strings here; the template argument alone selects the name, which
// leaves no second spelling in this table to keep in step.
swig_type_info t_ICollectionNotify = MakeSharedType<ondrel::ICollectionNotify>();
swig_type_info t_IGenerator = MakeSharedType<ondrel::IGenerator>();
swig_type_info t_IItemGenerator = MakeSharedType<ondrel::IItemGenerator>();
swig_type_info t_ILibraryGenerator = MakeSharedType<ondrel::ILibraryGenerator>();
// The two generator templates are recorded per element type, so these records stand for call log
// contacts only, while the ondrel interfaces above are common to other element types.
swig_type_info t_ItemGeneratorBase = MakeType<CallLogGeneratorBase>(
    "_p_ondrel__ItemGeneratorBaseTParvel__database__CallLogContact_t",
    "ondrel::ItemGeneratorBase< Parvel::database::CallLogContact > *");
swig_type_info t_LibraryGenerator = MakeType<CallLogGenerator>(
    "_p_ondrel__LibraryGeneratorTParvel__database__CallLogContact_t",
    "ondrel::LibraryGenerator< Parvel::database::CallLogContact > *");
ForeignType<ondrel::Movie> t_Movie;
ForeignType<ondrel::Node> t_Node;
ForeignType<tarnwell::out_param<bool>> t_out_param_bool;
// This is the plain vector of shared contact pointers. A query result is accepted in its place
// through the special row in c_vector.
swig_type_info t_vector = MakeType<CallLogEntries>(
    "_p_std__vectorTstd__shared_ptrTParvel__database__CallLogContact_t_t",
    "std::vector< std::shared_ptr< Parvel::database::CallLogContact > > *");
ForeignType<tarnwell::detail::ILuaEvent> t_ILuaEvent;
swig_type_info t_optionalPoomContact = MakeType<OptionalContact>(
    "_p_tarnwell__optionalTboost__intrusive_ptrTParvel__services__contacts__PoomContact_t_t",
    "tarnwell::optional< boost::intrusive_ptr< Parvel::services::contacts::PoomContact > > *");
// The order of these definitions is free, but the order in kTypes is not: there this record
// precedes t_optionalPoomContact, because after the common prefix "_p_tarnwell__optionalT" the
// capital "P" sorts before the small "b".
swig_type_info t_optionalstring = MakeType<tarnwell::optional<Bstrlib::BString>>(
    "_p_tarnwell__optionalTParvel__string_t", "tarnwell::optional< Bstrlib::BString > *");

// Each list answers which objects may be passed where its type is wanted. The two-argument form
// converts from the first type to the second, since a base part can lie at another address than
// the whole object. The lists are flat: CallLogQueryResult must be named here as well as in
// c_IQueryResult, as one list does not lead on to another. CastEnd() closes each list.
swig_cast_info c_ICollection[] = {CastFrom(t_ICollection), CastFrom<CallLogResult, CallLogCollection>(t_IQueryResult),
                                  CastFrom<CallLogQueryResult, CallLogCollection>(t_CallLogQueryResult), CastEnd()};
swig_cast_info c_CallLogContact[] = {CastFrom(t_CallLogContact), CastEnd()};
swig_cast_info c_CallLogDatabase[] = {CastFrom(t_CallLogDatabase), CastEnd()};
// Nothing in this table derives from the concrete result, so only the type itself is accepted. A
// script object of the base type CallLogResult is not converted down to it.
swig_cast_info c_CallLogQueryResult[] = {CastFrom(t_CallLogQueryResult), CastEnd()};
swig_cast_info c_CallLogWhereCondition[] = {CastFrom(t_CallLogWhereCondition), CastEnd()};
// This lets a concrete CallLogDatabase be used for methods that belong to the IDatabase base.
swig_cast_info c_IDatabase[] = {CastFrom(t_IDatabase), CastFrom<CallLogDatabase, CallLogDatabaseBase>(t_CallLogDatabase),
                                CastEnd()};
swig_cast_info c_IQueryResult[] = {CastFrom(t_IQueryResult),
                                   CastFrom<CallLogQueryResult, CallLogResult>(t_CallLogQueryResult), CastEnd()};
swig_cast_info c_ISortBy[] = {CastFrom(t_ISortBy), CastEnd()};
// The call log's own condition is the one implementation known here, and this row is what lets it
// be passed where an IWhereCondition is expected.
swig_cast_info c_IWhereCondition[] = {CastFrom(t_IWhereCondition),
                                      CastFrom<CallLogWhereCondition, IWhereCondition>(t_CallLogWhereCondition),
                                      CastEnd()};
swig_cast_info c_PoomContact[] = {CastFrom(t_PoomContact), CastEnd()};
// Two families meet in this interface: the collection with its two result types, and the two
// generators. A new class in either family needs a row here too, besides the one in its nearest
// base.
swig_cast_info c_ICollectionNotify[] = {
    CastFrom(t_ICollectionNotify),
    CastFrom<CallLogCollection, ondrel::ICollectionNotify>(t_ICollection),
    CastFrom<CallLogResult, ondrel::ICollectionNotify>(t_IQueryResult),
    CastFrom<CallLogQueryResult, ondrel::ICollectionNotify>(t_CallLogQueryResult),
    CastFrom<CallLogGeneratorBase, ondrel::ICollectionNotify>(t_ItemGeneratorBase),
    CastFrom<CallLogGenerator, ondrel::ICollectionNotify>(t_LibraryGenerator),
    CastEnd()};
// Both generators are listed, because LibraryGenerator reaches this interface by way of
// ItemGeneratorBase and the flat list has to say so itself.
swig_cast_info c_IGenerator[] = {CastFrom(t_IGenerator),
                                 CastFrom<CallLogGeneratorBase, ondrel::IGenerator>(t_ItemGeneratorBase),
                                 CastFrom<CallLogGenerator, ondrel::IGenerator>(t_LibraryGenerator), CastEnd()};
swig_cast_info c_IItemGenerator[] = {CastFrom(t_IItemGenerator),
                                     CastFrom<CallLogGeneratorBase, ondrel::IItemGenerator>(t_ItemGeneratorBase),
                                     CastFrom<CallLogGenerator, ondrel::IItemGenerator>(t_LibraryGenerator), CastEnd()};
// Only the full LibraryGenerator appears. An object known merely as an ItemGeneratorBase is not
// accepted as an ILibraryGenerator.
swig_cast_info c_ILibraryGenerator[] = {CastFrom(t_ILibraryGenerator),
                                        CastFrom<CallLogGenerator, ondrel::ILibraryGenerator>(t_LibraryGenerator),
                                        CastEnd()};
swig_cast_info c_ItemGeneratorBase[] = {CastFrom(t_ItemGeneratorBase),
                                        CastFrom<CallLogGenerator, CallLogGeneratorBase>(t_LibraryGenerator), CastEnd()};
swig_cast_info c_LibraryGenerator[] = {CastFrom(t_LibraryGenerator), CastEnd()};
// The second row is written out by hand because its converter is not a plain base cast: EntriesOf
// returns the address of the vector that GetEntries refers to. It casts from void*, so it may
// stand only beside t_CallLogQueryResult, whose objects it expects.
swig_cast_info c_vector[] = {CastFrom(t_vector), {&t_CallLogQueryResult, &EntriesOf, nullptr, nullptr}, CastEnd()};
// No row converts from t_PoomContact, so this list does not turn a plain contact into an optional
// one.
swig_cast_info c_optionalPoomContact[] = {CastFrom(t_optionalPoomContact), CastEnd()};
swig_cast_info c_optionalstring[] = {CastFrom(t_optionalstring), CastEnd()};

// Sorted by mangled name.
const swig_type_entry kTypes[] = {
    TypeEntry<CallLogCollection>(t_ICollection, c_ICollection),
    t_Time.Entry(),
    TypeEntry<CallLogContact>(t_CallLogContact, c_CallLogContact),
    TypeEntry<CallLogDatabase>(t_CallLogDatabase, c_CallLogDatabase),
    TypeEntry<CallLogQueryResult>(t_CallLogQueryResult, c_CallLogQueryResult),
    TypeEntry<CallLogWhereCondition>(t_CallLogWhereCondition, c_CallLogWhereCondition),
    TypeEntry<CallLogDatabaseBase>(t_IDatabase, c_IDatabase),
    TypeEntry<CallLogResult>(t_IQueryResult, c_IQueryResult),
    TypeEntry<ISortBy>(t_ISortBy, c_ISortBy),
    TypeEntry<IWhereCondition>(t_IWhereCondition, c_IWhereCondition),
    TypeEntry<services::contacts::PoomContact>(t_PoomContact, c_PoomContact),
    TypeEntry<ondrel::ICollectionNotify>(t_ICollectionNotify, c_ICollectionNotify),
    TypeEntry<ondrel::IGenerator>(t_IGenerator, c_IGenerator),
    TypeEntry<ondrel::IItemGenerator>(t_IItemGenerator, c_IItemGenerator),
    TypeEntry<ondrel::ILibraryGenerator>(t_ILibraryGenerator, c_ILibraryGenerator),
    TypeEntry<CallLogGeneratorBase>(t_ItemGeneratorBase, c_ItemGeneratorBase),
    TypeEntry<CallLogGenerator>(t_LibraryGenerator, c_LibraryGenerator),
    t_Movie.Entry(),
    t_Node.Entry(),
    t_out_param_bool.Entry(),
    TypeEntry<CallLogEntries>(t_vector, c_vector),
    t_ILuaEvent.Entry(),
    TypeEntry<tarnwell::optional<Bstrlib::BString>>(t_optionalstring, c_optionalstring),
    TypeEntry<OptionalContact>(t_optionalPoomContact, c_optionalPoomContact),
};

// Stays last among these objects. Within one source file, objects that need run-time
// initialization are set up in order of definition, so the type records, cast lists and kTypes are
// ready when the module record is built from them.
ModuleRecord kModule(kTypes);

}  // namespace

// Hands out the one record held by kModule, the same pointer at every call. It has static
// lifetime, so the caller must not free it.
swig_module_info* CallLogTypeTable() { return kModule.get(); }

}  // namespace Parvel::database::script
