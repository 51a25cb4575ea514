#pragma once
// The contacts module's native types as scripts see them, its class records and its type table.

#include "ContactPropertyCollection.h"
#include "PoomContact.h"
#include "PoomDatabase.h"
#include "PoomSortBy.h"
#include "PoomWhereCondition.h"

#include "ondrel/lists/LibraryGenerator.h"
#include "tarnwell/swig/Runtime.h"

namespace Parvel::services::contacts::script {

using ContactCollection = ondrel::ICollection<PoomContact>;
using PropertyCollection = ondrel::ICollection<ContactProperty>;
using ContactResult = database::IQueryResult<PoomContact>;
using ContactDatabaseBase = database::IDatabase<PoomContact>;
using OptionalText = tarnwell::optional<Bstrlib::BString>;
using OptionalPicture = tarnwell::optional<ContactPicture>;
using OptionalDate = tarnwell::optional<boost::gregorian::date>;
using PropertyGeneratorBase = ondrel::ItemGeneratorBase<ContactProperty>;
using PropertyGenerator = ondrel::LibraryGenerator<ContactProperty>;
using TextureHandle = boost::shared_ptr<ondrel::TextureResource>;

// A store result code handed to a script, which can only test it against nil.
struct BoxedResult {
    platform::HRESULT value;
};

extern swig_lua_class* const kContactsClasses[];
// ContactPropertyCollection_CreateInstance: a new empty collection as a counted reference.
extern const lua_CFunction kCreateCollection;
swig_module_info* ContactsTypeTable();

}  // namespace Parvel::services::contacts::script
