// The contacts store's seed text and the SQLite file a running shell keeps it in.

#include "ContactsFixture.h"

#include "StoreFiles.h"
#include "kit/ChildSpawn.h"
#include "kit/KillTrials.h"
#include "kit/StoreFileChecks.h"
#include "platform/DevicePath.h"
#include "platform/PhoneCallLog.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include <sys/wait.h>
#include <unistd.h>

namespace contacts_test {
namespace {

// The tests share one process-wide store. A restart is played by store::Reset followed by opening
// the same path again, so whatever the store lists afterwards has come back through the file.
// Tests that go through contacts::KeepStoresInFiles open the call log as well and reset it
// themselves at their end.
class ContactStoreFileTest : public ContactsFixture {
protected:
    // KeepStoresInFiles opens this same path, so a test can prepare or damage the file here and
    // then let the shell's own start-up find it.
    std::filesystem::path File() const { return platform::GetDeviceRoot() / "contacts.db"; }
};

TEST_F(ContactStoreFileTest, SeedLinesBecomeContactsAndBadLinesAreReported) {
    const std::string seed =
        "named\tOrvoFavorite\t000B\n"
        "contact\n"
        "text\tFileAs\tAnn \\x41\n"
        "text\t0x0096001F\t555 0101\n"
        "bool\tOrvoFavorite\t1\n"
        "date\tBirthday\t1980\t2\t29\n"
        "stream\tPicture\t\\xFF\\xD8\\x00\n"
        "contact\n"
        "null\tFirstName\n"
        "text\tNoSuchName\tx\n"
        "bool\tFileAs\t1\n"
        "number\tOrvoFavorite\t2\n"
        "date\tBirthday\t1980\t13\t1\n"
        "text\tFileAs\n"
        "named\tBad\t0B\n";
    std::vector<std::string> errors;
    // The result counts contacts, not lines. The second contact still counts although six lines
    // after it are refused.
    EXPECT_EQ(store::LoadSeed(seed, &errors), 2u);
    EXPECT_EQ(errors, (std::vector<std::string>{"line 10: text\tNoSuchName\tx", "line 11: bool\tFileAs\t1",
                                                "line 12: number\tOrvoFavorite\t2",
                                                "line 13: date\tBirthday\t1980\t13\t1", "line 14: text\tFileAs",
                                                "line 15: named\tBad\t0B"}));
    const std::vector<pim::CEOID> oids = store::Contacts();
    ASSERT_EQ(oids.size(), 2u);
    EXPECT_EQ(Stored(oids[0], kFileAs), pim::PropValue::Text(kFileAs, u"Ann A"));
    // The seed gave this property by its raw id, which must reach the same property as a name
    // would.
    EXPECT_EQ(Stored(oids[0], kMobile), pim::PropValue::Text(kMobile, u"555 0101"));
    EXPECT_EQ(Stored(oids[0], kBirthday), pim::PropValue::FileTime(kBirthday, store::FileTimeOf(1980, 2, 29)));
    // The last byte is zero, so a stream cut at the first zero would fail here.
    EXPECT_EQ(store::ContactStream(oids[0], kPicture), (std::vector<std::uint8_t>{0xFF, 0xD8, 0x00}));
    // The null line for FirstName is stored as a value whose text is null, which differs from the
    // contact having no such property.
    EXPECT_EQ(Stored(oids[1], 0x0082001F), pim::PropValue::NullText(0x0082001F));

    // The database finds the seeded favourite through the same named property.
    EXPECT_EQ(Database().GetFavorite()->GetCount(), 1u);
}

TEST_F(ContactStoreFileTest, TheStoreSurvivesARestartWithNamedPropertiesAndPictures) {
    const std::string seed = "contact\ntext\tFileAs\tAnn\ncontact\ntext\tFileAs\tBob\n";
    // The file does not exist yet, so the seed fills it. Ann and Bob get ids 1 and 2, which the
    // calls below rely on.
    ASSERT_TRUE(store::UseStoreFile(File(), seed));
    ASSERT_EQ(store::Contacts().size(), 2u);

    // Changes through the database: a favourite (a named property), a picture stream, a new contact, a delete.
    contacts::PoomContactPtr ann = Database().GetContactByOid(1);
    ann->SetOrvoFavorite(true);
    // The collection is handed the address of this property, so it has to stay in scope until
    // SetProps has run.
    contacts::ContactProperty picture(contacts::Picture,
                                      contacts::ByteArray{boost::shared_array<unsigned char>(new unsigned char[2]{7, 8}), 2});
    auto collection = contacts::ContactPropertyCollection::CreateInstance();
    collection->AddProperty(&picture);
    EXPECT_EQ(ann->SetProps(*collection), contacts::SetPropertyResult::Success);
    contacts::PoomContact cy(nullptr);
    cy.SetFileAs(BString(u"Cy"));
    EXPECT_EQ(Database().Insert(&cy), Parvel::database::DatabaseOperationResult::Success);
    EXPECT_EQ(Database().Delete(Database().GetContactByOid(2).get()), Parvel::database::DatabaseOperationResult::Success);
    Pump();
    // The id of a named property is given out by the store. It must come back unchanged, or the
    // favourite value saved under it would no longer be found.
    const pim::CEPROPID favorite = FavoriteId();
    const std::vector<pim::CEOID> before = store::Contacts();
    // The contact and the database are let go before the store is reset, so the checks after the
    // restart do not read through objects made before it.
    ann.reset();
    contacts::PoomDatabase::Shutdown();

    // A restart reads the file as the last call left it; the seed is not read again.
    store::Reset();
    // Reading this seed again would add Zed, and the list would then differ from the one taken
    // before the restart.
    ASSERT_TRUE(store::UseStoreFile(File(), "contact\ntext\tFileAs\tZed\n"));
    EXPECT_EQ(store::Contacts(), before);
    EXPECT_EQ(FavoriteId(), favorite);
    EXPECT_EQ(store::ContactStream(1, kPicture), (std::vector<std::uint8_t>{7, 8}));
    EXPECT_EQ(Stored(before.back(), kFileAs), pim::PropValue::Text(kFileAs, u"Cy"));
    EXPECT_EQ(Database().GetFavorite()->GetCount(), 1u);
    // New contacts keep counting from where the file left off.
    const pim::CEOID next = store::AddContact(store::ContactSpec().Text(kFileAs, u"Di"));
    // A counter that began again at 1 would hand out an id that Ann still has.
    EXPECT_GT(next, before.back());
}

TEST_F(ContactStoreFileTest, AFileThatIsNoStoreIsKeptAsideAndANewEmptyStoreFileIsUsed) {
    const std::string junk = "this is not a database at all, just some text long enough to be read as a header";
    std::ofstream(File(), std::ios::binary) << junk;
    // Ann exists only in memory when the file is opened. The empty list further down shows that
    // opening a file replaces what the store held.
    store::AddContact(store::ContactSpec().Text(kFileAs, u"Ann"));
    const platform::StoreFileStatus status = store::UseStoreFile(File(), "contact\ntext\tFileAs\tBob\n");
    EXPECT_EQ(status.state, platform::StoreFileState::KeptAside);
    EXPECT_EQ(status.keptAs, platform::GetDeviceRoot() / "contacts.db.unreadable");
    std::ifstream kept(status.keptAs, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), junk);
    // The seed is a new device's content: it does not stand in for what was lost.
    EXPECT_TRUE(store::Contacts().empty());
    // The replacement file has to be a working store: Cy is written to it and found again after a
    // reset, this time with the state Opened.
    const pim::CEOID cy = store::AddContact(store::ContactSpec().Text(kFileAs, u"Cy"));
    store::Reset();
    EXPECT_EQ(store::UseStoreFile(File(), "").state, platform::StoreFileState::Opened);
    EXPECT_EQ(store::Contacts(), std::vector<pim::CEOID>{cy});
    // A second unreadable file does not take the first one's place.
    store::Reset();
    // The reset comes first, so the store has let go of the file before it is overwritten. The
    // name contacts.db.unreadable is already taken, hence the suffix -2.
    std::ofstream(File(), std::ios::binary | std::ios::trunc) << junk;
    EXPECT_EQ(store::UseStoreFile(File(), "").keptAs, platform::GetDeviceRoot() / "contacts.db.unreadable-2");
}

// One damaged row among good ones costs that row only: the rest loads, the row is logged and stays in the file
// as it was, through later saves and restarts.
TEST_F(ContactStoreFileTest, ARowThatDoesNotDecodeIsLeftOutLoggedAndKeptInTheFile) {
    // Each case damages one row of an otherwise good file. The table name also picks the columns
    // compared and is expected in the log line and the status. Three contacts load when a contact
    // row is lost, four when only a name row is.
    struct Damage {
        const char* name;
        const char* table;
        const char* sql;  // damages the row with id 1 of the table
        std::size_t contacts;  // contacts that load
    };
    // The bytes x'05000000' are a count with no text after it, and 4294967296 is 2^32, one more
    // than 32 bits can hold.
    const Damage damages[] = {
        {"a contact with one byte more", "contacts", "UPDATE contacts SET record = record || x'00' WHERE oid = 1", 3},
        {"a contact cut short", "contacts",
         "UPDATE contacts SET record = substr(record, 1, length(record) - 3) WHERE oid = 1", 3},
        {"a contact of text", "contacts", "UPDATE contacts SET record = 'Ann' WHERE oid = 1", 3},
        {"a contact of no bytes", "contacts", "UPDATE contacts SET record = x'' WHERE oid = 1", 3},
        {"a name whose count runs past its end", "names", "UPDATE names SET name = x'05000000' WHERE rowid = 1", 4},
        // The name reads, so defining it again must not take the row's key.
        {"a name whose id is out of range", "names", "UPDATE names SET id = 4294967296 WHERE rowid = 1", 4},
    };
    // Ann has id 1 and is the row the contact cases damage. Di, with id 4, loads in every case and
    // so can be checked as the last one.
    const std::string seed =
        "named\tOrvoFavorite\t000B\n"
        "contact\ntext\tFileAs\tAnn\nbool\tOrvoFavorite\t1\n"
        "contact\ntext\tFileAs\tBob\n"
        "contact\ntext\tFileAs\tCy\n"
        "contact\ntext\tFileAs\tDi\n";
    for (const Damage& damage : damages) {
        SCOPED_TRACE(damage.name);
        // Both stores are reset before the file is removed, so each case starts from a newly
        // seeded file with ids 1 to 4.
        store::Reset();
        platform::call_log_simulation::Reset();
        std::filesystem::remove(File());
        ASSERT_TRUE(store::UseStoreFile(File(), seed));
        ASSERT_EQ(store::Contacts(), (std::vector<pim::CEOID>{1, 2, 3, 4}));
        // The store lets go of the file before SQL changes it from outside.
        store::Reset();
        ASSERT_EQ(testkit::ExecuteOn(File(), damage.sql), "");
        // SQLite's quote() writes a value as a literal, so a blob and a text with the same bytes
        // still differ. The key is included to show that the row was not given another one.
        const std::string columns = std::string(damage.table) == "names" ? "quote(name) || quote(id)"
                                                                          : "quote(oid) || quote(record)";
        const std::string rowQuery = "SELECT " + columns + " FROM " + damage.table + " WHERE rowid = 1";
        const std::optional<std::string> damaged = testkit::FirstBytesOf(File(), rowQuery);
        ASSERT_TRUE(damaged.has_value());
        // SQLite itself finds nothing wrong, so the damage lies in one row's content and gives no
        // ground for setting the whole file aside.
        ASSERT_EQ(testkit::IntegrityOf(File()), "ok");

        // Four cases expect the very same log line, so one left from the case before would hide a
        // missing one.
        log.lines.clear();
        contacts::KeepStoresInFiles();
        EXPECT_TRUE(Logged("3 Contacts - The store file \\contacts.db: row 1 of " + std::string(damage.table) +
                           " could not be read; it is left out and kept in the file as it is\n"));
        EXPECT_FALSE(std::filesystem::exists(platform::GetDeviceRoot() / "contacts.db.unreadable"));
        const std::vector<pim::CEOID> loaded = store::Contacts();
        ASSERT_EQ(loaded.size(), damage.contacts);
        EXPECT_EQ(Stored(loaded.back(), kFileAs), pim::PropValue::Text(kFileAs, u"Di"));

        // Saves after the load never take the left-out row's place: a new contact gets a new id, a name a row
        // of its own.
        const pim::CEOID added = store::AddContact(store::ContactSpec().Text(kFileAs, u"Ed"));
        // With the name row damaged this defines the name anew and must write a separate row. The
        // id is compared again after the restart.
        const pim::CEPROPID favourite = store::DefineNamedProperty(u"OrvoFavorite", pim::kTypeBool);
        EXPECT_NE(favourite, 0u);
        EXPECT_EQ(added, 5u);
        // A deletion is saved too while the unreadable row is in the file, so adding, defining and
        // deleting all have to leave that row alone.
        EXPECT_TRUE(store::DeleteContact(loaded.front()));
        store::Reset();
        EXPECT_EQ(testkit::FirstBytesOf(File(), rowQuery), damaged);

        // A file with an unreadable row still counts as Opened, and the row is reported again on
        // this load.
        const platform::StoreFileStatus again = store::UseStoreFile(File(), "");
        EXPECT_EQ(again.state, platform::StoreFileState::Opened);
        EXPECT_EQ(again.unreadableRows, (std::vector<platform::UnreadableRow>{{damage.table, 1}}));
        // One contact was added and one deleted, so the number is the same as after the first
        // load.
        EXPECT_EQ(store::Contacts().size(), damage.contacts);
        EXPECT_EQ(store::Contacts().back(), added);
        EXPECT_EQ(store::DefineNamedProperty(u"OrvoFavorite", pim::kTypeBool), favourite);
    }
    platform::call_log_simulation::Reset();
}

TEST_F(ContactStoreFileTest, TheShellKeepsBothStoresInFilesSeededFromTheFixtures) {
    std::vector<std::string> errors;
    // The fixtures are first loaded without a file, because here the errors of each seed line can
    // be collected and checked.
    EXPECT_EQ(store::LoadSeed(contacts::ContactsSeed(), &errors), 3u);
    EXPECT_EQ(platform::call_log_simulation::LoadSeed(contacts::CallLogSeed(), &errors), 4u);
    // The streamed text is evaluated only when the check fails, so front() is not called on an
    // empty vector.
    EXPECT_TRUE(errors.empty()) << errors.front();
    // Both stores are emptied, so the counts below come from what KeepStoresInFiles loads.
    store::Reset();
    platform::call_log_simulation::Reset();

    contacts::KeepStoresInFiles();
    EXPECT_EQ(store::Contacts().size(), 3u);
    EXPECT_EQ(platform::call_log_simulation::Calls().size(), 4u);
    EXPECT_TRUE(std::filesystem::exists(platform::GetDeviceRoot() / "contacts.db"));
    EXPECT_TRUE(std::filesystem::exists(platform::GetDeviceRoot() / "calllog.db"));
    platform::call_log_simulation::Reset();
}

TEST_F(ContactStoreFileTest, AStoreFileThatCannotBeReadIsLoggedAndKeptAside) {
    {
        // The inner block closes the stream, which puts the text on disk before the stores are
        // opened.
        std::ofstream junk(platform::GetDeviceRoot() / "calllog.db", std::ios::binary);
        junk << "this is not a database at all, just some text long enough to be read as a header";
    }
    contacts::KeepStoresInFiles();
    EXPECT_TRUE(Logged("3 Contacts - The store file \\calllog.db could not be read; it is kept as "
                       "calllog.db.unreadable and a new, empty store file is used\n"));
    EXPECT_TRUE(std::filesystem::exists(platform::GetDeviceRoot() / "calllog.db.unreadable"));
    EXPECT_TRUE(platform::call_log_simulation::Calls().empty());
    // The contacts file did not exist, so it is seeded as usual; trouble with one store's file
    // does not keep the other from opening.
    EXPECT_EQ(store::Contacts().size(), 3u);
    platform::call_log_simulation::Reset();
}

TEST_F(ContactStoreFileTest, AStoreFileHeldByAnotherProcessIsLoggedAndChangesAreRefused) {
    // The two processes signal through files: the child creates "held" once it has the store file,
    // and the parent creates "done" when it has seen the refusal.
    const int holder = testkit::StartChild([&] {
        // _exit ends the child at once, without running exit handlers or static destructors.
        if (!store::UseStoreFile(File(), "")) ::_exit(1);
        std::ofstream(platform::GetDeviceRoot() / "held") << "";
        // Holds the file until the parent has seen the refusal.
        while (!std::filesystem::exists(platform::GetDeviceRoot() / "done")) ::usleep(10000);
    });
    // Within a guard that only a holder that hangs reaches; a holder that cannot take the file exits with 1.
    for (int waited = 0; !std::filesystem::exists(platform::GetDeviceRoot() / "held"); waited += 10) {
        int status = 0;
        // With WNOHANG, waitpid gives 0 while the child runs and its pid once it has ended, so an
        // early end is reported at once and not after the full 30 s. FAIL leaves the test.
        if (::waitpid(holder, &status, WNOHANG) == holder) FAIL() << "the other process ended first: " << status;
        if (waited >= 30000) {
            // The child would otherwise go on waiting for a "done" file after the test has
            // returned.
            testkit::KillChild(holder);
            FAIL() << "the other process did not take the store file within 30 s";
        }
        ::usleep(10000);
    }
    contacts::KeepStoresInFiles();
    EXPECT_TRUE(Logged("3 Contacts - The store file \\contacts.db is in use by another process; the store refuses "
                       "every change\n"));
    // The id 0 is how AddContact says that nothing was stored.
    EXPECT_EQ(store::AddContact(store::ContactSpec().Text(kFileAs, u"Ann")), 0u);
    EXPECT_TRUE(store::Contacts().empty());
    // The checks above are expectations and not assertions, so this line is reached even if one
    // fails and the child is not left waiting.
    std::ofstream(platform::GetDeviceRoot() / "done") << "";
    EXPECT_EQ(testkit::WaitForChild(holder), 0);
    platform::call_log_simulation::Reset();
}

}  // namespace
}  // namespace contacts_test
