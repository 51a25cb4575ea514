// Opening "messaging_svc": the module has no table of its own, so its classes, two functions and the four
// MessageType constants become globals; the conversation generators' hooks then use the module's holder classes.

#include "MessagingScriptModule.h"

#include "MessagingBindings.h"

namespace Parvel::database::script {
namespace {

// The order follows the extern declarations in MessagingBindings.h. Declaring and defining a class
// record is not enough to publish it: it must also stand here, before the null that ends the list.
swig_lua_class* const kClasses[] = {&ICollectionIThreadedMessage_class,
                                    &ICollectionMailAccount_class,
                                    &ICollectionMailMessage_class,
                                    &IDatabaseMailAccount_class,
                                    &IDatabaseMailMessage_class,
                                    &IQueryResultMailAccount_class,
                                    &IQueryResultMailMessage_class,
                                    &IThreadedMessage_class,
                                    &MailAccount_class,
                                    &MailAccountDatabase_class,
                                    &MailDatabase_class,
                                    &MailMessage_class,
                                    &MailQueryResult_class,
                                    &MailSortBy_class,
                                    &MailWhereCondition_class,
                                    &MessageID_class,
                                    &MessageThreader_class,
                                    &MessageType_class,
                                    &TSpecialMsgClient_class,
                                    &ItemGeneratorBaseMailAccount_class,
                                    &ItemGeneratorBaseMailMessage_class,
                                    &LUASequentialGeneratorIThreadedMessage_class,
                                    &LibraryGeneratorMailAccount_class,
                                    &LibraryGeneratorMailMessage_class,
                                    &SequentialItemGeneratorBaseIThreadedMessage_class,
                                    &SequentialLibraryGeneratorIThreadedMessage_class,
                                    &out_paramIListItemp_2_class,
                                    &out_paramVector3F_2_class,
                                    &out_paramVector3_2_class,
                                    nullptr};

// Values are taken from the enum, so scripts follow any renumbering; MessageType_MMS, for example,
// is 2. The casts are needed because a scoped enum does not convert to long by itself. The row
// with a null name ends the table.
const swig_lua_const_info kConstants[] = {
    {SWIG_LUA_INT, "MessageType_Email", static_cast<long>(MessageType::Email), 0, nullptr, nullptr},
    {SWIG_LUA_INT, "MessageType_SMS", static_cast<long>(MessageType::SMS), 0, nullptr, nullptr},
    {SWIG_LUA_INT, "MessageType_MMS", static_cast<long>(MessageType::MMS), 0, nullptr, nullptr},
    {SWIG_LUA_INT, "MessageType_Other", static_cast<long>(MessageType::Other), 0, nullptr, nullptr},
    {0, nullptr, 0, 0, nullptr, nullptr}};

}  // namespace
}  // namespace Parvel::database::script

// The using directive stays inside the function because luaopen_messaging_svc itself is defined at
// global scope, where its extern "C" declaration is.
int luaopen_messaging_svc(lua_State* L) {
    using namespace Parvel::database::script;
    // The swig_lua_module is a temporary that is gone after this statement, but the tables it
    // points to have static storage and remain.
    const int results =
        SWIG_Lua_OpenModule(L, swig_lua_module{MessagingTypeTable(), kMessagingFunctions, kClasses, kConstants});
    // Must follow the opening, since it relies on the module's types being in place.
    NameHookHolders();
    // The count kept from the opening tells Lua how many values the call returns.
    return results;
}
