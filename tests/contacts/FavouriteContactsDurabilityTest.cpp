// Favourites the user marks are kept in the contacts store (a named property the database defines at start):
// every mark the database reported set survives a kill, and so does the property's definition.

#include "ContactsFixture.h"

#include "kit/DurabilityTrials.h"
#include "kit/StoreFileChecks.h"
#include "platform/DevicePath.h"

#include <set>
#include <stdexcept>

namespace contacts_test {
namespace {

using FavouriteNameSet = std::set<std::string>;

// Contacts are changed through the contacts library but read back straight from the store's own
// records, so the comparison does not rest on anything the library remembers.
class FavouriteContactsDurabilityTest : public ContactsFixture {
protected:
    std::filesystem::path File() const { return platform::GetDeviceRoot() / "contacts.db"; }

    // Sets the one property through a collection made for this call. Taking a mark back writes the
    // value false through the same path; it does not remove the property.
    static contacts::SetPropertyResult MarkFavourite(contacts::PoomContact& contact, bool favourite) {
        contacts::ContactProperty mark(contacts::OrvoFavorite, favourite);
        auto collection = contacts::ContactPropertyCollection::CreateInstance();
        collection->AddProperty(&mark);
        return contact.SetProps(*collection);
    }

    // The contacts marked favourite, as the store keeps them (the favourite named property set).
    static FavouriteNameSet FavouriteNames() {
        // The id is obtained by name on each call, unlike the fixed kFileAs. Marks are matched by
        // this id, so a name that led to a different id after a kill would leave every contact
        // unmarked here.
        const pim::CEPROPID favourite = store::DefineNamedProperty(u"OrvoFavorite", pim::kTypeBool);
        FavouriteNameSet names;
        for (const pim::CEOID oid : store::Contacts()) {
            std::string name;
            bool marked = false;
            for (const pim::PropValue& value : store::ContactProperties(oid)) {
                if (value.id == kFileAs && value.text) name = Utf8(*value.text);
                // Only a stored 1 counts, so a contact without the property and one whose mark was
                // cleared to 0 read alike. Name and mark may come in either order, hence the
                // insert after the loop.
                if (value.id == favourite && value.number == 1) marked = true;
            }
            if (marked) names.insert(name);
        }
        return names;
    }
};

TEST_F(FavouriteContactsDurabilityTest, EveryFavouriteTheDatabaseReportedSetSurvivesAKill) {
    // Lives outside the trials, so each check works on the same set.
    FavouriteNameSet expected;
    testkit::RunKillTrials(
        [this](int trial, testkit::SavedReporter& reporter) {
            if (!store::UseStoreFile(File(), "")) throw std::runtime_error("the store file cannot be used");
            // Adds contacts and marks each a favourite; every second mark is taken back again.
            for (int i = 0;; ++i) {
                // The trial number keeps names of different trials apart. In trial 2, "t2-2" stays
                // marked, while "t2-3" is marked and then cleared.
                const std::string name = "t" + std::to_string(trial) + "-" + std::to_string(i);
                contacts::PoomContact contact(nullptr);
                contact.SetFileAs(BString(platform::Utf8ToUtf16(name).c_str()));
                if (Database().Insert(&contact) != Parvel::database::DatabaseOperationResult::Success) {
                    throw std::runtime_error("an insert was refused");
                }
                // Reported before the change, with "done" only after it succeeded. A kill between
                // the two leaves an open attempt, whose change may or may not be in the file.
                reporter.Saved("try set " + name);
                if (MarkFavourite(contact, true) != contacts::SetPropertyResult::Success) {
                    throw std::runtime_error("a mark was refused");
                }
                reporter.Saved("done");
                if (i % 2 == 1) {
                    reporter.Saved("try clear " + name);
                    if (MarkFavourite(contact, false) != contacts::SetPropertyResult::Success) {
                        throw std::runtime_error("a mark was refused");
                    }
                    reporter.Saved("done");
                }
            }
        },
        [&](const testkit::KillTrialOutcome& outcome) {
            ASSERT_EQ(store::UseStoreFile(File(), "").state, platform::StoreFileState::Opened);
            // The names are copied out before Reset, and the file's integrity is looked at after
            // it.
            const FavouriteNameSet stored = FavouriteNames();
            store::Reset();
            EXPECT_EQ(testkit::IntegrityOf(File()), "ok");
            testkit::ExpectKeptAsReported(stored, expected, testkit::ReportedChangesOf(outcome.saved),
                                          [](FavouriteNameSet& names, const testkit::ReportedChange& change) {
                                              // Replays one reported change on the set of names;
                                              // inserting or erasing a name twice changes nothing.
                                              if (change.verb == "set") names.insert(change.subject);
                                              if (change.verb == "clear") names.erase(change.subject);
                                          });
        });
}

}  // namespace
}  // namespace contacts_test
