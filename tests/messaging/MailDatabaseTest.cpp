// The mail store: finding the store, reading folders, sending, deleting, notifications and the exception codes.

#include "Exception.h"
#include "MailStoreFixture.h"
#include "MessagingService.h"
#include "kit/ScopedDeviceRoot.h"
#include "kit/ShellFixture.h"
#include "kit/StoreFileChecks.h"
#include "platform/DevicePath.h"
#include "query/MailSortBy.h"
#include "query/MailWhereCondition.h"

#include <boost/make_shared.hpp>

#include <functional>

namespace messaging_test {
namespace {

using Parvel::database::DatabaseOperationResult;
using Parvel::database::MailMessage;
using Parvel::database::MailSortBy;
using Parvel::database::MailWhereCondition;
using Parvel::database::SortDirection;

// Runs MailDatabase against a simulated mail store and checks its return values, its exceptions
// and, through a journal, the store calls it made. A typical test delivers messages, builds a
// database by store name, clears the journal so that earlier calls are not counted, and then runs
// one operation. Notifications reach their listeners when the test settles or pumps the
// dispatcher, not when the store changes. Failures are injected by call and occurrence, ahead of
// the operation that is to meet them. The last two tests use a store kept in a file, where a reset
// followed by opening the file again plays the restart.
class MailDatabaseTest : public MailStoreFixture {};

TEST_F(MailDatabaseTest, AnUnknownNameGivesAStorelessDatabase) {
    // The SMS store holds a message, so the empty result further down also shows that an unknown
    // name does not fall back to another store.
    store_sim::DeliverMessage(store_sim::Inbox(sms_), Sms());
    MailDatabase database(u"Nobody", nullptr);
    EXPECT_FALSE(database.HasStore());
    auto result = database.Select(nullptr, nullptr);
    EXPECT_EQ(result->GetCount(), 0u);
    MailMessage message;
    EXPECT_EQ(database.Insert(&message), DatabaseOperationResult::Unknown);
    EXPECT_EQ(database.Delete(&message), DatabaseOperationResult::Unknown);
    // Update answers InvalidOperation where Insert and Delete answer Unknown, so a caller cannot
    // test for one shared code when there is no store.
    EXPECT_EQ(database.Update(&message), DatabaseOperationResult::InvalidOperation);
    EXPECT_EQ(database.GetUnreadMessageCount(), 0);
    // Even an ID compared with itself is unequal here, because without a store there is nothing to
    // compare entries with.
    EXPECT_FALSE(database.CompareIDs(IdOf(sms_), IdOf(sms_)));
    store_sim::DeliverMessage(store_sim::Inbox(sms_), Sms());
    Settle();
    EXPECT_EQ(result->GetCount(), 0u) << "a storeless result never changes";
}

// Finding the store ignores case; choosing the address type and status of a new message does not.
TEST_F(MailDatabaseTest, StoreNamesMatchWithoutCaseButInsertTellsSmsByCase) {
    // Both passes work on the same store, so the message sent under "SMS" is still in the sent
    // items when "sms" is tried. Counts are therefore taken relative to sentBefore, which is 0 in
    // the first pass and 1 in the second.
    for (const char16_t* name : {u"SMS", u"sms"}) {
        SCOPED_TRACE(ToUtf8(name));
        MailDatabase database(name, nullptr);
        ASSERT_TRUE(database.HasStore());
        // The inserted messages set no subject, so an empty subject selects them. The condition is
        // also what carries IncludeSentItems, without which Select would not read the folder that
        // Insert files into.
        auto where = boost::make_shared<MailWhereCondition>();
        where->SetCondition(u"Subject", Parvel::database::Operator::Equals, Bstrlib::BString(u""));
        where->IncludeSentItems = true;
        const std::size_t sentBefore = store_sim::MessageCount(store_sim::SentItems(sms_));
        MailMessage message;
        message.ReceiverField() = u"+4612345";
        store_sim::ClearJournal();
        EXPECT_EQ(database.Insert(&message), DatabaseOperationResult::Success);
        // The receiver field becomes one recipient row. The three properties on the next line must
        // go out in a single SetProps call, since the journal line names them together.
        EXPECT_EQ(JournalCount("ModifyRecipients 1"), 1u);
        EXPECT_EQ(JournalCount("SetProps 0037001F 0E070003 0E170003"), 1u);
        EXPECT_EQ(store_sim::MessageCount(store_sim::SentItems(sms_)), sentBefore + 1);
        Settle();
        auto result = database.Select(where.get(), nullptr);
        ASSERT_EQ(result->GetCount(), sentBefore + 1);
        // With no sort order the newest message comes last, so the index equals the old count:
        // item 0 in the first pass, item 1 in the second.
        const auto properties = store_sim::MessageProperties(result->GetItem(static_cast<std::uint32_t>(sentBefore))
                                                                 ->GetID().Bytes());
        // Only the exact capitals give 0x40000. The name "sms" finds the same store but its
        // message is stored with 0x20000.
        const std::int32_t expectedStatus = std::u16string_view(name) == u"SMS" ? 0x40000 : 0x20000;
        // Without this flag a message stored with no status property would pass, because the loop
        // would then compare nothing.
        bool statusSeen = false;
        for (const auto& value : properties) {
            if (value.tag == mapi::tags::kMessageStatus) {
                EXPECT_EQ(value.number, expectedStatus);
                statusSeen = true;
            }
        }
        EXPECT_TRUE(statusSeen);
    }
}

// The row count is known before reading, so the last request asks for the 5 rows that remain (25 -
// 10 - 10) and no further read is needed to find the end.
TEST_F(MailDatabaseTest, AFolderOf25IsReadInRowSetsOf10_10And5) {
    for (int index = 0; index < 25; ++index) store_sim::DeliverMessage(store_sim::Inbox(sms_), Sms());
    MailDatabase database(u"SMS", nullptr);
    store_sim::ClearJournal();
    auto result = database.Select(nullptr, nullptr);
    EXPECT_EQ(result->GetCount(), 25u);
    std::vector<std::string> reads;
    for (const std::string& line : store_sim::Journal()) {
        // Searching backwards from position 0 can match only at the start of the line, which makes
        // this a prefix test.
        if (line.rfind("QueryRows", 0) == 0) reads.push_back(line);
    }
    EXPECT_EQ(reads, (std::vector<std::string>{"QueryRows 10", "QueryRows 10", "QueryRows 5"}));
}

// Select keeps what each row names and opens no message; reading an item opens and loads that message alone,
// once, in either order.
TEST_F(MailDatabaseTest, SelectOpensNoMessageAndGetItemLoadsOnlyWhatItReads) {
    std::vector<mapi::EntryId> ids;
    for (int i = 0; i < 25; ++i) {
        // The subjects run from "number a" to "number y" and the times from 0 to 24, so a
        // subject's letter tells both its place in the folder and its age.
        const std::u16string subject = u"number " + std::u16string(1, static_cast<char16_t>(u'a' + i));
        ids.push_back(store_sim::DeliverMessage(store_sim::Inbox(sms_),
                                                Text(u"+4611111", subject.c_str(), static_cast<std::uint64_t>(i))));
    }
    // Builds the journal line for opening one entry, with each byte as two capital hex digits: a
    // byte 0xA3 gives "A3". It lets the test count openings of one particular message and not
    // merely openings in general.
    const auto openLine = [](const mapi::EntryId& id) {
        std::string line = "OpenEntry ";
        for (std::uint8_t byte : id) {
            line += "0123456789ABCDEF"[byte >> 4];
            line += "0123456789ABCDEF"[byte & 15];
        }
        return line + " 0";
    };
    MailDatabase database(u"SMS", nullptr);
    MailSortBy newestFirst;
    newestFirst.SORTBY(u"DeliveryTime", SortDirection::Descending);
    // A null sort order keeps the folder's own order. Clearing the journal in each pass keeps the
    // first pass's openings out of the second pass's counts.
    for (MailSortBy* sortBy : {static_cast<MailSortBy*>(nullptr), &newestFirst}) {
        SCOPED_TRACE(sortBy ? "newest first" : "folder order");
        store_sim::ClearJournal();
        auto result = database.Select(nullptr, sortBy);
        ASSERT_EQ(result->GetCount(), 25u);
        EXPECT_EQ(JournalCount("OpenEntry "), 1u) << "the inbox alone";
        EXPECT_EQ(JournalCount("MessageGetProps"), 0u);

        // Item 7 is the eighth message delivered in folder order, "number h". Newest first it is
        // the one at 24 - 7 = 17, "number r".
        const std::size_t shown = sortBy ? 17 : 7;
        const std::string subject = std::string("number ") + static_cast<char>('a' + shown);
        EXPECT_EQ(ToUtf8(result->GetItem(7)->GetSubject()), subject);
        EXPECT_EQ(ToUtf8(result->GetItem(7)->GetSender()), "Someone");
        EXPECT_EQ(JournalCount(openLine(ids[shown])), 1u);
        // The two openings are the inbox and the one message that was read. Asking for item 7 a
        // second time adds none, because the item keeps its loaded properties.
        EXPECT_EQ(JournalCount("OpenEntry "), 2u);
        EXPECT_EQ(JournalCount("MessageGetProps"), 1u);
        EXPECT_EQ(JournalCount("GetRecipientTable"), 1u);
    }
}

TEST_F(MailDatabaseTest, SortFieldsChooseTheirTableTags) {
    // Field names are matched without regard to case. The last digit of a journal line is the
    // direction, 0 ascending and 1 descending. Receiver has no table column to sort by, yet the
    // sort call is still made, with tag 00000000.
    const struct {
        const char16_t* field;
        SortDirection direction;
        const char* line;
    } cases[] = {
        {u"DeliveryTime", SortDirection::Descending, "SortTable 0E060040 1"},
        {u"sender", SortDirection::Ascending, "SortTable 0C1A001F 0"},
        {u"SenderAddress", SortDirection::Ascending, "SortTable 3003001F 0"},
        {u"SUBJECT", SortDirection::Descending, "SortTable 0037001F 1"},
        {u"Size", SortDirection::Ascending, "SortTable 00090003 0"},
        {u"Receiver", SortDirection::Ascending, "SortTable 00000000 0"},
    };
    MailDatabase database(u"SMS", nullptr);
    for (const auto& test : cases) {
        SCOPED_TRACE(test.line);
        MailSortBy sortBy;
        sortBy.SORTBY(test.field, test.direction);
        store_sim::ClearJournal();
        // The store is empty, so this checks that the sort order is handed to the table and says
        // nothing about the order of rows.
        database.Select(nullptr, &sortBy);
        EXPECT_EQ(JournalCount(test.line), 1u);
    }
}

TEST_F(MailDatabaseTest, DeleteTriesSentItemsAfterPartialCompletion) {
    // One message in each of three folders: Delete looks in the inbox, then in the sent items, and
    // nowhere else. The outbox message must therefore give DoesNotExist and stay where it is.
    const mapi::EntryId inInbox = store_sim::DeliverMessage(store_sim::Inbox(sms_), Sms());
    const mapi::EntryId inSent = store_sim::DeliverMessage(store_sim::SentItems(sms_), Sms());
    const mapi::EntryId inOutbox = store_sim::DeliverMessage(store_sim::Outbox(sms_), Sms());
    MailDatabase database(u"SMS", nullptr);
    EXPECT_EQ(database.Delete(Bind(inInbox, sms_).get()), DatabaseOperationResult::Success);
    EXPECT_EQ(database.Delete(Bind(inSent, sms_).get()), DatabaseOperationResult::Success);
    EXPECT_TRUE(store_sim::MessageProperties(inSent).empty());
    EXPECT_EQ(database.Delete(Bind(inOutbox, sms_).get()), DatabaseOperationResult::DoesNotExist);
    EXPECT_FALSE(store_sim::MessageProperties(inOutbox).empty());
}

TEST_F(MailDatabaseTest, OneEventPerMessageNotificationInOrderNoneForFoldersOrCopies) {
    MailDatabase database(u"SMS", nullptr);
    // The dereference relies on the advise having succeeded, as GetNotifier is null when it
    // failed.
    auto& notifier = *database.GetNotifier();
    std::vector<std::string> events;
    notifier.MessageCreated.connect([&](const MessageID&, const MessageID&) { events.push_back("created"); });
    notifier.MessageDeleted.connect([&](const MessageID&) { events.push_back("deleted"); });
    notifier.MessageModified.connect([&](const MessageID&, const auto&) { events.push_back("modified"); });
    notifier.MessageMoved.connect(
        [&](const MessageID&, const MessageID&, const MessageID&, const MessageID&) { events.push_back("moved"); });
    std::vector<mapi::Notification> batch(7);
    // Seven notifications give four events. The entries for created, copied and new mail together
    // yield a single "created", and the last entry yields none because it concerns a folder.
    const mapi::ULONG types[] = {mapi::kObjectDeleted, mapi::kObjectCreated, mapi::kObjectCopied, mapi::kNewMail,
                                 mapi::kObjectMoved, mapi::kObjectModified, mapi::kObjectCreated};
    for (std::size_t index = 0; index < batch.size(); ++index) batch[index].eventType = types[index];
    // This is the one entry whose object type is set. The others keep the default and are judged
    // by their event type.
    batch[6].objectType = mapi::kFolderObject;
    notifier.OnNotify(batch);
    EXPECT_TRUE(events.empty()) << "events fire from the main dispatcher";
    // The pump runs what OnNotify queued. Handlers may therefore touch objects of the main
    // dispatcher, and the order of the batch is kept.
    ui_.Pump();
    EXPECT_EQ(events, (std::vector<std::string>{"deleted", "created", "moved", "modified"}));
}

TEST_F(MailDatabaseTest, DeleteStoreLeavesAStorelessDatabase) {
    store_sim::DeliverMessage(store_sim::Inbox(sms_), Sms());
    MailDatabase database(u"SMS", nullptr);
    store_sim::ClearJournal();
    // The object outlives its store and from here on behaves like one built with an unknown name:
    // empty results, and no ID equal to another.
    database.DeleteStore();
    EXPECT_EQ(JournalCount("DeleteMsgStore"), 1u);
    EXPECT_FALSE(database.HasStore());
    EXPECT_EQ(database.Select(nullptr, nullptr)->GetCount(), 0u);
    EXPECT_FALSE(database.CompareIDs(IdOf(sms_), IdOf(sms_)));
}

TEST_F(MailDatabaseTest, ConditionsAndSortOrdersOfOtherServicesAreRefused) {
    // A complete implementation of the condition interface that is not the mail one. Its setters
    // do nothing, since the exception has to come from the kind of object and not from what it
    // contains.
    struct OtherCondition final : Parvel::database::IWhereCondition {
        void SetCondition(const Bstrlib::BString&, Parvel::database::Operator, bool) override {}
        void SetCondition(const Bstrlib::BString&, Parvel::database::Operator, std::int32_t) override {}
        void SetCondition(const Bstrlib::BString&, Parvel::database::Operator,
                          const boost::gregorian::date&) override {}
        void SetCondition(const Bstrlib::BString&, Parvel::database::Operator, const Bstrlib::BString&) override {}
        void Join(Parvel::database::BooleanOperator, boost::shared_ptr<IWhereCondition>) override {}
    } other;
    MailDatabase database(u"SMS", nullptr);
    EXPECT_THROW(database.Select(&other, nullptr), Parvel::Exception);
}

// Each store failure throws with the operation's name and the code of the failing step.
TEST_F(MailDatabaseTest, EveryFailureThrowsItsCode) {
    using Call = store_sim::Call;
    mapi::EntryId message;
    mapi::EntryId elsewhere;
    // The lambdas below capture both IDs by reference, so filling again after a reset gives them
    // the new entries without building the lambdas anew.
    const auto fill = [&] {
        message = store_sim::DeliverMessage(store_sim::Inbox(sms_), Sms());
        elsewhere = store_sim::DeliverMessage(store_sim::Outbox(sms_), Sms());
    };
    fill();
    auto sent = boost::make_shared<MailWhereCondition>();
    sent->SetCondition(u"Subject", Parvel::database::Operator::Equals, Bstrlib::BString(u"hello"));
    // Reading the sent items as well takes Select through a store property read and a second
    // OpenEntry, which the cases for codes 217 and 220 need.
    sent->IncludeSentItems = true;
    const auto construct = [] { MailDatabase database(u"SMS", nullptr); };
    // Builds a new database on each run, so occurrences are counted from the constructor's calls
    // onwards. The operation is captured by value because the returned function outlives the
    // parameter.
    const auto withDatabase = [](std::function<void(MailDatabase&)> operation) {
        return [operation] {
            MailDatabase database(u"SMS", nullptr);
            operation(database);
        };
    };
    const auto select = withDatabase([&](MailDatabase& database) { database.Select(sent.get(), nullptr); });
    const auto insert = withDatabase([](MailDatabase& database) {
        MailMessage newMessage;
        database.Insert(&newMessage);
    });
    const auto remove = withDatabase([&](MailDatabase& database) { database.Delete(Bind(message, sms_).get()); });
    // An outbox message is not found in the inbox, which sends Delete on to the sent items. Codes
    // 522 and 525 can be reached only that way.
    const auto removeElsewhere =
        withDatabase([&](MailDatabase& database) { database.Delete(Bind(elsewhere, sms_).get()); });
    const auto unread = withDatabase([](MailDatabase& database) { database.GetUnreadMessageCount(); });
    const char* const kConstructor = "Parvel::database::MailDatabase::MailDatabase";
    const char* const kSelect = "Parvel::database::MailDatabase::Select";
    // Failures while a folder's rows are being read carry this name although the caller called
    // Select.
    const char* const kRead = "Parvel::database::MailDatabase::ReadMessagesFromFolder";
    const char* const kInsert = "Parvel::database::MailDatabase::Insert";
    const char* const kDelete = "Parvel::database::MailDatabase::Delete";
    const char* const kUnread = "Parvel::database::MailDatabase::GetUnreadMessageCount";
    const struct {
        Call call;
        // Counts occurrences within one run, constructor included. The first SetColumns belongs to
        // the search for the store (66) and the second to reading a folder (318). In the same way
        // the first QueryRows is the constructor's, so code 344 needs the second.
        int nth;
        std::function<void()> run;
        const char* function;
        int code;
    } cases[] = {
        {Call::Initialize, 1, construct, kConstructor, 50},
        {Call::Logon, 1, construct, kConstructor, 54},
        {Call::GetMsgStoresTable, 1, construct, kConstructor, 58},
        {Call::SetColumns, 1, construct, kConstructor, 66},
        {Call::OpenMsgStore, 1, construct, kConstructor, 90},
        {Call::GetReceiveFolder, 1, select, kSelect, 200},
        {Call::OpenEntry, 1, select, kSelect, 203},
        {Call::StoreGetProps, 1, select, kSelect, 217},
        {Call::OpenEntry, 2, select, kSelect, 220},
        {Call::GetContentsTable, 1, select, kRead, 266},
        {Call::SetColumns, 2, select, kRead, 318},
        {Call::GetRowCount, 1, select, kRead, 323},
        {Call::QueryRows, 2, select, kRead, 344},
        {Call::StoreGetProps, 1, insert, kInsert, 391},
        {Call::OpenEntry, 1, insert, kInsert, 394},
        {Call::CreateMessage, 1, insert, kInsert, 397},
        {Call::ModifyRecipients, 1, insert, kInsert, 426},
        {Call::SetProps, 1, insert, kInsert, 450},
        {Call::GetReceiveFolder, 1, remove, kDelete, 499},
        {Call::OpenEntry, 1, remove, kDelete, 502},
        {Call::StoreGetProps, 1, removeElsewhere, kDelete, 522},
        {Call::OpenEntry, 2, removeElsewhere, kDelete, 525},
        {Call::GetReceiveFolder, 1, unread, kUnread, 623},
        {Call::OpenEntry, 1, unread, kUnread, 626},
        {Call::FolderGetProps, 1, unread, kUnread, 633},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.code);
        // Armed before the run, because the database is constructed inside it.
        store_sim::InjectFailure(test.call, static_cast<platform::HRESULT>(0x80004005), test.nth);
        try {
            test.run();
            // Reached only when nothing was thrown. It records a failure without leaving the loop,
            // so the remaining cases still run.
            ADD_FAILURE() << "no exception";
        } catch (const Parvel::Exception& failure) {
            EXPECT_EQ(failure.GetCode(), test.code);
            EXPECT_EQ(ToUtf8(failure.GetFunction()), test.function);
            // The message is normally the failing call's result code as text. A failed row read,
            // code 344, has a fixed text in its place.
            EXPECT_EQ(ToUtf8(failure.GetMessage()), test.code == 344 ? "Couldn't find the Mail store" : "0x80004005");
        }
        // The reset takes the store away along with its contents, so determinism, sms_ and both
        // messages have to be set up again before the next case.
        store_sim::Reset();
        store_sim::SetDeterministic(true);
        sms_ = store_sim::AddStore(u"SMS", u"SMS transport");
        fill();
    }
}

// A constructor that fails after the logon logs off and uninitialises: nothing stays held.
TEST_F(MailDatabaseTest, AFailingConstructorReleasesWhatItHeld) {
    for (const store_sim::Call call : {store_sim::Call::GetMsgStoresTable, store_sim::Call::OpenMsgStore}) {
        store_sim::InjectFailure(call, static_cast<platform::HRESULT>(0x80004005));
        store_sim::ClearJournal();
        EXPECT_THROW(MailDatabase(u"SMS", nullptr), Parvel::Exception);
        EXPECT_EQ(JournalCount("Logoff"), 1u);
        EXPECT_EQ(JournalCount("MAPIUninitialize"), 1u);
        // Initialisation is counted, so one left behind by the constructor would let this direct
        // logon succeed. Getting kNotInitialized proves that the count is back at zero.
        std::unique_ptr<mapi::Session> session;
        EXPECT_EQ(mapi::MAPILogonEx(&session), mapi::kNotInitialized) << "no initialisation is left in force";
    }
    // This database stays alive to the end of the test, and the journal is cleared after its
    // construction. The counts below are therefore those of the second database alone, released at
    // its closing brace.
    MailDatabase database(u"SMS", nullptr);
    store_sim::ClearJournal();
    {
        MailDatabase second(u"SMS", nullptr);
    }
    EXPECT_EQ(JournalCount("Unadvise"), 1u);
    EXPECT_EQ(JournalCount("Logoff"), 1u);
    EXPECT_EQ(JournalCount("MAPIUninitialize"), 1u);
}

TEST_F(MailDatabaseTest, AFailedSubmissionIsUnknownAndAFailedAdviseLeavesNoNotifier) {
    MailDatabase database(u"SMS", nullptr);
    MailMessage message;
    // A failed submission comes back as a result, unlike the earlier steps of Insert, which throw
    // with their own codes.
    store_sim::InjectFailure(store_sim::Call::SubmitMessage, static_cast<platform::HRESULT>(0x80004005));
    EXPECT_EQ(database.Insert(&message), DatabaseOperationResult::Unknown);
    // Injected after the first database was built, so it meets the second one's advise. That
    // constructor still succeeds with a usable store, and callers have to check GetNotifier for
    // null.
    store_sim::InjectFailure(store_sim::Call::Advise, static_cast<platform::HRESULT>(0x80004005));
    MailDatabase unadvised(u"SMS", nullptr);
    EXPECT_TRUE(unadvised.HasStore());
    EXPECT_EQ(unadvised.GetNotifier(), nullptr);
}

// The running shell keeps the store in its file: a new device starts with an empty "SMS" store, and a message
// sent before a restart is read back after it.
TEST_F(MailDatabaseTest, TheShellsStoreFileStartsWithTheTextStoreAndKeepsMessages) {
    testkit::ScopedDeviceRoot root;
    auto sentItems = boost::make_shared<MailWhereCondition>();
    // The comparison is one that the inserted message meets. The condition is needed because
    // IncludeSentItems can be set only there.
    sentItems->SetCondition(u"SenderAddress", Parvel::database::Operator::DoesNotEqual, Bstrlib::BString(u"x"));
    sentItems->IncludeSentItems = true;
    // Removes the store the fixture added, so the "SMS" store found below must come from opening
    // the file.
    store_sim::Reset();
    Parvel::database::OpenMailStoreFile();
    {
        MailDatabase database(u"SMS", nullptr);
        ASSERT_TRUE(database.HasStore());
        EXPECT_EQ(database.Select(sentItems.get(), nullptr)->GetCount(), 0u);
        MailMessage message;
        message.ReceiverField() = u"+4612345";
        EXPECT_EQ(database.Insert(&message), DatabaseOperationResult::Success);
    }
    // The database has already been destroyed at the end of its block. The reset then drops what
    // is in memory, so the message counted below can only have been read from the file.
    store_sim::Reset();
    Parvel::database::OpenMailStoreFile();
    {
        MailDatabase reopened(u"SMS", nullptr);
        EXPECT_EQ(reopened.Select(sentItems.get(), nullptr)->GetCount(), 1u);
    }
    store_sim::Reset();
}

// A message that does not decode is left out of the shell's store and said so at the error level.
TEST_F(MailDatabaseTest, TheShellLogsAMessageRowThatCannotBeRead) {
    testkit::ScopedDeviceRoot root;
    store_sim::Reset();
    Parvel::database::OpenMailStoreFile();
    {
        MailDatabase database(u"SMS", nullptr);
        // Two rows are written so that one can be damaged while the other shows that a readable
        // row causes no log line.
        for (const char16_t* receiver : {u"+4612345", u"+4667890"}) {
            MailMessage message;
            message.ReceiverField() = receiver;
            ASSERT_EQ(database.Insert(&message), DatabaseOperationResult::Success);
        }
    }
    store_sim::Reset();
    const auto file = platform::HostPath(Parvel::database::kMailStoreFile);
    // The path is optional and dereferenced below, so a missing one has to end the test here.
    ASSERT_TRUE(file);
    const std::optional<std::string> first = testkit::FirstBytesOf(*file, "SELECT MIN(seq) FROM messages");
    ASSERT_TRUE(first.has_value());
    // Empties the properties of the older row, the one with the lowest seq. ExecuteOn answers with
    // an empty text when the statement succeeded.
    ASSERT_EQ(testkit::ExecuteOn(*file, "UPDATE messages SET properties = x'' WHERE seq = " + *first), "");
    testkit::RecordingLogSink log;
    // The sink has to be in place before the file is opened, since the rows are read then. It is a
    // local object held by address, so it is removed again before it goes out of scope.
    Parvel::Application::Instance().GetLog(u"Messaging")->AddSink(&log);
    Parvel::database::OpenMailStoreFile();
    Parvel::Application::Instance().GetLog(u"Messaging")->RemoveSink(&log);
    EXPECT_EQ(log.lines, std::vector<std::string>{"3 Messaging - Row " + *first +
                                                  " of messages in the messaging store's file could not be read; it "
                                                  "is left out and kept in the file as it is."});
    store_sim::Reset();
}

}  // namespace
}  // namespace messaging_test
