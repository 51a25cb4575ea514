// The device's message accounts from the stores table, the ActiveSync mail check and the push-mail check.

#include "Exception.h"
#include "Log/ILogSink.h"
#include "Log/Logger.h"
#include "StoreFixture.h"
#include "accounts/MailAccountDatabase.h"
#include "accounts/TSpecialMsgClient.h"
#include "platform/Registry.h"

#include <cstdlib>

namespace messaging_test {
namespace {

using Bstrlib::BString;
using Parvel::database::DatabaseOperationResult;
using Parvel::database::MailAccount;
using Parvel::database::MailAccountDatabase;
using Parvel::database::TSpecialMsgClient;

// Runs MailAccountDatabase and TSpecialMsgClient against a simulated stores table and registry.
// The fixture fills the table with a mail, a text message and an ActiveSync store, and each test
// then adds rows, registry values or failures before it selects. Names returns the accounts that a
// Select lets through, while the sink keeps the log lines so that tests can check what was
// reported on the way. The simulated state lies outside the fixture object, so it has to be reset
// before it is filled.
class LineSink final : public Log::ILogSink {
public:
    // Drops the time and the first string, leaving the level as a number, a blank and the text, as
    // in "0 Initializing MAPI."
    void Write(boost::posix_time::ptime, Log::Level level, BString, BString text) override {
        lines.push_back(std::to_string(level) + " " + platform::Utf16ToUtf8(Bstrlib::View(text)));
    }
    std::vector<std::string> lines;
};

const char16_t kProvider[] = u"{C6D47067-6E92-480E-B0FC-4BA82182FAC7}";

class MailAccountTest : public StoreFixture {
protected:
    MailAccountTest() {
        log_->AddSink(&sink_, 0);
        store_sim::Reset();
        store_sim::AddStore(u"Work", u"IMAP4");
        store_sim::AddStore(u"SMS", u"SMS transport");
        store_sim::AddStore(u"ActiveSync", u"AS");
    }
    // The members are destroyed in reverse order, sink_ before log_, so without this the logger
    // would be left holding a pointer to a sink that is gone.
    ~MailAccountTest() override { log_->RemoveSink(&sink_); }

    // Every call runs a fresh Select, so a test can change the registry between calls and see the
    // effect. It also checks that each unread count is -1 and that the index just past the end
    // gives null.
    std::vector<std::u16string> Names() {
        auto result = database_.Select(nullptr, nullptr);
        std::vector<std::u16string> names;
        for (std::uint32_t i = 0; i < result->GetCount(); ++i) {
            names.emplace_back(Bstrlib::View(result->GetItem(i)->GetAccountName()));
            EXPECT_EQ(result->GetItem(i)->GetUnreadMessages(), -1);
        }
        EXPECT_EQ(result->GetItem(result->GetCount()), nullptr);
        return names;
    }
    // ASSERT_EQ needs a function that returns void, and a failure here leaves only this helper;
    // the calling test goes on.
    static void Enable(platform::HKEY root, const std::u16string& key, platform::DWORD value) {
        ASSERT_EQ(platform::SimulateRegistryWrite(root, key, u"Enabled", value), 0);
    }

    // The order of declaration matters: the logger is built from manager_ and the database from
    // log_, so each must exist before the next.
    Log::LogManager manager_;
    Log::ScopedLogPtr log_{new Log::Logger(manager_, u"Mail")};
    LineSink sink_;
    MailAccountDatabase database_{log_};
};

TEST_F(MailAccountTest, TextMessagesAndDisabledActiveSyncAreNoAccounts) {
    Enable(platform::HKEY_LOCAL_MACHINE, u"System\\ActiveSync\\Engines\\E1\\Providers\\" + std::u16string(kProvider), 0);
    Enable(platform::HKEY_CURRENT_USER, u"Software\\Microsoft\\ActiveSync\\Partners\\P1\\" + std::u16string(kProvider), 1);
    EXPECT_EQ(Names(), (std::vector<std::u16string>{u"Work"}));
    EXPECT_EQ(sink_.lines.front(), "0 Initializing MAPI.");
    EXPECT_EQ(sink_.lines.back(), "0 End of CEMAPI table list.");
    EXPECT_NE(std::find(sink_.lines.begin(), sink_.lines.end(),
                        "0 Found new CEMAPI table - Name: Work Transport Provider: IMAP4"),
              sink_.lines.end());
    // Names has run one Select by now, so a count of one means that the session was closed exactly
    // once; a second call to Names in this test would change both counts.
    EXPECT_EQ(JournalCount("Logoff"), 1u);
    EXPECT_EQ(JournalCount("MAPIUninitialize"), 1u);
}

TEST_F(MailAccountTest, ActiveSyncNeedsItsProviderEnabledUnderAnEngineAndAPartner) {
    const std::u16string engine = u"System\\ActiveSync\\Engines\\E2\\Providers\\" + std::u16string(kProvider);
    // The braces hold kProvider's digits in lower case, so the account appears at the end only if
    // the key is matched without regard to case.
    const std::u16string partner = u"Software\\Microsoft\\ActiveSync\\Partners\\P7\\{c6d47067-6e92-480e-b0fc-4ba82182fac7}";
    // An enabled provider with another name under an engine must not count, and it also makes the
    // search go on past the first engine to E2.
    Enable(platform::HKEY_LOCAL_MACHINE, u"System\\ActiveSync\\Engines\\E1\\Providers\\{other}", 1);
    Enable(platform::HKEY_LOCAL_MACHINE, engine, 1);
    EXPECT_EQ(Names(), (std::vector<std::u16string>{u"Work"}));
    Enable(platform::HKEY_CURRENT_USER, partner, 0);
    EXPECT_EQ(Names(), (std::vector<std::u16string>{u"Work"}));
    Enable(platform::HKEY_CURRENT_USER, partner, 1);
    EXPECT_EQ(Names(), (std::vector<std::u16string>{u"Work", u"ActiveSync"}));
}

TEST_F(MailAccountTest, AnInvalidRowIsSkippedWithItsLine) {
    store_sim::AddBrokenStoreRow();
    // Added after the broken row, so finding Home shows that reading went on instead of stopping
    // there.
    store_sim::AddStore(u"Home", u"POP3");
    EXPECT_EQ(Names(), (std::vector<std::u16string>{u"Work", u"Home"}));
    EXPECT_EQ(std::count(sink_.lines.begin(), sink_.lines.end(), "2 Found invalid row in CEMAPI table list."), 1);
}

TEST_F(MailAccountTest, StoreFailuresThrowWithTheirCodes) {
    const struct {
        store_sim::Call call;
        std::int32_t code;
    } cases[] = {{store_sim::Call::Initialize, 112},
                 {store_sim::Call::Logon, 120},
                 {store_sim::Call::GetMsgStoresTable, 125},
                 {store_sim::Call::SetColumns, 134}};
    for (const auto& c : cases) {
        // Each pass must fail at its own call: code 120 can be seen only if Initialize, which
        // failed in the pass before, works again.
        store_sim::InjectFailure(c.call, static_cast<platform::HRESULT>(0x80004005));
        try {
            database_.Select(nullptr, nullptr);
            ADD_FAILURE() << c.code;
        } catch (const Parvel::Exception& failure) {
            EXPECT_EQ(failure.GetCode(), c.code);
            EXPECT_EQ(failure.GetMessage(), u"0x80004005");
            EXPECT_EQ(failure.GetFunction(), u"Parvel::database::MailAccountDatabase::PopulateAccounts");
        }
    }
    // Whatever failed, the session was closed again.
    std::unique_ptr<mapi::Session> session;
    // A logon that reports the library as not initialized shows that the failed Selects also undid
    // their initialization.
    EXPECT_EQ(mapi::MAPILogonEx(&session), mapi::kNotInitialized);
}

TEST_F(MailAccountTest, AccountsCannotBeChanged) {
    MailAccount account(u"Work", u"IMAP4");
    EXPECT_EQ(database_.Insert(&account), DatabaseOperationResult::InvalidOperation);
    EXPECT_EQ(database_.Delete(&account), DatabaseOperationResult::InvalidOperation);
    EXPECT_EQ(database_.Update(&account), DatabaseOperationResult::InvalidOperation);
    // Pins the number behind the enumerator, so reordering the enumeration fails here.
    EXPECT_EQ(static_cast<int>(database_.Update(&account)), 5);
    EXPECT_EQ(Names(), (std::vector<std::u16string>{u"Work"}));
}

class SystemLanguage {
public:
    explicit SystemLanguage(const char* id) { setenv("PARVEL_SYSTEM_LANGUAGE", id, 1); }
    ~SystemLanguage() { unsetenv("PARVEL_SYSTEM_LANGUAGE"); }
};

// With language 1033 the Visto key alone is not enough but the value 1 is; with 1031 the key is
// enough, even beside a value of 0. An empty language gives false although the key exists.
TEST_F(MailAccountTest, VistoSupport) {
    const struct {
        const char* language;
        int supported;  // VistoSupported, -1 when absent
        bool vistoKey;
        bool expected;
    } cases[] = {
        {"1033", -1, false, false}, {"1033", 1, false, true}, {"1033", -1, true, false},
        {"1031", -1, false, false}, {"1031", -1, true, true}, {"1031", 0, true, true},
        {"", -1, true, false},
    };
    for (const auto& c : cases) {
        // Clears what the previous row wrote; otherwise a Visto key from one row would still be
        // there for the next.
        platform::ResetRegistry();
        if (c.supported >= 0)
            platform::SimulateRegistryWrite(platform::HKEY_LOCAL_MACHINE, u"Software\\Orvo\\Parvel", u"VistoSupported",
                                            static_cast<platform::DWORD>(c.supported));
        if (c.vistoKey) platform::SimulateRegistryWrite(platform::HKEY_LOCAL_MACHINE, u"Software\\Visto", u"x", 1u);
        // Lives for one pass of the loop, so the variable is unset again before the next row and
        // after the last.
        SystemLanguage language(c.language);
        EXPECT_EQ(TSpecialMsgClient::IsVistoSupport(), c.expected) << c.language << " " << c.supported;
    }
}

}  // namespace
}  // namespace messaging_test
