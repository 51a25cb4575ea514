/*
 * Builds the list of message accounts from the MAPI message stores table. Select runs
 * PopulateAccounts, which opens a MAPI session, walks the table row by row, filters the stores by
 * name and fills accounts_; the result object then receives its own copy. The store named
 * "ActiveSync" also depends on a registry check over engines and partners. A scope object closes
 * the session on each way out, including the exceptions thrown when a setup step fails.
 */
#include "accounts/MailAccountDatabase.h"

#include "Exception.h"
#include "Registry/RegistryKey.h"
#include "accounts/MailAccountQueryResult.h"
#include "platform/MessageStore.h"

#include <memory>

namespace Parvel::database {

namespace mapi = platform::mapi;

namespace {

constexpr const char* kPopulate = "Parvel::database::MailAccountDatabase::PopulateAccounts";
const char16_t kMailProvider[] = u"{c6d47067-6e92-480e-b0fc-4ba82182fac7}";

Bstrlib::BString TextOf(const mapi::PropValue& value) {
    return Bstrlib::BString(value.text.data(), static_cast<std::int32_t>(value.text.size()));
}

// A value that cannot be read counts as disabled, the same as a stored zero.
bool IsEnabled(platform::HKEY root, const Bstrlib::BString& path) {
    RegistryKey key(root, path);
    platform::DWORD enabled = 0;
    return key.GetDWORDValue(u"Enabled", enabled) && enabled != 0;
}

// Ends the session whatever way PopulateAccounts leaves.
struct SessionScope {
    // The order matters: log off, release the session object, and only then uninitialize MAPI,
    // since the session must not outlive the library it belongs to. With a failed MAPIInitialize
    // both steps are skipped, because session is null and initialized is still false.
    ~SessionScope() {
        if (session) session->Logoff(0);
        session.reset();
        if (initialized) mapi::MAPIUninitialize();
    }
    bool initialized = false;
    std::unique_ptr<mapi::Session> session;
};

}  // namespace

// Works in two passes. The first collects the mail provider's key names that are enabled under
// some engine in HKEY_LOCAL_MACHINE; the second looks for one of those names, also enabled, under
// some partner in HKEY_CURRENT_USER. Both sides are needed: with no enabled engine entry the
// providers list is empty and the answer is false whatever the partners hold.
bool IsActiveSyncMailEnabled() {
    const Bstrlib::BString enginesPath(u"System\\ActiveSync\\Engines");
    std::vector<Bstrlib::BString> providers;
    for (const Bstrlib::BString& engine : RegistryKey(platform::HKEY_LOCAL_MACHINE, enginesPath).GetSubKeyNames()) {
        const Bstrlib::BString providersPath = enginesPath + u"\\" + engine + u"\\Providers";
        for (const Bstrlib::BString& provider :
             RegistryKey(platform::HKEY_LOCAL_MACHINE, providersPath).GetSubKeyNames()) {
            if (provider.caselessEqual(Bstrlib::BString(kMailProvider)) == 1 &&
                IsEnabled(platform::HKEY_LOCAL_MACHINE, providersPath + u"\\" + provider))
                providers.push_back(provider);
        }
    }
    const Bstrlib::BString partnersPath(u"Software\\Microsoft\\ActiveSync\\Partners");
    for (const Bstrlib::BString& partner : RegistryKey(platform::HKEY_CURRENT_USER, partnersPath).GetSubKeyNames()) {
        const Bstrlib::BString partnerPath = partnersPath + u"\\" + partner;
        for (const Bstrlib::BString& entry : RegistryKey(platform::HKEY_CURRENT_USER, partnerPath).GetSubKeyNames()) {
            for (const Bstrlib::BString& provider : providers) {
                if (entry.caselessEqual(provider) == 1 &&
                    IsEnabled(platform::HKEY_CURRENT_USER, partnerPath + u"\\" + entry))
                    return true;
            }
        }
    }
    return false;
}

// Does nothing when the database was given a null log.
void MailAccountDatabase::Write(int level, const Bstrlib::BString& text) {
    if (log_) log_->Stream(level)->GetStream() << text;
}

void MailAccountDatabase::PopulateAccounts() {
    // Cleared before anything can throw, so a failed run leaves an empty list and not the accounts
    // of an earlier one.
    accounts_.clear();
    SessionScope scope;
    Write(0, u"Initializing MAPI.");
    // Only negative HRESULT values are failures; a success code other than zero goes on.
    if (const platform::HRESULT result = mapi::MAPIInitialize(); result < 0) throw Exception(result, kPopulate, 112);
    scope.initialized = true;
    Write(0, u"Logging into MAPI.");
    if (const platform::HRESULT result = mapi::MAPILogonEx(&scope.session); result < 0)
        throw Exception(result, kPopulate, 120);
    Write(0, u"Getting table of MAPI tables.");
    std::unique_ptr<mapi::Table> table;
    if (const platform::HRESULT result = scope.session->GetMsgStoresTable(0, &table); result < 0)
        throw Exception(result, kPopulate, 125);
    Write(0, u"Setting metatable columns.");
    // The column order fixes the row layout used below: 0 is the name, 1 the entry id, 2 the
    // transport provider.
    if (const platform::HRESULT result =
            table->SetColumns({mapi::tags::kDisplayName, mapi::tags::kEntryId, mapi::tags::kTransportProvider});
        result < 0)
        throw Exception(result, kPopulate, 134);

    // Fetches one row at a time; an empty batch or a negative result ends the loop.
    for (std::vector<mapi::Row> rows; table->QueryRows(1, &rows) >= 0 && rows.size() == 1;) {
        const mapi::Row& row = rows.front();
        // A column without a value carries the error tag. The entry id is not stored in the
        // account, yet a row lacking it is skipped too.
        if (row.size() != 3 || row[0].tag == mapi::kErrorTag || row[1].tag == mapi::kErrorTag ||
            row[2].tag == mapi::kErrorTag) {
            Write(2, u"Found invalid row in CEMAPI table list.");
            continue;
        }
        const Bstrlib::BString name = TextOf(row[0]);
        const Bstrlib::BString transport = TextOf(row[2]);
        Write(0, Bstrlib::BString(u"Found new CEMAPI table - Name: ") + name + u" Transport Provider: " + transport);
        if (name == u"SMS") continue;
        // The registry is searched only when a store has this name.
        if (name == u"ActiveSync" && !IsActiveSyncMailEnabled()) continue;
        accounts_.emplace_back(name, transport);
    }
    Write(0, u"End of CEMAPI table list.");
}

// The result holds a copy of accounts_, so a later Select does not change results already handed
// out.
QueryResultPtr<MailAccount> MailAccountDatabase::Select(IWhereCondition*, ISortBy*) {
    PopulateAccounts();
    return QueryResultPtr<MailAccount>(new MailAccountQueryResult(accounts_, log_));
}

DatabaseOperationResult MailAccountDatabase::Insert(MailAccount*) { return DatabaseOperationResult::InvalidOperation; }
DatabaseOperationResult MailAccountDatabase::Delete(MailAccount*) { return DatabaseOperationResult::InvalidOperation; }
DatabaseOperationResult MailAccountDatabase::Update(MailAccount*) { return DatabaseOperationResult::InvalidOperation; }

}  // namespace Parvel::database
