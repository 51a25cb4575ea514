// A running shell keeps the messaging store in one SQLite file: seeded once, then written through.

#include "StoreFixture.h"

#include <filesystem>
#include <fstream>

namespace messaging_test {
namespace {

namespace tags = mapi::tags;

class StoreFileTest : public StoreFixture {
protected:
    StoreFileTest() {
        folder_ = std::filesystem::temp_directory_path() /
                  ("parvel-store-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(folder_);
    }
    ~StoreFileTest() override {
        store_sim::Reset();
        std::filesystem::remove_all(folder_);
    }

    // Every message of every store's folders: "<store>/<folder index> <subject> flags <n>", in store order.
    static std::vector<std::string> Contents() {
        std::vector<std::string> lines;
        std::unique_ptr<mapi::Session> session;
        mapi::MAPIInitialize();
        mapi::MAPILogonEx(&session);
        std::unique_ptr<mapi::Table> stores;
        session->GetMsgStoresTable(0, &stores);
        std::vector<mapi::Row> rows;
        while (stores->QueryRows(1, &rows) == platform::S_OK && !rows.empty()) {
            const mapi::EntryId id = rows[0][1].bytes;
            const mapi::EntryId folders[] = {store_sim::Inbox(id), store_sim::SentItems(id), store_sim::Outbox(id)};
            for (int f = 0; f < 3; ++f) {
                std::unique_ptr<mapi::MsgStore> store;
                session->OpenMsgStore(id, 0, &store);
                std::unique_ptr<mapi::Folder> folder;
                store->OpenEntry(folders[f], 0, &folder);
                std::unique_ptr<mapi::Table> contents;
                folder->GetContentsTable(0, &contents);
                contents->SetColumns({tags::kSubject, tags::kMessageFlags});
                std::vector<mapi::Row> messages;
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

    std::filesystem::path folder_;
};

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
    const mapi::EntryId first = rows[0][0].bytes;
    const mapi::EntryId second = rows[1][0].bytes;
    std::unique_ptr<mapi::Message> message;
    store->OpenEntry(first, 0, &message);
    message->SetProps({mapi::PropValue::Long(tags::kMessageFlags, 1)});
    store_sim::MoveMessage(second, store_sim::SentItems(sms));
    store_sim::DeliverMessage(store_sim::Inbox(sms), store_sim::MessageSpec().Subject(u"third"));
    std::unique_ptr<mapi::Folder> outbox;
    store->OpenEntry(store_sim::Outbox(sms), mapi::kModify, &outbox);
    std::unique_ptr<mapi::Message> created;
    outbox->CreateMessage(0, &created);
    created->SetProps({mapi::PropValue::Text(tags::kSubject, u"reply")});
    created->SubmitMessage(0);
    session->Logoff(0);
    mapi::MAPIUninitialize();
    const std::vector<std::string> expected{"SMS/0 first flags 1", "SMS/0 third flags 0", "SMS/1 second flags 1",
                                            "SMS/1 reply flags 0", "Work/1 mailed flags 0"};
    EXPECT_EQ(Contents(), expected);

    store_sim::Reset();
    ASSERT_TRUE(store_sim::UseStoreFile(file, "store\tignored\n"));
    EXPECT_EQ(Contents(), expected);
    // New identifiers never repeat those the file holds.
    const mapi::EntryId fourth = store_sim::DeliverMessage(store_sim::Inbox(sms), store_sim::MessageSpec());
    EXPECT_NE(fourth, first);
    EXPECT_NE(fourth, second);
}

TEST_F(StoreFileTest, AFileThatIsNoStoreLeavesTheStoreEmpty) {
    const std::filesystem::path file = folder_ / "garbage.db";
    std::ofstream(file, std::ios::binary) << "this is not a database file, only text of ours";
    EXPECT_FALSE(store_sim::UseStoreFile(file, kSeed));
    EXPECT_TRUE(Contents().empty());
    EXPECT_FALSE(store_sim::UseStoreFile(folder_ / "missing" / "x.db", kSeed));
}

}  // namespace
}  // namespace messaging_test
