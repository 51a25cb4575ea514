// The list classes of "messaging_svc", on the record-list template: the collections of messages, accounts and
// conversation entries, the query results (QueryOutDated read-only), the live mail result, and the generators
// that show them in list views.

#include "MessagingBindings.h"

#include "Parvel/script/Conventions.h"

namespace Parvel::database::script {
namespace {

using namespace Parvel::script;

// The query results' one member of their own: the result's QueryOutDated event, kept with the result's handle.
// Assigning it raises "Attempt to set immutable variable: QueryOutDated".
template <class T>
struct ResultMembers {
    // The null third field is the absent setter, and the all-null row ends the table. Being a
    // static member of a template, the table exists once per record type and outlives the class
    // record that points to it.
    static inline const swig_lua_attribute attributes[] = {
        {"QueryOutDated", detail::QueryResultMembers<T>::kGet, nullptr}, {nullptr, nullptr, nullptr}};
};

// Takes the general query result class and replaces its attribute table alone; whatever else
// QueryResultClass fills in stays as it is.
template <class T>
constexpr swig_lua_class ResultClass(const char* name, const char** baseNames) {
    swig_lua_class result = QueryResultClass<T>(name, baseNames);
    result.attributes = ResultMembers<T>::attributes;
    return result;
}

// These names must equal, spaces included, the readable names in MessagingTypeTable.cpp; this one
// is the second string of t_ICollectionMailMessage.
const char* kMessageResultBases[] = {"ICollection< Parvel::database::MailMessage > *", nullptr};
const char* kAccountResultBases[] = {"ICollection< Parvel::database::MailAccount > *", nullptr};
const char* kMailQueryResultBases[] = {"Parvel::database::IQueryResult< Parvel::database::MailMessage > *", nullptr};
// Library generators name two bases, the typed item generator and the untyped library interface.
// The cast lists c_ItemGeneratorBaseMailMessage and c_ILibraryGenerator hold the matching
// conversions.
const char* kMessageLibraryBases[] = {"ondrel::ItemGeneratorBase< Parvel::database::MailMessage > *",
                                      "ondrel::ILibraryGenerator *", nullptr};
const char* kAccountLibraryBases[] = {"ondrel::ItemGeneratorBase< Parvel::database::MailAccount > *",
                                      "ondrel::ILibraryGenerator *", nullptr};
// Shared by both conversation entry generators below, the scripted one and the library one.
const char* kEntryGeneratorBases[] = {"ondrel::SequentialItemGeneratorBase< Parvel::database::IThreadedMessage > *",
                                      nullptr};
// A named array because a string literal cannot be a template argument, and
// SequentialLibraryGeneratorClass takes this name as one.
constexpr char kSetHeaderComponent[] = "SequentialLibraryGeneratorIThreadedMessage_SetHeaderComponent";

}  // namespace

// The class records from here on are neither const nor in the unnamed namespace:
// MessagingBindings.h declares them extern, and MessagingModule.cpp lists their addresses.
swig_lua_class ICollectionIThreadedMessage_class = CollectionClass<IThreadedMessage>("ICollectionIThreadedMessage");
swig_lua_class ICollectionMailAccount_class = CollectionClass<MailAccount>("ICollectionMailAccount");
swig_lua_class ICollectionMailMessage_class = CollectionClass<MailMessage>("ICollectionMailMessage");
swig_lua_class IQueryResultMailAccount_class = ResultClass<MailAccount>("IQueryResultMailAccount", kAccountResultBases);
swig_lua_class IQueryResultMailMessage_class = ResultClass<MailMessage>("IQueryResultMailMessage", kMessageResultBases);
// The live result names only IQueryResult as its base and reaches the collection through it:
// MailQueryResult, then IQueryResult of MailMessage, then ICollection of MailMessage.
swig_lua_class MailQueryResult_class = OwnCollectionClass<MailQueryResult>("MailQueryResult", kMailQueryResultBases);
swig_lua_class ItemGeneratorBaseMailAccount_class = ItemGeneratorClass<MailAccount>("ItemGeneratorBaseMailAccount");
swig_lua_class ItemGeneratorBaseMailMessage_class = ItemGeneratorClass<MailMessage>("ItemGeneratorBaseMailMessage");
swig_lua_class LUASequentialGeneratorIThreadedMessage_class =
    ScriptSequentialGeneratorClass<IThreadedMessage>("LUASequentialGeneratorIThreadedMessage", kEntryGeneratorBases);
swig_lua_class LibraryGeneratorMailAccount_class =
    LibraryGeneratorClass<MailAccount>("LibraryGeneratorMailAccount", kAccountLibraryBases);
swig_lua_class LibraryGeneratorMailMessage_class =
    LibraryGeneratorClass<MailMessage>("LibraryGeneratorMailMessage", kMessageLibraryBases);
swig_lua_class SequentialItemGeneratorBaseIThreadedMessage_class =
    SequentialGeneratorClass<IThreadedMessage>("SequentialItemGeneratorBaseIThreadedMessage");
swig_lua_class SequentialLibraryGeneratorIThreadedMessage_class =
    SequentialLibraryGeneratorClass<IThreadedMessage, kSetHeaderComponent>("SequentialLibraryGeneratorIThreadedMessage",
                                                                           kEntryGeneratorBases);

}  // namespace Parvel::database::script
