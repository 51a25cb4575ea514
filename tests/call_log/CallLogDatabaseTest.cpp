/*
 * Runs call log queries, conditions and deletions against a simulated phone log. Tests fill the
 * log through the calllog functions, let Select turn its records into contact entries, and then
 * compare the entries, the remaining log or the journal of phone calls made. The log lists its
 * newest record first, and the order of results and the choice of the record to delete both follow
 * from that. Failures are injected for a chosen call to see that the log is closed and the error
 * reported.
 */
#include "CallLogFixture.h"

#include <boost/make_shared.hpp>

#include <algorithm>
#include <functional>

namespace call_log_test {
namespace {

using Parvel::database::DatabaseOperationResult;
using Parvel::database::Operator;

class CallLogDatabaseTest : public CallLogFixture {
protected:
    // Twelve calls, 1 oldest and 12 newest: directions cycle missed, incoming, outgoing.
    void AddTwelveCalls() {
        // The direction is the remainder of n - 1 by 3: call 1 gives 0 (missed), call 2 gives 1
        // (incoming) and call 12 gives 11 % 3 = 2 (outgoing).
        for (std::uint64_t n = 1; n <= 12; ++n) calllog::AddCall(Call(static_cast<CallDirection>((n - 1) % 3), n));
    }

    // Builds the condition through the public SetCondition, the same way a caller would. The value
    // is passed on unchecked, so numbers outside the known filters can be tried too.
    static boost::shared_ptr<CallLogWhereCondition> Filter(std::int32_t filter) {
        auto condition = boost::make_shared<CallLogWhereCondition>();
        condition->SetCondition(Bstrlib::BString(u"Filter"), Operator::Equals, filter);
        return condition;
    }
};

TEST_F(CallLogDatabaseTest, SelectReadsTheNewestRecordsUpToTheCapAndKeepsTheFilteredOnes) {
    AddTwelveCalls();
    // Newest first: 12 (outgoing), 11 (incoming), 10 (missed), 9 (outgoing) ...
    struct Case {
        std::int32_t filter;
        std::uint32_t cap;
        std::vector<std::uint64_t> starts;
    };
    // A cap of 0 means no limit, and one above the record count does no harm. With a cap of 2,
    // calls 12 and 11 are read: neither is missed, one is incoming and one is outgoing. The
    // filters 4 and -1 match no direction and give an empty result, not an error.
    const Case cases[] = {
        {CallLogWhereCondition::All, 0, {12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1}},
        {CallLogWhereCondition::All, 2, {12, 11}},
        {CallLogWhereCondition::All, 20, {12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1}},
        {CallLogWhereCondition::Missed, 0, {10, 7, 4, 1}},
        // The cap counts records read, not records kept.
        {CallLogWhereCondition::Missed, 2, {}},
        {CallLogWhereCondition::Missed, 20, {10, 7, 4, 1}},
        {CallLogWhereCondition::Incoming, 0, {11, 8, 5, 2}},
        {CallLogWhereCondition::Incoming, 2, {11}},
        {CallLogWhereCondition::Outgoing, 2, {12}},
        {CallLogWhereCondition::Outgoing, 12, {12, 9, 6, 3}},
        {4, 0, {}},
        {-1, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "filter " << c.filter << ", cap " << c.cap);
        CallLogDatabase database;
        database.SetLastNumberOfCalls(c.cap);
        // The condition is a temporary that is gone after this statement, while the result is read
        // on the next line.
        const auto result = database.Select(Filter(c.filter).get(), nullptr);
        EXPECT_EQ(Starts(*result), c.starts);
    }
    CallLogDatabase database;
    // Without a condition every record is kept, as with the filter All.
    EXPECT_EQ(database.Select(nullptr, nullptr)->GetCount(), 12u);
}

TEST_F(CallLogDatabaseTest, AnEmptyLogGivesAnEmptyResultAndIsClosed) {
    CallLogDatabase database;
    const auto result = database.Select(nullptr, nullptr);
    EXPECT_EQ(result->GetCount(), 0u);
    // The journal is compared as a whole, so it also proves that nothing was read: one open, one
    // seek, one close, all on handle 1.
    EXPECT_EQ(calllog::Journal(), (std::vector<std::string>{"Open 1", "Seek 1 4 0", "Close 1"}));
}

TEST_F(CallLogDatabaseTest, PhoneFailuresThrowWithTheirLineAfterTheLogIsClosed) {
    AddTwelveCalls();
    struct Case {
        calllog::Call call;
        int nth;
        std::int32_t line;
    };
    // Seeks: the first goes to the end, the next ones to each record.
    const Case cases[] = {{calllog::Call::Open, 1, 42},
                          {calllog::Call::Seek, 3, 62},
                          {calllog::Call::Read, 2, 66},
                          {calllog::Call::Close, 1, 75}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // Cleared for each row so that the last journal line below belongs to this row's query.
        calllog::ClearJournal();
        calllog::InjectFailure(c.call, static_cast<platform::HRESULT>(0x80070005u), c.nth);
        CallLogDatabase database;
        try {
            database.Select(nullptr, nullptr);
            ADD_FAILURE() << "no exception";
        } catch (const Parvel::Exception& failure) {
            EXPECT_EQ(Utf8(failure.GetMessage()), "0x80070005");
            EXPECT_EQ(Utf8(failure.GetFunction()), "Parvel::database::CallLogDatabase::Select");
            // GetCode carries the line number given when the exception is thrown, so the expected
            // value tells which of the phone calls failed.
            EXPECT_EQ(failure.GetCode(), c.line);
        }
        const std::vector<std::string> journal = calllog::Journal();
        // A failed open yields no handle, so there is nothing to close. In the other rows the
        // close must be the last phone call made, even when the close itself is what fails.
        if (c.call != calllog::Call::Open) {
            ASSERT_FALSE(journal.empty());
            EXPECT_EQ(journal.back().rfind("Close ", 0), 0u) << journal.back();
        }
    }
    // Every handle was closed: closing one again is refused.
    for (const platform::CallLogHandle handle : {1u, 2u, 3u}) {
        EXPECT_EQ(platform::PhoneCloseCallLog(handle), platform::E_INVALIDARG) << handle;
    }
}

// Each row makes one unsupported call on a condition that already holds filter 2. The type of the
// value selects the overload: text, date and bool are refused outright, while an integer is
// refused for a wrong operator or field name.
TEST_F(CallLogDatabaseTest, OnlyTheFilterConditionIsAccepted) {
    using Parvel::database::BooleanOperator;
    struct Case {
        std::function<void(CallLogWhereCondition&)> set;
        const char* message;
        const char* function;
        std::int32_t line;
    };
    const Bstrlib::BString filter(u"Filter");
    const Case cases[] = {
        {[&](CallLogWhereCondition& c) { c.SetCondition(filter, Operator::Equals, Bstrlib::BString(u"1")); },
         "There are no string properties on CallLog Queries", "SetCondition", 10},
        {[&](CallLogWhereCondition& c) { c.SetCondition(filter, Operator::Equals, boost::gregorian::date(2020, 1, 1)); },
         "There are no date properties on CallLog Queries", "SetCondition", 15},
        {[&](CallLogWhereCondition& c) { c.SetCondition(filter, Operator::GT, std::int32_t{1}); }, "Unexpected Operator",
         "SetCondition", 22},
        {[&](CallLogWhereCondition& c) { c.SetCondition(Bstrlib::BString(u"Filters"), Operator::Equals, std::int32_t{1}); },
         "Unexpected FieldName for CallLog Queries", "SetCondition", 31},
        {[&](CallLogWhereCondition& c) { c.SetCondition(filter, Operator::Equals, true); },
         "There are no bool properties on CallLog Queries", "SetCondition", 37},
        {[&](CallLogWhereCondition& c) { c.Join(BooleanOperator::And, boost::make_shared<CallLogWhereCondition>()); },
         "Join Condition Not Supported in CallLog Queries", "Join", 42},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        CallLogWhereCondition condition;
        condition.SetCondition(filter, Operator::Equals, std::int32_t{2});
        try {
            c.set(condition);
            ADD_FAILURE() << "no exception";
        } catch (const Parvel::Exception& failure) {
            EXPECT_EQ(Utf8(failure.GetMessage()), c.message);
            EXPECT_EQ(Utf8(failure.GetFunction()), std::string("Parvel::database::CallLogWhereCondition::") + c.function);
            EXPECT_EQ(failure.GetCode(), c.line);
        }
        // A refused call must leave the earlier filter in place, so the check comes after the
        // exception has been handled.
        EXPECT_EQ(condition.GetFilter(), 2);
    }
    CallLogWhereCondition condition;
    // The field name is compared without regard to case. The value is not limited to known
    // filters: 77 is stored as it is.
    condition.SetCondition(Bstrlib::BString(u"filter"), Operator::Equals, std::int32_t{1});
    EXPECT_EQ(condition.GetFilter(), 1);
    condition.SetCondition(Bstrlib::BString(u"FILTER"), Operator::Equals, std::int32_t{77});
    EXPECT_EQ(condition.GetFilter(), 77);
}

TEST_F(CallLogDatabaseTest, DeleteRemovesTheFirstRecordWithTheEntrysTimes) {
    // Two records with the same times, and one other.
    calllog::AddCall(Call(CallDirection::Incoming, 5, u"1"));
    calllog::AddCall(Call(CallDirection::Missed, 7));
    calllog::AddCall(Call(CallDirection::Outgoing, 5, u"2"));
    CallLogDatabase database;
    const auto result = database.Select(nullptr, nullptr);
    ASSERT_EQ(result->GetCount(), 3u);
    // The result is newest first, so index 0 is the outgoing call, 1 the missed one and 2 the
    // older incoming one that shares the outgoing call's times.
    CallLogContact* duplicate = result->GetItem(2);

    // The newest record with those times goes first, whichever entry asked.
    EXPECT_EQ(database.Delete(duplicate), DatabaseOperationResult::Success);
    EXPECT_EQ(calllog::Calls(), (std::vector<CallLogEntry>{Call(CallDirection::Missed, 7), Call(CallDirection::Incoming, 5, u"1")}));
    EXPECT_EQ(database.Delete(duplicate), DatabaseOperationResult::Success);
    EXPECT_EQ(database.Delete(duplicate), DatabaseOperationResult::Unknown);
    EXPECT_EQ(calllog::Calls(), std::vector<CallLogEntry>{Call(CallDirection::Missed, 7)});
    // The entry itself is untouched.
    EXPECT_EQ(duplicate->GetEntry().startTime, 5000u);

    calllog::InjectFailure(calllog::Call::DeleteRecord, static_cast<platform::HRESULT>(0x80004005u));
    // The injected failure applies to one deletion and leaves the record in the log, so the same
    // request succeeds on the next line.
    EXPECT_EQ(database.Delete(result->GetItem(1)), DatabaseOperationResult::Unknown);
    EXPECT_EQ(database.Delete(result->GetItem(1)), DatabaseOperationResult::Success);
    EXPECT_EQ(database.Delete(nullptr), DatabaseOperationResult::Unknown);

    EXPECT_EQ(database.Insert(result->GetItem(0)), DatabaseOperationResult::InvalidOperation);
    EXPECT_EQ(database.Update(result->GetItem(0)), DatabaseOperationResult::InvalidOperation);
    // The deletions above emptied the log, so two calls are added to give DeleteAll something to
    // remove.
    calllog::AddCalls({Call(CallDirection::Missed, 1), Call(CallDirection::Missed, 2)});
    database.DeleteAll();
    EXPECT_TRUE(calllog::Calls().empty());
}

TEST_F(CallLogDatabaseTest, EntriesCarryTheirContactAndLocalTimes) {
    const platform::pim::CEOID ann =
        store::AddContact(store::ContactSpec().Text(0x0080001F, u"Ann").Text(0x0096001F, u"+44 (20) 555-0101"));
    // The number is written differently from the contact's, but both come down to the digits
    // 44205550101, so the look-up has to match by digits and not by text.
    CallLogEntry entry = Call(CallDirection::Incoming, 1, u"442055501 01");
    // 14 December 2026, 21:30:15 UTC.
    platform::SYSTEMTIME utc{2026, 12, 1, 14, 21, 30, 15, 0};
    platform::FILETIME start{};
    ASSERT_TRUE(platform::SystemTimeToFileTime(&utc, &start));
    entry.startTime = platform::FileTimeToUInt64(start);
    entry.endTime = 0;
    entry.flags = platform::kCallConnected | platform::kCallRoaming;
    entry.name = u"Ann Caller";
    calllog::AddCall(entry);
    // Added last, so it is the newest record and comes out at index 0, ahead of the call with the
    // contact.
    calllog::AddCall(Call(CallDirection::Missed, 2));

    CallLogDatabase database;
    const auto result = database.Select(nullptr, nullptr);
    ASSERT_EQ(result->GetCount(), 2u);

    // No number: no look-up, no contact, no texts.
    const CallLogContact* unknown = result->GetItem(0);
    EXPECT_TRUE(unknown->IOMMissedCall());
    EXPECT_FALSE(unknown->GetNumber().HasValue);
    EXPECT_FALSE(unknown->GetPoomContact().HasValue);
    EXPECT_FALSE(unknown->GetName().HasValue);
    const std::vector<std::string> journal = store::Journal();
    const auto lookUps = std::count_if(journal.begin(), journal.end(), [](const std::string& line) {
        return line.rfind("FindMatchingContact", 0) == 0;
    });
    // Two records were read but one look-up was made, the one for the call with a number. It is
    // counted before the second entry is asked for its contact, so the look-up was already done by
    // Select.
    EXPECT_EQ(lookUps, 1);

    const CallLogContact* call = result->GetItem(1);
    EXPECT_TRUE(call->IOMIncomingCall());
    EXPECT_FALSE(call->IOMMissedCall());
    EXPECT_FALSE(call->IOMOutgoingCall());
    EXPECT_FALSE(call->GetOutgoing());
    EXPECT_TRUE(call->GetConnected());
    EXPECT_FALSE(call->GetEnded());
    EXPECT_TRUE(call->GetRoaming());
    EXPECT_EQ(Utf8(call->GetNumber().Value), "442055501 01");
    EXPECT_EQ(Utf8(call->GetName().Value), "Ann Caller");
    EXPECT_FALSE(call->GetNote().HasValue);
    ASSERT_TRUE(call->GetPoomContact().HasValue);
    EXPECT_EQ(call->GetPoomContact().Value->GetOid(), ann);

    // Local time is UTC+2; a zero time stays unset.
    const platform::SYSTEMTIME local = call->GetStartTime().GetSystemTime();
    EXPECT_EQ(local.wYear, 2026);
    EXPECT_EQ(local.wMonth, 12);
    EXPECT_EQ(local.wDay, 14);
    EXPECT_EQ(local.wHour, 23);
    EXPECT_EQ(local.wMinute, 30);
    EXPECT_EQ(local.wSecond, 15);
    EXPECT_FALSE(call->GetEndTime().IsSet());
}

TEST_F(CallLogDatabaseTest, EntriesOutliveTheirResultWhileShared) {
    calllog::AddCall(Call(CallDirection::Missed, 3));
    CallLogDatabase database;
    std::shared_ptr<CallLogContact> kept;
    {
        const auto result = database.Select(nullptr, nullptr);
        // GetItemHandle gives a share in the entry, whereas GetItem gives a plain pointer that
        // keeps nothing alive. The same entry is then put into a second result, and both results
        // are gone before it is read below.
        kept = result->GetItemHandle(0);
        EXPECT_EQ(kept.get(), result->GetItem(0));
        const Parvel::database::CallLogQueryResultPtr other(new Parvel::database::CallLogQueryResult);
        other->AddItem(kept);
        EXPECT_EQ(other->GetItem(0), kept.get());
    }
    EXPECT_EQ(kept->GetEntry().startTime, 3000u);
}

TEST_F(CallLogDatabaseTest, PlacedCallsJoinTheLogAsTheNewestOutgoingCall) {
    calllog::AddCall(Call(CallDirection::Missed, 1));
    // The structure starts with its own size, as is usual for platform structures; number and name
    // are the parts looked for in the log afterwards.
    const platform::PHONEMAKECALLINFO request{sizeof(platform::PHONEMAKECALLINFO), 1, u"5550100", nullptr, u"Bo", nullptr};
    ASSERT_EQ(platform::PhoneMakeCall(&request), platform::S_OK);
    const std::vector<CallLogEntry> calls = calllog::Calls();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].direction, CallDirection::Outgoing);
    EXPECT_EQ(calls[0].number, std::u16string(u"5550100"));
    EXPECT_EQ(calls[0].name, std::u16string(u"Bo"));
    // The start time comes from the moment of the call, so the test asks only that it is set.
    EXPECT_NE(calls[0].startTime, 0u);
}

}  // namespace
}  // namespace call_log_test
