#pragma once
// The messaging module's native types as its files name them, its type table and its class records.

#include "accounts/MailAccount.h"
#include "accounts/MailAccountDatabase.h"
#include "accounts/TSpecialMsgClient.h"
#include "query/MailSortBy.h"
#include "query/MailWhereCondition.h"
#include "store/MailDatabase.h"
#include "store/MailMessage.h"
#include "store/MailQueryResult.h"
#include "store/MessageID.h"
#include "store/MessageType.h"
#include "thread/IThreadedMessage.h"
#include "thread/MessageThreader.h"

#include "Parvel/script/ListOutParams.h"
#include "Parvel/script/RecordListClasses.h"
#include "ondrel/lists/LUASequentialGenerator.h"
#include "ondrel/lists/LibraryGenerator.h"
#include "ondrel/lists/SequentialLibraryGenerator.h"
#include "tarnwell/swig/Runtime.h"

#include <cstdint>

// Records reach generator handlers as handles that hold them: messages and conversation entries shared with
// their collections, accounts as the handler's own copy.
namespace tarnwell {
template <>
struct ScriptArgument<Parvel::database::MailMessage>
    : Parvel::script::SharedRecordArgument<Parvel::database::MailMessage> {};
template <>
struct ScriptArgument<Parvel::database::IThreadedMessage>
    : Parvel::script::SharedRecordArgument<Parvel::database::IThreadedMessage> {};
template <>
struct ScriptArgument<Parvel::database::MailAccount> : Parvel::script::RecordArgument<Parvel::database::MailAccount> {};
}  // namespace tarnwell

namespace Parvel::database::script {

using MessageCollection = ondrel::ICollection<MailMessage>;
using AccountCollection = ondrel::ICollection<MailAccount>;
using EntryCollection = ondrel::ICollection<IThreadedMessage>;
using MessageDatabase = IDatabase<MailMessage>;
using AccountDatabase = IDatabase<MailAccount>;
using MessageResult = IQueryResult<MailMessage>;
using AccountResult = IQueryResult<MailAccount>;
using MessageGeneratorBase = ondrel::ItemGeneratorBase<MailMessage>;
using AccountGeneratorBase = ondrel::ItemGeneratorBase<MailAccount>;
using MessageGenerator = ondrel::LibraryGenerator<MailMessage>;
using AccountGenerator = ondrel::LibraryGenerator<MailAccount>;
using EntryGeneratorBase = ondrel::SequentialItemGeneratorBase<IThreadedMessage>;
using EntryLibraryGenerator = ondrel::SequentialLibraryGenerator<IThreadedMessage>;
using EntryScriptGenerator = ondrel::LUASequentialGenerator<IThreadedMessage>;

// A message's size as scripts hold it: a boxed unsigned 32-bit value of the type "ULONG *", with no class.
struct Ulong {
    std::uint32_t value;
};

// The module record; the same record for every state of the process.
swig_module_info* MessagingTypeTable();

// In the order the module lists its classes.
extern swig_lua_class ICollectionIThreadedMessage_class;
extern swig_lua_class ICollectionMailAccount_class;
extern swig_lua_class ICollectionMailMessage_class;
extern swig_lua_class IDatabaseMailAccount_class;
extern swig_lua_class IDatabaseMailMessage_class;
extern swig_lua_class IQueryResultMailAccount_class;
extern swig_lua_class IQueryResultMailMessage_class;
extern swig_lua_class IThreadedMessage_class;
extern swig_lua_class MailAccount_class;
extern swig_lua_class MailAccountDatabase_class;
extern swig_lua_class MailDatabase_class;
extern swig_lua_class MailMessage_class;
extern swig_lua_class MailQueryResult_class;
extern swig_lua_class MailSortBy_class;
extern swig_lua_class MailWhereCondition_class;
extern swig_lua_class MessageID_class;
extern swig_lua_class MessageThreader_class;
extern swig_lua_class MessageType_class;
extern swig_lua_class TSpecialMsgClient_class;
extern swig_lua_class ItemGeneratorBaseMailAccount_class;
extern swig_lua_class ItemGeneratorBaseMailMessage_class;
extern swig_lua_class LUASequentialGeneratorIThreadedMessage_class;
extern swig_lua_class LibraryGeneratorMailAccount_class;
extern swig_lua_class LibraryGeneratorMailMessage_class;
extern swig_lua_class SequentialItemGeneratorBaseIThreadedMessage_class;
extern swig_lua_class SequentialLibraryGeneratorIThreadedMessage_class;
extern swig_lua_class out_paramIListItemp_2_class;
extern swig_lua_class out_paramVector3F_2_class;
extern swig_lua_class out_paramVector3_2_class;

// The list hooks' out_param kinds that this module lists again under its own names (OutParamClasses.cpp).
extern Parvel::script::SecondOutParamType<ondrel::IListItem*> t_out_param_IListItem;
extern Parvel::script::SecondOutParamType<ondrel::Vector3F> t_out_param_Vector3F;
extern Parvel::script::SecondOutParamType<ondrel::Vector3> t_out_param_Vector3;
// Once the module's types are in place: the hooks of generators over conversation entries hand scripts their
// item and size holders as out_paramIListItemp_2 and out_paramVector3F_2 (the first opening decides).
void NameHookHolders();

// The two module functions.
extern const swig_lua_method kMessagingFunctions[];

}  // namespace Parvel::database::script
