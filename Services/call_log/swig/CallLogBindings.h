#pragma once
// The call log module's class records and type table, shared between its files.

#include "CallLogContact.h"
#include "CallLogDatabase.h"
#include "CallLogQueryResult.h"
#include "CallLogWhereCondition.h"

#include "Parvel/script/RecordListClasses.h"
#include "ondrel/lists/LibraryGenerator.h"
#include "tarnwell/swig/Runtime.h"

#include <vector>

// A new item's entry reaches ItemCreated handlers as their own copy: the generator's copy lives only for the
// firing, and a handler may keep what it gets.
namespace tarnwell {
template <>
struct ScriptArgument<Parvel::database::CallLogContact>
    : Parvel::script::RecordArgument<Parvel::database::CallLogContact> {};
}  // namespace tarnwell

namespace Parvel::database::script {

using CallLogCollection = ondrel::ICollection<CallLogContact>;
using CallLogResult = IQueryResult<CallLogContact>;
using CallLogDatabaseBase = IDatabase<CallLogContact>;
using CallLogEntries = std::vector<CallLogContactPtr>;
using CallLogGeneratorBase = ondrel::ItemGeneratorBase<CallLogContact>;
using CallLogGenerator = ondrel::LibraryGenerator<CallLogContact>;
using OptionalContact = tarnwell::optional<services::contacts::PoomContactPtr>;

extern swig_lua_class* const kCallLogClasses[];
swig_module_info* CallLogTypeTable();

}  // namespace Parvel::database::script
