// EmailNewMessage: the messaging program opens a new message in the account the device's accounts call for.
// With Exchange synchronisation on, its "ActiveSync" account is the mail account unless exactly one other
// account exists; without it, exactly one other account is opened by name.

#include "ShellActions.h"

#include "Registry/RegistryKey.h"
#include "platform/MessageStore.h"

#include <memory>
#include <vector>

namespace Parvel::Services::shell_actions {

using Bstrlib::BString;

namespace {

const char16_t* const kPartners = u"Software\\Microsoft\\ActiveSync\\Partners";
// The mail synchronisation setting under each partner's key.
const char16_t* const kMailSync = u"\\{C6D47067-6E92-480E-B0FC-4BA82182FAC7}";
// The longest text of joined account names that is kept (511 units and its terminator).
constexpr std::int32_t kAccountNamesCapacity = 511;

bool PartnerSynchronisesMail(const BString& partner) {
    RegistryKey key(platform::HKEY_CURRENT_USER, BString(kPartners) + u"\\" + partner + kMailSync);
    platform::DWORD enabled = 0;
    return key.GetDWORDValue(BString(u"Enabled"), enabled) && enabled == 1;
}

// The partner named by "DataSourceID" of the desktop partnership P1 or P2; empty when none.
BString DesktopPartner(const char16_t* partnership) {
    RegistryKey key(platform::HKEY_LOCAL_MACHINE,
                    BString(u"Software\\Microsoft\\Windows CE Services\\Partners\\") + partnership);
    BString partner;
    key.GetStringValue(BString(u"DataSourceID"), partner);
    return partner;
}

bool ExchangeSynchronisation() {
    RegistryKey partners(platform::HKEY_CURRENT_USER, BString(kPartners));
    if (!partners.Open(true)) return false;
    for (const char16_t* partnership : {u"P1", u"P2"}) {
        const BString partner = DesktopPartner(partnership);
        if (partner.length() != 0 && PartnerSynchronisesMail(partner)) return true;
    }
    for (const BString& partner : partners.GetSubKeyNames()) {
        RegistryKey key(platform::HKEY_CURRENT_USER, BString(kPartners) + u"\\" + partner);
        BString name;
        if (key.GetStringValue(BString(u"Name"), name) && name.caselessEqual(BString(u"Microsoft Exchange")) != 0 &&
            PartnerSynchronisesMail(partner)) {
            return true;
        }
    }
    return false;
}

// The display names of the message stores other than "SMS" and "ActiveSync", joined with ","; a name that
// would make the text longer than its capacity is left out. Answers how many were joined (0 when the store
// cannot be reached).
int OtherMailAccounts(BString& names) {
    namespace mapi = platform::mapi;
    if (mapi::MAPIInitialize() < 0) return 0;
    int count = 0;
    std::unique_ptr<mapi::Session> session;
    if (mapi::MAPILogonEx(&session) >= 0 && session != nullptr) {
        std::unique_ptr<mapi::Table> stores;
        if (session->GetMsgStoresTable(0, &stores) >= 0 && stores != nullptr &&
            stores->SetColumns({mapi::tags::kDisplayName}) >= 0) {
            std::vector<mapi::Row> rows;
            while (stores->QueryRows(1, &rows) >= 0 && !rows.empty()) {
                for (const mapi::Row& row : rows) {
                    if (row.empty() || row[0].tag != mapi::tags::kDisplayName) continue;
                    const BString name(row[0].text.data(), static_cast<std::int32_t>(row[0].text.size()));
                    if (name == u"SMS" || name == u"ActiveSync") continue;
                    const std::int32_t separator = count == 0 ? 0 : 1;
                    if (names.length() + separator + name.length() > kAccountNamesCapacity) continue;
                    if (separator != 0) names += u",";
                    names += name;
                    ++count;
                }
                rows.clear();
            }
        }
        session->Logoff(0);
    }
    mapi::MAPIUninitialize();
    return count;
}

}  // namespace

void ComposeMailInChosenAccount() {
    const bool exchange = ExchangeSynchronisation();
    BString accounts;
    const int count = OtherMailAccounts(accounts);
    if (count == 1) {
        if (exchange) return Start(u"tmail.exe", nullptr, 0);
        BString commandLine(u"-service ");
        commandLine += Quoted(accounts);
        commandLine += u" -to \"\"";
        return Start(u"tmail.exe", commandLine.data(), 0);
    }
    if (count == 0 && exchange) return Start(u"tmail.exe", u"-service \"ActiveSync\" -to \"\"", 0);
    Start(u"tmail.exe", nullptr, 0);
}

}  // namespace Parvel::Services::shell_actions
