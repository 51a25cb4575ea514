// Our seed text fills the messaging store; lines it cannot read are skipped and named.

#include "StoreFixture.h"

namespace messaging_test {
namespace {

namespace tags = mapi::tags;

// Checks the seed loader from text to what a client sees: each test clears the simulated stores,
// loads a tab-separated seed, then compares the returned message count and the collected errors.
// The first test goes on to read the result back through a session's tables and a bound message.
// Lines build on earlier ones, so a message needs a store before it and a property line applies to
// the latest message.
class SeedTest : public StoreFixture {};

TEST_F(SeedTest, SeedFillsStoresFoldersAndMessages) {
    store_sim::Reset();
    // The doubled backslashes leave the escapes for the loader to decode: \xC3\xA9 becomes the
    // UTF-8 bytes of é. A comment, an empty line and a CRLF ending are mixed in and must raise no
    // error.
    const std::string seed =
        "# our fixture\n"
        "store\tSMS\tSMS transport\n"
        "message\tinbox\n"
        "class\tIPM.SMStext\n"
        "sender\tAnna\t+4611111\n"
        "subject\tcaf\\xC3\\xA9 at\\tnoon\n"
        "time\t130000000000000000\n"
        "flags\t1\n"
        "recipient\t1\tMe\n"
        "message\tsent\n"
        "plain\tline one\\r\\nline two\r\n"
        "status\t268435456\n"
        "\n"
        "store\tWork\n"
        "message\toutbox\n";
    std::vector<std::string> errors;
    EXPECT_EQ(store_sim::LoadSeed(seed, &errors), 3u);
    EXPECT_TRUE(errors.empty());

    std::unique_ptr<mapi::Table> stores;
    ASSERT_EQ(Session().GetMsgStoresTable(0, &stores), platform::S_OK);
    std::vector<mapi::Row> rows;
    ASSERT_EQ(stores->QueryRows(10, &rows), platform::S_OK);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0][0].text, u"SMS");
    EXPECT_EQ(rows[1][0].text, u"Work");

    // Taken out now because rows is filled again from the inbox table below.
    const mapi::EntryId smsId = rows[0][1].bytes;
    ASSERT_EQ(store_sim::MessageCount(store_sim::Inbox(smsId)), 1u);
    ASSERT_EQ(store_sim::MessageCount(store_sim::SentItems(smsId)), 1u);
    EXPECT_EQ(store_sim::MessageCount(store_sim::Outbox(rows[1][1].bytes)), 1u);

    std::unique_ptr<mapi::Folder> inbox;
    auto store = Open(smsId);
    ASSERT_EQ(store->OpenEntry(store_sim::Inbox(smsId), 0, &inbox), platform::S_OK);
    std::unique_ptr<mapi::Table> contents;
    ASSERT_EQ(inbox->GetContentsTable(0, &contents), platform::S_OK);
    ASSERT_EQ(contents->QueryRows(1, &rows), platform::S_OK);
    auto message = Bind(rows[0][0].bytes, smsId);
    EXPECT_EQ(message->GetSubject(), u"café at\tnoon");
    EXPECT_EQ(message->GetReceiver(), u"Me");
    EXPECT_FALSE(message->GetUnread());
    EXPECT_EQ(message->GetTimeReceived().wYear, 2012);
}

TEST_F(SeedTest, UnreadableLinesAreSkippedAndNamed) {
    store_sim::Reset();
    const std::string seed =
        "message\tinbox\n"          // no store yet
        "store\tSMS\n"
        "message\tdrafts\n"         // no such folder
        "message\tinbox\n"
        "flags\t-1\n"               // not a number of the kind
        "subject\tbad \\q escape\n"
        "subject\tcut \\x4\n"
        "colour\tred\n"
        "subject\tfine\n";
    std::vector<std::string> errors;
    EXPECT_EQ(store_sim::LoadSeed(seed, &errors), 1u);
    EXPECT_EQ(errors, (std::vector<std::string>{"line 1: message\tinbox", "line 3: message\tdrafts",
                                                "line 5: flags\t-1", "line 6: subject\tbad \\q escape",
                                                "line 7: subject\tcut \\x4", "line 8: colour\tred"}));
}

}  // namespace
}  // namespace messaging_test
