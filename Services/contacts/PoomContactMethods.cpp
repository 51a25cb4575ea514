// The preferred contact method and ConnectVia: calling a contact on one of its numbers, or opening the composer
// for one of its addresses.

#include "ContactPropertyTable.h"
#include "PoomContact.h"
#include "platform/MailCompose.h"
#include "platform/Phone.h"
#include "platform/Registry.h"

#include <algorithm>
#include <array>

namespace Parvel::services::contacts {

namespace {

// The method properties, in the order a contact without a stored preference offers them.
constexpr std::array<ContactPropertyID, 14> kMethodCandidates = {
    MobileTelephoneNumber,
    HomeTelephoneNumber,
    BusinessTelephoneNumber,
    HomeTelephoneNumber2,
    BusinessTelephoneNumber2,
    CompanyTelephoneNumber,
    AssistantTelephoneNumber,
    PagerNumber,
    CarTelephoneNumber,
    RadioTelephoneNumber,
    SMS,
    EmailAddress1,
    EmailAddress2,
    EmailAddress3,
};

// The order here carries no meaning, since IsOneOf only tests membership. Together with
// kMessageProperties this list covers the 14 entries of kMethodCandidates, so a default method
// lands in one of ConnectVia's two branches. A new candidate needs a place in one of the two lists
// as well.
constexpr std::array<ContactPropertyID, 10> kPhoneProperties = {
    BusinessTelephoneNumber, MobileTelephoneNumber,    HomeTelephoneNumber,      PagerNumber,
    CarTelephoneNumber,      CompanyTelephoneNumber,   BusinessTelephoneNumber2, HomeTelephoneNumber2,
    RadioTelephoneNumber,    AssistantTelephoneNumber,
};

constexpr std::array<ContactPropertyID, 4> kMessageProperties = {EmailAddress1, EmailAddress2, EmailAddress3, SMS};

template <std::size_t N>
bool IsOneOf(const std::array<ContactPropertyID, N>& ids, ContactPropertyID id) {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

// HKCU "ControlPanel\Phone" "SendCallID"; 0 when missing or not a number.
platform::DWORD SendCallID() {
    platform::HKEY key = nullptr;
    if (platform::RegOpenKeyEx(platform::HKEY_CURRENT_USER, u"ControlPanel\\Phone", &key) != platform::ERROR_SUCCESS) {
        return 0;
    }
    platform::DWORD type = 0;
    platform::DWORD value = 0;
    platform::DWORD size = sizeof value;
    const platform::LONG result =
        platform::RegQueryValueEx(key, u"SendCallID", &type, reinterpret_cast<platform::BYTE*>(&value), &size);
    // Closed before the result is looked at, so that a failed query releases the key too.
    platform::RegCloseKey(key);
    // Only a full REG_DWORD counts; a value stored as the text "1" gives 0, just as a missing one
    // does.
    return result == platform::ERROR_SUCCESS && type == platform::REG_DWORD && size == sizeof value ? value : 0;
}

// A display name between double quotation marks: quotes and backslashes in it are escaped, so that the name
// cannot end the quoted part early and leave the rest to be read as addresses.
Bstrlib::BString QuotedName(const Bstrlib::BString& name) {
    Bstrlib::BString escaped(name);
    // Backslashes must go first: in the other order, the ones put before the quotes would be
    // doubled as well. The name a"b becomes a\"b.
    escaped.findreplace(u"\\", u"\\\\");
    escaped.findreplace(u"\"", u"\\\"");
    return escaped;
}

}  // namespace

// A stored preference wins when its store id maps back to a candidate. Otherwise the candidates
// are read together and the first with a value is taken in list order: a contact with only
// PagerNumber and EmailAddress1 gives PagerNumber. With no value at all the answer is
// MobileTelephoneNumber, so a returned id does not prove that there is a number.
ContactPropertyID PoomContact::GetDefaultContactMethodID() {
    const ContactProperty stored = ReadOne(DefaultContactMethodID);
    if (const std::uint32_t* storeId = boost::get<std::uint32_t>(&stored.GetValue())) {
        const ContactPropertyID id = FindByStoreId(*storeId);
        if (IsOneOf(kMethodCandidates, id)) return id;
    }
    std::vector<ContactProperty> candidates;
    // The collection is given pointers to these elements, and the values are read back from them
    // after GetProps; without the reserve, a growing vector would move them and leave the pointers
    // dangling.
    candidates.reserve(kMethodCandidates.size());
    const boost::intrusive_ptr<ContactPropertyCollection> collection = ContactPropertyCollection::CreateInstance();
    for (const ContactPropertyID id : kMethodCandidates) {
        candidates.emplace_back(id);
        collection->AddProperty(&candidates.back());
    }
    GetProps(*collection);
    for (const ContactProperty& candidate : candidates) {
        if (candidate.HasValue()) return candidate.GetID();
    }
    return MobileTelephoneNumber;
}

// Ids outside kMethodCandidates are ignored without a report. What is written is the property's
// store id, which GetDefaultContactMethodID turns back with FindByStoreId.
void PoomContact::SetDefaultContactMethod(ContactPropertyID id) {
    if (!IsOneOf(kMethodCandidates, id)) return;
    WriteOne(ContactProperty(DefaultContactMethodID, StoreIdOf(id)));
}

// True means that the request went to the phone or the composer, not that it succeeded. A property
// without a value, or one that is neither a number nor an address, gives false.
bool PoomContact::ConnectVia(ContactPropertyID id) {
    // Resolved before the read, because the preference property holds a store id and not a number
    // to call.
    if (id == DefaultContactMethodID) id = GetDefaultContactMethodID();
    const ContactProperty property = ReadOne(id);
    const Bstrlib::BString* text = boost::get<Bstrlib::BString>(&property.GetValue());
    if (!property.HasValue()) return false;
    const Bstrlib::BString value = text != nullptr ? *text : Bstrlib::BString();

    if (IsOneOf(kPhoneProperties, id)) {
        const tarnwell::optional<Bstrlib::BString> displayName = GetDisplayName();
        Bstrlib::BString number = value;
        // With the setting on, 5550100 is dialled as *31#5550100.
        if (SendCallID() != 0) number = Bstrlib::BString(u"*31#") + value;
        platform::PHONEMAKECALLINFO call{};
        call.cbSize = sizeof call;
        call.dwFlags = platform::PMCF_DEFAULT;
        // The structure only borrows these pointers, so number and displayName must live until
        // PhoneMakeCall returns.
        call.pszDestAddress = number.data();
        call.pszCalledParty = displayName.HasValue ? displayName.Value.data() : nullptr;
        platform::PhoneMakeCall(&call);
        return true;
    }
    if (IsOneOf(kMessageProperties, id)) {
        const tarnwell::optional<Bstrlib::BString> fileAs = GetFileAs();
        Bstrlib::BString recipient = value;
        // The name goes in quotation marks and the value in angle brackets after it; without a
        // file-as name the bare value is the recipient.
        if (fileAs.HasValue) recipient.format(u"\"%ls\" <%ls>", QuotedName(fileAs.Value), value);
        platform::MAILCOMPOSEMESSAGESTRUCT message{};
        message.cbSize = sizeof message;
        message.pszTo = recipient.data();
        if (id == SMS) {
            message.dwVersion = 2;  // the account names a transport
            message.pszAccount = u"SMS";
        }
        platform::MailComposeMessage(&message);
        return true;
    }
    return false;
}

}  // namespace Parvel::services::contacts
