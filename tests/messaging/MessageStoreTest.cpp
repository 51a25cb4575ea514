// The messaging store stand-in answers the calls of the message pages with the platform's codes and tags.

#include "StoreFixture.h"

#include <chrono>
#include <thread>

namespace messaging_test {
namespace {

using mapi::PropValue;
namespace tags = mapi::tags;

// Drives the simulated store through the mapi session, store, folder, message and table
// interfaces, while store_sim calls change the same store from behind, and checks codes, rows,
// notifications and the journal. Table tests use messages whose size is their index, so the size
// column tells which message a row came from. Notifications wait for DeliverNotifications in
// deterministic mode; with that mode off they reach the sink on another thread. That is why
// RecordingSink takes a lock before it records an event and its thread.
class RecordingSink : public mapi::IAdviseSink {
public:
    void OnNotify(const std::vector<mapi::Notification>& notifications) override {
        for (const mapi::Notification& notification : notifications) {
            std::lock_guard<std::mutex> lock(mutex);
            events.push_back(notification.eventType);
            threads.push_back(std::this_thread::get_id());
        }
    }
    // Guards both vectors. They grow together under one lock, so threads[i] is the thread that
    // brought events[i]. A test whose sink runs on another thread has to hold it while reading
    // them.
    std::mutex mutex;
    std::vector<mapi::ULONG> events;
    std::vector<std::thread::id> threads;
};

using MessageStoreTest = StoreFixture;

// Two initialisations and one uninitialisation leave a count of one, so logon still works; the
// second uninitialisation brings it to zero and logon is refused again. The calls balance within
// the test.
TEST_F(MessageStoreTest, LogonNeedsCountedInitialisation) {
    std::unique_ptr<mapi::Session> session;
    EXPECT_EQ(mapi::MAPILogonEx(&session), mapi::kNotInitialized);
    ASSERT_EQ(mapi::MAPIInitialize(), platform::S_OK);
    ASSERT_EQ(mapi::MAPIInitialize(), platform::S_OK);
    mapi::MAPIUninitialize();
    EXPECT_EQ(mapi::MAPILogonEx(&session), platform::S_OK);
    mapi::MAPIUninitialize();
    EXPECT_EQ(mapi::MAPILogonEx(&session), mapi::kNotInitialized);
}

TEST_F(MessageStoreTest, StoresTableListsNameEntryAndTransport) {
    // This row is the one the second QueryRows below returns, after the row of the SMS store.
    store_sim::AddBrokenStoreRow();
    Open(sms_);
    std::unique_ptr<mapi::Table> table;
    ASSERT_EQ(session_->GetMsgStoresTable(0, &table), platform::S_OK);
    ASSERT_EQ(table->SetColumns({tags::kDisplayName, tags::kEntryId, tags::kTransportProvider}), platform::S_OK);
    std::vector<mapi::Row> rows;
    ASSERT_EQ(table->QueryRows(1, &rows), platform::S_OK);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0][0], PropValue::Text(tags::kDisplayName, u"SMS"));
    EXPECT_EQ(rows[0][1].bytes, sms_);
    EXPECT_EQ(rows[0][2].text, u"SMS transport");
    ASSERT_EQ(table->QueryRows(1, &rows), platform::S_OK);
    // A broken row doesn't make QueryRows fail: the call answers S_OK and the error shows in the
    // tag of the column's value.
    EXPECT_EQ(rows[0][0].tag, mapi::kErrorTag);
    // The end of a table is S_OK with no rows, not an error code. The reading loops further down
    // stop on exactly that.
    ASSERT_EQ(table->QueryRows(1, &rows), platform::S_OK);
    EXPECT_TRUE(rows.empty());
}

TEST_F(MessageStoreTest, MissingPropertiesAndRecipientsAnswerTheirCodes) {
    // The specification gives a class but no subject or body, which the checks below depend on.
    const mapi::EntryId entry = store_sim::DeliverMessage(store_sim::Inbox(sms_), store_sim::MessageSpec().Class(u"IPM.Note"));
    std::unique_ptr<mapi::Message> message;
    ASSERT_EQ(Open(sms_)->OpenEntry(entry, 0, &message), platform::S_OK);
    std::vector<PropValue> values;
    // An absent property doesn't fail the call. Values come back in the order of the requested
    // tags, and the slot of the missing subject carries tag 10 in place of kSubject, so the class
    // is still at index 2.
    ASSERT_EQ(message->GetProps({tags::kEntryId, tags::kSubject, tags::kMessageClass}, mapi::kUnicode, &values),
              platform::S_OK);
    EXPECT_EQ(values[0].bytes, entry);
    EXPECT_EQ(values[1].tag, 10u);
    EXPECT_EQ(values[2].text, u"IPM.Note");
    std::unique_ptr<mapi::Table> recipients;
    EXPECT_EQ(message->GetRecipientTable(0, &recipients), static_cast<platform::HRESULT>(0x80040607));
    std::unique_ptr<mapi::Stream> stream;
    // A missing body is reported when the stream is opened, unlike the missing subject above,
    // which is reported inside a successful answer.
    EXPECT_EQ(message->OpenProperty(tags::kPlainBody, &stream), mapi::kNotFound);
}

TEST_F(MessageStoreTest, DeleteOutsideTheFolderIsPartialAndSubmitMovesToSentItems) {
    auto store = Open(sms_);
    std::unique_ptr<mapi::Folder> outbox;
    ASSERT_EQ(store->OpenEntry(store_sim::Outbox(sms_), mapi::kModify, &outbox), platform::S_OK);
    std::unique_ptr<mapi::Message> created;
    ASSERT_EQ(outbox->CreateMessage(0, &created), platform::S_OK);
    ASSERT_EQ(created->SetProps({PropValue::Text(tags::kSubject, u"hi")}), platform::S_OK);
    ASSERT_EQ(created->SubmitMessage(0), platform::S_OK);
    // Submitting takes the message out of the Outbox and puts it in Sent Items within the call; no
    // notifications need delivering first.
    EXPECT_EQ(store_sim::MessageCount(store_sim::Outbox(sms_)), 0u);
    ASSERT_EQ(store_sim::MessageCount(store_sim::SentItems(sms_)), 1u);

    // Lies in Sent Items, so the Inbox opened next doesn't hold it.
    const mapi::EntryId delivered = store_sim::DeliverMessage(store_sim::SentItems(sms_), Sms());
    std::unique_ptr<mapi::Folder> inbox;
    ASSERT_EQ(store->OpenEntry(store_sim::Inbox(sms_), 0, &inbox), platform::S_OK);
    // Asking the wrong folder reports partial completion and leaves the message where it is: the
    // same identifier is deleted successfully from Sent Items below.
    EXPECT_EQ(inbox->DeleteMessages({delivered}, 0), mapi::kPartialCompletion);
    std::unique_ptr<mapi::Folder> sent;
    ASSERT_EQ(store->OpenEntry(store_sim::SentItems(sms_), mapi::kModify, &sent), platform::S_OK);
    EXPECT_EQ(sent->DeleteMessages({delivered}, 0), platform::S_OK);
    // A message that no longer exists has the empty identifier as its folder.
    EXPECT_EQ(store_sim::FolderOf(delivered), mapi::EntryId{});
}

TEST_F(MessageStoreTest, ContentsTableSortsCountsAndPages) {
    // Times run from 1000 to 1004 with five messages on each, so the sort meets many equal keys.
    // Messages 0, 1 and 2 get flags 0 and the others 1, which gives the unread count of 3 expected
    // below.
    for (int i = 0; i < 25; ++i)
        store_sim::DeliverMessage(store_sim::Inbox(sms_), Sms().DeliveryTime(1000 + static_cast<std::uint64_t>(i % 5))
                                                              .Flags(i < 3 ? 0 : 1));
    std::unique_ptr<mapi::Folder> inbox;
    ASSERT_EQ(Open(sms_)->OpenEntry(store_sim::Inbox(sms_), 0, &inbox), platform::S_OK);
    std::vector<PropValue> unread;
    ASSERT_EQ(inbox->GetProps({tags::kContentUnread}, mapi::kUnicode, &unread), platform::S_OK);
    EXPECT_EQ(unread[0].number, 3);
    std::unique_ptr<mapi::Table> table;
    ASSERT_EQ(inbox->GetContentsTable(0, &table), platform::S_OK);
    ASSERT_EQ(table->SortTable(tags::kDeliveryTime, true), platform::S_OK);
    ASSERT_EQ(table->SetColumns({tags::kEntryId, tags::kDeliveryTime}), platform::S_OK);
    mapi::ULONG count = 0;
    ASSERT_EQ(table->GetRowCount(&count), platform::S_OK);
    EXPECT_EQ(count, 25u);
    std::vector<std::size_t> sizes;
    // The largest value there is, so the first row passes the comparison; from then on times may
    // stay equal or fall, as the descending sort demands.
    std::uint64_t previous = ~0ull;
    // QueryRows has to replace what rows held: appending would give sizes of 10, 20 and 25, and
    // the loop would not end. A failing code also ends the loop, and the check of the page sizes
    // then catches the missing rows.
    for (std::vector<mapi::Row> rows; table->QueryRows(10, &rows) == platform::S_OK && !rows.empty();) {
        sizes.push_back(rows.size());
        for (const mapi::Row& row : rows) {
            EXPECT_LE(row[1].time, previous);
            previous = row[1].time;
        }
    }
    EXPECT_EQ(sizes, (std::vector<std::size_t>{10, 10, 5}));
}

// A contents table keeps its messages' order (sorted stably, messages without the sort value first) and reads each
// row from the message when the row is read: a message deleted in between is no longer a row.
TEST_F(MessageStoreTest, ContentsTableReadsItsMessagesWhenItsRowsAreRead) {
    const mapi::EntryId inboxId = store_sim::Inbox(sms_);
    // Ascending with missing times first, the order is 2, 5, 1, 4, 3, 0: messages 2 and 5 have no
    // time, 1 and 4 share time 10 and stay in folder order.
    const std::vector<mapi::EntryId> ids = DeliverNumbered(sms_, {30, 10, 0, 20, 10, 0});
    std::unique_ptr<mapi::Folder> inbox;
    ASSERT_EQ(Open(sms_)->OpenEntry(inboxId, 0, &inbox), platform::S_OK);
    std::unique_ptr<mapi::Table> table;
    ASSERT_EQ(inbox->GetContentsTable(0, &table), platform::S_OK);
    ASSERT_EQ(table->SortTable(tags::kDeliveryTime, false), platform::S_OK);
    ASSERT_EQ(table->SetColumns({tags::kSize, tags::kEntryId}), platform::S_OK);
    // Comes after the sort but before the first read, so the table has already placed message 1
    // third and has to pass over it when that place is reached.
    ASSERT_EQ(inbox->DeleteMessages({ids[1]}, 0), platform::S_OK);
    std::vector<std::int32_t> sizes;
    // Five rows remain and a page holds at most four, so the read continues over a page boundary
    // after the deleted row.
    for (std::vector<mapi::Row> rows; table->QueryRows(4, &rows) == platform::S_OK && !rows.empty();) {
        for (const mapi::Row& row : rows) {
            sizes.push_back(row[0].number);
            // The size is the message's index in ids, so this ties the two columns of a row to the
            // same message.
            EXPECT_EQ(row[1].bytes, ids[static_cast<std::size_t>(row[0].number)]);
        }
    }
    EXPECT_EQ(sizes, (std::vector<std::int32_t>{2, 5, 4, 3, 0}));
}

// The sizes (each fixture message's number) and subjects of the rows a table gives from now on.
std::vector<std::pair<std::int32_t, std::u16string>> RemainingRows(mapi::Table& table) {
    std::vector<std::pair<std::int32_t, std::u16string>> left;
    // Takes the values by position, so the caller must have set the columns to kSize and then
    // kSubject. Reading moves the table's own position: rows read before the call are not
    // repeated, and after it the table has nothing left to give.
    for (std::vector<mapi::Row> rows; table.QueryRows(3, &rows) == platform::S_OK && !rows.empty();) {
        for (const mapi::Row& row : rows) left.emplace_back(row[0].number, row[1].text);
    }
    return left;
}

// Gives a test as many separate inboxes as it has cases. Inbox makes a new store on each call and
// points store_ and ids_ at it, so identifiers needed from an earlier call must be copied first.
class ContentsTableTest : public StoreFixture {
protected:
    // A store of its own whose inbox holds a message per time (0: none), each with its index as its size.
    std::unique_ptr<mapi::Folder> Inbox(const std::vector<std::uint64_t>& times) {
        // The counter picks the letter: the first call makes "Store A", the second "Store B". The
        // sort test makes ten calls and so ends at "Store J".
        store_ = store_sim::AddStore(u"Store " + std::u16string(1, static_cast<char16_t>(u'A' + stores_++)));
        ids_ = DeliverNumbered(store_, times);
        std::unique_ptr<mapi::Folder> inbox;
        // An EXPECT, because the ASSERT macros return without a value and can't be used in a
        // function that returns one. The same holds for SortedSizes.
        EXPECT_EQ(Open(store_)->OpenEntry(store_sim::Inbox(store_), 0, &inbox), platform::S_OK);
        return inbox;
    }
    // The sizes of a sorted table's rows.
    std::vector<std::int32_t> SortedSizes(const std::vector<std::uint64_t>& times, bool descending) {
        std::unique_ptr<mapi::Table> table;
        // The folder returned by Inbox is a temporary destroyed at the end of this statement, so
        // the table has to keep working without its folder object.
        EXPECT_EQ(Inbox(times)->GetContentsTable(0, &table), platform::S_OK);
        EXPECT_EQ(table->SortTable(tags::kDeliveryTime, descending), platform::S_OK);
        EXPECT_EQ(table->SetColumns({tags::kSize, tags::kSubject}), platform::S_OK);
        std::vector<std::int32_t> sizes;
        for (const auto& [size, subject] : RemainingRows(*table)) sizes.push_back(size);
        return sizes;
    }

    mapi::EntryId store_;
    // ids_[i] is the message delivered with times[i], and its size is i. Expected rows are
    // therefore written as indices into this vector.
    std::vector<mapi::EntryId> ids_;
    // Not reset between calls, so the stores of one test get different names.
    int stores_ = 0;
};

// Rows of equal keys keep their folder order and rows without the key come first ascending, last descending,
// whether the folder is in the asked order already, in its reverse, or mixed.
TEST_F(ContentsTableTest, SortsStablyInEitherDirection) {
    // The expected orders are indices into times, which are also the sizes of the messages.
    struct Case {
        std::vector<std::uint64_t> times;
        std::vector<std::int32_t> ascending;
        std::vector<std::int32_t> descending;
    };
    // Descending is not ascending read backwards. For times 20, 0, 10, 20, 0 ascending gives 1, 4,
    // 2, 0, 3 and descending gives 0, 3, 2, 1, 4: the two messages of time 20 stay as 0 before 3,
    // and the two without a time as 1 before 4.
    const Case cases[] = {
        {{10, 20, 20, 30}, {0, 1, 2, 3}, {3, 1, 2, 0}},
        {{30, 20, 20, 10}, {3, 1, 2, 0}, {0, 1, 2, 3}},
        {{20, 0, 10, 20, 0}, {1, 4, 2, 0, 3}, {0, 3, 2, 1, 4}},
        {{5, 5, 5}, {0, 1, 2}, {0, 1, 2}},
        {{}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.times));
        EXPECT_EQ(SortedSizes(c.times, false), c.ascending);
        EXPECT_EQ(SortedSizes(c.times, true), c.descending);
    }
}

// A contents table is a view of its folder: values changed after it was made show, and erasures anywhere in the
// folder (of a row read already, of one left, of one moved away) leave exactly the other rows, in their order,
// sorted or not; a message arriving later is not a row of it.
TEST_F(ContentsTableTest, FollowsChangesAndErasuresOfItsFolder) {
    // The numbers are indices into the inbox. deletedRead must be among the two rows read first;
    // deletedLeft, moved and changed must be among the six after them.
    struct Case {
        bool sorted;
        std::size_t deletedRead, deletedLeft, moved, changed;
        std::vector<std::int32_t> left;
    };
    // In folder order rows 0 and 1 are read, leaving 2 to 7; without 5 and 3 that is 2, 4, 6, 7.
    // Newest first, 7 and 6 are read, leaving 5 down to 0; without 2 and 4 that is 5, 3, 1, 0.
    const Case cases[] = {
        {false, 0, 5, 3, 6, {2, 4, 6, 7}},
        {true, 7, 2, 4, 1, {5, 3, 1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sorted ? "newest first" : "folder order");
        std::unique_ptr<mapi::Table> table;
        ASSERT_EQ(Inbox({100, 101, 102, 103, 104, 105, 106, 107})->GetContentsTable(0, &table), platform::S_OK);
        if (c.sorted) {
            ASSERT_EQ(table->SortTable(tags::kDeliveryTime, true), platform::S_OK);
        }
        ASSERT_EQ(table->SetColumns({tags::kSize, tags::kSubject}), platform::S_OK);
        std::vector<mapi::Row> rows;
        // Puts the table's position in the middle before the folder changes, so the erasures fall
        // on both sides of it.
        ASSERT_EQ(table->QueryRows(2, &rows), platform::S_OK);
        ASSERT_EQ(rows.size(), 2u);

        store_sim::DeleteMessage(ids_[c.deletedRead]);
        store_sim::DeleteMessage(ids_[c.deletedLeft]);
        store_sim::MoveMessage(ids_[c.moved], store_sim::SentItems(store_));
        store_sim::ModifyMessage(ids_[c.changed], {PropValue::Text(tags::kSubject, u"changed")});
        // Size 99 matches no index, so this message would stand out if the older table listed it.
        store_sim::DeliverMessage(store_sim::Inbox(store_), Sms().Size(99));

        mapi::ULONG count = 0;
        ASSERT_EQ(table->GetRowCount(&count), platform::S_OK);
        // The count covers the rows still to be read. In the first case message 1 is still in the
        // folder but was read already, so the count is 4 and not 5.
        EXPECT_EQ(count, c.left.size());
        std::vector<std::int32_t> sizes;
        for (const auto& [size, subject] : RemainingRows(*table)) {
            sizes.push_back(size);
            // The subject was changed after the table was made and must still show, which proves
            // that the row is read from the message and not from a copy taken earlier.
            EXPECT_EQ(subject, size == static_cast<std::int32_t>(c.changed) ? u"changed" : u"hello") << size;
        }
        EXPECT_EQ(sizes, c.left);
    }
}

// Erasures anywhere in a large folder, enough of them that their holes are swept out, keep its order: a table
// made before them gives exactly its unread rows still there, a table made after them the folder as it now is
// (messages moved back come last, as new arrivals).
TEST_F(ContentsTableTest, ManyErasuresAnywhereKeepTheFolderOrder) {
    std::vector<std::uint64_t> times(300);
    for (std::size_t i = 0; i < times.size(); ++i) times[i] = 1000 + i;
    const std::unique_ptr<mapi::Folder> inbox = Inbox(times);
    std::unique_ptr<mapi::Table> before;
    ASSERT_EQ(inbox->GetContentsTable(0, &before), platform::S_OK);
    ASSERT_EQ(before->SetColumns({tags::kSize, tags::kSubject}), platform::S_OK);
    std::vector<mapi::Row> rows;
    // Reads messages 0 to 9, since the table is unsorted and follows arrival order.
    ASSERT_EQ(before->QueryRows(10, &rows), platform::S_OK);
    ASSERT_EQ(rows.size(), 10u);

    const mapi::EntryId sent = store_sim::SentItems(store_);
    // Two of every three leave, from the back of the folder to its front.
    for (std::size_t i = ids_.size(); i-- > 0;) {
        // Moves 200 of the 300 messages and leaves the 100 whose index is divisible by 3.
        if (i % 3 != 0) store_sim::MoveMessage(ids_[i], sent);
    }
    // None is divisible by 3, so all four had left. Their order is deliberately not ascending:
    // they must appear in the order they came back, not in that of their first arrival.
    const std::size_t movedBack[] = {4, 1, 299, 151};
    for (const std::size_t i : movedBack) store_sim::MoveMessage(ids_[i], store_sim::Inbox(store_));
    // Covers a row already read (0), one in the middle (150), the last of those that stayed (297)
    // and one that had just been moved back (299).
    const std::size_t deleted[] = {0, 150, 297, 299};
    for (const std::size_t i : deleted) store_sim::DeleteMessage(ids_[i]);

    const auto gone = [&](std::size_t i) {
        return std::find(std::begin(deleted), std::end(deleted), i) != std::end(deleted);
    };
    std::vector<std::int32_t> stayed;  // in the folder all along, in arrival order
    for (std::size_t i = 0; i < ids_.size(); ++i) {
        if (i % 3 == 0 && !gone(i)) stayed.push_back(static_cast<std::int32_t>(i));
    }
    // The 97 that stayed, followed by 4, 1 and 151; 299 was deleted after its return. That makes
    // 100, the count checked at the end.
    std::vector<std::int32_t> now = stayed;
    for (const std::size_t i : movedBack) {
        if (!gone(i)) now.push_back(static_cast<std::int32_t>(i));
    }
    const auto sizes = [](mapi::Table& table) {
        std::vector<std::int32_t> listed;
        for (const auto& [size, subject] : RemainingRows(table)) listed.push_back(size);
        return listed;
    };
    std::vector<std::int32_t> unread;
    std::copy_if(stayed.begin(), stayed.end(), std::back_inserter(unread), [](std::int32_t i) { return i >= 10; });
    // Message 151 was still unread when it left, yet its return doesn't make it a row of the older
    // table again: coming back counts as a new arrival. The table gives the 94 that stayed from
    // index 12 on.
    EXPECT_EQ(sizes(*before), unread);
    std::unique_ptr<mapi::Table> after;
    ASSERT_EQ(inbox->GetContentsTable(0, &after), platform::S_OK);
    ASSERT_EQ(after->SetColumns({tags::kSize, tags::kSubject}), platform::S_OK);
    EXPECT_EQ(sizes(*after), now);
    EXPECT_EQ(store_sim::MessageCount(store_sim::Inbox(store_)), now.size());
}

// A table handed over in place of one the caller still holds replaces it; a table made before the store was reset
// gives no further rows.
TEST_F(ContentsTableTest, ReplacedTablesCloseAndATableOutlivingAResetGivesNoRows) {
    const std::unique_ptr<mapi::Folder> inbox = Inbox({1, 2, 3});
    std::unique_ptr<mapi::Table> table;
    ASSERT_EQ(inbox->GetContentsTable(0, &table), platform::S_OK);
    // The pointer still owns the first table here. The count of 3 below shows that the second one
    // starts fresh.
    ASSERT_EQ(inbox->GetContentsTable(0, &table), platform::S_OK);
    ASSERT_EQ(table->SetColumns({tags::kSize, tags::kSubject}), platform::S_OK);
    mapi::ULONG count = 0;
    ASSERT_EQ(table->GetRowCount(&count), platform::S_OK);
    EXPECT_EQ(count, 3u);
    // The folder and the table are still alive at this point, so both must bear being used or
    // destroyed after the store's contents are gone.
    store_sim::Reset();
    std::vector<mapi::Row> rows;
    EXPECT_EQ(table->QueryRows(10, &rows), platform::S_OK);
    EXPECT_TRUE(rows.empty());
}

TEST_F(MessageStoreTest, EntryIdsCompareAsBytes) {
    Open(sms_);
    // Neither of the two possible answers, so the check fails if the call leaves it untouched.
    mapi::ULONG same = 7;
    ASSERT_EQ(session_->CompareEntryIDs({1, 2, 3}, {1, 2, 3}, 0, &same), platform::S_OK);
    EXPECT_EQ(same, 1u);
    // One identifier is the beginning of the other; a comparison over the shorter length alone
    // would call them equal.
    ASSERT_EQ(session_->CompareEntryIDs({1, 2, 3}, {1, 2}, 0, &same), platform::S_OK);
    EXPECT_EQ(same, 0u);
}

TEST_F(MessageStoreTest, SinksHearTheKindsTheirMaskAsksForWhenTheTestSays) {
    auto all = std::make_shared<RecordingSink>();
    auto createdOnly = std::make_shared<RecordingSink>();
    auto store = Open(sms_);
    mapi::ULONG first = 0;
    mapi::ULONG second = 0;
    // The mask 124 is the sum of 4, 8, 16, 32 and 64, so it takes in the four kinds caused below.
    // With an empty identifier the sink hears changes in both the Inbox and Sent Items.
    ASSERT_EQ(store->Advise({}, 124, all, &first), platform::S_OK);
    ASSERT_EQ(store->Advise({}, mapi::kObjectCreated, createdOnly, &second), platform::S_OK);

    const mapi::EntryId entry = store_sim::DeliverMessage(store_sim::Inbox(sms_), Sms());
    store_sim::ModifyMessage(entry, {PropValue::Long(tags::kMessageFlags, 1)});
    store_sim::MoveMessage(entry, store_sim::SentItems(sms_));
    store_sim::DeleteMessage(entry);
    // Nothing reaches a sink while the changes are made; they queue up until DeliverNotifications.
    EXPECT_TRUE(all->events.empty());
    store_sim::DeliverNotifications();
    // The order is that of the changes: delivery gives 4, modification 16, move 32 and deletion 8.
    // The second sink, whose mask is kObjectCreated, gets the 4 alone.
    EXPECT_EQ(all->events, (std::vector<mapi::ULONG>{4, 16, 32, 8}));
    EXPECT_EQ(createdOnly->events, (std::vector<mapi::ULONG>{4}));
    EXPECT_EQ(all->threads.front(), std::this_thread::get_id());

    ASSERT_EQ(store->Unadvise(first), platform::S_OK);
    store_sim::DeliverMessage(store_sim::Inbox(sms_), Sms());
    store_sim::DeliverNotifications();
    // Still the four from before: the delivery after Unadvise added nothing.
    EXPECT_EQ(all->events.size(), 4u);
}

TEST_F(MessageStoreTest, OutsideDeterministicModeSinksRunOnTheStoresThread) {
    store_sim::SetDeterministic(false);
    auto sink = std::make_shared<RecordingSink>();
    mapi::ULONG connection = 0;
    ASSERT_EQ(Open(sms_)->Advise({}, 124, sink, &connection), platform::S_OK);
    store_sim::DeliverMessage(store_sim::Inbox(sms_), Sms());
    // A guard against a hang only: a busy machine may hold the store's thread back for seconds.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (std::chrono::steady_clock::now() < giveUp) {
        {
            // Held in a block of its own so that it is released before the sleep. Kept through the
            // sleep, it would block the store's thread from recording the event being waited for.
            std::lock_guard<std::mutex> lock(sink->mutex);
            if (!sink->events.empty()) break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    std::lock_guard<std::mutex> lock(sink->mutex);
    // If the wait ran out, this fails and ends the test before front() is called on an empty
    // vector.
    ASSERT_EQ(sink->events, (std::vector<mapi::ULONG>{4}));
    EXPECT_NE(sink->threads.front(), std::this_thread::get_id());
}

TEST_F(MessageStoreTest, InjectedFailuresAnswerOnceAndCallsAreJournalled) {
    // Set before logging on; it stays pending until the next OpenMsgStore and is used up by it, so
    // the second call succeeds.
    store_sim::InjectFailure(store_sim::Call::OpenMsgStore, static_cast<platform::HRESULT>(0x80004005));
    ASSERT_EQ(mapi::MAPIInitialize(), platform::S_OK);
    initialized_ = true;
    ASSERT_EQ(mapi::MAPILogonEx(&session_), platform::S_OK);
    std::unique_ptr<mapi::MsgStore> store;
    EXPECT_EQ(session_->OpenMsgStore(sms_, 0, &store), static_cast<platform::HRESULT>(0x80004005));
    EXPECT_EQ(session_->OpenMsgStore(sms_, 0, &store), platform::S_OK);
    // The call that was made to fail is journalled too, so there are two entries.
    EXPECT_EQ(JournalCount("OpenMsgStore "), 2u);
    EXPECT_EQ(JournalCount("MAPILogonEx"), 1u);
}

TEST_F(MessageStoreTest, JournalSpellsIdsAndTagsInUpperCaseHex) {
    auto store = Open(sms_);
    // Drops what opening the store wrote, so that the comparison at the end can list the whole
    // journal.
    store_sim::ClearJournal();
    std::unique_ptr<mapi::Message> missing;
    // Bytes below 0x10 show whether leading zeros are kept: 0A and 00 must not shrink to A and 0.
    EXPECT_EQ(store->OpenEntry({0x0A, 0xF0, 0x00, 0x5B, 0xC9}, 1, &missing), mapi::kNotFound);
    std::unique_ptr<mapi::Folder> inbox;
    ASSERT_EQ(store->OpenEntry(store_sim::Inbox(sms_), 0, &inbox), platform::S_OK);
    EXPECT_EQ(inbox->DeleteMessages({{0xFF}, {0x00, 0x01}}, 0), mapi::kPartialCompletion);
    const mapi::EntryId entry = store_sim::DeliverMessage(store_sim::Inbox(sms_), Sms());
    std::unique_ptr<mapi::Message> message;
    ASSERT_EQ(store->OpenEntry(entry, 0, &message), platform::S_OK);
    ASSERT_EQ(message->SetProps({PropValue::Long(tags::kMessageFlags, 1), PropValue::Text(0xABCD001F, u"x")}),
              platform::S_OK);
    std::vector<PropValue> values;
    // The answer follows the order asked for, not the order in which the values were set. The
    // journal notes this call by its number of tags, hence "MessageGetProps 3" below.
    ASSERT_EQ(message->GetProps({0xABCD001F, tags::kEntryId, tags::kMessageFlags}, mapi::kUnicode, &values),
              platform::S_OK);
    EXPECT_EQ(values, (std::vector<PropValue>{PropValue::Text(0xABCD001F, u"x"),
                                              PropValue::Binary(tags::kEntryId, entry),
                                              PropValue::Long(tags::kMessageFlags, 1)}));

    // Spells each byte as two digits, high half first: 0x5B gives 5 and then B.
    const auto hex = [](const mapi::EntryId& id) {
        std::string text;
        for (std::uint8_t byte : id) {
            text += "0123456789ABCDEF"[byte >> 4];
            text += "0123456789ABCDEF"[byte & 15];
        }
        return text;
    };
    // Failed and partly completed calls are listed like the others, while the message delivered
    // through store_sim leaves no line.
    EXPECT_EQ(store_sim::Journal(),
              (std::vector<std::string>{"OpenEntry 0AF0005BC9 1", "OpenEntry " + hex(store_sim::Inbox(sms_)) + " 0",
                                        "DeleteMessages FF 0001", "OpenEntry " + hex(entry) + " 0",
                                        "SetProps 0E070003 ABCD001F", "MessageGetProps 3"}));
}

}  // namespace
}  // namespace messaging_test
