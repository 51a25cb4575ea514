#pragma once
// The contacts module's native types as scripts see them, its class records and its type table.

#include "ContactPropertyCollection.h"
#include "PoomContact.h"
#include "PoomDatabase.h"
#include "PoomSortBy.h"
#include "PoomWhereCondition.h"

#include "Parvel/script/RecordListClasses.h"
#include "ondrel/lists/LibraryGenerator.h"
#include "tarnwell/ScriptObject.h"
#include "tarnwell/lua/Convert.h"
#include "tarnwell/swig/ScriptValue.h"
#include "tarnwell/swig/Runtime.h"

namespace Parvel {
// The pointer collection that a property collection stands for in the scripts' type table; no native object
// has this type.
template <class T>
class SimplePtrCollection;
}  // namespace Parvel

namespace tarnwell {

// The records of new items reach ItemCreated handlers as their own values. A property goes as the handler's own
// copy (the generator's copy lives only for the firing, and a handler may keep what it gets); a contact, which the
// contacts generator shows by counted reference, as a counted reference of the contact.
template <>
struct ScriptArgument<Parvel::services::contacts::ContactProperty>
    : Parvel::script::RecordArgument<Parvel::services::contacts::ContactProperty> {};

template <>
struct ScriptArgument<Parvel::services::contacts::PoomContactPtr> {
    static void Push(LuaStateContext& context, const Parvel::services::contacts::PoomContactPtr& contact) {
        PushCountedObject(context.GetState(), contact.get(), swig::TypeSlot<Parvel::services::contacts::PoomContact>);
    }
};

// A property id from a script: a number outside the vocabulary is NumProperties, "no property" (an enumeration
// cannot hold it).
template <>
struct swig::ScriptValue<Parvel::services::contacts::ContactPropertyID> {
    static Parvel::services::contacts::ContactPropertyID Get(lua_State* L, int index) {
        const long long id = lua::ToInteger<long long>(L, index);
        return id >= 0 && id < Parvel::services::contacts::NumProperties
                   ? static_cast<Parvel::services::contacts::ContactPropertyID>(id)
                   : Parvel::services::contacts::NumProperties;
    }
};

}  // namespace tarnwell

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
// Generators of contacts show counted references of them; scripts see the contacts.
using ContactGeneratorBase = ondrel::ItemGeneratorBase<PoomContactPtr>;
using ContactGenerator = ondrel::LibraryGenerator<PoomContactPtr>;
using PropertyPointers = SimplePtrCollection<ContactProperty>;
using TextureHandle = boost::shared_ptr<ondrel::TextureResource>;

// A store result code handed to a script, which can only test it against nil.
struct BoxedResult {
    platform::HRESULT value;
};

// The generators' classes (ContactGeneratorClasses.cpp).
extern swig_lua_class ItemGeneratorBaseContactProperty_class;
extern swig_lua_class LibraryGeneratorContactProperty_class;
extern swig_lua_class ItemGeneratorBasePoomContact_class;
extern swig_lua_class LibraryGeneratorPoomContact_class;

extern swig_lua_class* const kContactsClasses[];
// ContactPropertyCollection_CreateInstance: a new empty collection as a counted reference.
extern const lua_CFunction kCreateCollection;
swig_module_info* ContactsTypeTable();

}  // namespace Parvel::services::contacts::script
