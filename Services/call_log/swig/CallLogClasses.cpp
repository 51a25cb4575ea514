// The call log module's classes. Entries reach scripts as proxies that share the entry (each holds a
// shared pointer of its own), so an entry lives while a script or a result can reach it. Query results and
// collections are counted: each proxy holds one reference. Indexes outside a collection give nil. The
// collection, query-result and generator classes are the record-list template's.

#include "CallLogBindings.h"

#include "Parvel/script/RecordListClasses.h"
#include "ScriptErrorText.h"
#include "Time.h"
#include "ondrel/Node.h"
#include "tarnwell/ScriptObject.h"
#include "tarnwell/lua/ExceptionGuard.h"
#include "tarnwell/lua/ScriptError.h"
#include "tarnwell/swig/Wrap.h"

#include <limits>

namespace Parvel::database::script {
namespace {

using namespace tarnwell::swig;
using tarnwell::swig::detail::ConvertObject;
using tarnwell::swig::detail::ConvertReference;
using tarnwell::swig::detail::ConvertSelf;

// ---- shared helpers -------------------------------------------------------------------------------------

// An index argument; nullopt for a negative one.
std::optional<std::uint32_t> IndexAt(lua_State* L, int index) {
    // Read as a 64-bit number first: 4294967296 cut to 32 bits at once would turn into index 0.
    const long long number = tarnwell::lua::ToInteger<long long>(L, index);
    // The largest 32-bit value is refused along with all above it, so the highest index that
    // passes is 4294967294.
    if (number < 0 || number >= std::numeric_limits<std::uint32_t>::max()) return std::nullopt;
    return static_cast<std::uint32_t>(number);
}

// Deletes the heap-held shared pointer, not the entry; the entry goes only when this was its last
// owner.
void ReleaseEntryHandle(void* handle) { delete static_cast<CallLogContactPtr*>(handle); }

// Pushes the entry as a proxy that shares it; nil for none.
void PushEntry(lua_State* L, CallLogContactPtr entry) {
    if (entry == nullptr) {
        lua_pushnil(L);
        return;
    }
    // Taken before the move below, which leaves the parameter null.
    CallLogContact* object = entry.get();
    // The proxy points at the entry, but what it owns is the new shared pointer, given back
    // through ReleaseEntryHandle. Passing the entry without that handle would let a result's end
    // leave the proxy dangling.
    SWIG_Lua_NewPointerObj(L, object, TypeSlot<CallLogContact>, 1, &ReleaseEntryHandle,
                           new CallLogContactPtr(std::move(entry)));
}

// The entry argument as a shared pointer; nil raises.
CallLogContactPtr SharedEntryAt(lua_State* L, int index) {
    CallLogContact& entry = ConvertReference<CallLogContact>(L, index, 0);
    // Finds the owners the entry already has, so the returned pointer joins their count. Making a
    // fresh shared pointer from the raw address would start a second count and delete the entry
    // twice.
    if (CallLogContactPtr shared = entry.weak_from_this().lock()) return shared;
    // An entry that no shared pointer owns is copied, since its lifetime is not ours to share;
    // later changes to one do not reach the other.
    return std::make_shared<CallLogContact>(entry);
}

const swig_lua_attribute kNoAttributes[] = {{nullptr, nullptr, nullptr}};

// ---- CallLogContact -----------------------------------------------------------------------------------

const swig_lua_method CallLogContact_methods[] = {
    {"GetStartTime", Method<&CallLogContact::GetStartTime>},
    {"GetEndTime", Method<&CallLogContact::GetEndTime>},
    {"IOMMissedCall", Method<&CallLogContact::IOMMissedCall>},
    {"IOMIncomingCall", Method<&CallLogContact::IOMIncomingCall>},
    {"IOMOutgoingCall", Method<&CallLogContact::IOMOutgoingCall>},
    {"GetOutgoing", Method<&CallLogContact::GetOutgoing>},
    {"GetConnected", Method<&CallLogContact::GetConnected>},
    {"GetEnded", Method<&CallLogContact::GetEnded>},
    {"GetRoaming", Method<&CallLogContact::GetRoaming>},
    {"GetNumber", Method<&CallLogContact::GetNumber>},
    {"GetName", Method<&CallLogContact::GetName>},
    {"GetNameType", Method<&CallLogContact::GetNameType>},
    {"GetNote", Method<&CallLogContact::GetNote>},
    {"GetPoomContact", Method<&CallLogContact::GetPoomContact>},
    {nullptr, nullptr}};
// No base classes: just the null end, with the list of names below kept in step.
swig_lua_class* CallLogContact_bases[] = {nullptr};
const char* CallLogContact_base_names[] = {nullptr};

// ---- IDatabaseCallLogContact --------------------------------------------------------------------------

int SelectBody(lua_State* L) {
    // The database is the object the method is called on; the condition and the sort order follow
    // as arguments 2 and 3.
    CallLogDatabaseBase& database = ConvertSelf<CallLogDatabaseBase>(L);
    IWhereCondition* where = ConvertObject<IWhereCondition>(L, 2, 0);
    ISortBy* sortBy = ConvertObject<ISortBy>(L, 3, 0);
    // Select throws when the log fails, so the call runs inside WithScriptErrorText. The local
    // pointer keeps the result alive until the push below is done.
    const QueryResultPtr<CallLogContact> result =
        Parvel::database::WithScriptErrorText([&] { return database.Select(where, sortBy); });
    // Pushed under the interface type, which is what Select returns; the proxy takes a reference
    // of its own before the local one ends.
    tarnwell::PushCountedObject(L, result.get(), TypeSlot<CallLogResult>);
    return 1;
}

// Takes a reference, so the database always gets a real pointer, and turns the result enum into a
// plain number for scripts. For the call log the answer is InvalidOperation.
int Insert(CallLogDatabaseBase& database, CallLogContact& entry) {
    return static_cast<int>(database.Insert(&entry));
}
// Because the entry is a reference here, the database's answer for a null record does not arise by
// this path.
int Delete(CallLogDatabaseBase& database, CallLogContact& entry) {
    return static_cast<int>(database.Delete(&entry));
}
int Update(CallLogDatabaseBase& database, CallLogContact& entry) {
    return static_cast<int>(database.Update(&entry));
}

// Select is a hand-written body, as it pushes a counted result itself; the other three leave the
// conversions to Function.
const swig_lua_method IDatabase_methods[] = {{"Select", tarnwell::lua::Guarded<&SelectBody>},
                                             {"Insert", Function<&Insert>},
                                             {"Delete", Function<&Delete>},
                                             {"Update", Function<&Update>},
                                             {nullptr, nullptr}};
swig_lua_class* IDatabase_bases[] = {nullptr};
const char* IDatabase_base_names[] = {nullptr};

// ---- CallLogDatabase ----------------------------------------------------------------------------------

const swig_lua_method CallLogDatabase_methods[] = {
    {"DeleteAll", Method<&CallLogDatabase::DeleteAll>},
    {"GetLastNumberOfCalls", Method<&CallLogDatabase::GetLastNumberOfCalls>},
    {"SetLastNumberOfCalls", Method<&CallLogDatabase::SetLastNumberOfCalls>},
    {nullptr, nullptr}};
// The attribute and the method pair use the same getter and setter, so assigning 20 equals calling
// SetLastNumberOfCalls(20). It takes effect at the next Select.
const swig_lua_attribute CallLogDatabase_attributes[] = {
    {"LastNumberOfCalls", Method<&CallLogDatabase::GetLastNumberOfCalls>,
     Method<&CallLogDatabase::SetLastNumberOfCalls>},
    {nullptr, nullptr, nullptr}};
// One empty slot for the base named below, then the null end. The two arrays must keep equal
// length.
swig_lua_class* CallLogDatabase_bases[] = {nullptr, nullptr};
// Select, Insert, Delete and Update come from this base, which is why the class's own table leaves
// them out.
const char* CallLogDatabase_base_names[] = {"Parvel::database::IDatabase< Parvel::database::CallLogContact > *",
                                            nullptr};

// ---- CallLogWhereCondition ----------------------------------------------------------------------------

void SetCondition(CallLogWhereCondition& condition, const Bstrlib::BString& field, Operator op, std::int32_t value) {
    // Of the four overloads only the integer one is offered, as the others throw whatever they are
    // given. The wrapper also settles which overload is meant, and a refused field or operator
    // passes through WithScriptErrorText.
    Parvel::database::WithScriptErrorText([&] { condition.SetCondition(field, op, value); });
}

const swig_lua_method CallLogWhereCondition_methods[] = {{"SetCondition", Function<&SetCondition>},
                                                         {nullptr, nullptr}};
swig_lua_class* CallLogWhereCondition_bases[] = {nullptr, nullptr};
const char* CallLogWhereCondition_base_names[] = {"Parvel::database::IWhereCondition *", nullptr};

// ---- vectorCallLogContact_p ---------------------------------------------------------------------------

[[noreturn]] void RaiseIndexError(lua_State* L, const char* where) {
    // Joins the two parts with a colon, for example "SWIG_IndexError:in vector::__getitem__()".
    tarnwell::lua::RaiseError(L, "%s:%s", "SWIG_IndexError", where);
}

int VectorSize(CallLogEntries& entries) { return static_cast<int>(entries.size()); }
// Given as a double because the limit may be beyond the range of an int.
double VectorMaxSize(CallLogEntries& entries) { return static_cast<double>(entries.max_size()); }
bool VectorEmpty(CallLogEntries& entries) { return entries.empty(); }
// Drops the vector's shares only; an entry that a script still holds lives on.
void VectorClear(CallLogEntries& entries) { entries.clear(); }
void VectorPopBack(CallLogEntries& entries) {
    // pop_back on an empty vector is undefined in C++, so here it does nothing.
    if (!entries.empty()) entries.pop_back();
}

int VectorPushBackBody(lua_State* L) {
    CallLogEntries& entries = ConvertSelf<CallLogEntries>(L);
    // The argument is converted before the vector grows, so a nil raises and leaves it as it was.
    entries.push_back(SharedEntryAt(L, 2));
    return 0;
}
int VectorFrontBody(lua_State* L) {
    CallLogEntries& entries = ConvertSelf<CallLogEntries>(L);
    // front() on an empty vector is undefined, so the empty case is caught first and gives nil.
    PushEntry(L, entries.empty() ? nullptr : entries.front());
    return 1;
}
int VectorBackBody(lua_State* L) {
    CallLogEntries& entries = ConvertSelf<CallLogEntries>(L);
    // The same guard as for front; with one entry both give that entry.
    PushEntry(L, entries.empty() ? nullptr : entries.back());
    return 1;
}
int VectorGetItemBody(lua_State* L) {
    CallLogEntries& entries = ConvertSelf<CallLogEntries>(L);
    const auto index = IndexAt(L, 2);
    // Indexes start at 0: with three entries 0 to 2 are valid, while 3 and -1 raise. This differs
    // from front and back, which answer nil when there is nothing to give.
    if (!index || *index >= entries.size()) RaiseIndexError(L, "in vector::__getitem__()");
    PushEntry(L, entries[*index]);
    return 1;
}
int VectorSetItemBody(lua_State* L) {
    CallLogEntries& entries = ConvertSelf<CallLogEntries>(L);
    const auto index = IndexAt(L, 2);
    // Converted before the index is checked, so with both arguments bad the entry's error is the
    // one raised. The vector is untouched in either case.
    CallLogContactPtr entry = SharedEntryAt(L, 3);
    if (!index || *index >= entries.size()) RaiseIndexError(L, "in vector::__setitem__()");
    // Replaces the share held in this slot; the old entry is freed if nothing else holds it.
    entries[*index] = std::move(entry);
    return 0;
}

// The bodies that push entries or raise errors themselves run under Guarded; the simple ones go
// through Function. SWIG's Lua runtime falls back on __getitem and __setitem when a script indexes
// the object with a key that is not a member.
const swig_lua_method Vector_methods[] = {{"size", Function<&VectorSize>},
                                          {"max_size", Function<&VectorMaxSize>},
                                          {"empty", Function<&VectorEmpty>},
                                          {"clear", Function<&VectorClear>},
                                          {"push_back", tarnwell::lua::Guarded<&VectorPushBackBody>},
                                          {"pop_back", Function<&VectorPopBack>},
                                          {"front", tarnwell::lua::Guarded<&VectorFrontBody>},
                                          {"back", tarnwell::lua::Guarded<&VectorBackBody>},
                                          {"__getitem", tarnwell::lua::Guarded<&VectorGetItemBody>},
                                          {"__setitem", tarnwell::lua::Guarded<&VectorSetItemBody>},
                                          {nullptr, nullptr}};
swig_lua_class* Vector_bases[] = {nullptr};
const char* Vector_base_names[] = {nullptr};

// ---- CallLogQueryResult -------------------------------------------------------------------------------

int ResultGetCount(CallLogQueryResult& result) { return static_cast<int>(result.GetCount()); }
// Does not look for duplicates: adding the same entry twice makes it count twice.
int ResultAddItemBody(lua_State* L) {
    CallLogQueryResult& result = ConvertSelf<CallLogQueryResult>(L);
    // A nil entry is skipped: a result holds no null entries.
    if (!lua_isnoneornil(L, 2)) result.AddItem(SharedEntryAt(L, 2));
    return 0;
}

// The collection template's own function, so this class and its collection base answer GetItem
// alike.
constexpr lua_CFunction kGetItem = ondrel::script::CollectionMembers<CallLogContact>::kGetItem;
const swig_lua_method CallLogQueryResult_methods[] = {{"GetCount", Function<&ResultGetCount>},
                                                      {"GetItem", kGetItem},
                                                      {"AddItem", tarnwell::lua::Guarded<&ResultAddItemBody>},
                                                      {nullptr, nullptr}};
// Two slots for the two names below, plus the null end.
swig_lua_class* CallLogQueryResult_bases[] = {nullptr, nullptr, nullptr};
// The vector is a base for scripts only. In C++ the result derives from IQueryResult and holds the
// vector as a member, so a conversion to this second base has to lead to that member; a plain
// pointer cast would give a wrong address.
const char* CallLogQueryResult_base_names[] = {
    "Parvel::database::IQueryResult< Parvel::database::CallLogContact > *",
    "std::vector< std::shared_ptr< Parvel::database::CallLogContact > > *", nullptr};

// ---- optionalPoomContact_p ----------------------------------------------------------------------------

bool HasContact(OptionalContact& optional) { return optional.HasValue; }
int GetContactBody(lua_State* L) {
    OptionalContact& optional = ConvertSelf<OptionalContact>(L);
    // Pushed as a counted object, so the contact can outlive the optional it was taken from.
    tarnwell::PushCountedObject(L, optional.Value.get(), TypeSlot<services::contacts::PoomContact>);
    return 1;
}

const swig_lua_method OptionalContact_methods[] = {{"HasValue", Function<&HasContact>},
                                                   {"GetValue", tarnwell::lua::Guarded<&GetContactBody>},
                                                   {nullptr, nullptr}};
swig_lua_class* OptionalContact_bases[] = {nullptr};
const char* OptionalContact_base_names[] = {nullptr};

// ---- class records ------------------------------------------------------------------------------------

swig_lua_class CallLogContact_class{"CallLogContact", &TypeSlot<CallLogContact>, nullptr, nullptr,
                                    CallLogContact_methods, kNoAttributes, CallLogContact_bases,
                                    CallLogContact_base_names, &CallLogContact::s_pvSwigType};
// Has neither constructor nor destructor: scripts cannot make one by this name and use these
// methods through CallLogDatabase.
swig_lua_class IDatabase_class{"IDatabaseCallLogContact", &TypeSlot<CallLogDatabaseBase>, nullptr, nullptr,
                               IDatabase_methods, kNoAttributes, IDatabase_bases, IDatabase_base_names, nullptr};
// Scripts create and free databases themselves. The call limit is kept in each object, so two
// databases can have different limits.
swig_lua_class CallLogDatabase_class{"CallLogDatabase", &TypeSlot<CallLogDatabase>, Constructor<CallLogDatabase>,
                                     Destructor<CallLogDatabase>, CallLogDatabase_methods,
                                     CallLogDatabase_attributes, CallLogDatabase_bases, CallLogDatabase_base_names,
                                     &CallLogDatabase::s_pvSwigType};
// Made and freed by scripts. The call log's Select only reads the filter during the call and keeps
// no pointer to the condition.
swig_lua_class CallLogWhereCondition_class{"CallLogWhereCondition", &TypeSlot<CallLogWhereCondition>,
                                           Constructor<CallLogWhereCondition>, Destructor<CallLogWhereCondition>,
                                           CallLogWhereCondition_methods, kNoAttributes,
                                           CallLogWhereCondition_bases, CallLogWhereCondition_base_names,
                                           &CallLogWhereCondition::s_pvSwigType};
// No destructor, because a result's vector is a member of that result and must not be freed by
// itself.
swig_lua_class Vector_class{"vectorCallLogContact_p", &TypeSlot<CallLogEntries>, nullptr, nullptr, Vector_methods,
                            kNoAttributes, Vector_bases, Vector_base_names, nullptr};
// No constructor or destructor here: Select makes results, and their reference count decides when
// they end.
swig_lua_class CallLogQueryResult_class{"CallLogQueryResult", &TypeSlot<CallLogQueryResult>, nullptr, nullptr,
                                        CallLogQueryResult_methods, kNoAttributes, CallLogQueryResult_bases,
                                        CallLogQueryResult_base_names, &CallLogQueryResult::s_pvSwigType};
// Needs a destructor although scripts cannot construct one: GetPoomContact returns the optional by
// value, so the script's copy has to be freed.
swig_lua_class OptionalContact_class{"optionalPoomContact_p", &TypeSlot<OptionalContact>, nullptr,
                                     Destructor<OptionalContact>, OptionalContact_methods, kNoAttributes,
                                     OptionalContact_bases, OptionalContact_base_names, nullptr};

// A generator needs a collection and a movie: nil for either raises "Invalid argument n".
CallLogGenerator* NewLibraryGenerator(CallLogCollection& collection, ondrel::Movie& movie,
                                      const Bstrlib::BString& component, int library) {
    // Returns a bare new object; the Owned mark where this function is registered hands it to the
    // script, which then frees it.
    return new CallLogGenerator(&collection, &movie, component, library);
}

// Makes a query result usable where a collection is asked for, such as the first argument of
// NewLibraryGenerator.
const char* kResultBaseNames[] = {"ICollection< Parvel::database::CallLogContact > *", nullptr};
const char* kLibraryGeneratorBaseNames[] = {"ondrel::ItemGeneratorBase< Parvel::database::CallLogContact > *",
                                            "ondrel::ILibraryGenerator *", nullptr};

swig_lua_class ICollection_class = Parvel::script::CollectionClass<CallLogContact>("ICollectionCallLogContact");
swig_lua_class IQueryResult_class =
    Parvel::script::QueryResultClass<CallLogContact>("IQueryResultCallLogContact", kResultBaseNames);
// Given no constructor function, unlike the library generator below, which scripts can create.
swig_lua_class ItemGeneratorBase_class =
    Parvel::script::ItemGeneratorClass<CallLogContact>("ItemGeneratorBaseCallLogContact");
// Combines the template's generator members with the constructor above, and names both generator
// bases.
swig_lua_class LibraryGenerator_class =
    Parvel::script::LibraryGeneratorClass<CallLogContact>("LibraryGeneratorCallLogContact", kLibraryGeneratorBaseNames,
                                                          Function<&NewLibraryGenerator, Owned>);

}  // namespace

// In the order of the module's registration; ended by null.
swig_lua_class* const kCallLogClasses[] = {&ICollection_class,  &CallLogContact_class,      &IDatabase_class,
                                           &CallLogDatabase_class, &CallLogWhereCondition_class, &IQueryResult_class,
                                           &Vector_class,       &CallLogQueryResult_class,  &ItemGeneratorBase_class,
                                           &LibraryGenerator_class, &OptionalContact_class,  nullptr};

}  // namespace Parvel::database::script
