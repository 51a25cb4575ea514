#pragma once
// What the contacts tests share: a running application (its log recorded), an empty contacts store, the phone
// and the composer's records cleared, and helpers to start the database, pump its window and build contacts.

#include "kit/ShellFixture.h"

#include "ContactPropertyTable.h"
#include "Exception.h"
#include "PoomContact.h"
#include "PoomDatabase.h"
#include "PoomQueryResult.h"
#include "PoomSortBy.h"
#include "PoomWhereCondition.h"
#include "platform/ContactStore.h"
#include "platform/MailCompose.h"
#include "platform/Phone.h"
#include "platform/Text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace contacts_test {

namespace contacts = Parvel::services::contacts;
namespace store = platform::contact_store_simulation;
namespace pim = platform::pim;
using Bstrlib::BString;

// Store ids the tests write directly, as the store knows them.
constexpr pim::CEPROPID kFirstName = 0x0082001F;
constexpr pim::CEPROPID kLastName = 0x0084001F;
constexpr pim::CEPROPID kFileAs = 0x0080001F;
constexpr pim::CEPROPID kMobile = 0x0096001F;
constexpr pim::CEPROPID kHome = 0x0099001F;
constexpr pim::CEPROPID kEmail1 = 0x0090001F;
constexpr pim::CEPROPID kSms = 0x10A2001F;
constexpr pim::CEPROPID kWebPage = 0x00A7001F;
constexpr pim::CEPROPID kDisplayName = 0x10A4001F;
constexpr pim::CEPROPID kBirthday = 0x00F00040;
constexpr pim::CEPROPID kPicture = 0x00FF0064;

inline std::string Utf8(const BString& text) { return platform::Utf16ToUtf8(Bstrlib::View(text)); }
inline std::string Utf8(const std::u16string& text) { return platform::Utf16ToUtf8(text); }

inline std::string Text(const tarnwell::optional<BString>& text) { return text.HasValue ? Utf8(text.Value) : "<none>"; }

class ContactsFixture : public testkit::ShellFixture {
protected:
    void SetUp() override {
        testkit::ShellFixture::SetUp();
        store::Reset();
        platform::phone_simulation::Reset();
        platform::mail_compose_simulation::Reset();
    }

    void TearDown() override {
        contacts::PoomDatabase::Shutdown();
        store::Reset();
        testkit::ShellFixture::TearDown();
    }

    contacts::PoomDatabase& Database() { return *contacts::PoomDatabase::Instance(); }

    // Runs the change messages the store posted to the database's window.
    static void Pump() {
        platform::MSG message{};
        while (platform::PeekMessage(&message, nullptr, 0, 0, platform::PM_REMOVE)) {
            platform::DispatchMessage(&message);
        }
    }

    // The favourite flag is a named property: its store id is known once the database has started.
    pim::CEPROPID FavoriteId() {
        Database();
        return contacts::StoreIdOf(contacts::OrvoFavorite);
    }

    static bool Journaled(const std::string& line) {
        const std::vector<std::string> journal = store::Journal();
        return std::find(journal.begin(), journal.end(), line) != journal.end();
    }

    static bool JournalHas(const std::string& prefix) {
        for (const std::string& line : store::Journal()) {
            if (line.rfind(prefix, 0) == 0) return true;
        }
        return false;
    }

    static std::optional<pim::PropValue> Stored(pim::CEOID oid, pim::CEPROPID id) {
        for (const pim::PropValue& value : store::ContactProperties(oid)) {
            if (value.id == id) return value;
        }
        return std::nullopt;
    }
};

}  // namespace contacts_test
