// A running shell keeps the messaging store in one SQLite file: seeded once, then written through.

#include "StoreFixture.h"
#include "kit/KillTrials.h"
#include "kit/StoreFileChecks.h"

#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <stdexcept>

namespace messaging_test {
namespace {

namespace tags = mapi::tags;

// Drives the store file through its life: UseStoreFile opens or seeds it, changes go in through
// MAPI calls or store_sim, and Reset lets go of it so that it can be opened again, as after a
// restart. Contents turns all messages into text lines, so one comparison covers the state before
// and after. Outside and IntegrityOf go to the file through SQLite directly and need it closed, so
// Reset comes first. Each test works in a temporary folder of its own, and some use child
// processes to hold the file or be killed while writing.
class StoreFileTest : public StoreFixture {
protected:
    // GoogleTest sets the current test before it constructs the fixture, so its name can be used
    // here. The name keeps tests of one run apart.
    StoreFileTest() {
        folder_ = std::filesystem::temp_directory_path() /
                  ("parvel-store-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(folder_);
    }
    ~StoreFileTest() override {
        // Lets go of the file first, so that the folder is not deleted under an open store.
        store_sim::Reset();
        std::filesystem::remove_all(folder_);
    }

    // Every message of every store's folders: "<store>/<folder index> <subject> flags <n>", in store order.
    static std::vector<std::string> Contents() {
        // Opens and ends a session of its own, so a test may call this while its own session is
        // still running. With no stores the loop does not start and the result is empty.
        std::vector<std::string> lines;
        std::unique_ptr<mapi::Session> session;
        mapi::MAPIInitialize();
        mapi::MAPILogonEx(&session);
        std::unique_ptr<mapi::Table> stores;
        session->GetMsgStoresTable(0, &stores);
        std::vector<mapi::Row> rows;
        while (stores->QueryRows(1, &rows) == platform::S_OK && !rows.empty()) {
            const mapi::EntryId id = rows[0][1].bytes;
            // The position in this array is the folder index in the output: 0 Inbox, 1 Sent Items,
            // 2 Outbox. A read message in the first store's inbox gives "SMS/0 second flags 1".
            const mapi::EntryId folders[] = {store_sim::Inbox(id), store_sim::SentItems(id), store_sim::Outbox(id)};
            for (int f = 0; f < 3; ++f) {
                std::unique_ptr<mapi::MsgStore> store;
                session->OpenMsgStore(id, 0, &store);
                std::unique_ptr<mapi::Folder> folder;
                store->OpenEntry(folders[f], 0, &folder);
                std::unique_ptr<mapi::Table> contents;
                folder->GetContentsTable(0, &contents);
                // Fixes the column order that the indexes below rely on: subject at 0, flags at 1.
                // Without it, column 0 is the entry identifier, as the tests that open messages
                // use it.
                contents->SetColumns({tags::kSubject, tags::kMessageFlags});
                std::vector<mapi::Row> messages;
                // Each call moves the table on by one row, and an empty result marks the end.
                while (contents->QueryRows(1, &messages) == platform::S_OK && !messages.empty())
                    lines.push_back(platform::Utf16ToUtf8(rows[0][0].text) + "/" + std::to_string(f) + " " +
                                    platform::Utf16ToUtf8(messages[0][0].text) + " flags " +
                                    std::to_string(messages[0][1].number));
            }
        }
        session->Logoff(0);
        mapi::MAPIUninitialize();
        return lines;
    }

    // The first store of the session's table.
    static mapi::EntryId FirstStore() {
        // Stores come in seed order, so with the seeds here this is "SMS". Without a store the
        // identifier returned is empty.
        std::unique_ptr<mapi::Session> session;
        mapi::MAPIInitialize();
        mapi::MAPILogonEx(&session);
        std::unique_ptr<mapi::Table> stores;
        session->GetMsgStoresTable(0, &stores);
        std::vector<mapi::Row> rows;
        stores->QueryRows(1, &rows);
        session->Logoff(0);
        mapi::MAPIUninitialize();
        return rows.empty() ? mapi::EntryId{} : rows[0][1].bytes;
    }

    // Runs SQL on a closed store file, as another program would.
    static void Outside(const std::filesystem::path& file, const char* sql) {
        sqlite3* db = nullptr;
        // sqlite3_open creates a file that does not exist, which lets a test build a foreign
        // database from nothing. A failed ASSERT leaves only this helper, not the calling test.
        ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
        sqlite3_close(db);
    }

    // SQLite's integrity check of a closed store file: "ok" when sound.
    static std::string IntegrityOf(const std::filesystem::path& file) {
        sqlite3* db = nullptr;
        std::string result = "cannot open";
        if (sqlite3_open(file.c_str(), &db) == SQLITE_OK) {
            sqlite3_stmt* check = nullptr;
            sqlite3_prepare_v2(db, "PRAGMA integrity_check;", -1, &check, nullptr);
            // The text belongs to the statement and is gone after sqlite3_finalize, so it is
            // copied into result first.
            result = sqlite3_step(check) == SQLITE_ROW ? reinterpret_cast<const char*>(sqlite3_column_text(check, 0))
                                                       : sqlite3_errmsg(db);
            sqlite3_finalize(check);
        }
        // SQLite hands out a handle even when opening fails, so it is closed on both paths.
        sqlite3_close(db);
        return result;
    }

    std::filesystem::path folder_;
};

// Gives "SMS/0 first flags 0", "SMS/0 second flags 1" and "Work/1 mailed flags 0" from Contents; a
// message without a flags line has flags 0.
const char kSeed[] =
    "store\tSMS\n"
    "message\tinbox\nsubject\tfirst\nflags\t0\n"
    "message\tinbox\nsubject\tsecond\nflags\t1\n"
    "store\tWork\tIMAP4\n"
    "message\tsent\nsubject\tmailed\n";

TEST_F(StoreFileTest, SeededOnceThenEveryChangeSurvivesARestart) {
    const std::filesystem::path file = folder_ / "messages.db";
    ASSERT_TRUE(store_sim::UseStoreFile(file, kSeed));
    EXPECT_EQ(Contents(), (std::vector<std::string>{"SMS/0 first flags 0", "SMS/0 second flags 1", "Work/1 mailed flags 0"}));

    // Changes from both sides: the network, another program, and the pages' own calls.
    std::unique_ptr<mapi::Session> session;
    mapi::MAPIInitialize();
    mapi::MAPILogonEx(&session);
    std::unique_ptr<mapi::Table> stores;
    session->GetMsgStoresTable(0, &stores);
    std::vector<mapi::Row> rows;
    stores->QueryRows(1, &rows);
    const mapi::EntryId sms = rows[0][1].bytes;
    std::unique_ptr<mapi::MsgStore> store;
    session->OpenMsgStore(sms, 0, &store);
    std::unique_ptr<mapi::Folder> inbox;
    store->OpenEntry(store_sim::Inbox(sms), 0, &inbox);
    std::unique_ptr<mapi::Table> contents;
    inbox->GetContentsTable(0, &contents);
    contents->QueryRows(2, &rows);
    // Both identifiers are read before any change, while the inbox still holds the two messages in
    // seed order.
    const mapi::EntryId first = rows[0][0].bytes;
    const mapi::EntryId second = rows[1][0].bytes;
    std::unique_ptr<mapi::Message> message;
    store->OpenEntry(first, 0, &message);
    message->SetProps({mapi::PropValue::Long(tags::kMessageFlags, 1)});
    // The message goes behind whatever the target folder holds. Sent Items is empty here, so
    // "second" comes before the reply submitted later.
    store_sim::MoveMessage(second, store_sim::SentItems(sms));
    store_sim::DeliverMessage(store_sim::Inbox(sms), store_sim::MessageSpec().Subject(u"third"));
    std::unique_ptr<mapi::Folder> outbox;
    store->OpenEntry(store_sim::Outbox(sms), mapi::kModify, &outbox);
    std::unique_ptr<mapi::Message> created;
    outbox->CreateMessage(0, &created);
    created->SetProps({mapi::PropValue::Text(tags::kSubject, u"reply")});
    // Submitting takes the message from the Outbox to Sent Items, which is why "reply" is expected
    // under SMS/1 and not SMS/2.
    created->SubmitMessage(0);
    session->Logoff(0);
    mapi::MAPIUninitialize();
    const std::vector<std::string> expected{"SMS/0 first flags 1", "SMS/0 third flags 0", "SMS/1 second flags 1",
                                            "SMS/1 reply flags 0", "Work/1 mailed flags 0"};
    // Compared once before the restart and once after, so a difference in the second comparison
    // points to the file and not to the changes themselves.
    EXPECT_EQ(Contents(), expected);

    store_sim::Reset();
    // The file already holds stores, so this other seed must have no effect: a store named
    // "ignored" would show that seeding ran twice.
    ASSERT_TRUE(store_sim::UseStoreFile(file, "store\tignored\n"));
    EXPECT_EQ(Contents(), expected);
    // New identifiers never repeat those the file holds.
    const mapi::EntryId fourth = store_sim::DeliverMessage(store_sim::Inbox(sms), store_sim::MessageSpec());
    EXPECT_NE(fourth, first);
    EXPECT_NE(fourth, second);
}

TEST_F(StoreFileTest, AFileThatCannotBeReadIsKeptAsideAndANewStoreBegun) {
    struct Case {
        const char* name;
        // Creates the unsuitable file at the given path, before the store is asked to use it.
        std::function<void(const std::filesystem::path&)> spoil;
    };
    const Case cases[] = {
        {"a text file", [](const std::filesystem::path& file) {
             // The temporary stream closes at the end of the statement, so the text is on disk
             // before the size is taken.
             std::ofstream(file, std::ios::binary) << "this is not a database file, only text of ours";
         }},
        {"a stores table of another program", [](const std::filesystem::path& file) {
             // A valid database whose tables share names with the store's but have a single other
             // column. Opening it succeeds, so the loader has to notice the difference in the
             // tables.
             Outside(file, "CREATE TABLE stores(name TEXT); INSERT INTO stores VALUES('mine');"
                           "CREATE TABLE folders(name TEXT); CREATE TABLE messages(name TEXT);"
                           "CREATE TABLE counters(name TEXT);");
         }},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        const std::filesystem::path file = folder_ / (std::string(test.name) + ".db");
        test.spoil(file);
        // Taken before the store touches the file, to show afterwards that the file set aside has
        // kept its length.
        const std::uintmax_t size = std::filesystem::file_size(file);
        const store_sim::StoreFileUse use = store_sim::UseStoreFile(file, kSeed);
        EXPECT_EQ(use.result, store_sim::StoreFileUse::KeptAside);
        // The suffix is added to the whole name: "a text file.db" becomes "a text file.db.orig".
        // The new store takes over the original path and is filled from the seed.
        EXPECT_EQ(use.keptAs, std::filesystem::path(file.string() + ".orig"));
        EXPECT_EQ(std::filesystem::file_size(use.keptAs), size);
        EXPECT_EQ(Contents(), (std::vector<std::string>{"SMS/0 first flags 0", "SMS/0 second flags 1",
                                                        "Work/1 mailed flags 0"}));
        store_sim::Reset();
    }
    // SQLite creates a missing file but not a missing folder, so this open fails. The seed must
    // not be loaded into memory instead, or the messages would seem to be kept when nothing is
    // written.
    EXPECT_EQ(store_sim::UseStoreFile(folder_ / "missing" / "x.db", kSeed).result,
              store_sim::StoreFileUse::CannotOpen);
    EXPECT_TRUE(Contents().empty());
}

// One damaged row among good ones costs that row only: the rest loads, the row is named and stays in the file as
// it was, through later saves and restarts.
TEST_F(StoreFileTest, ARowThatDoesNotDecodeIsLeftOutAndKeptInTheFile) {
    struct Damage {
        const char* name;
        const char* sql;
        const char* table;  // the damaged row's (a plain name, as gcc -O3 misjudges strings in an aggregate array)
        // Rows are numbered from 1 in seed order: message 1 is "first" and store 2 is "Work".
        std::int64_t seq;
        // What Contents must give once the damaged row is left out.
        std::vector<std::string> contents;
    };
    const std::vector<std::string> withoutFirst{"SMS/0 second flags 1", "SMS/0 third flags 0", "Work/1 mailed flags 0"};
    // Most cases spoil one field of message 1 and expect only "first" to go. Spoiling the store
    // row also takes "mailed" out of sight, since its store is not loaded, yet only the store row
    // is reported.
    const Damage damages[] = {
        {"properties with one byte more", "UPDATE messages SET properties = properties || x'00' WHERE seq = 1",
         "messages", 1, withoutFirst},
        {"properties cut short", "UPDATE messages SET properties = substr(properties, 1, 9) WHERE seq = 1",
         "messages", 1, withoutFirst},
        {"recipients with one byte more", "UPDATE messages SET recipients = recipients || x'00' WHERE seq = 1",
         "messages", 1, withoutFirst},
        {"a message of no folder", "UPDATE messages SET folder = x'00' WHERE seq = 1", "messages", 1, withoutFirst},
        {"a store's properties of text", "UPDATE stores SET properties = 'Work' WHERE seq = 2", "stores", 2,
         {"SMS/0 first flags 0", "SMS/0 second flags 1", "SMS/0 third flags 0"}},
    };
    const char seed[] =
        "store\tSMS\n"
        "message\tinbox\nsubject\tfirst\nflags\t0\n"
        "message\tinbox\nsubject\tsecond\nflags\t1\n"
        "message\tinbox\nsubject\tthird\n"
        "store\tWork\tIMAP4\n"
        "message\tsent\nsubject\tmailed\n";
    for (const Damage& damage : damages) {
        SCOPED_TRACE(damage.name);
        store_sim::Reset();
        const std::filesystem::path file = folder_ / "messages.db";
        // All cases share one path, so the last case's file has to go or the seed would not be
        // applied again.
        std::filesystem::remove(file);
        ASSERT_TRUE(store_sim::UseStoreFile(file, seed));
        ASSERT_EQ(Contents().size(), 4u);
        store_sim::Reset();
        Outside(file, damage.sql);
        const platform::UnreadableRow row{damage.table, damage.seq};
        const std::string rowQuery = "SELECT * FROM " + row.table + " WHERE seq = " + std::to_string(row.row);
        // Read after the damage, so later comparisons are against the damaged bytes and would
        // notice a repair as well as a deletion.
        const std::optional<std::string> damaged = testkit::FirstBytesOf(file, rowQuery);
        ASSERT_TRUE(damaged.has_value());
        // The damage is in the values only. SQLite itself finds the file sound, so the row has to
        // be caught by the store's own decoding.
        ASSERT_EQ(IntegrityOf(file), "ok");

        const store_sim::StoreFileUse use = store_sim::UseStoreFile(file, seed);
        // Opened and not KeptAside: one bad row must not cost the user the whole file.
        EXPECT_EQ(use.result, store_sim::StoreFileUse::Opened);
        EXPECT_EQ(use.unreadableRows, std::vector<platform::UnreadableRow>{row});
        EXPECT_EQ(Contents(), damage.contents);

        // Saves after the load never take the left-out row's place.
        const mapi::EntryId sms = FirstStore();
        // A new message needs a row of its own. If the store numbered rows only from those it
        // loaded, it could reuse the left-out row's number and overwrite it.
        store_sim::DeliverMessage(store_sim::Inbox(sms), store_sim::MessageSpec().Subject(u"fourth"));
        store_sim::Reset();
        EXPECT_EQ(testkit::FirstBytesOf(file, rowQuery), damaged);
        const store_sim::StoreFileUse again = store_sim::UseStoreFile(file, seed);
        EXPECT_EQ(again.unreadableRows, std::vector<platform::UnreadableRow>{row});
        // The row is reported again on the second load, and the good messages plus "fourth" are
        // there: 3 + 1 = 4 in each case.
        EXPECT_EQ(Contents().size(), damage.contents.size() + 1);
    }
}

TEST_F(StoreFileTest, TheFileAndItsLogAreTheOwnersOnly) {
    const std::filesystem::path made = folder_ / "made.db";
    const std::filesystem::path older = folder_ / "older.db";
    // Leaves an empty file, which SQLite accepts as a new database.
    std::ofstream(older, std::ios::binary).flush();
    // Set explicitly, so that the test does not depend on the umask. Others can read this file,
    // and opening the store has to take that away.
    std::filesystem::permissions(older, std::filesystem::perms(0644));
    for (const std::filesystem::path& file : {made, older}) {
        SCOPED_TRACE(file.filename().string());
        ASSERT_TRUE(store_sim::UseStoreFile(file, kSeed));
        // A change written while the store is open, so that the write-ahead log is there to look
        // at. The checks come before Reset because SQLite normally deletes the log when the last
        // connection closes.
        store_sim::DeliverMessage(store_sim::Inbox(FirstStore()), store_sim::MessageSpec().Subject(u"new"));
        const std::filesystem::path log = file.string() + "-wal";
        ASSERT_TRUE(std::filesystem::exists(log));
        for (const std::filesystem::path& written : {file, log}) {
            // The mask leaves only the read, write and execute bits, which must come to 0600 for
            // the file and its log alike.
            EXPECT_EQ(std::filesystem::status(written).permissions() & std::filesystem::perms::all,
                      std::filesystem::perms::owner_read | std::filesystem::perms::owner_write)
                << written.filename();
        }
        store_sim::Reset();
    }
}

TEST_F(StoreFileTest, AFullDiskFailsTheChangeAndKeepsEverythingSavedBefore) {
    const std::filesystem::path file = folder_ / "messages.db";
    ASSERT_TRUE(store_sim::UseStoreFile(file, kSeed));
    const mapi::EntryId sms = FirstStore();
    std::unique_ptr<mapi::Session> session;
    mapi::MAPIInitialize();
    mapi::MAPILogonEx(&session);
    std::unique_ptr<mapi::MsgStore> store;
    session->OpenMsgStore(sms, 0, &store);
    std::unique_ptr<mapi::Folder> outbox;
    store->OpenEntry(store_sim::Outbox(sms), mapi::kModify, &outbox);
    std::unique_ptr<mapi::Message> created;
    // Created while the file may still grow, so that the failure below comes from setting a
    // property and not from making the message.
    ASSERT_EQ(outbox->CreateMessage(0, &created), platform::S_OK);
    std::unique_ptr<mapi::Folder> inbox;
    store->OpenEntry(store_sim::Inbox(sms), 0, &inbox);
    std::unique_ptr<mapi::Table> contents;
    inbox->GetContentsTable(0, &contents);
    std::vector<mapi::Row> rows;
    contents->QueryRows(1, &rows);
    ASSERT_EQ(rows.size(), 1u);
    std::unique_ptr<mapi::Message> first;
    store->OpenEntry(rows[0][0].bytes, 0, &first);
    // Taken after CreateMessage, so the comparison also covers the state it left in the Outbox.
    const std::vector<std::string> saved = Contents();

    ASSERT_TRUE(store_sim::LimitStoreFileGrowth(0));
    // Far more than the free room in the pages of so small a file, so each write below needs the
    // file to grow and fails.
    const std::string big(256 * 1024, 'x');
    const std::u16string bigText(big.begin(), big.end());
    EXPECT_EQ(created->SetProps({mapi::PropValue::Text(tags::kSubject, bigText)}), mapi::kNotEnoughDisk);
    EXPECT_EQ(first->SetProps({mapi::PropValue::Binary(tags::kPlainBody, {big.begin(), big.end()})}),
              mapi::kNotEnoughDisk);
    // Returns an identifier and has no status to give back, so it reports the full disk by
    // throwing.
    EXPECT_THROW(store_sim::DeliverMessage(store_sim::Inbox(sms), store_sim::MessageSpec().Stream(tags::kPlainBody, big)),
                 std::runtime_error);
    // The session must not show a change that the file refused; memory and file have to stay in
    // step.
    EXPECT_EQ(Contents(), saved);
    session->Logoff(0);
    mapi::MAPIUninitialize();

    // Loads from the file again, to show that the failed writes left nothing half done there
    // either.
    store_sim::Reset();
    ASSERT_EQ(store_sim::UseStoreFile(file, kSeed).result, store_sim::StoreFileUse::Opened);
    EXPECT_EQ(Contents(), saved);
}

TEST_F(StoreFileTest, ASecondProcessIsRefusedWhileTheFirstKeepsTheFile) {
    const std::filesystem::path file = folder_ / "messages.db";
    // One pipe tells the parent that the child has the file open, the other keeps the child alive
    // until the parent is done. Without them the second open could come too early or too late.
    int opened[2];
    int release[2];
    ASSERT_EQ(::pipe(opened), 0);
    ASSERT_EQ(::pipe(release), 0);
    // The child closes its copy of the release pipe's writing end. If it kept that copy, its own
    // read would not see the end of the pipe and would wait for ever.
    const int first = testkit::StartChild([&] {
        ::close(opened[0]);
        ::close(release[1]);
        if (!store_sim::UseStoreFile(file, kSeed)) throw std::runtime_error("the first process cannot open");
        store_sim::DeliverMessage(store_sim::Inbox(FirstStore()), store_sim::MessageSpec().Subject(u"kept"));
        if (::write(opened[1], "!", 1) != 1) throw std::runtime_error("no pipe");
        char end = 0;
        // No byte is sent: the read returns when the parent closes its writing end. Until then the
        // process lives on and keeps the file.
        static_cast<void>(::read(release[0], &end, 1));
    });
    ::close(opened[1]);
    ::close(release[0]);
    char signal = 0;
    // The parent has closed its own writing end, so if the child dies before it reports, this read
    // returns 0 and the test fails instead of hanging.
    ASSERT_EQ(::read(opened[0], &signal, 1), 1);
    ::close(opened[0]);

    EXPECT_EQ(store_sim::UseStoreFile(file, kSeed).result, store_sim::StoreFileUse::InUse);
    // A refused process must not fall back on the seed, which would show messages that are not
    // those of the file.
    EXPECT_TRUE(Contents().empty());
    ::close(release[1]);
    // The child has to be gone before the file is opened again, or the answer could still be
    // InUse.
    const int status = testkit::WaitForChild(first);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;

    ASSERT_EQ(store_sim::UseStoreFile(file, kSeed).result, store_sim::StoreFileUse::Opened);
    EXPECT_EQ(Contents(), (std::vector<std::string>{"SMS/0 first flags 0", "SMS/0 second flags 1",
                                                    "SMS/0 kept flags 0", "Work/1 mailed flags 0"}));
}

// A writer that delivers a message, moves it to Sent Items and sends a reply through a session, over and over,
// and reports each step once the store answered it; the check finds every reported step in the file, each
// message once.
TEST_F(StoreFileTest, KilledWritersLoseNothingReportedSaved) {
    // Shared by all trials, so messages pile up from one to the next, and each check also runs
    // over what earlier writers left.
    const std::filesystem::path file = folder_ / "messages.db";
    store_sim::Reset();
    testkit::RunKillTrials(
        [&](int trial, testkit::SavedReporter& reporter) {
            store_sim::SetDeterministic(true);
            if (!store_sim::UseStoreFile(file, kSeed)) throw std::runtime_error("the store file cannot be opened");
            const mapi::EntryId sms = FirstStore();
            std::unique_ptr<mapi::Session> session;
            mapi::MAPIInitialize();
            mapi::MAPILogonEx(&session);
            std::unique_ptr<mapi::MsgStore> store;
            session->OpenMsgStore(sms, 0, &store);
            std::unique_ptr<mapi::Folder> outbox;
            store->OpenEntry(store_sim::Outbox(sms), mapi::kModify, &outbox);
            for (int n = 0;; ++n) {
                // The trial number keeps subjects unique in the shared file: round 5 of trial 2 is
                // "2.5". Digits and the dot are ASCII, so widening each character gives correct
                // UTF-16.
                const std::string name = std::to_string(trial) + "." + std::to_string(n);
                const std::u16string name16(name.begin(), name.end());
                const mapi::EntryId id =
                    store_sim::DeliverMessage(store_sim::Inbox(sms), store_sim::MessageSpec().Subject(u"in " + name16));
                // Reported only after the call has returned. Reported earlier, a kill in between
                // would make the check ask for a message that the store had not promised.
                reporter.Saved("in " + name);
                store_sim::MoveMessage(id, store_sim::SentItems(sms));
                reporter.Saved("moved " + name);
                std::unique_ptr<mapi::Message> reply;
                // A kill between these calls can leave an unfinished reply behind. That is no
                // failure, since the check looks only at reported steps.
                if (outbox->CreateMessage(0, &reply) != platform::S_OK ||
                    reply->SetProps({mapi::PropValue::Text(tags::kSubject, u"sent " + name16)}) != platform::S_OK ||
                    reply->SubmitMessage(0) != platform::S_OK) {
                    throw std::runtime_error("a reply was refused");
                }
                reporter.Saved("sent " + name);
            }
        },
        [&](const testkit::KillTrialOutcome& outcome) {
            ASSERT_EQ(store_sim::UseStoreFile(file, kSeed).result, store_sim::StoreFileUse::Opened);
            std::map<std::string, std::vector<std::string>> where;  // subject: the folders holding it
            for (const std::string& line : Contents()) {
                // Splits a line such as "SMS/1 in 2.5 flags 0": the first space is at 5 and "
                // flags " at 12, so the subject is the 12 - 5 - 1 = 6 characters "in 2.5" and the
                // folder is "SMS/1".
                const std::size_t space = line.find(' ');
                where[line.substr(space + 1, line.rfind(" flags ") - space - 1)].push_back(line.substr(0, space));
            }
            for (const std::string& step : outcome.saved) {
                const std::string verb = step.substr(0, step.find(' '));
                const std::string name = step.substr(step.find(' ') + 1);
                // Moving does not change the subject, so "moved 2.5" is looked up as "in 2.5",
                // while "sent 2.5" is the reply's own subject.
                const std::string subject = (verb == "sent" ? "sent " : "in ") + name;
                SCOPED_TRACE(step);
                // A lost message gives size 0, as the map makes an empty entry for an unknown
                // subject. A move that was only half saved could give 2, one for each folder.
                ASSERT_EQ(where[subject].size(), 1u);
                // After a reported "in" the message may be in either folder, because the move can
                // be saved and the writer killed before it reports that. Reported moves and
                // replies must be in Sent Items.
                if (verb != "in") {
                    EXPECT_EQ(where[subject][0], "SMS/1");
                }
            }
            // Closes the file for the integrity check and leaves it free for the next trial's
            // writer.
            store_sim::Reset();
            EXPECT_EQ(IntegrityOf(file), "ok");
        });
}
}  // namespace
}  // namespace messaging_test
