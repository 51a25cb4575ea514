// The typed getters and setters, generated from the property list: each reads or writes one property through
// a one-entry collection.

#include "PoomContact.h"

namespace Parvel::services::contacts {

// The collection holds just the address of the local property, which outlives it here. The result
// of GetProps is not passed on: after a failed read the property is still Empty, which callers see
// as no value.
ContactProperty PoomContact::ReadOne(ContactPropertyID id) {
    ContactProperty property(id);
    const boost::intrusive_ptr<ContactPropertyCollection> collection = ContactPropertyCollection::CreateInstance();
    collection->AddProperty(&property);
    GetProps(*collection);
    return property;
}

// Taking the property by value gives the collection an object of its own to point at during the
// call. When the write fails, the value stays cached as changed and goes out with the next write.
void PoomContact::WriteOne(ContactProperty property) {
    const boost::intrusive_ptr<ContactPropertyCollection> collection = ContactPropertyCollection::CreateInstance();
    collection->AddProperty(&property);
    SetProps(*collection);
}

tarnwell::optional<Bstrlib::BString> PoomContact::GetText(ContactPropertyID id) {
    const ContactProperty property = ReadOne(id);
    // The pointer form of boost::get gives null for Empty or another type, so both end as an empty
    // optional instead of boost::bad_get.
    if (const Bstrlib::BString* text = boost::get<Bstrlib::BString>(&property.GetValue())) return *text;
    return {};
}

void PoomContact::SetText(ContactPropertyID id, const Bstrlib::BString& value) { WriteOne(ContactProperty(id, value)); }

tarnwell::optional<boost::gregorian::date> PoomContact::GetDate(ContactPropertyID id) {
    const ContactProperty property = ReadOne(id);
    if (const boost::gregorian::date* day = boost::get<boost::gregorian::date>(&property.GetValue())) return *day;
    return {};
}

void PoomContact::SetDate(ContactPropertyID id, const boost::gregorian::date& value) {
    WriteOne(ContactProperty(id, value));
}

// Expands to nothing: properties of kind Other, such as OrvoFavorite, have their accessors written
// by hand.
#define PARVEL_CONTACT_DEFINE_Other(id, accessor)
#define PARVEL_CONTACT_DEFINE_Text(id, accessor)                                              \
    tarnwell::optional<Bstrlib::BString> PoomContact::Get##accessor() { return GetText(id); } \
    void PoomContact::Set##accessor(const Bstrlib::BString& value) { SetText(id, value); }
#define PARVEL_CONTACT_DEFINE_TextReadOnly(id, accessor) \
    tarnwell::optional<Bstrlib::BString> PoomContact::Get##accessor() { return GetText(id); }
#define PARVEL_CONTACT_DEFINE_Date(id, accessor)                                                    \
    tarnwell::optional<boost::gregorian::date> PoomContact::Get##accessor() { return GetDate(id); } \
    void PoomContact::Set##accessor(const boost::gregorian::date& value) { SetDate(id, value); }
// Pasting the kind onto the macro name selects the definition. The id and accessor can differ: the
// IMAddress1 entry, of kind Text, yields GetIM1Address, which calls GetText(IMAddress1), and
// SetIM1Address.
#define PARVEL_CONTACT_DEFINE(kind, id, name, storeId, accessor) PARVEL_CONTACT_DEFINE_##kind(id, accessor)

PARVEL_CONTACT_PROPERTIES(PARVEL_CONTACT_DEFINE)

bool PoomContact::IsOrvoFavorite() {
    const ContactProperty property = ReadOne(OrvoFavorite);
    const bool* favorite = boost::get<bool>(&property.GetValue());
    // No value, a value of another type and a failed read all count as not being a favourite.
    return favorite != nullptr && *favorite;
}

void PoomContact::SetOrvoFavorite(bool favorite) { WriteOne(ContactProperty(OrvoFavorite, favorite)); }

}  // namespace Parvel::services::contacts
