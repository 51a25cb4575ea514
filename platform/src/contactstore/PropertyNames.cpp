/*
 * Maps property names to fixed numeric ids, and lists which of those ids hold phone numbers. Both
 * answers come from constant data, so calls share no changing state and need no lock or order. The
 * name look-up walks a table and compares each entry without regard to case. The phone list
 * repeats ids from that table, so an id changed in one has to be changed in the other.
 */
#include "PropertyNames.h"

#include "platform/Text.h"

namespace platform::contact_store {

namespace {

struct BuiltIn {
    std::u16string_view name;
    pim::CEPROPID id;
};

// The entries are in order of neither name nor id (Suffix, 0x0085001F, follows Nickname,
// 0x0086001F), so a look-up has to walk them and cannot halve the range.
constexpr BuiltIn kBuiltIns[] = {
    {u"OID", 0x10000066},
    {u"Prefix", 0x0081001F},
    {u"FirstName", 0x0082001F},
    {u"MiddleName", 0x0083001F},
    {u"LastName", 0x0084001F},
    {u"Nickname", 0x0086001F},
    {u"Suffix", 0x0085001F},
    {u"Picture", 0x00FF0064},
    {u"CompanyName", 0x008A001F},
    {u"Department", 0x008B001F},
    {u"JobTitle", 0x008C001F},
    {u"FileAs", 0x0080001F},
    {u"BusinessTelephoneNumber", 0x0097001F},
    {u"BusinessFaxNumber", 0x009B001F},
    {u"BusinessAddress", 0x10C0001F},
    {u"BusinessAddressStreet", 0x00C1001F},
    {u"BusinessAddressCity", 0x00C2001F},
    {u"BusinessAddressState", 0x00C3001F},
    {u"BusinessAddressPostalCode", 0x00C4001F},
    {u"BusinessAddressCountry", 0x00C5001F},
    {u"IM1Address", 0x0093001F},
    {u"Email1Address", 0x0090001F},
    {u"MobileTelephoneNumber", 0x0096001F},
    {u"RingTone", 0x00A8001F},
    {u"WebPage", 0x00A7001F},
    {u"OfficeLocation", 0x008E001F},
    {u"HomeTelephoneNumber", 0x0099001F},
    {u"HomeAddress", 0x10D0001F},
    {u"HomeAddressStreet", 0x00D1001F},
    {u"HomeAddressCity", 0x00D2001F},
    {u"HomeAddressState", 0x00D3001F},
    {u"HomeAddressPostalCode", 0x00D4001F},
    {u"HomeAddressCountry", 0x00D5001F},
    {u"Categories", 0x101D001F},
    {u"OtherAddress", 0x10E0001F},
    {u"OtherAddressStreet", 0x00E1001F},
    {u"OtherAddressCity", 0x00E2001F},
    {u"OtherAddressState", 0x00E3001F},
    {u"OtherAddressPostalCode", 0x00E4001F},
    {u"OtherAddressCountry", 0x00E5001F},
    {u"PagerNumber", 0x009D001F},
    {u"CarTelephoneNumber", 0x009E001F},
    {u"HomeFaxNumber", 0x009C001F},
    {u"CompanyTelephoneNumber", 0x00A0001F},
    {u"Business2TelephoneNumber", 0x0098001F},
    {u"Home2TelephoneNumber", 0x009A001F},
    {u"RadioTelephoneNumber", 0x009F001F},
    {u"IM2Address", 0x0094001F},
    {u"IM3Address", 0x0095001F},
    {u"Email2Address", 0x0091001F},
    {u"Email3Address", 0x0092001F},
    {u"AssistantName", 0x008F001F},
    {u"AssistantTelephoneNumber", 0x00A1001F},
    {u"Manager", 0x008D001F},
    {u"GovernmentId", 0x00AA001F},
    {u"AccountName", 0x00AB001F},
    {u"CustomerId", 0x00A9001F},
    {u"Birthday", 0x00F00040},
    {u"Anniversary", 0x00F10040},
    {u"Spouse", 0x00A5001F},
    {u"Children", 0x00A6001F},
    {u"YomiFirstName", 0x0087001F},
    {u"YomiLastName", 0x0088001F},
    {u"YomiCompanyName", 0x0089001F},
    {u"YomiFileAs", 0x0101001F},
    {u"Sms", 0x10A2001F},
    {u"Mms", 0x10A3001F},
    {u"DisplayName", 0x10A4001F},
};

// Lowers both sides, so neither has to be in lower case beforehand: "fileas" equals "FileAs". The
// length test comes first because the loop indexes b by a's length.
bool EqualWithoutCase(std::u16string_view a, std::u16string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (ToLower(a[i]) != ToLower(b[i])) return false;
    }
    return true;
}

}  // namespace

pim::CEPROPID BuiltInPropertyId(std::u16string_view name) {
    for (const BuiltIn& builtIn : kBuiltIns) {
        if (EqualWithoutCase(builtIn.name, name)) return builtIn.id;
    }
    // 0 can stand for no match because no entry has that id.
    return 0;
}

// Position is priority: when 0x0096001F (MobileTelephoneNumber) and 0x0099001F
// (HomeTelephoneNumber) hold the same number, the mobile one comes first. Made on the first call
// and constant from then on, so the returned reference stays good.
const std::vector<pim::CEPROPID>& PhoneNumberProperties() {
    static const std::vector<pim::CEPROPID> properties = {
        0x0096001F, 0x0099001F, 0x0097001F, 0x009A001F, 0x0098001F, 0x00A0001F, 0x00A1001F,
        0x009D001F, 0x009E001F, 0x009F001F, 0x009B001F, 0x009C001F, 0x10A2001F,
    };
    return properties;
}

}  // namespace platform::contact_store
