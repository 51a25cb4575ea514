// Conversations: the messages exchanged with one number in time order, following arrivals and deletions.

#include "MailStoreFixture.h"
#include "PoomDatabase.h"
#include "platform/ContactStore.h"
#include "thread/MessageThreader.h"

namespace messaging_test {
namespace {

using Parvel::database::IThreadedMessage;
using Parvel::database::MessageThreader;
using Parvel::database::MessageThreaderPtr;
namespace contact_sim = platform::contact_store_simulation;

// Builds conversations with one number over the simulated mail and contact stores and checks which
// messages join, in what order, and which events the list raises. A test delivers messages with
// Received or SentTo and builds the conversation with Thread, which also pumps the posted work.
// Later changes to the store reach the conversation through notifications, so a test calls Settle
// before it looks at the result.
constexpr const char16_t* kNumber = u"+4655";

class MessageThreaderTest : public MailStoreFixture {
protected:
    // Contacts live outside the mail fixture, so they are cleared before and after a test; a
    // leftover contact would let messages addressed to its name join.
    MessageThreaderTest() { contact_sim::Reset(); }
    ~MessageThreaderTest() override {
        // Shuts the contact database down before the simulated contact store is emptied.
        Parvel::services::contacts::PoomDatabase::Shutdown();
        contact_sim::Reset();
    }

    mapi::EntryId Received(const char16_t* text, std::uint64_t seconds) {
        return store_sim::DeliverMessage(store_sim::Inbox(sms_), Text(kNumber, text, seconds));
    }
    mapi::EntryId SentTo(const char16_t* recipient, const char16_t* text, std::uint64_t seconds) {
        // The sender is another number than kNumber, so the recipient alone can tie the message to
        // the conversation.
        store_sim::MessageSpec spec = Text(u"+46000", text, seconds);
        // Drops what Text filled in, leaving the given recipient as the single one.
        spec.recipients.clear();
        spec.Recipient(1, recipient);
        return store_sim::DeliverMessage(store_sim::SentItems(sms_), spec);
    }
    // Builds the thread and runs the checks its selection posted.
    MessageThreaderPtr Thread() {
        MessageThreaderPtr thread(new MessageThreader(u"conversation", kNumber, nullptr));
        ui_.Pump();
        return thread;
    }
    static std::vector<std::string> Bodies(MessageThreader& thread) {
        std::vector<std::string> bodies;
        for (std::uint32_t index = 0; index < thread.GetCount(); ++index) {
            bodies.push_back(ToUtf8(thread.GetItem(index)->GetMessageBody()));
        }
        return bodies;
    }
};

TEST_F(MessageThreaderTest, AnEmptyThreadTakesSentAndReceivedMessagesAtTheirTimes) {
    // Comes from a different number and must stay out, so the count below is zero although the
    // Inbox isn't empty.
    store_sim::DeliverMessage(store_sim::Inbox(sms_), Text(u"+4699", u"someone else", 15));
    MessageThreaderPtr thread = Thread();
    EventLog events(*thread);
    EXPECT_EQ(thread->GetCount(), 0u);
    Received(u"later", 20);
    SentTo(kNumber, u"earlier", 10);
    Settle();
    EXPECT_EQ(Bodies(*thread), (std::vector<std::string>{"earlier", "later"}));
    // Both are added at index 0: "later" enters an empty list, then "earlier" goes in before it.
    EXPECT_EQ(events.lines, (std::vector<std::string>{"added 0 1", "added 0 1"}));
    EXPECT_EQ(ToUtf8(thread->GetItem(0)->GetMessageType()), "SMS");
    // The list holds indices 0 and 1; one past the end gives null.
    EXPECT_EQ(thread->GetItem(2), nullptr);
}

TEST_F(MessageThreaderTest, AmongEqualTimesTheLatestAddedComesFirst) {
    Received(u"old", 5);
    MessageThreaderPtr thread = Thread();
    Received(u"first", 10);
    // Settling between the two deliveries makes sure "first" is in the list before "second"
    // arrives with the same time.
    Settle();
    Received(u"second", 10);
    Settle();
    EXPECT_EQ(Bodies(*thread), (std::vector<std::string>{"old", "second", "first"}));
}

TEST_F(MessageThreaderTest, DeletingAPlainRecordDeletesNothing) {
    Received(u"hello", 10);
    MessageThreaderPtr thread = Thread();
    // Has the same number and text as the stored message but an empty identifier, so there is
    // nothing in the store it could name.
    IThreadedMessage plain(u"SMS", {}, kNumber, u"Me", u"hello");
    store_sim::ClearJournal();
    thread->Delete(&plain);
    EXPECT_EQ(JournalCount("DeleteMessages"), 0u);
    thread->Delete(thread->GetItem(0));
    EXPECT_EQ(JournalCount("DeleteMessages"), 1u);
}

TEST_F(MessageThreaderTest, DeleteThreadDeletesEachMessageAndTheItemsLeaveOneByOne) {
    for (std::uint64_t second : {10, 20, 30}) Received(u"text", second);
    MessageThreaderPtr thread = Thread();
    ASSERT_EQ(thread->GetCount(), 3u);
    EventLog events(*thread);
    store_sim::ClearJournal();
    thread->DeleteThread();
    EXPECT_EQ(JournalCount("DeleteMessages"), 3u);
    EXPECT_EQ(thread->GetCount(), 3u) << "removals arrive with the store's notifications";
    Settle();
    // The list runs oldest first, so deleting the newest first empties it from index 2 down to 0.
    EXPECT_EQ(thread->GetCount(), 0u);
    // The result lists the newest first, so the deletions come newest first.
    EXPECT_EQ(events.lines, (std::vector<std::string>{"removed 2 1", "removed 1 1", "removed 0 1"}));
}

TEST_F(MessageThreaderTest, AMessageMovedOutOfTheQueryStays) {
    const mapi::EntryId message = Received(u"text", 10);
    MessageThreaderPtr thread = Thread();
    // The message still exists, in another folder. A move, unlike a deletion, takes nothing out of
    // a conversation already built.
    store_sim::MoveMessage(message, store_sim::Outbox(sms_));
    Settle();
    EXPECT_EQ(thread->GetCount(), 1u);
}

TEST_F(MessageThreaderTest, MessagesToTheContactsNameJoinOnlyWithAMatchingContact) {
    SentTo(u"Anna", u"by name", 10);
    SentTo(kNumber, u"by number", 20);
    EXPECT_EQ(Bodies(*Thread()), (std::vector<std::string>{"by number"}));
    contact_sim::ContactSpec anna;
    // The number is written with a space and must still match +4655. The match then lets the
    // message addressed to "Anna" join when a new conversation is built.
    anna.Text(0x0080001F, u"Anna").Text(0x0096001F, u"+46 55");
    contact_sim::AddContact(anna);
    EXPECT_EQ(Bodies(*Thread()), (std::vector<std::string>{"by name", "by number"}));
}

TEST_F(MessageThreaderTest, ARecordHandleKeepsItsMessageAfterTheThreadDropsIt) {
    const mapi::EntryId message = Received(u"kept", 10);
    MessageThreaderPtr thread = Thread();
    std::shared_ptr<IThreadedMessage> handle = thread->GetItemHandle(0);
    store_sim::DeleteMessage(message);
    Settle();
    EXPECT_EQ(thread->GetCount(), 0u);
    // By now both the stored message and the conversation are gone, so the handle alone has to
    // keep the body and the identifier readable.
    thread.reset();
    EXPECT_EQ(ToUtf8(handle->GetMessageBody()), "kept");
    EXPECT_EQ(handle->GetMessageID(), IdOf(message));
}

}  // namespace
}  // namespace messaging_test
