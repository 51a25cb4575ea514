// Live mail query results: arrivals through the pending timer, deletions, changes and moves, each reported item
// by item; and a model-based run against a mirror of the store.

#include "Log/LogManager.h"
#include "Log/Logger.h"
#include "MailStoreFixture.h"
#include "query/MailSortBy.h"
#include "query/MailWhereCondition.h"

#include <boost/make_shared.hpp>

#include <algorithm>
#include <map>
#include <random>

namespace messaging_test {
namespace {

using Parvel::database::MailSortBy;
using Parvel::database::MailWhereCondition;
using Parvel::database::Operator;
using Parvel::database::SortDirection;

// Follows live mail query results while the store beneath them changes. A change reaches the
// result through a notification and the dispatcher; a new message then waits for a 500 ms timer,
// is loaded and checked against the condition, and enters at its sorted place. Each change to the
// list fires an event with an index and a count, which EventLog records as lines such as "added 1
// 1". Settle runs that whole path, whereas tests that look at the waiting itself deliver, pump and
// advance the clock step by step. LogLines collects log output as the level followed by the text.
class LogLines final : public Log::ILogSink {
public:
    void Write(boost::posix_time::ptime, Log::Level level, Bstrlib::BString, Bstrlib::BString text) override {
        lines.push_back(std::to_string(level) + " " + platform::Utf16ToUtf8(Bstrlib::View(text)));
    }
    std::vector<std::string> lines;
};

class MailQueryResultTest : public MailStoreFixture {
protected:
    // Ascending delivery time is the order for all tests here except those that pass their own
    // direction to ArrivalsOneByOne.
    MailQueryResultTest() { sortBy_.SORTBY(u"DeliveryTime", SortDirection::Ascending); }

    // Messages whose subject is "skip" come from kSkipped.
    static constexpr const char16_t* kSkipped = u"+999";
    // Ties the address to the subject, so a test can choose by subject whether a message meets a
    // condition on the sender's address.
    static const char16_t* AddressOf(std::u16string_view subject) { return subject == u"skip" ? kSkipped : u"+461"; }

    // The kept condition of these tests: every sender but kSkipped.
    static boost::shared_ptr<MailWhereCondition> NotSkipped(bool sentItems) {
        auto where = boost::make_shared<MailWhereCondition>();
        where->SetCondition(u"SenderAddress", Operator::DoesNotEqual, Bstrlib::BString(kSkipped));
        where->IncludeSentItems = sentItems;
        return where;
    }
    MailQueryResultPtr Select(MailDatabase& database, MailWhereCondition* where) {
        // The pointer returned by Select is a temporary that lives until this expression ends, so
        // the new one takes its hold while the result is still held.
        return MailQueryResultPtr(static_cast<MailQueryResult*>(database.Select(where, &sortBy_).get()));
    }
    mapi::EntryId Inbox(const char16_t* subject, std::uint64_t time) {
        return store_sim::DeliverMessage(store_sim::Inbox(sms_), Text(AddressOf(subject), subject, time));
    }

    // The subjects of a result selected from an empty inbox after six arrivals, each settled before the next.
    std::vector<std::string> ArrivalsOneByOne(SortDirection direction) {
        sortBy_.SORTBY(u"DeliveryTime", direction);
        MailDatabase database(u"SMS", nullptr);
        auto result = Select(database, nullptr);
        const std::pair<const char16_t*, std::uint64_t> arrivals[] = {{u"a", 30}, {u"b", 10}, {u"c", 20},
                                                                      {u"d", 20}, {u"e", 40}, {u"f", 10}};
        // Settling after each arrival makes every message take its place on its own; a joint
        // settle would test a batch instead.
        for (const auto& [subject, seconds] : arrivals) {
            Inbox(subject, seconds);
            Settle();
        }
        return Subjects(*result);
    }

    MailSortBy sortBy_;
};

TEST_F(MailQueryResultTest, AMessageInAFolderTheQueryDidNotReadChangesNothing) {
    MailDatabase database(u"SMS", nullptr);
    auto result = Select(database, NotSkipped(false).get());
    EventLog events(*result);
    // The query reads the inbox alone, so a message that meets the condition but lies in the sent
    // items must cause neither an item nor an event.
    store_sim::DeliverMessage(store_sim::SentItems(sms_), Text(u"+461", u"a", 10));
    Settle();
    EXPECT_EQ(result->GetCount(), 0u);
    EXPECT_TRUE(events.lines.empty());
}

TEST_F(MailQueryResultTest, ArrivalsWaitForTheTimerAndEnterAtTheirSortedPlaceWhenTheyMatch) {
    Inbox(u"a", 10);
    Inbox(u"c", 30);
    MailDatabase database(u"SMS", nullptr);
    auto result = Select(database, NotSkipped(false).get());
    EventLog events(*result);
    std::vector<MessageID> added;
    // Records the IDs given by OnMessageAdded. This event fires when the notification arrives,
    // before the condition is checked, so it also reports the message that never enters.
    struct AddedIds {
        std::vector<MessageID>* ids;
        void Add(MessageID* id) { ids->push_back(*id); }
    } recorder{&added};
    result->OnMessageAdded.Connect(&recorder, &AddedIds::Add);

    const mapi::EntryId matching = Inbox(u"b", 20);
    Inbox(u"skip", 5);
    // Delivers and pumps without moving the clock, which leaves both arrivals waiting. Settle
    // would carry them past the timer.
    store_sim::DeliverNotifications();
    ui_.Pump();
    EXPECT_TRUE(result->IsPending());
    EXPECT_EQ(result->GetCount(), 2u) << "nothing enters before the timer";
    ASSERT_EQ(added.size(), 2u);
    EXPECT_EQ(added.front(), IdOf(matching));
    // 499 ms is one short of the interval, so the single millisecond that follows pins the limit
    // at exactly 500.
    clock_.AdvanceMilliseconds(499);
    ui_.Pump();
    EXPECT_EQ(result->GetCount(), 2u);
    clock_.AdvanceMilliseconds(1);
    ui_.Pump();
    EXPECT_FALSE(result->IsPending());
    EXPECT_EQ(Subjects(*result), (std::vector<std::string>{"a", "b", "c"}));
    // "b" at 20 goes between 10 and 30, at index 1. The message from the skipped sender leaves no
    // event at all.
    EXPECT_EQ(events.lines, (std::vector<std::string>{"added 1 1"}));
}

// An arrival goes before the first item it sorts before: after equal times ascending, before them descending.
TEST_F(MailQueryResultTest, AscendingArrivalsGoAfterEqualTimes) {
    // After a, b, c the list is b, c, a. "d" at 20 goes before "a", the first later item and so
    // behind the equal "c"; "f" at 10 goes before "c" and so behind the equal "b".
    EXPECT_EQ(ArrivalsOneByOne(SortDirection::Ascending), (std::vector<std::string>{"b", "f", "c", "d", "a", "e"}));
}

TEST_F(MailQueryResultTest, DescendingArrivalsGoBeforeEqualTimes) {
    // After a, b, c the list is a, c, b. "d" at 20 goes before the equal "c" and "f" at 10 before
    // the equal "b", so the later arrival comes first among equals.
    EXPECT_EQ(ArrivalsOneByOne(SortDirection::Descending), (std::vector<std::string>{"e", "a", "d", "c", "f", "b"}));
}

// A changed time leaves its item where it was, so the items are out of order; an arrival still goes before the
// first item it sorts before (halving over the items would put it elsewhere).
TEST_F(MailQueryResultTest, AnArrivalAfterATimeChangedGoesBeforeTheFirstLaterItem) {
    MailDatabase database(u"SMS", nullptr);
    auto result = Select(database, nullptr);
    Inbox(u"a", 10);
    const mapi::EntryId b = Inbox(u"b", 20);
    Inbox(u"c", 30);
    Inbox(u"e", 50);
    Settle();
    // Times count 100-nanosecond units, 10000000 to a second, from a fixed base. This moves "b"
    // from 20 to 40, between "c" and "e".
    const std::uint64_t fortySeconds = 130000000000000000ull + 40 * 10000000ull;
    store_sim::ModifyMessage(b, {mapi::PropValue::Time(mapi::tags::kDeliveryTime, fortySeconds)});
    Settle();
    ASSERT_EQ(Subjects(*result), (std::vector<std::string>{"a", "b", "c", "e"}));
    // The items now have the times 10, 40, 30, 50. The first one later than 35 is "b" at index 1,
    // whereas halving would look at 30 first, go right and end at index 3.
    Inbox(u"d", 35);
    Settle();
    EXPECT_EQ(Subjects(*result), (std::vector<std::string>{"a", "d", "b", "c", "e"}));
}

TEST_F(MailQueryResultTest, DeletionsBackToBackRemoveEachAtItsIndexAndLog) {
    const mapi::EntryId a = Inbox(u"a", 10);
    const mapi::EntryId b = Inbox(u"b", 20);
    Inbox(u"c", 30);
    const mapi::EntryId d = Inbox(u"d", 40);
    Log::LogManager manager;
    LogLines lines;
    manager.AddSink(&lines, 0, {});
    Log::ScopedLogPtr log(new Log::Logger(manager, u"Mail"));
    MailDatabase database(u"SMS", log);
    auto result = Select(database, nullptr);
    EventLog events(*result);
    // Both deletions are made before one settle. "b" leaves index 1, which shifts "d" from 3 to 2,
    // so the second event must give the index in the already shortened list.
    store_sim::DeleteMessage(b);
    store_sim::DeleteMessage(d);
    Settle();
    EXPECT_EQ(Subjects(*result), (std::vector<std::string>{"a", "c"}));
    EXPECT_EQ(events.lines, (std::vector<std::string>{"removed 1 1", "removed 2 1"}));
    EXPECT_EQ(std::count(lines.lines.begin(), lines.lines.end(),
                         "1 Notification received: message deleted on the backend."),
              2);
    EXPECT_EQ(std::count(lines.lines.begin(), lines.lines.end(), "1 Found deleted message."), 2);
    (void)a;
    // The sink is destroyed before the manager that holds its address, so it has to be taken out
    // first.
    manager.RemoveSink(&lines);
}

TEST_F(MailQueryResultTest, OnlyChangesOfShownPropertiesReplaceTheItem) {
    Inbox(u"a", 10);
    const mapi::EntryId b = Inbox(u"b", 20);
    MailDatabase database(u"SMS", nullptr);
    auto result = Select(database, nullptr);
    EventLog events(*result);
    // This property is not among those an item shows, so the notification is ignored. The subject
    // change below replaces the item at its place.
    store_sim::ModifyMessage(b, {mapi::PropValue::Long(mapi::tags::kContentUnread, 1)});
    Settle();
    EXPECT_TRUE(events.lines.empty());
    store_sim::ModifyMessage(b, {mapi::PropValue::Text(mapi::tags::kSubject, u"changed")});
    Settle();
    EXPECT_EQ(events.lines, (std::vector<std::string>{"replaced 1 1"}));
    EXPECT_EQ(Subjects(*result), (std::vector<std::string>{"a", "changed"}));
}

TEST_F(MailQueryResultTest, MovesOutOfAndIntoTheQuery) {
    const mapi::EntryId a = Inbox(u"a", 10);
    const mapi::EntryId outside = store_sim::DeliverMessage(store_sim::Outbox(sms_), Text(u"+461", u"b", 20));
    MailDatabase database(u"SMS", nullptr);
    auto result = Select(database, NotSkipped(true).get());
    EventLog events(*result);
    // The outbox lies outside the query, so for the result this move is an arrival. It passes
    // through the timer and the condition and enters by time at index 1.
    store_sim::MoveMessage(outside, store_sim::SentItems(sms_));
    Settle();
    EXPECT_EQ(Subjects(*result), (std::vector<std::string>{"a", "b"}));
    store_sim::MoveMessage(a, store_sim::SentItems(sms_));
    Settle();
    EXPECT_EQ(result->GetCount(), 2u) << "a move within the query under the same entry changes nothing";
    store_sim::MoveMessage(a, store_sim::Outbox(sms_));
    Settle();
    EXPECT_EQ(Subjects(*result), (std::vector<std::string>{"b"}));
    // Three moves give two events: the one from the inbox to the sent items stays inside the query
    // and is silent.
    EXPECT_EQ(events.lines, (std::vector<std::string>{"added 1 1", "removed 0 1"}));
}

TEST_F(MailQueryResultTest, AMoveWithinTheQueryUnderANewEntryKeepsThePlaceAndRefreshes) {
    Inbox(u"a", 10);
    const mapi::EntryId b = Inbox(u"b", 20);
    MailDatabase database(u"SMS", nullptr);
    auto result = Select(database, NotSkipped(true).get());
    EventLog events(*result);
    // The notification is written by hand because MoveMessage keeps a message's entry, and this
    // test needs the entry to change.
    mapi::Notification moved;
    moved.eventType = mapi::kObjectMoved;
    moved.entryId = mapi::EntryId(b.begin(), b.end());
    // Flipping bits of the last byte always gives an ID different from the old one.
    moved.entryId.back() ^= 0x7F;
    moved.parentId = store_sim::SentItems(sms_);
    moved.oldId = b;
    moved.oldParentId = store_sim::Inbox(sms_);
    database.GetNotifier()->OnNotify({moved});
    // Pumping is enough: a move within the query replaces the item directly and does not wait for
    // the timer.
    ui_.Pump();
    EXPECT_EQ(events.lines, (std::vector<std::string>{"replaced 1 1"}));
    EXPECT_EQ(result->GetItem(1)->GetID(), IdOf(moved.entryId));
}

TEST_F(MailQueryResultTest, AMessageThatFailsFiveLoadsIsStillChecked) {
    MailDatabase database(u"SMS", nullptr);
    auto result = Select(database, nullptr);
    Inbox(u"a", 10);
    // Delivered and pumped but not settled, so the message is waiting when the failures are set
    // up.
    store_sim::DeliverNotifications();
    ui_.Pump();
    // One failure for each of the next six loads: the five tries in the timer tick and the one in
    // the check that the tick posts.
    for (int nth = 1; nth <= 6; ++nth) {
        store_sim::InjectFailure(store_sim::Call::MessageGetProps, static_cast<platform::HRESULT>(0x80004005), nth);
    }
    store_sim::ClearJournal();
    clock_.AdvanceMilliseconds(500);
    ui_.Pump();
    EXPECT_EQ(JournalCount("MessageGetProps"), 6u) << "five loads in the tick, one in the posted check";
    // The query has no condition, so the message enters even though none of its loads succeeded,
    // and nothing is left pending.
    EXPECT_EQ(result->GetCount(), 1u);
    EXPECT_FALSE(result->IsPending());
}

// A message that is deleted or moved out while it waits for the timer never enters (it would stay for good).
TEST_F(MailQueryResultTest, AMessageThatLeavesWhilePendingNeverEnters) {
    MailDatabase database(u"SMS", nullptr);
    auto result = Select(database, NotSkipped(false).get());
    EventLog events(*result);
    const mapi::EntryId deleted = Inbox(u"a", 10);
    const mapi::EntryId moved = Inbox(u"b", 20);
    const mapi::EntryId kept = Inbox(u"c", 30);
    // Both messages leave before any notification has been delivered, so the arrivals and the
    // departures reach the result in the same settle.
    store_sim::DeleteMessage(deleted);
    store_sim::MoveMessage(moved, store_sim::Outbox(sms_));
    Settle();
    ASSERT_EQ(result->GetCount(), 1u);
    EXPECT_EQ(result->GetItem(0)->GetID(), IdOf(kept));
    EXPECT_EQ(events.lines, (std::vector<std::string>{"added 0 1"}));
}

TEST_F(MailQueryResultTest, ADroppedResultLivesUntilItsQueuedCheckRuns) {
    Inbox(u"a", 10);
    MailDatabase database(u"SMS", nullptr);
    auto receiverIsMe = boost::make_shared<MailWhereCondition>();
    // The rows read by Select carry no receiver, so the message cannot match yet. A queued check
    // loads it later and finds that it does.
    receiverIsMe->SetCondition(u"Receiver", Operator::Equals, Bstrlib::BString(u"Me"));
    auto result = Select(database, receiverIsMe.get());
    EXPECT_EQ(result->GetCount(), 0u) << "inbox rows do not name their receiver";
    EventLog events(*result);
    // Gives up the test's own hold before the queued check has run. The event below can fire only
    // if the queue keeps the result alive until then.
    result.reset();
    ui_.Pump();
    EXPECT_EQ(events.lines, (std::vector<std::string>{"added 0 1"}));
}

TEST_F(MailQueryResultTest, AnItemHandleOutlivesItsRemoval) {
    const mapi::EntryId a = Inbox(u"a", 10);
    MailDatabase database(u"SMS", nullptr);
    auto result = Select(database, nullptr);
    // The handle shares ownership of the item, so the message stays readable after the result has
    // let go of it. GetItem gives a plain pointer and null for an index past the end.
    std::shared_ptr<Parvel::database::MailMessage> handle = result->GetItemHandle(0);
    store_sim::DeleteMessage(a);
    Settle();
    EXPECT_EQ(result->GetCount(), 0u);
    EXPECT_EQ(handle->GetID(), IdOf(a));
    EXPECT_EQ(result->GetItem(0), nullptr);
}

// Random deliveries, changes, moves and deletions; after each settle the items equal the mirror (the store's
// messages in the query's folders that meet the kept condition, by delivery time) and the events fired since
// the start, replayed in order onto a copy, give the same list.
TEST_F(MailQueryResultTest, ModelBasedAgainstAMirror) {
    // Fixed seeds make a failing run repeatable, and the trace names the seed. Each seed starts
    // from an emptied store.
    for (const unsigned seed : {1u, 7u, 42u}) {
        SCOPED_TRACE(seed);
        store_sim::Reset();
        store_sim::SetDeterministic(true);
        sms_ = store_sim::AddStore(u"SMS", u"SMS transport");
        // Folders 0 and 1 are inside the query and 2, the outbox, is outside. The mirror stores
        // these indexes, and the expected list leaves out folder 2.
        const mapi::EntryId folders[] = {store_sim::Inbox(sms_), store_sim::SentItems(sms_), store_sim::Outbox(sms_)};
        MailDatabase database(u"SMS", nullptr);
        auto result = Select(database, NotSkipped(true).get());

        std::vector<MessageID> replay;
        // Rebuilds the list from the events alone. Its handlers read the new IDs from the result,
        // which works because an event fires after the items have changed; an event with a wrong
        // index or count would make the copy differ.
        struct Replayer {
            MailQueryResult* result;
            std::vector<MessageID>* replay;
            void Added(std::uint32_t index, std::uint32_t count) {
                for (std::uint32_t offset = 0; offset < count; ++offset) {
                    replay->insert(replay->begin() + index + offset, result->GetItem(index + offset)->GetID());
                }
            }
            void Removed(std::uint32_t index, std::uint32_t count) {
                replay->erase(replay->begin() + index, replay->begin() + index + count);
            }
            void Replaced(std::uint32_t index, std::uint32_t count) {
                for (std::uint32_t offset = 0; offset < count; ++offset) {
                    (*replay)[index + offset] = result->GetItem(index + offset)->GetID();
                }
            }
        } replayer{result.get(), &replay};
        result->ItemsAdded.Connect(&replayer, &Replayer::Added);
        result->ItemsRemoved.Connect(&replayer, &Replayer::Removed);
        result->ItemsReplaced.Connect(&replayer, &Replayer::Replaced);

        struct Mirrored {
            std::uint64_t time;
            std::u16string subject;
            int folder;
        };
        std::map<mapi::EntryId, Mirrored> mirror;
        std::mt19937 random(seed);
        // Takes a remainder instead of using a standard distribution, whose output may differ
        // between libraries. The generator's own sequence is fixed by the standard.
        const auto pick = [&](int bound) { return static_cast<int>(random() % static_cast<unsigned>(bound)); };
        const char16_t* const subjects[] = {u"a", u"b", u"skip"};
        std::uint64_t nextTime = 0;
        for (int step = 0; step < 120; ++step) {
            // One to three changes share a settle, so a message can be delivered and then changed,
            // moved or deleted before the result hears of it.
            const int changes = 1 + pick(3);
            for (int change = 0; change < changes; ++change) {
                // With nothing in the mirror a delivery is the only possible change, and the other
                // branches may not use the iterator, which is then the end.
                const int kind = mirror.empty() ? 0 : pick(4);
                auto chosen = mirror.begin();
                if (!mirror.empty()) std::advance(chosen, pick(static_cast<int>(mirror.size())));
                if (kind == 0) {
                    const int folder = pick(3);
                    // Distinct times, arriving out of order.
                    const std::uint64_t time = (nextTime++) * 1000 + static_cast<std::uint64_t>(pick(1000));
                    const char16_t* subject = subjects[pick(3)];
                    const mapi::EntryId id =
                        store_sim::DeliverMessage(folders[folder], Text(AddressOf(subject), subject, time));
                    mirror[id] = Mirrored{time, subject, folder};
                } else if (kind == 1 && chosen->second.subject != u"skip") {
                    // Swaps "a" and "b", so each modification is a real change and never alters
                    // whether the message meets the condition. A chosen "skip" message is left
                    // alone and that turn does nothing.
                    const std::u16string subject = chosen->second.subject == u"a" ? u"b" : u"a";
                    store_sim::ModifyMessage(chosen->first, {mapi::PropValue::Text(mapi::tags::kSubject, subject)});
                    chosen->second.subject = subject;
                } else if (kind == 2) {
                    // May pick the folder the message is already in, so moves that go nowhere are
                    // covered too.
                    const int folder = pick(3);
                    store_sim::MoveMessage(chosen->first, folders[folder]);
                    chosen->second.folder = folder;
                } else if (kind == 3) {
                    store_sim::DeleteMessage(chosen->first);
                    mirror.erase(chosen);
                }
            }
            Settle();
            std::vector<std::pair<std::uint64_t, mapi::EntryId>> expected;
            for (const auto& [id, message] : mirror) {
                if (message.folder != 2 && message.subject != u"skip") expected.emplace_back(message.time, id);
            }
            // The pairs sort by time first. Each delivery draws from its own block of 1000, so no
            // two times are equal and the ID never decides the order.
            std::sort(expected.begin(), expected.end());
            std::vector<MessageID> expectedIds;
            for (const auto& entry : expected) expectedIds.push_back(IdOf(entry.second));
            std::vector<MessageID> items;
            for (std::uint32_t index = 0; index < result->GetCount(); ++index) {
                items.push_back(result->GetItem(index)->GetID());
            }
            // Checks the items against the mirror first, so that a mismatch on the next line
            // points to the events and not to the list.
            ASSERT_EQ(items, expectedIds) << "step " << step;
            ASSERT_EQ(replay, items) << "step " << step;
        }
    }
}

}  // namespace
}  // namespace messaging_test
