// The contacts module's classes. Contacts, query results and property collections reach scripts as counted
// references (one per proxy), so a contact a script holds outlives a reset of the result it came from. A
// property collection keeps the script value of every property added to it, so the properties it points to
// live as long as the collection's proxy. Indexes outside a collection give nil.

#include "ContactsBindings.h"

#include "Parvel/script/Conventions.h"
#include "ScriptErrorText.h"
#include "platform/PhoneUtility.h"
#include "tarnwell/ScriptObject.h"
#include "tarnwell/lua/ExceptionGuard.h"
#include "tarnwell/swig/Wrap.h"

#include <cstring>
#include <limits>
#include <optional>

namespace Parvel::services::contacts::script {
namespace {

using namespace tarnwell::swig;
using tarnwell::swig::detail::ConvertObject;
using tarnwell::swig::detail::ConvertSelf;

// Holds only the terminator. Classes without attributes share it, so a walk over their list ends
// at once instead of meeting a null list.
const swig_lua_attribute kNoAttributes[] = {{nullptr, nullptr, nullptr}};

// Checks the range before narrowing, since a bare cast would turn 4294967296 into 0 and silently
// give the first item. Negative numbers and 4294967295 itself are refused as well; callers turn
// the empty result into nil.
std::optional<std::uint32_t> IndexAt(lua_State* L, int index) {
    const long long number = tarnwell::lua::ToInteger<long long>(L, index);
    if (number < 0 || number >= std::numeric_limits<std::uint32_t>::max()) return std::nullopt;
    return static_cast<std::uint32_t>(number);
}

// T comes from the pointer's declared type and selects the type slot, so the script class follows
// the declaration and not the object's dynamic type. A null object becomes nil, which the callers
// use for "not found".
template <class T>
void PushCounted(lua_State* L, T* object) {
    tarnwell::PushCountedObject(L, object, TypeSlot<T>);
}

// ---- optionalstring ---------------------------------------------------------------------------------------

bool TextHasValue(OptionalText& text) { return text.HasValue; }
// Without a value: "". Pushed straight from the optional, without a copy.
const Bstrlib::BString& TextValue(OptionalText& text) { return text.Value; }

// HasValue is what tells a missing text from an empty one, since GetValue gives "" for both.
const swig_lua_method optionalstring_methods[] = {
    {"HasValue", Function<&TextHasValue>}, {"GetValue", Function<&TextValue>}, {nullptr, nullptr}};
swig_lua_class* optionalstring_bases[] = {nullptr};
const char* optionalstring_base_names[] = {nullptr};

// ---- ContactPicture, optionalcontactpicture -----------------------------------------------------------

TextureHandle PictureTexture(ContactPicture& picture) { return picture.GetTexture(); }
ondrel::RectF PictureUV(ContactPicture& picture) { return picture.GetUV(); }
bool PictureHasValue(OptionalPicture& picture) { return picture.HasValue; }
// Without a value: an empty picture (no texture, a zero rectangle).
ContactPicture PictureValue(OptionalPicture& picture) { return picture.Value; }

const swig_lua_method ContactPicture_methods[] = {
    {"GetTexture", Function<&PictureTexture>}, {"GetUV", Function<&PictureUV>}, {nullptr, nullptr}};
// Both attributes run the same getters as the methods above; the null setters leave them
// read-only.
const swig_lua_attribute ContactPicture_attributes[] = {{"Texture", Function<&PictureTexture>, nullptr},
                                                        {"UV", Function<&PictureUV>, nullptr},
                                                        {nullptr, nullptr, nullptr}};
const swig_lua_method optionalcontactpicture_methods[] = {
    {"HasValue", Function<&PictureHasValue>}, {"GetValue", Function<&PictureValue>}, {nullptr, nullptr}};
// Several class records can share this array although it is not const: the name list below is
// empty, so the SWIG runtime has no base to look up and no slot to fill.
swig_lua_class* NoBases[] = {nullptr};
const char* NoBaseNames[] = {nullptr};

// ---- ContactProperty --------------------------------------------------------------------------------------

int PropertyID(ContactProperty& property) { return static_cast<int>(property.GetID()); }
// The pointer form of boost::get answers null for another type, where the reference form would
// throw. The match is exact: a property holding an unsigned 5 is IsUnsignedLong but not IsLong,
// and an empty one fails all these tests.
template <class T>
bool Holds(ContactProperty& property) {
    return boost::get<T>(&property.GetValue()) != nullptr;
}
// Registered with Owned, so the script's proxy deletes the property when it is collected. That is
// why AddPropertyBody has to keep the proxy alive for as long as a collection points to the
// property. An id outside the vocabulary arrives here as NumProperties.
ContactProperty* NewProperty(ContactPropertyID id) { return new ContactProperty(id); }

const swig_lua_method ContactProperty_methods[] = {
    {"GetPropertyID", Function<&PropertyID>},
    {"IsUnsignedLong", Function<&Holds<std::uint32_t>>},
    {"IsLong", Function<&Holds<std::int32_t>>},
    {"IsDate", Function<&Holds<boost::gregorian::date>>},
    {"IsString", Function<&Holds<Bstrlib::BString>>},
    {"IsByteArray", Function<&Holds<ByteArray>>},
    {"IsBool", Function<&Holds<bool>>},
    {"HasValue", Method<&ContactProperty::HasValue>},
    {"GetUnsignedLong", Method<&ContactProperty::GetUnsignedLong>},
    {"GetLong", Method<&ContactProperty::GetLong>},
    {"GetString", Method<&ContactProperty::GetString>},
    {"GetDate", Method<&ContactProperty::GetDate>},
    {"GetByteArray", Method<&ContactProperty::GetByteArray>},
    {"GetBool", Method<&ContactProperty::GetBool>},
    {nullptr, nullptr}};
swig_lua_class* ContactProperty_bases[] = {nullptr};
const char* ContactProperty_base_names[] = {nullptr};

// ---- icollection_contactproperty and ContactPropertyCollection ---------------------------------------------

int PropertyGetItemBody(lua_State* L) {
    PropertyCollection& collection = ConvertSelf<PropertyCollection>(L);
    const auto index = IndexAt(L, 2);
    // IndexAt rejects only numbers that do not fit the index type. An index past the end goes on
    // to GetItem, and the script gets nil when that answers null.
    ContactProperty* property = index ? collection.GetItem(*index) : nullptr;
    if (property == nullptr) {
        lua_pushnil(L);
    } else {
        // This proxy only borrows the property: it neither counts nor deletes it. For a property
        // added by a script, the owner is the value kept by KeepWithCollection, so the borrowed
        // proxy must not be used after the collection's proxy is gone.
        SWIG_Lua_NewDepPointerObj(L, property, TypeSlot<ContactProperty>);
    }
    return 1;
}

// Keeps the value at `value` alive with the proxy at index 1, in the proxy's own environment table.
void KeepWithCollection(lua_State* L, int value) {
    lua_getfenv(L, 1);
    lua_pushvalue(L, LUA_GLOBALSINDEX);
    // In Lua 5.1 a new userdata starts with the environment of the function that created it,
    // normally the globals table. Appending there would put the values among the globals and keep
    // them alive after the proxy is gone, so such a proxy first gets a table of its own. Later
    // calls find that table and reuse it.
    const bool shared = lua_rawequal(L, -1, -2) != 0 || !lua_istable(L, -2);
    lua_pop(L, 1);
    if (shared) {
        lua_pop(L, 1);
        lua_newtable(L);
        // lua_setfenv pops the table it sets, so a second reference is pushed to stay on the stack
        // for the append below.
        lua_pushvalue(L, -1);
        lua_setfenv(L, 1);
    }
    // The index must be absolute, such as the 2 that AddPropertyBody passes: the environment table
    // now lies on top, and a negative index would count from there.
    lua_pushvalue(L, value);
    // Appends after the last entry: with two values kept, the length is 2 and the new one goes to
    // key 3. A property added twice is kept twice, and no entry is taken out again, not even by
    // ClearEmptyProperties, so the values stay until the proxy is collected.
    lua_rawseti(L, -2, static_cast<int>(lua_objlen(L, -2)) + 1);
    lua_pop(L, 1);
}

// Adds first and keeps second, so a property whose adding throws is not held. A null property is
// still handed to AddProperty, but there is no value to keep for it.
int AddPropertyBody(lua_State* L) {
    ContactPropertyCollection& collection = ConvertSelf<ContactPropertyCollection>(L);
    ContactProperty* property = ConvertObject<ContactProperty>(L, 2, 0);
    collection.AddProperty(property);
    if (property != nullptr) KeepWithCollection(L, 2);
    return 0;
}
int CollectionCount(ContactPropertyCollection& collection) { return static_cast<int>(collection.GetCount()); }
int CreateCollectionBody(lua_State* L) {
    // The local pointer holds the new collection until the proxy has taken its own reference; its
    // release on return then leaves the collection to the proxy.
    const boost::intrusive_ptr<ContactPropertyCollection> collection = ContactPropertyCollection::CreateInstance();
    PushCounted(L, collection.get());
    return 1;
}

constexpr lua_CFunction kPropertyGetItem = tarnwell::lua::Guarded<&PropertyGetItemBody>;
constexpr lua_CFunction kAddProperty = tarnwell::lua::Guarded<&AddPropertyBody>;

// Registered on the interface and again on ContactPropertyCollection below. The body converts its
// self to the interface type, so one function serves both classes.
const swig_lua_method PropertyCollection_methods[] = {{"GetItem", kPropertyGetItem}, {nullptr, nullptr}};
// One slot for each name in the list below, plus the closing null. The SWIG runtime looks up the
// base by its name and writes the class it finds into the slot, so the array cannot be const and
// must grow together with the names.
swig_lua_class* PropertyCollection_bases[] = {nullptr, nullptr};
const char* PropertyCollection_base_names[] = {"ondrel::ICollectionNotify *", nullptr};

// AddItem and AddProperty are two names for one function, so either way the added value is kept
// with the proxy.
const swig_lua_method ContactPropertyCollection_methods[] = {
    {"GetCount", Function<&CollectionCount>},
    {"GetItem", kPropertyGetItem},
    {"AddItem", kAddProperty},
    {"AddProperty", kAddProperty},
    {"ClearEmptyProperties", Method<&ContactPropertyCollection::ClearEmptyProperties>},
    {nullptr, nullptr}};
swig_lua_class* ContactPropertyCollection_bases[] = {nullptr, nullptr};
const char* ContactPropertyCollection_base_names[] = {
    "ICollection< Parvel::services::contacts::ContactProperty > *", nullptr};

// ---- ICollectionPoomContact, IQueryResultPoomContact --------------------------------------------------

int ContactGetItemBody(lua_State* L) {
    ContactCollection& collection = ConvertSelf<ContactCollection>(L);
    const auto index = IndexAt(L, 2);
    PoomContact* contact = nullptr;
    // Indexes count from zero: with three contacts, 2 is the last and 3 gives nil. The count is
    // compared first, so GetItem is never asked for a contact past the end.
    if (index && *index < collection.GetCount()) {
        contact = Parvel::database::WithScriptErrorText([&] { return collection.GetItem(*index); });
    }
    // Pushed as a counted reference, unlike the borrowed proxies of PropertyGetItemBody, so the
    // contact stays valid after the collection lets go of it.
    PushCounted(L, contact);
    return 1;
}

const swig_lua_method ContactCollection_methods[] = {{"GetItem", tarnwell::lua::Guarded<&ContactGetItemBody>},
                                                     {nullptr, nullptr}};
swig_lua_class* ContactCollection_bases[] = {nullptr, nullptr};
const char* ContactCollection_base_names[] = {"ondrel::ICollectionNotify *", nullptr};

// Serves both the method and the attribute of the result class, which has no setter for it.
constexpr lua_CFunction kQueryOutDated = Method<&ContactResult::GetQueryOutDated, Dependent>;
const swig_lua_method IQueryResult_methods[] = {{"GetQueryOutDated", kQueryOutDated}, {nullptr, nullptr}};
const swig_lua_attribute IQueryResult_attributes[] = {{"QueryOutDated", kQueryOutDated, nullptr},
                                                      {nullptr, nullptr, nullptr}};
swig_lua_class* IQueryResult_bases[] = {nullptr, nullptr};
// Scripts reach GetItem on a query result through this base, as the class itself registers only
// GetQueryOutDated.
const char* IQueryResult_base_names[] = {"ICollection< Parvel::services::contacts::PoomContact > *", nullptr};

// ---- IDatabasePoomContact, ContactDatabase ------------------------------------------------------------

int SelectBody(lua_State* L) {
    ContactDatabaseBase& contacts = ConvertSelf<ContactDatabaseBase>(L);
    // Condition and sort order are taken as pointers and passed on as they come, so a null one is
    // left for Select to interpret.
    database::IWhereCondition* where = ConvertObject<database::IWhereCondition>(L, 2, 0);
    database::ISortBy* sortBy = ConvertObject<database::ISortBy>(L, 3, 0);
    // Only the database call runs inside WithScriptErrorText; the arguments are converted before
    // it, so a bad argument keeps its own error. The result pointer holds the object until the
    // proxy has its own reference.
    const database::QueryResultPtr<PoomContact> result =
        Parvel::database::WithScriptErrorText([&] { return contacts.Select(where, sortBy); });
    PushCounted(L, result.get());
    return 1;
}
// Taking the contact by reference makes the wrapper refuse nil before the call. The result goes to
// the script as a plain number, unlike the boxed one of the contact's own Delete; the next two
// work the same way.
int Insert(ContactDatabaseBase& contacts, PoomContact& contact) { return static_cast<int>(contacts.Insert(&contact)); }
int Delete(ContactDatabaseBase& contacts, PoomContact& contact) { return static_cast<int>(contacts.Delete(&contact)); }
int Update(ContactDatabaseBase& contacts, PoomContact& contact) { return static_cast<int>(contacts.Update(&contact)); }

const swig_lua_method IDatabase_methods[] = {{"Select", tarnwell::lua::Guarded<&SelectBody>},
                                             {"Insert", Function<&Insert>},
                                             {"Delete", Function<&Delete>},
                                             {"Update", Function<&Update>},
                                             {nullptr, nullptr}};
swig_lua_class* IDatabase_bases[] = {nullptr};
const char* IDatabase_base_names[] = {nullptr};

int GetFavoriteBody(lua_State* L) {
    PoomDatabase& contacts = ConvertSelf<PoomDatabase>(L);
    // Kept in a local so that the result is still referenced while PushCounted gives the proxy its
    // own count.
    const auto favorites = Parvel::database::WithScriptErrorText([&] { return contacts.GetFavorite(); });
    PushCounted(L, favorites.get());
    return 1;
}
// A Lua C function has no room for an extra argument, so the lookup to run is a template argument
// and each one gets a function of its own. The text is read at index 2, since the database is at
// 1; a lookup that returns null gives the script nil.
template <PoomContactPtr (PoomDatabase::*Find)(const Bstrlib::BString&)>
int FindContactBody(lua_State* L) {
    PoomDatabase& contacts = ConvertSelf<PoomDatabase>(L);
    const Bstrlib::BString text = ScriptValue<Bstrlib::BString>::Get(L, 2);
    const PoomContactPtr contact = Parvel::database::WithScriptErrorText([&] { return (contacts.*Find)(text); });
    PushCounted(L, contact.get());
    return 1;
}
int PickContactBody(lua_State* L) {
    PoomDatabase& contacts = ConvertSelf<PoomDatabase>(L);
    // Converted before the picker is called, so a bad argument raises its error without
    // PickContact having run. A null contact reaches the script as nil.
    const bool chooseMethod = ScriptValue<bool>::Get(L, 2);
    const PoomContactPtr contact = Parvel::database::WithScriptErrorText([&] { return contacts.PickContact(chooseMethod); });
    PushCounted(L, contact.get());
    return 1;
}
// The phone utility's save-number screen over the database's window; nothing when the library is missing.
void SaveNumberToContact(PoomDatabase& contacts, const Bstrlib::BString& number) {
    // Must come first on every call, because Entry77 may be used only once the library is loaded.
    if (!platform::phone_utility::Load()) return;
    // Copied because a view need not end in a null, which the call below needs; the copy lives
    // until that call returns.
    const std::u16string text(Bstrlib::View(number));
    platform::phone_utility::Entry77(contacts.GetNotificationWindow(), text.c_str());
}
// Gives the address of a member of the database, hence the Dependent registration below: the proxy
// must not delete the event, and the event is gone once the database is. The next two follow the
// same rule.
tarnwell::detail::ILuaEvent* ChangedEvent(PoomDatabase& contacts) { return &contacts.OnContactChanged; }
tarnwell::detail::ILuaEvent* CreatedEvent(PoomDatabase& contacts) { return &contacts.OnContactCreated; }
tarnwell::detail::ILuaEvent* DeletedEvent(PoomDatabase& contacts) { return &contacts.OnContactDeleted; }

// Select, Insert, Delete and Update are not listed here; scripts reach them through the IDatabase
// base named below.
const swig_lua_method ContactDatabase_methods[] = {
    {"GetFavorite", tarnwell::lua::Guarded<&GetFavoriteBody>},
    {"GetContactByID", tarnwell::lua::Guarded<&FindContactBody<&PoomDatabase::GetContactByID>>},
    {"GetContactByNumber", tarnwell::lua::Guarded<&FindContactBody<&PoomDatabase::GetContactByNumber>>},
    {"PickContact", tarnwell::lua::Guarded<&PickContactBody>},
    {"SaveNumberToContact", Function<&SaveNumberToContact>},
    {nullptr, nullptr}};
// The null setters mean a script can use an event but not put another object in its place.
const swig_lua_attribute ContactDatabase_attributes[] = {
    {"OnContactChanged", Function<&ChangedEvent, Dependent>, nullptr},
    {"OnContactCreated", Function<&CreatedEvent, Dependent>, nullptr},
    {"OnContactDeleted", Function<&DeletedEvent, Dependent>, nullptr},
    {nullptr, nullptr, nullptr}};
swig_lua_class* ContactDatabase_bases[] = {nullptr, nullptr};
const char* ContactDatabase_base_names[] = {
    "Parvel::database::IDatabase< Parvel::services::contacts::PoomContact > *", nullptr};

// ---- PoomContact ----------------------------------------------------------------------------------------

// The field name of a text property: its constant's name, except two.
constexpr bool Same(const char* a, const char* b) {
    // Stops at the first difference or at the end of a, and the last comparison then decides:
    // "Ring" against "Ringtone" ends with the null against "t" and is false. Written out because
    // std::strcmp cannot be used in a constant expression.
    while (*a != 0 && *a == *b) {
        ++a;
        ++b;
    }
    return *a == *b;
}
constexpr const char* FieldName(const char* constant) {
    // Applies to attribute names only, and only to writable texts: the constant Ringtone becomes
    // the attribute RingTone, while the names of its Get and Set methods are built from the
    // accessor.
    return Same(constant, "BusinessAddressPostalCode") ? "BusinessPostalCode"
           : Same(constant, "Ringtone")                ? "RingTone"
                                                       : constant;
}

int DefaultMethod(PoomContact& contact) { return static_cast<int>(contact.GetDefaultContactMethodID()); }
// The id passes through ScriptValue, so a number outside the vocabulary, such as -1, arrives as
// NumProperties.
void SetDefaultMethod(PoomContact& contact, ContactPropertyID id) { contact.SetDefaultContactMethod(id); }
// The collection is a reference, so nil is refused before the call, and the result goes back as a
// number. SetProps does the same.
int GetProps(PoomContact& contact, ContactPropertyCollection& collection) {
    return static_cast<int>(contact.GetProps(collection));
}
int SetProps(PoomContact& contact, ContactPropertyCollection& collection) {
    return static_cast<int>(contact.SetProps(collection));
}
// The result is dropped, so the script gets no value and cannot tell whether the screen was shown;
// EditDetails is the same.
void ShowDetails(PoomContact& contact) { static_cast<void>(contact.ShowDetails()); }
void EditDetails(PoomContact& contact) { static_cast<void>(contact.EditDetails()); }
BoxedResult DeleteContact(PoomContact& contact) { return BoxedResult{contact.Delete()}; }
tarnwell::detail::ILuaEvent* ContactChangedEvent(PoomContact& contact) { return &contact.ContactChanged; }

// One macro for each kind of property, chosen by pasting the kind onto the name. Other and Date
// expand to nothing, so a property of those kinds appears in scripts only if the tables below list
// it by hand, as they do Birthday and Anniversary.
#define PARVEL_SCRIPT_METHODS_Other(accessor)
#define PARVEL_SCRIPT_METHODS_Date(accessor)
// Gives two entries, Get and Set, each with its own closing comma. The property list in the tables
// below is therefore followed directly by the next entry, and a comma between them would not
// compile.
#define PARVEL_SCRIPT_METHODS_Text(accessor) \
    {"Get" #accessor, Method<&PoomContact::Get##accessor>}, {"Set" #accessor, Method<&PoomContact::Set##accessor>},
#define PARVEL_SCRIPT_METHODS_TextReadOnly(accessor) {"Get" #accessor, Method<&PoomContact::Get##accessor>},
// A new kind needs a macro in this group and in the next one, or the pasted name stays undefined
// and the tables fail to compile.
#define PARVEL_SCRIPT_METHODS(kind, id, name, storeId, accessor) PARVEL_SCRIPT_METHODS_##kind(accessor)

#define PARVEL_SCRIPT_FIELDS_Other(id, accessor)
#define PARVEL_SCRIPT_FIELDS_Date(id, accessor)
// Attributes are named after the property's constant, through FieldName, whereas the functions
// behind them come from the accessor; the two may differ.
#define PARVEL_SCRIPT_FIELDS_Text(id, accessor) \
    {FieldName(#id), Method<&PoomContact::Get##accessor>, Method<&PoomContact::Set##accessor>},
// Uses the constant's name directly, so the two exceptions in FieldName do not reach read-only
// texts.
#define PARVEL_SCRIPT_FIELDS_TextReadOnly(id, accessor) {#id, Method<&PoomContact::Get##accessor>, nullptr},
#define PARVEL_SCRIPT_FIELDS(kind, id, name, storeId, accessor) PARVEL_SCRIPT_FIELDS_##kind(id, accessor)

constexpr lua_CFunction kContactChanged = Function<&ContactChangedEvent, Dependent>;

// SWIG looks for an attribute before a method, so a method called IsOrvoFavorite would be hidden
// by the attribute of that name. The method form is therefore found under IsOrvoFavoriteScript,
// and both run the same function.
const swig_lua_method PoomContact_methods[] = {
    PARVEL_CONTACT_PROPERTIES(PARVEL_SCRIPT_METHODS)
    {"GetIDForLua", Method<&PoomContact::GetIDForLua>},
    {"GetDefaultContactMethodID", Function<&DefaultMethod>},
    {"SetDefaultContactMethod", Function<&SetDefaultMethod>},
    {"IsOrvoFavoriteScript", Method<&PoomContact::IsOrvoFavorite>},
    {"SetOrvoFavorite", Method<&PoomContact::SetOrvoFavorite>},
    {"GetProps", Function<&GetProps>},
    {"SetProps", Function<&SetProps>},
    {"ConnectVia", Method<&PoomContact::ConnectVia>},
    {"ShowDetails", Function<&ShowDetails>},
    {"EditDetails", Function<&EditDetails>},
    {"Delete", Function<&DeleteContact>},
    {"GetPicture", Method<&PoomContact::GetPicture>},
    {"GetBirthday", Method<&PoomContact::GetBirthday>},
    {"SetBirthday", Method<&PoomContact::SetBirthday>},
    {"GetAnniversary", Method<&PoomContact::GetAnniversary>},
    {"SetAnniversary", Method<&PoomContact::SetAnniversary>},
    {"SetPictureByPath", Method<&PoomContact::SetPictureByPath>},
    {nullptr, nullptr}};
// These names are the keys scripts write, Anniversay included, so changing one breaks the scripts
// that use it. ID and ContactChanged have no setter.
const swig_lua_attribute PoomContact_attributes[] = {
    PARVEL_CONTACT_PROPERTIES(PARVEL_SCRIPT_FIELDS)
    {"ID", Method<&PoomContact::GetIDForLua>, nullptr},
    {"Birthday", Method<&PoomContact::GetBirthday>, Method<&PoomContact::SetBirthday>},
    {"Anniversay", Method<&PoomContact::GetAnniversary>, Method<&PoomContact::SetAnniversary>},
    {"DefaultContactMethodID", Function<&DefaultMethod>, Function<&SetDefaultMethod>},
    {"IsOrvoFavorite", Method<&PoomContact::IsOrvoFavorite>, Method<&PoomContact::SetOrvoFavorite>},
    {"ContactChanged", kContactChanged, nullptr},
    {nullptr, nullptr, nullptr}};
swig_lua_class* PoomContact_bases[] = {nullptr};
const char* PoomContact_base_names[] = {nullptr};

#undef PARVEL_SCRIPT_FIELDS
#undef PARVEL_SCRIPT_FIELDS_TextReadOnly
#undef PARVEL_SCRIPT_FIELDS_Text
#undef PARVEL_SCRIPT_FIELDS_Date
#undef PARVEL_SCRIPT_FIELDS_Other
#undef PARVEL_SCRIPT_METHODS
#undef PARVEL_SCRIPT_METHODS_TextReadOnly
#undef PARVEL_SCRIPT_METHODS_Text
#undef PARVEL_SCRIPT_METHODS_Date
#undef PARVEL_SCRIPT_METHODS_Other

// ---- ContactWhereCondition, ContactSortBy -------------------------------------------------------------

swig_lua_class* ContactWhereCondition_bases[] = {nullptr, nullptr};
// This base is what lets Select accept the object as its condition. The class registers no methods
// of its own, so what a script can call on it comes through the base.
const char* ContactWhereCondition_base_names[] = {"Parvel::database::IWhereCondition *", nullptr};
swig_lua_class* ContactSortBy_bases[] = {nullptr, nullptr};
const char* ContactSortBy_base_names[] = {"Parvel::database::ISortBy *", nullptr};
const swig_lua_method kNoMethods[] = {{nullptr, nullptr}};

// ---- class records ------------------------------------------------------------------------------------

swig_lua_class PropertyCollection_class{"icollection_contactproperty", &TypeSlot<PropertyCollection>, nullptr,
                                        nullptr, PropertyCollection_methods, kNoAttributes,
                                        PropertyCollection_bases, PropertyCollection_base_names, nullptr};
// No constructor or destructor: scripts do not create these collections, and their proxies hold
// counted references, which are released and not deleted.
swig_lua_class ContactCollection_class{"ICollectionPoomContact", &TypeSlot<ContactCollection>, nullptr, nullptr,
                                       ContactCollection_methods, kNoAttributes, ContactCollection_bases,
                                       ContactCollection_base_names, nullptr};
swig_lua_class IDatabase_class{"IDatabasePoomContact", &TypeSlot<ContactDatabaseBase>, nullptr, nullptr,
                               IDatabase_methods, kNoAttributes, IDatabase_bases, IDatabase_base_names, nullptr};
swig_lua_class IQueryResult_class{"IQueryResultPoomContact", &TypeSlot<ContactResult>, nullptr, nullptr,
                                  IQueryResult_methods, IQueryResult_attributes, IQueryResult_bases,
                                  IQueryResult_base_names, nullptr};
// Has both a constructor and a destructor, since scripts create properties and their proxies own
// them.
swig_lua_class ContactProperty_class{"ContactProperty", &TypeSlot<ContactProperty>, Function<&NewProperty, Owned>,
                                     Destructor<ContactProperty>, ContactProperty_methods, kNoAttributes,
                                     ContactProperty_bases, ContactProperty_base_names,
                                     &ContactProperty::s_pvSwigType};
// The constructor is null because new collections come from kCreateCollection, which returns them
// counted.
swig_lua_class ContactPropertyCollection_class{
    "ContactPropertyCollection", &TypeSlot<ContactPropertyCollection>, nullptr, nullptr,
    ContactPropertyCollection_methods, kNoAttributes, ContactPropertyCollection_bases,
    ContactPropertyCollection_base_names, nullptr};
swig_lua_class PoomContact_class{"PoomContact", &TypeSlot<PoomContact>, nullptr, nullptr, PoomContact_methods,
                                 PoomContact_attributes, PoomContact_bases, PoomContact_base_names,
                                 &PoomContact::s_pvSwigType};
// Without a destructor, so collecting a script's proxy does not delete the database.
swig_lua_class ContactDatabase_class{"ContactDatabase", &TypeSlot<PoomDatabase>, nullptr, nullptr,
                                     ContactDatabase_methods, ContactDatabase_attributes, ContactDatabase_bases,
                                     ContactDatabase_base_names, &PoomDatabase::s_pvSwigType};
// Neither constructor nor destructor, so a script cannot make a sort order through this class;
// ContactWhereCondition below has both.
swig_lua_class ContactSortBy_class{"ContactSortBy", &TypeSlot<PoomSortBy>, nullptr, nullptr, kNoMethods,
                                   kNoAttributes, ContactSortBy_bases, ContactSortBy_base_names, nullptr};
swig_lua_class ContactWhereCondition_class{"ContactWhereCondition", &TypeSlot<PoomWhereCondition>,
                                           Constructor<PoomWhereCondition>, Destructor<PoomWhereCondition>,
                                           kNoMethods, kNoAttributes, ContactWhereCondition_bases,
                                           ContactWhereCondition_base_names, nullptr};
// Pictures are returned by value, so each proxy owns a copy that this destructor frees; a
// constructor is not offered.
swig_lua_class ContactPicture_class{"ContactPicture", &TypeSlot<ContactPicture>, nullptr, Destructor<ContactPicture>,
                                    ContactPicture_methods, ContactPicture_attributes, NoBases, NoBaseNames,
                                    &ContactPicture::s_pvSwigType};
swig_lua_class optionalcontactpicture_class{"optionalcontactpicture", &TypeSlot<OptionalPicture>, nullptr,
                                            Destructor<OptionalPicture>, optionalcontactpicture_methods,
                                            kNoAttributes, NoBases, NoBaseNames, nullptr};
// Has a destructor but no members: a script can hold a byte array and pass it on, not look inside
// it.
swig_lua_class ByteArray_class{"ByteArray", &TypeSlot<ByteArray>, nullptr, Destructor<ByteArray>, kNoMethods,
                               kNoAttributes, NoBases, NoBaseNames, nullptr};
swig_lua_class optionalstring_class{"optionalstring", &TypeSlot<OptionalText>, nullptr, Destructor<OptionalText>,
                                    optionalstring_methods, kNoAttributes, optionalstring_bases,
                                    optionalstring_base_names, nullptr};

// Classes without members: the pointer collection a property collection stands for, and the enumerations whose
// values scripts see as numbers (the property ids as constants).
swig_lua_class PropertyPointers_class =
    Parvel::script::MemberlessClass("simpleptrcollection_contactproperty", &TypeSlot<PropertyPointers>);
swig_lua_class ContactPropertyID_class =
    Parvel::script::MemberlessClass("ContactPropertyID", &TypeSlot<ContactPropertyID>);
swig_lua_class GetPropertyResult_class =
    Parvel::script::MemberlessClass("GetPropertyResult", &TypeSlot<GetPropertyResult>);
swig_lua_class SetPropertyResult_class =
    Parvel::script::MemberlessClass("SetPropertyResult", &TypeSlot<SetPropertyResult>);

}  // namespace

// Stands outside the unnamed namespace so that it is the variable ContactsBindings.h declares;
// inside, it would be a separate one and users of the header would fail to link.
extern const lua_CFunction kCreateCollection = tarnwell::lua::Guarded<&CreateCollectionBody>;

// In the order of the module's registration; ended by null.
swig_lua_class* const kContactsClasses[] = {&PropertyCollection_class,
                                            &ContactCollection_class,
                                            &PropertyPointers_class,
                                            &IDatabase_class,
                                            &IQueryResult_class,
                                            &ByteArray_class,
                                            &ContactPicture_class,
                                            &ContactProperty_class,
                                            &ContactPropertyCollection_class,
                                            &ContactPropertyID_class,
                                            &GetPropertyResult_class,
                                            &PoomContact_class,
                                            &SetPropertyResult_class,
                                            &ContactDatabase_class,
                                            &ContactSortBy_class,
                                            &ContactWhereCondition_class,
                                            &optionalcontactpicture_class,
                                            &optionalstring_class,
                                            &ItemGeneratorBaseContactProperty_class,
                                            &ItemGeneratorBasePoomContact_class,
                                            &LibraryGeneratorContactProperty_class,
                                            &LibraryGeneratorPoomContact_class,
                                            nullptr};

}  // namespace Parvel::services::contacts::script
