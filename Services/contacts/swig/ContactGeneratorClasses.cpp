// The list generators of the contacts module, made from the record-list template: one over the properties of a
// property collection, and one over contacts. A contact cannot be copied, so the contacts generator shows
// counted references of the contacts (ContactHandleCollection) while scripts see the contacts themselves: its
// constructor and its Collection take and give the contacts collection, and its records reach scripts as
// counted contacts.

#include "ContactsBindings.h"

#include "ContactHandleCollection.h"
#include "ondrel/Node.h"
#include "tarnwell/lua/ExceptionGuard.h"
#include "tarnwell/swig/Wrap.h"

namespace Parvel::services::contacts::script {
namespace {

using namespace tarnwell::swig;
using ondrel::script::CollectionIndex;
using tarnwell::swig::detail::ConvertObject;
using tarnwell::swig::detail::ConvertSelf;

// A generator needs a collection and a movie: nil for either raises "Invalid argument n".
template <class Generator, class Collection>
Generator* NewGenerator(Collection& collection, ondrel::Movie& movie, const Bstrlib::BString& component,
                        int library) {
    return new Generator(&collection, &movie, component, library);
}

ContactGenerator* NewContactGenerator(ContactCollection& contacts, ondrel::Movie& movie,
                                      const Bstrlib::BString& component, int library) {
    return new ContactGenerator(new ContactHandleCollection(&contacts), &movie, component, library);
}

// The members of the contacts generator's base, named as the template names them.
struct ContactGeneratorMembers {
    static int PushContact(lua_State* L, const PoomContactPtr* handle) {
        tarnwell::PushCountedObject(L, handle != nullptr ? handle->get() : nullptr, TypeSlot<PoomContact>);
        return 1;
    }
    static int GetDataBody(lua_State* L) {
        ContactGeneratorBase& generator = ConvertSelf<ContactGeneratorBase>(L);
        return PushContact(L, generator.GetData(ScriptValue<CollectionIndex>::Get(L, 2).value));
    }
    static int GetDataForItemBody(lua_State* L) {
        ContactGeneratorBase& generator = ConvertSelf<ContactGeneratorBase>(L);
        return PushContact(L, generator.GetDataForItem(ConvertObject<ondrel::Node>(L, 2, 0)));
    }
    // The contacts collection the generator shows, counted; nil without one.
    static int GetCollectionBody(lua_State* L) {
        ContactGeneratorBase& generator = ConvertSelf<ContactGeneratorBase>(L);
        const auto* handles = dynamic_cast<ContactHandleCollection*>(generator.GetCollection().get());
        tarnwell::PushCountedObject(L, handles != nullptr ? handles->GetContacts() : nullptr,
                                    TypeSlot<ContactCollection>);
        return 1;
    }
    // Follows another contacts collection; nil: none.
    static void SetCollection(ContactGeneratorBase& generator, ContactCollection* contacts) {
        generator.SetCollection(contacts != nullptr ? new ContactHandleCollection(contacts) : nullptr);
    }

    static constexpr lua_CFunction kGetCollection = tarnwell::lua::Guarded<&GetCollectionBody>;
    static constexpr lua_CFunction kSetCollection = Function<&SetCollection>;
    static inline const swig_lua_method methods[] = {{"GetData", tarnwell::lua::Guarded<&GetDataBody>},
                                                     {"GetDataForItem", tarnwell::lua::Guarded<&GetDataForItemBody>},
                                                     {"GetCollectionSwig", kGetCollection},
                                                     {"SetCollectionSwig", kSetCollection},
                                                     {nullptr, nullptr}};
    static inline const swig_lua_attribute attributes[] = {{"Collection", kGetCollection, kSetCollection},
                                                           {nullptr, nullptr, nullptr}};
};

const char* kPropertyGeneratorBaseNames[] = {
    "ondrel::ItemGeneratorBase< Parvel::services::contacts::ContactProperty > *", "ondrel::ILibraryGenerator *",
    nullptr};
const char* kContactGeneratorBaseNames[] = {"ondrel::ItemGeneratorBase< Parvel::services::contacts::PoomContact > *",
                                            "ondrel::ILibraryGenerator *", nullptr};

}  // namespace

swig_lua_class ItemGeneratorBaseContactProperty_class =
    Parvel::script::ItemGeneratorClass<ContactProperty>("ItemGeneratorBaseContactProperty");
swig_lua_class LibraryGeneratorContactProperty_class = Parvel::script::LibraryGeneratorClass<ContactProperty>(
    "LibraryGeneratorContactProperty", kPropertyGeneratorBaseNames,
    Function<&NewGenerator<PropertyGenerator, PropertyCollection>, Owned>);
swig_lua_class ItemGeneratorBasePoomContact_class =
    Parvel::script::ItemGeneratorClass<PoomContactPtr, ContactGeneratorMembers>("ItemGeneratorBasePoomContact");
swig_lua_class LibraryGeneratorPoomContact_class = Parvel::script::LibraryGeneratorClass<PoomContactPtr>(
    "LibraryGeneratorPoomContact", kContactGeneratorBaseNames, Function<&NewContactGenerator, Owned>);

}  // namespace Parvel::services::contacts::script
