// The store side of "messaging_svc": the database interfaces over messages and accounts (Select, Insert, Delete,
// Update), the mail store and the account list, the query objects (MailWhereCondition, MailSortBy), message
// identifiers, the MessageType enumeration and the push-mail client check.

#include "MessagingBindings.h"
#include "ServiceCall.h"

#include "Parvel/script/Conventions.h"

#include "tarnwell/CountedObject.h"
#include "tarnwell/lua/ExceptionGuard.h"

namespace Parvel::database::script {
namespace {

using namespace Parvel::script;
using Bstrlib::BString;
using tarnwell::swig::detail::ConvertObject;
using tarnwell::swig::detail::ConvertSelf;

// ---- IDatabaseMailMessage, IDatabaseMailAccount ----------------------------------------------------------

// The database's result as a handle holding one count of it; nil when no result was made.
template <class T>
int SelectBody(lua_State* L) {
    // Stack slot 1 is the database, and slots 2 and 3 are the condition and the order. All three
    // are converted before WithScriptErrorText is entered, so a failed conversion does not carry
    // the operation's error text.
    IDatabase<T>& database = ConvertSelf<IDatabase<T>>(L);
    IWhereCondition* where = ConvertObject<IWhereCondition>(L, 2, 0);
    ISortBy* sortBy = ConvertObject<ISortBy>(L, 3, 0);
    // This local keeps its own count until the function returns, so the raw pointer stays valid
    // while the handle takes its count, and releasing the local afterwards does not take the
    // script's count away.
    const QueryResultPtr<T> result = WithScriptErrorText([&] { return database.Select(where, sortBy); });
    tarnwell::PushCountedObject(L, result.get(), TypeSlot<IQueryResult<T>>);
    return 1;
}

// Insert, Delete or Update of a record (nil is "Invalid argument 2"), answered as the operation's result number.
template <class T, DatabaseOperationResult (IDatabase<T>::*Operation)(T*)>
std::int32_t Change(IDatabase<T>& database, T& record) {
    // The operation is a template argument, so each table entry below is a separate plain function
    // with its member pointer built in. The record arrives by reference, so the pointer passed on
    // is not null.
    return static_cast<std::int32_t>(WithScriptErrorText([&] { return (database.*Operation)(&record); }));
}

// The instances for MailMessage and MailAccount each have their own static table, which the class
// records further down point at. The null pair ends the table, so new entries must go before it.
template <class T>
struct DatabaseMembers {
    static inline const swig_lua_method methods[] = {{"Select", tarnwell::lua::Guarded<&SelectBody<T>>},
                                                     {"Insert", Function<&Change<T, &IDatabase<T>::Insert>>},
                                                     {"Delete", Function<&Change<T, &IDatabase<T>::Delete>>},
                                                     {"Update", Function<&Change<T, &IDatabase<T>::Update>>},
                                                     {nullptr, nullptr}};
};

// ---- MailDatabase ---------------------------------------------------------------------------------------

MailDatabase* NewMailDatabase(BString storeName, Log::IScopedLog* log) {
    // The script owns the returned object: the class record registers this function with Owned and
    // pairs it with Destructor. The lambda captures by reference, so the move acts on the
    // parameter itself. MessageThreader opens the same class with the store name SMS.
    return WithScriptErrorText([&] { return new MailDatabase(std::move(storeName), Log::ScopedLogPtr(log)); });
}

bool CompareIDs(MailDatabase& database, const MessageID& a, const MessageID& b) {
    // True means the identifiers match; MessageThreader::RemoveMessage relies on the same
    // comparison to find the record to drop.
    return WithScriptErrorText([&] { return database.CompareIDs(a, b); });
}

// Only what MailDatabase adds is listed. Select, Insert, Delete and Update come from the
// IDatabaseMailMessage class, found through MailDatabase_base_names.
const swig_lua_method MailDatabase_methods[] = {
    {"Synchronize", Function<&ServiceCall<&MailDatabase::Synchronize>::Call>},
    {"DeleteStore", Function<&ServiceCall<&MailDatabase::DeleteStore>::Call>},
    {"GetUnreadMessageCount", Function<&ServiceCall<&MailDatabase::GetUnreadMessageCount>::Call>},
    {"CompareIDs", Function<&CompareIDs>},
    {"GetUseSignatureReplyForwardProperty",
     Function<&ServiceCall<&MailDatabase::GetUseSignatureReplyForwardProperty>::Call>},
    {nullptr, nullptr}};

// ---- MailAccountDatabase --------------------------------------------------------------------------------

MailAccountDatabase* NewMailAccountDatabase(Log::IScopedLog* log) {
    return new MailAccountDatabase(Log::ScopedLogPtr(log));
}

// ---- classes -----------------------------------------------------------------------------------------------

swig_lua_class* IDatabaseMailMessage_bases[] = {nullptr};
swig_lua_class* IDatabaseMailAccount_bases[] = {nullptr};
// Two slots serve one base: SWIG's runtime looks up the name at the same index in the base names
// and stores the class it finds here, so this array cannot be const. The second null ends the
// list; a class with two bases would need three slots here and three entries in its names.
swig_lua_class* MailDatabase_bases[] = {nullptr, nullptr};
// The text must match the type name in SWIG's type table exactly, including the spaces inside the
// angle brackets and before the star, or the lookup finds no base and the inherited methods are
// missing.
const char* MailDatabase_base_names[] = {"Parvel::database::IDatabase< Parvel::database::MailMessage > *", nullptr};
swig_lua_class* MailAccountDatabase_bases[] = {nullptr, nullptr};
const char* MailAccountDatabase_base_names[] = {"Parvel::database::IDatabase< Parvel::database::MailAccount > *",
                                                nullptr};
swig_lua_class* MailSortBy_bases[] = {nullptr, nullptr};
const char* MailSortBy_base_names[] = {"Parvel::database::ISortBy *", nullptr};
swig_lua_class* MailWhereCondition_bases[] = {nullptr, nullptr};
const char* MailWhereCondition_base_names[] = {"Parvel::database::IWhereCondition *", nullptr};
swig_lua_class* MessageID_bases[] = {nullptr, nullptr};
const char* MessageID_base_names[] = {"IBinarySerializable *", nullptr};

}  // namespace

// The interfaces release nothing: their handles come from the classes below or from native code.
swig_lua_class IDatabaseMailMessage_class = {
    "IDatabaseMailMessage", &TypeSlot<MessageDatabase>, nullptr,      nullptr, DatabaseMembers<MailMessage>::methods,
    kNoAttributes,          IDatabaseMailMessage_bases, kNoBaseNames, nullptr};
// MailAccountDatabase lists no methods itself, so its Select, Insert, Delete and Update come from
// this class's table.
swig_lua_class IDatabaseMailAccount_class = {
    "IDatabaseMailAccount", &TypeSlot<AccountDatabase>, nullptr,      nullptr, DatabaseMembers<MailAccount>::methods,
    kNoAttributes,          IDatabaseMailAccount_bases, kNoBaseNames, nullptr};
swig_lua_class MailDatabase_class = {
    "MailDatabase",           &TypeSlot<MailDatabase>, Function<&NewMailDatabase, Owned>,
    Destructor<MailDatabase>, MailDatabase_methods,    kNoAttributes,
    MailDatabase_bases,       MailDatabase_base_names, nullptr};
swig_lua_class MailAccountDatabase_class = {"MailAccountDatabase",
                                            &TypeSlot<MailAccountDatabase>,
                                            Function<&NewMailAccountDatabase, Owned>,
                                            Destructor<MailAccountDatabase>,
                                            kNoMethods,
                                            kNoAttributes,
                                            MailAccountDatabase_bases,
                                            MailAccountDatabase_base_names,
                                            nullptr};
// Scripts create and own sort orders and conditions; Select only borrows them as its third and
// second arguments, which stay on the Lua stack, and so uncollected, during the call.
swig_lua_class MailSortBy_class = {"MailSortBy", &TypeSlot<MailSortBy>, Constructor<MailSortBy>, Destructor<MailSortBy>,
                                   kNoMethods,   kNoAttributes,         MailSortBy_bases,        MailSortBy_base_names,
                                   nullptr};
swig_lua_class MailWhereCondition_class = {"MailWhereCondition",
                                           &TypeSlot<MailWhereCondition>,
                                           Constructor<MailWhereCondition>,
                                           Destructor<MailWhereCondition>,
                                           kNoMethods,
                                           kNoAttributes,
                                           MailWhereCondition_bases,
                                           MailWhereCondition_base_names,
                                           nullptr};
// Unlike the other records written out field by field here, this one fills the last field, with
// the address of the class's own static type pointer.
swig_lua_class MessageID_class = {"MessageID",           &TypeSlot<MessageID>, Constructor<MessageID>,
                                  Destructor<MessageID>, kNoMethods,           kNoAttributes,
                                  MessageID_bases,       MessageID_base_names, &MessageID::s_pvSwigType};
swig_lua_class MessageType_class = MemberlessClass("MessageType", &TypeSlot<MessageType>);
swig_lua_class TSpecialMsgClient_class = MemberlessClass("TSpecialMsgClient", &TypeSlot<TSpecialMsgClient>);

// These are called without an object, under the flat Class_Member names that SWIG gives static
// members.
const swig_lua_method kMessagingFunctions[] = {
    {"MailMessage_GetRawAddress", Function<&MailMessage::GetRawAddress>},
    {"TSpecialMsgClient_IsVistoSupport", Function<&TSpecialMsgClient::IsVistoSupport>},
    {nullptr, nullptr}};

}  // namespace Parvel::database::script
