// "messaging_svc" in a script state: its globals, the store and account databases, the query objects, stored
// messages with their actions, conversations, and the module's ownership and error rules.

#include "MessagingMovie.h"

#include "Parvel/Services/Shell.h"
#include "kit/DebugOutputCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace messagingscript {
namespace {

// The journal is held in a local so that both iterators belong to the same vector. Only the start
// of a line is compared, which leaves out whatever arguments follow the prefix.
bool Journaled(const std::string& prefix) {
    const std::vector<std::string> journal = store_sim::Journal();
    return std::any_of(journal.begin(), journal.end(),
                       [&](const std::string& line) { return line.compare(0, prefix.size(), prefix) == 0; });
}

// Counts over the whole journal, so a test that wants the calls of one step clears the journal
// right before it.
std::size_t JournalCount(const std::string& prefix) {
    const std::vector<std::string> journal = store_sim::Journal();
    return static_cast<std::size_t>(std::count_if(journal.begin(), journal.end(), [&](const std::string& line) {
        return line.compare(0, prefix.size(), prefix) == 0;
    }));
}

// In an unsorted inbox result "first" is item 0 and "second" item 1, and a message a test delivers
// later becomes item 2. The sent reply shows up only in conversations.
class MessagingModuleTest : public MessagingMovie {
protected:
    // The base class has to set up the stores before anything can be delivered into them, and the
    // notifications are handed out last so that no test starts with deliveries pending.
    void SetUp() override {
        MessagingMovie::SetUp();
        first = Deliver(store_sim::Inbox(sms), Text(u"+4611111", u"first", 10));
        Deliver(store_sim::Inbox(sms), Text(u"+4622222", u"second", 20));
        Deliver(store_sim::SentItems(sms), Text(u"+4611111", u"sent reply", 15));
        store_sim::DeliverNotifications();
    }

    // Entry id of "first", for deleting it in the store without going through the script.
    mapi::EntryId first;
};

// Looking the names up in _G makes a missing global fail under its own name instead of as a call
// on nil. Static methods are reached as flat Class_Method functions. The address helper takes the
// part between the angle brackets and turns nil into an empty text.
TEST_F(MessagingModuleTest, OpeningAddsTheConstructorsFunctionsAndConstantsButNoMailMessage) {
    EXPECT_EQ(Run(R"(
        for _, name in ipairs({"MailDatabase", "MailAccountDatabase", "MailWhereCondition", "MailSortBy", "MessageID",
                               "MessageThreader", "LibraryGeneratorMailAccount", "LibraryGeneratorMailMessage",
                               "SequentialLibraryGeneratorIThreadedMessage", "LUASequentialGeneratorIThreadedMessage",
                               "MailMessage_GetRawAddress", "TSpecialMsgClient_IsVistoSupport"}) do
            eq(type(_G[name]), "function", name)
        end
        eq(MailMessage, nil, "messages only come from the store")
        eq(MessageType_Email, 0) eq(MessageType_SMS, 1) eq(MessageType_MMS, 2) eq(MessageType_Other, 3)
        eq(MailMessage_GetRawAddress("Anna Svensson <anna@example.com>"), "anna@example.com")
        eq(MailMessage_GetRawAddress(nil), "", "read as text without a type check")
        eq(TSpecialMsgClient_IsVistoSupport(), false)
    )"),
              "");
}

// Both inbox messages carry the sender name Anna, so the condition keeps 2, and the descending
// order puts the one with time 20 before the one with time 10.
TEST_F(MessagingModuleTest, TheQueryObjectsAnswerThroughTheCoreModulesBases) {
    EXPECT_EQ(Run(R"(
        local where = MailWhereCondition()
        eq(swig_type(where), "Parvel::database::MailWhereCondition *")
        where:SetCondition("Sender", Operator_Equals, "Anna")
        eq(type(where.Join), "function", "IWhereCondition's Join")
        local order = MailSortBy()
        order:SORTBY("DeliveryTime", SortDirection_Descending)
        local found = MailDatabase("SMS", nil):Select(where, order)
        eq(found:GetCount(), 2)
        eq(found:GetItem(0):GetSubject(), "second", "newest first")
    )"),
              "");
    // Size is not a string field, so comparing it with 'x' throws in the service. Only the start
    // of the text is searched for, as a function name and a code follow it.
    const std::string failure = Run("MailWhereCondition():SetCondition('Size', Operator_Equals, 'x')");
    EXPECT_NE(failure.find("Attempted to compare a non-string field to a string in "), std::string::npos)
        << "a service's failure reads \"<message> in <function> (<code>)\": " << failure;
}

// The global kept holds the same result object across the chunks, so the later count of 3 comes
// from a result that updated itself and not from a new query. An index outside the range, negative
// or too large, answers nil and raises nothing.
TEST_F(MessagingModuleTest, SelectWithoutConditionOrOrderReadsTheWholeInboxLive) {
    EXPECT_EQ(Run(R"(
        local result = MailDatabase("SMS", nil):Select(nil, nil)
        eq(swig_type(result), "Parvel::database::IQueryResult< Parvel::database::MailMessage > *")
        eq(result:GetCount(), 2, "Sent Items only with IncludeSentItems")
        eq(result:GetItem(0):GetSubject(), "first")
        eq(result:GetItem(1):GetSubject(), "second")
        eq(result:GetItem(2), nil, "past the end")
        eq(result:GetItem(-1), nil, "negative")
        eq(swig_type(result.QueryOutDated), "tarnwell::detail::ILuaEvent *")
        eq(swig_equals(result.QueryOutDated, result:GetQueryOutDated()), true)
        kept = result
    )"),
              "");
    // The event can be read as a property or through its getter, both giving the same object, but
    // assigning to it is an error.
    EXPECT_TRUE(FailsWith("kept.QueryOutDated = 1", "Attempt to set immutable variable: QueryOutDated"));
    Deliver(store_sim::Inbox(sms), Text(u"+4633333", u"third", 30));
    Settle();
    EXPECT_EQ(Run("eq(kept:GetCount(), 3) eq(kept:GetItem(2):GetSubject(), 'third')"), "");
}

// Two lifetimes are checked in turn: the store's entry goes first, which shrinks the result from 2
// to 1, and then the result itself is dropped and collected. The message has to answer after both.
TEST_F(MessagingModuleTest, AMessageOutlivesItsResultAndItsDeletionFromTheStore) {
    ASSERT_EQ(Run(R"(
        result = MailDatabase("SMS", nil):Select(nil, nil)
        message = result:GetItem(0)
    )"),
              "");
    store_sim::DeleteMessage(first);
    Settle();
    EXPECT_EQ(Run(R"(
        eq(result:GetCount(), 1, "the store's deletion reached the result")
        eq(message:GetSubject(), "first", "the script's message is its own")
        result = nil
        collectgarbage()
        eq(message:GetSender(), "Anna", "and outlives the result")
    )"),
              "");
}

// The unread flag is changed once by property and once by method, and each change is read back the
// other way, so the two routes must share one state.
TEST_F(MessagingModuleTest, MessageFieldsTimesSizesAndTheUnreadFlag) {
    EXPECT_EQ(Run(R"(
        local message = MailDatabase("SMS", nil):Select(nil, nil):GetItem(0)
        eq(message:GetMessageType(), MessageType_SMS)
        eq(message:GetSenderAddress(), "+4611111")
        eq(message:IsBodyPlainText(), false, "the status has no body bits")
        eq(message:IsBodyHTML(), false)
        local received = message:GetTimeReceived()
        eq(swig_type(received), "Parvel::Services::Time *")
        eq(received:GetYear(), 2012)
        local size = message:GetSize()
        eq(type(size), "userdata", "a boxed value, not a number")
        eq(swig_type(size), "ULONG *")
        eq(swig_type(message:GetID()), "Parvel::database::MessageID *")
        eq(message.Unread, true)
        message.Unread = false
        eq(message:GetUnread(), false)
        message:SetUnread(1)
        eq(message.Unread, true, "any value is taken as a truth value")
    )"),
              "");
    // The flag is also written through to the store as a property, not just kept in the script's
    // object.
    EXPECT_TRUE(Journaled("SetProps 0E070003"));
}

// The picture is the third inbox delivery, hence item 2. The store is asked for as "work" although
// the account is named "Work": the lookup ignores case.
TEST_F(MessagingModuleTest, ForwardableByKindWithTheMultimediaClientsLine) {
    Deliver(store_sim::Inbox(work), store_sim::MessageSpec(Text(u"a@example.com", u"mail", 1)).Class(u"IPM.Note"));
    Deliver(store_sim::Inbox(sms), store_sim::MessageSpec(Text(u"+4644444", u"picture", 40)).Class(u"IPM.MMS"));
    // The capture has to be in place before the script runs. Its exact comparison below also
    // proves that of the three Forwardable calls only the multimedia one tried to load the
    // library.
    const testkit::DebugOutputCapture output;
    EXPECT_EQ(Run(R"(
        local texts = MailDatabase("SMS", nil):Select(nil, nil)
        eq(texts:GetItem(0):Forwardable(), true, "a text message")
        eq(texts:GetItem(2):GetMessageType(), MessageType_MMS)
        eq(texts:GetItem(2):Forwardable(), false, "no transport library for a multimedia message")
        eq(MailDatabase("work", nil):Select(nil, nil):GetItem(0):Forwardable(), false, "a mail")
    )"),
              "");
    EXPECT_EQ(output.utf8(), "[Parvel] Load MMSTransport.Dll failed.\r\n");
}

// Item 0 is a text, item 2 the multimedia message, and the third call shows a mail, so the heard
// locations follow that order with the middle one absent: 18, then 14.
TEST_F(MessagingModuleTest, ShowMessageInShellAnnouncesMailAndTextsButAlwaysAsksThePlatform) {
    Deliver(store_sim::Inbox(work), store_sim::MessageSpec(Text(u"a@example.com", u"mail", 1)).Class(u"IPM.Note"));
    Deliver(store_sim::Inbox(sms), store_sim::MessageSpec(Text(u"+4644444", u"picture", 40)).Class(u"IPM.MMS"));
    std::vector<std::int32_t> locations;
    struct Listener {
        std::vector<std::int32_t>* seen;
        void Heard(std::int32_t location) { seen->push_back(location); }
    } listener{&locations};
    Parvel::Services::Shell::OnNavigateTo.Connect(&listener, &Listener::Heard);
    // Cleared after the deliveries, so the three MailDisplayMessage lines counted below belong to
    // the three calls in the script.
    store_sim::ClearJournal();
    EXPECT_EQ(Run(R"(
        local texts = MailDatabase("SMS", nil):Select(nil, nil)
        texts:GetItem(0):ShowMessageInShell()
        texts:GetItem(2):ShowMessageInShell()
        MailDatabase("Work", nil):Select(nil, nil):GetItem(0):ShowMessageInShell()
    )"),
              "");
    // The event outlives this test while the listener is a local, so it must be disconnected
    // before the function ends; otherwise a later navigation would call into a dead object.
    Parvel::Services::Shell::OnNavigateTo.Disconnect(&listener, &Listener::Heard);
    EXPECT_EQ(locations, (std::vector<std::int32_t>{18, 14})) << "the multimedia message is not announced";
    EXPECT_EQ(JournalCount("MailDisplayMessage"), 3U);
}

// A property that was never set counts as false, whatever value its row names: the third row has
// forward true but unset and expects false. A failure prints the four flags as digits, 1110 for
// that row.
TEST_F(MessagingModuleTest, TheSignaturePropertyNeedsBothStoreProperties) {
    struct Case {
        bool reply;
        bool forward;
        bool setReply;
        bool setForward;
        const char* expected;
    };
    const Case cases[] = {{true, true, true, true, "true"},
                          {true, false, true, true, "false"},
                          {true, true, true, false, "false"},
                          {false, true, false, true, "false"},
                          {false, false, false, false, "false"}};
    for (const Case& c : cases) {
        // Each round adds a store under the same name. The script finds stores by name, so the one
        // from the round before must be gone, which the deletion at the end of the loop sees to.
        const mapi::EntryId store = store_sim::AddStore(u"Signed", u"IMAP4");
        if (c.setReply) store_sim::SetStoreProperty(store, mapi::PropValue::Boolean(0x811A000B, c.reply));
        if (c.setForward) store_sim::SetStoreProperty(store, mapi::PropValue::Boolean(0x811B000B, c.forward));
        EXPECT_EQ(Run(std::string("eq(MailDatabase('Signed', nil):GetUseSignatureReplyForwardProperty(), ") +
                      c.expected + ")"),
                  "")
            << c.reply << c.forward << c.setReply << c.setForward;
        // An ASSERT, since a store left behind could answer for the next row and make its result
        // meaningless.
        ASSERT_EQ(Run("MailDatabase('Signed', nil):DeleteStore() collectgarbage()"), "");
    }
    EXPECT_EQ(Run("eq(MailDatabase('Unknown', nil):GetUseSignatureReplyForwardProperty(), false, 'no store')"), "");
}

// The message object stays usable after its deletion: the second Delete with it answers 1 where
// the first answered 0. A database whose store does not exist still constructs and counts 0 unread
// messages instead of raising an error.
TEST_F(MessagingModuleTest, StoreOperationsAnswerNumbersAndCompareIdentifiers) {
    EXPECT_EQ(Run(R"(
        local db = MailDatabase("sms", nil)
        eq(db:GetUnreadMessageCount(), 2)
        local result = db:Select(nil, nil)
        local one, two = result:GetItem(0), result:GetItem(1)
        eq(db:CompareIDs(one:GetID(), one:GetID()), true)
        eq(db:CompareIDs(one:GetID(), two:GetID()), false)
        eq(db:CompareIDs(MessageID(), MessageID()), true, "two empty identifiers")
        eq(db:Update(one), 5, "InvalidOperation")
        eq(db:Delete(one), 0, "Success")
        eq(db:Delete(one), 1, "DoesNotExist: in neither folder")
        db:Synchronize()
        eq(MailDatabase("Unknown", nil):GetUnreadMessageCount(), 0, "no store")
    )"),
              "");
    // Synchronize is called without reading an answer, so its effect is checked by the request it
    // left in the journal.
    EXPECT_TRUE(Journaled("MailSyncMessages sms 9"));
}

// Argument numbers include the object itself: with a colon the first written argument is number 2,
// while the dot calls pass nil or a wrong object in the place of self, number 1.
TEST_F(MessagingModuleTest, NilObjectsAndFailuresOfTheStoreAreScriptErrors) {
    ASSERT_EQ(Run("db = MailDatabase('SMS', nil) message = db:Select(nil, nil):GetItem(0)"), "");
    EXPECT_TRUE(FailsWith("db:Insert(nil)", "Invalid argument 2"));
    EXPECT_TRUE(FailsWith("db:CompareIDs(nil, MessageID())", "Invalid argument 2"));
    EXPECT_TRUE(FailsWith("db.GetUnreadMessageCount(nil)", "Invalid argument 1"));
    EXPECT_TRUE(FailsWith("message.GetSubject(db)", "Invalid argument 1"));
    EXPECT_TRUE(FailsWith("MessageThreader('Anna', '+4611111', nil):Delete(nil)", "Invalid argument 2"));
    // Both injected failures use the same HRESULT, yet the script reads 200 for one and 50 for the
    // other, so the code tells which operation failed and not what the platform returned. The
    // database used for Select was opened earlier and does not meet the Initialize failure, which
    // hits the new MailDatabase.
    store_sim::InjectFailure(store_sim::Call::GetReceiveFolder, static_cast<platform::HRESULT>(0x80004005));
    EXPECT_TRUE(FailsWith("db:Select(nil, nil)", "(200)")) << "the exception's code reaches the script";
    store_sim::InjectFailure(store_sim::Call::Initialize, static_cast<platform::HRESULT>(0x80004005));
    EXPECT_TRUE(FailsWith("MailDatabase('SMS', nil)", "(50)"));
}

// Two stores exist, one for text messages and one for mail, and only the mail store is listed as
// an account.
TEST_F(MessagingModuleTest, AccountsAreTheMailStores) {
    EXPECT_EQ(Run(R"(
        local accounts = MailAccountDatabase(nil):Select(nil, nil)
        eq(swig_type(accounts), "Parvel::database::IQueryResult< Parvel::database::MailAccount > *")
        eq(accounts:GetCount(), 1, "the text-message store is no account")
        eq(accounts:GetItem(0):GetAccountName(), "Work")
        eq(accounts:GetItem(0):GetUnreadMessages(), -1)
    )"),
              "");
}

// The count is followed down in steps: 2 entries at first, 1 after the single Delete, 0 after
// DeleteThread. Each count is read only after Settle, when the store's changes have reached the
// conversation.
TEST_F(MessagingModuleTest, AConversationFollowsItsNumberAndDeletesThroughTheStore) {
    ASSERT_EQ(Run("conversation = MessageThreader('Anna', '+4611111', nil)"), "");
    Settle();
    EXPECT_EQ(Run(R"(
        eq(swig_type(conversation), "Parvel::database::MessageThreader *")
        eq(conversation:GetCount(), 2)
        eq(conversation:GetItem(0):GetMessageBody(), "first", "oldest first")
        eq(conversation:GetItem(1):GetMessageBody(), "sent reply")
        eq(conversation:GetItem(0):GetMessageType(), "SMS")
        eq(conversation:GetItem(0):GetReceivedTime():GetYear(), 2012)
        eq(swig_type(conversation:GetMailDatabase()), "Parvel::database::MailDatabase *")
        local first = conversation:GetItem(0)
        eq(conversation:GetMailDatabase():CompareIDs(first:GetMessageID(), first:GetMessageID()), true)
        conversation:Delete(first)
    )"),
              "");
    Settle();
    EXPECT_EQ(Run("eq(conversation:GetCount(), 1)"), "");
    // Without this the journal would still hold the single deletion above, and the count of 2
    // would no longer speak for DeleteThread alone. One entry is left by now, yet both folders are
    // asked.
    store_sim::ClearJournal();
    EXPECT_EQ(Run("conversation:DeleteThread()"), "");
    EXPECT_EQ(JournalCount("DeleteMessages"), 2U) << "the inbox, then Sent Items where the reply is";
    Settle();
    // The conversation is released and collected inside the test, while the store it follows is
    // still set up.
    EXPECT_EQ(Run("eq(conversation:GetCount(), 0) conversation = nil collectgarbage()"), "");
}

}  // namespace
}  // namespace messagingscript
