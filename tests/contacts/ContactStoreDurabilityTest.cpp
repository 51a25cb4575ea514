// The contacts store's file keeps every change it reported saved: across kills at any point, on a full disk,
// and with a second process on the same file.

#include "ContactsFixture.h"

#include "kit/DurabilityTrials.h"
#include "kit/StoreFileChecks.h"
#include "platform/DevicePath.h"

#include <fstream>
#include <map>
#include <sstream>

namespace contacts_test {
namespace {

using Names = std::map<pim::CEOID, std::string>;

// The contact a reported change is about: "add NAME" (the id in the answer), "set OID NAME" or "delete OID".
struct Change {
    // 0 means that no id is known, which is the case for an addition whose answer was not
    // reported.
    pim::CEOID oid = 0;
    std::string name;
};

// The verb decides which words are read: "set 5 t0-1" gives oid 5 and name t0-1, "delete 5" only
// the oid, and "add t0-0" only the name, with the id taken from the answer once the change is
// done. Reading with >> stops at a blank, so names must not contain one.
Change ChangeOf(const testkit::ReportedChange& reported) {
    Change change;
    std::istringstream words(reported.subject);
    if (reported.verb != "add") words >> change.oid;
    if (reported.verb != "delete") words >> change.name;
    if (reported.verb == "add" && reported.done) change.oid = std::stoull(reported.answer);
    return change;
}

std::string FileAsOf(pim::CEOID oid) {
    for (const pim::PropValue& value : store::ContactProperties(oid)) {
        if (value.id == kFileAs && value.text) return Utf8(*value.text);
    }
    return "<none>";
}

// Reads the store as it is loaded now, so it has to be called while a store file is in use. The
// map is ordered by id and can be compared directly with the expected one.
Names StoredNames() {
    Names names;
    for (const pim::CEOID oid : store::Contacts()) names[oid] = FileAsOf(oid);
    return names;
}

class ContactStoreDurabilityTest : public ContactsFixture {
protected:
    std::filesystem::path File() const { return platform::GetDeviceRoot() / "contacts.db"; }

    // Adds, renames and deletes contacts until killed, each change told before and after the store saved it.
    static void WriteChanges(const std::filesystem::path& file, int trial, testkit::SavedReporter& reporter) {
        // Any refusal in this function throws, because with room on the disk and no second process
        // each change is expected to succeed.
        if (!store::UseStoreFile(file, "")) throw std::runtime_error("the store file cannot be used");
        // Holds just the ids added in this run, oldest first. Contacts left by earlier trials are
        // not touched, so they must come through later kills unchanged.
        std::vector<pim::CEOID> mine;
        // Steps repeat in fours: add, rename the newest, add, delete the oldest. In trial 0 this
        // adds t0-0, renames it to t0-1, adds t0-2 and deletes the first contact, so the file
        // gains one contact per round. The loop has no exit of its own.
        for (int i = 0;; ++i) {
            // Trial and step number make each name unique in the file, which lets an addition
            // without a reported id be found again by its name.
            const std::string name = "t" + std::to_string(trial) + "-" + std::to_string(i);
            const std::u16string text = platform::Utf8ToUtf16(name);
            if (i % 4 == 3 && !mine.empty()) {
                const pim::CEOID oid = mine.front();
                mine.erase(mine.begin());
                // The words and their order are what ChangeOf reads back. A kill between this line
                // and "done" leaves a try whose outcome is unknown, so it must be on record before
                // the store is called.
                reporter.Saved("try delete " + std::to_string(oid));
                if (!store::DeleteContact(oid)) throw std::runtime_error("a delete was refused");
                reporter.Saved("done " + std::to_string(oid));
            } else if (i % 4 == 1 && !mine.empty()) {
                const pim::CEOID oid = mine.back();
                reporter.Saved("try set " + std::to_string(oid) + " " + name);
                if (!store::ChangeContact(oid, store::ContactSpec().Text(kFileAs, text))) {
                    throw std::runtime_error("a change was refused");
                }
                reporter.Saved("done " + std::to_string(oid));
            } else {
                reporter.Saved("try add " + name);
                const pim::CEOID oid =
                    store::AddContact(store::ContactSpec().Text(kFileAs, text).Text(kMobile, u"555"));
                // AddContact answers 0 when it could not save, so 0 must not go into the list as
                // an id.
                if (oid == 0) throw std::runtime_error("an addition was refused");
                mine.push_back(oid);
                reporter.Saved("done " + std::to_string(oid));
            }
        }
    }
};

TEST_F(ContactStoreDurabilityTest, EveryChangeReportedSavedSurvivesAKillAndIdsAreNeverReused) {
    // Both live outside the callbacks because they carry over from one trial to the next, which
    // goes on with the same file.
    Names expected;
    pim::CEOID highest = 0;
    testkit::RunKillTrials(
        [this](int trial, testkit::SavedReporter& reporter) { WriteChanges(File(), trial, reporter); },
        [&](const testkit::KillTrialOutcome& outcome) {
            const std::vector<testkit::ReportedChange> changes = testkit::ReportedChangesOf(outcome.saved);
            for (const testkit::ReportedChange& change : changes) {
                // Only a finished addition has an id in its answer. Unfinished ones are looked up
                // by name further down.
                if (!change.done || change.verb != "add") continue;
                // A new contact takes an id past every id the file ever gave, deleted ones included.
                const pim::CEOID oid = ChangeOf(change).oid;
                EXPECT_GT(oid, highest) << change.subject;
                highest = oid;
            }
            const platform::StoreFileStatus status = store::UseStoreFile(File(), "");
            ASSERT_EQ(status.state, platform::StoreFileState::Opened);
            // The names are copied out before Reset drops the loaded store, and the integrity
            // check then looks at the file itself.
            const Names stored = StoredNames();
            store::Reset();
            EXPECT_EQ(testkit::IntegrityOf(File()), "ok");
            testkit::ExpectKeptAsReported(
                stored, expected, changes, [&](Names& names, const testkit::ReportedChange& reported) {
                    Change change = ChangeOf(reported);
                    // An addition the kill interrupted has no id reported: it is the stored contact of its name.
                    if (reported.verb == "add" && !reported.done) {
                        for (const auto& [oid, name] : stored) {
                            // The highest id moves up here too. Otherwise a later addition that
                            // took this id again would pass the check above.
                            if (name == change.name) change.oid = highest = oid;
                        }
                        // No stored contact has the name, so the kill came before the addition was
                        // saved and the expected names stay as they are.
                        if (change.oid == 0) return;
                    }
                    if (reported.verb == "delete") {
                        names.erase(change.oid);
                    } else {
                        names[change.oid] = change.name;
                    }
                });
        });
}

TEST_F(ContactStoreDurabilityTest, AFullDiskIsAnErrorToTheCallerAndLosesNothingReportedSaved) {
    // Sets the file up before the trial starts, so what runs out of room is the saving of contacts
    // and not the creation of the file.
    ASSERT_TRUE(store::UseStoreFile(File(), ""));
    store::Reset();
    // Makes each contact large enough to fill the space quickly: a thousand pictures come to
    // 8,192,000 bytes.
    const std::vector<std::uint8_t> picture(8192, 0x5A);
    testkit::RunFullDiskTrial(
        [&](testkit::SavedReporter& reporter) {
            if (!store::UseStoreFile(File(), "")) throw std::runtime_error("the store file cannot be used");
            std::unique_ptr<pim::Application> application;
            // Goes through the pim interface and not store::AddContact, because Save returns the
            // error code while AddContact would only answer 0.
            if (pim::CreateApplication(&application) != platform::S_OK) throw std::runtime_error("no application");
            for (int i = 0; i < 1000; ++i) {
                pim::ItemPtr item;
                application->CreateItem(pim::kContactItem, &item);
                item->SetProps({pim::PropValue::Text(kFileAs, platform::Utf8ToUtf16("c" + std::to_string(i)))});
                std::unique_ptr<pim::PropertyStream> stream;
                item->OpenProperty(kPicture, true, &stream);
                stream->Write(picture.data(), static_cast<platform::DWORD>(picture.size()), nullptr);
                // Text and picture are both set on the item before Save, so one save covers the
                // two and the parent can expect both for each name reported.
                stream->Commit();
                const platform::HRESULT saved = item->Save();
                if (saved != platform::S_OK) {
                    std::ostringstream line;
                    // Gives a line such as "refused 80070070 12". The switch back to std::dec
                    // matters, as std::hex stays in force and would print the count in hexadecimal
                    // too.
                    line << "refused " << std::hex << static_cast<std::uint32_t>(saved) << " " << std::dec
                         << store::Contacts().size();
                    reporter.Saved(line.str());
                    // Refused changes stay refused, and the store in memory holds only what was kept.
                    if (store::AddContact(store::ContactSpec().Text(kFileAs, u"later")) != 0) {
                        reporter.Saved("later");
                    }
                    return;
                }
                pim::CEOID oid = 0;
                item->GetOid(&oid);
                reporter.Saved("c" + std::to_string(i) + " " + std::to_string(oid));
            }
        },
        [&](const testkit::FullDiskOutcome& outcome) {
            // The caller hears of it: a full file system as the disk-full error, the size limit standing in for
            // it here as a failed write.
            const std::string error = outcome.refusal.substr(0, 8);
            // The code is the first eight characters of the refusal, in lower case as std::hex
            // prints it.
            EXPECT_TRUE(error == "80070070" || error == "8007001d") << outcome.refusal;
            ASSERT_TRUE(store::UseStoreFile(File(), ""));
            // Equal counts rule out both a lost contact and a leftover of the refused one.
            EXPECT_EQ(store::Contacts().size(), outcome.saved.size());
            for (const std::string& saved : outcome.saved) {
                std::istringstream words(saved);
                std::string name;
                pim::CEOID oid = 0;
                words >> name >> oid;
                EXPECT_EQ(FileAsOf(oid), name);
                EXPECT_EQ(store::ContactStream(oid, kPicture), picture);
            }
            store::Reset();
            EXPECT_EQ(testkit::IntegrityOf(File()), "ok");
        });
}

TEST_F(ContactStoreDurabilityTest, TwoProcessesOnOneFileWaitOrFailButNeverSplitTheData) {
    constexpr int kAdditions = 150;
    const std::filesystem::path reports = platform::GetDeviceRoot() / "reports";
    std::filesystem::create_directories(reports);
    // Each writer notes every addition the store reported saved; a writer refused the file exits with 3.
    const auto writer = [&](const std::string& prefix) {
        // The prefix is copied because the returned function outlives the call that made it. The
        // rest is captured by reference and lives in the test's own frame.
        return [&, prefix] {
            std::ofstream saved(reports / prefix);
            const platform::StoreFileStatus status = store::UseStoreFile(File(), "");
            if (status.state == platform::StoreFileState::InUse) {
                // The refusal is clear to the caller too: nothing is kept in memory only.
                if (store::AddContact(store::ContactSpec().Text(kFileAs, u"lost")) != 0) ::_exit(4);
                ::_exit(3);
            }
            // Each way to fail has its own exit code: 3 for a file in use, 4 for an addition
            // accepted in spite of that, 5 for any other trouble with the file and 6 for a refused
            // addition.
            if (!status) ::_exit(5);
            for (int i = 0; i < kAdditions; ++i) {
                const std::string name = prefix + std::to_string(i);
                if (store::AddContact(store::ContactSpec().Text(kFileAs, platform::Utf8ToUtf16(name))) == 0) ::_exit(6);
                // std::endl flushes after each name. ::_exit runs no destructors, so names still
                // in the buffer would be lost from the report.
                saved << name << std::endl;
            }
        };
    };
    // Both children are started before either is waited for, so that they can meet on the file.
    const int first = testkit::StartChild(writer("a"));
    const int second = testkit::StartChild(writer("b"));
    const int statuses[] = {testkit::WaitForChild(first), testkit::WaitForChild(second)};
    std::vector<std::string> reported;
    for (const char* prefix : {"a", "b"}) {
        std::ifstream saved(reports / prefix);
        for (std::string line; std::getline(saved, line);) reported.push_back(line);
    }
    for (const int status : statuses) {
        // WEXITSTATUS means something only after a normal exit, so a child ended by a signal has
        // to be ruled out first.
        ASSERT_TRUE(WIFEXITED(status)) << status;
        EXPECT_TRUE(WEXITSTATUS(status) == 0 || WEXITSTATUS(status) == 3) << WEXITSTATUS(status);
    }
    ASSERT_TRUE(store::UseStoreFile(File(), ""));
    std::vector<std::string> kept;
    for (const auto& [oid, name] : StoredNames()) kept.push_back(name);
    // Stored names come in id order, which may mix the two writers, while the reports come one
    // writer after the other. Sorting both lists makes them comparable.
    std::sort(kept.begin(), kept.end());
    std::sort(reported.begin(), reported.end());
    EXPECT_EQ(kept, reported);
    // At least one writer must have got through: 150 names if the other was refused, 300 if they
    // ran one after the other.
    EXPECT_GE(kept.size(), static_cast<std::size_t>(kAdditions));
}

TEST_F(ContactStoreDurabilityTest, AFileWithAContactPastItsCounterLoadsAndCountsOnPastIt) {
    // Ann gets id 1 and Bob id 2, so the next free id is 3.
    ASSERT_TRUE(store::UseStoreFile(File(), "contact\ntext\tFileAs\tAnn\ncontact\ntext\tFileAs\tBob\n"));
    store::Reset();
    // As the store wrote it before a contact and its counter were one step: the kill fell between the two.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(File().c_str(), &db), SQLITE_OK);
    // Sets the counter back to 2, the id Bob already has. If loading took it as it stands, Cy
    // would be given Bob's id; the store has to count on from the highest contact and answer 3.
    ASSERT_EQ(sqlite3_exec(db, "UPDATE contactstore_meta SET value = 2 WHERE name = 'next_oid'", nullptr, nullptr,
                           nullptr),
              SQLITE_OK);
    // Closed before the store opens the file again, so that no other connection is on it.
    sqlite3_close(db);

    EXPECT_EQ(store::UseStoreFile(File(), "").state, platform::StoreFileState::Opened);
    EXPECT_EQ(StoredNames(), (Names{{1, "Ann"}, {2, "Bob"}}));
    EXPECT_EQ(store::AddContact(store::ContactSpec().Text(kFileAs, u"Cy")), 3u);
}

TEST_F(ContactStoreDurabilityTest, StoreFilesAreTheUsersOwn) {
    ASSERT_TRUE(store::UseStoreFile(File(), "contact\ntext\tFileAs\tAnn\n"));
    // The addition gives SQLite something to write to its log, the "-wal" file. There is no Reset
    // before the checks, because SQLite normally removes that file when the last connection
    // closes.
    store::AddContact(store::ContactSpec().Text(kFileAs, u"Bob"));
    for (const char* suffix : {"", "-wal"}) {
        std::filesystem::path file = File();
        // += joins the suffix to the file name, giving contacts.db-wal, where /= would make it a
        // new path part.
        file += suffix;
        // Read and write for the owner and nothing for others. The log is held to the same mode
        // because saved contacts pass through it.
        EXPECT_EQ(testkit::ModeOf(file), 0600u) << file;
    }
}

}  // namespace
}  // namespace contacts_test
