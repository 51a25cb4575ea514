// Mail conditions and message loading at folder sizes the message pages meet.
//   BM_JoinIsMatch / BM_HandWrittenMatch: a three-condition join over 100,000 contents-table rows, against a
//   hand-written test of the same columns (goal: within 2x).
//   BM_LoadProperties/<folder size>: loading 20 messages of a folder of 1k to 100k messages (goal: flat).

#include "platform/MessageStore.h"
#include "query/MailWhereCondition.h"
#include "store/MailMessage.h"

#include <benchmark/benchmark.h>
#include <boost/make_shared.hpp>

#include <memory>
#include <string>
#include <vector>

namespace {

namespace mapi = platform::mapi;
namespace tags = platform::mapi::tags;
namespace store_sim = platform::message_store_simulation;
using Bstrlib::BString;
using Parvel::database::BooleanOperator;
using Parvel::database::MailWhereCondition;
using Parvel::database::Operator;

constexpr int kRows = 100000;

// Sender names cycle through 26 letters and every third subject, starting with row 0, is "Dinner",
// so a row matches when i % 26 is 0 or 1 and i % 3 is not 0. That is 4 rows in each 78, or 5129 of
// the 100,000.
std::vector<mapi::Row> MakeRows() {
    std::vector<mapi::Row> rows;
    rows.reserve(kRows);
    for (int i = 0; i < kRows; ++i) {
        const std::u16string n = u"sender" + std::u16string(1, static_cast<char16_t>(u'a' + i % 26));
        // The order of the columns matters: BM_HandWrittenMatch reads the sender name at index 1
        // and the subject at index 3.
        rows.push_back({mapi::PropValue::Binary(tags::kEntryId, {1, 2, 3, 4}), mapi::PropValue::Text(tags::kSenderName, n),
                        mapi::PropValue::Text(tags::kSenderEmailAddress, n + u"@example.org"),
                        mapi::PropValue::Text(tags::kSubject, i % 3 ? u"Lunch" : u"Dinner"),
                        mapi::PropValue::Time(tags::kDeliveryTime, 130000000000000000ull),
                        mapi::PropValue::Long(tags::kSize, i), mapi::PropValue::Text(tags::kMessageClass, u"IPM.Note"),
                        mapi::PropValue::Long(tags::kMessageFlags, 0), mapi::PropValue::Long(tags::kMessageStatus, 0)});
    }
    return rows;
}

// Built on the first call and then shared by both match benchmarks, so they test identical data.
const std::vector<mapi::Row>& Rows() {
    static const std::vector<mapi::Row> rows = MakeRows();
    return rows;
}

// Makes one comparison of a field with a value, the unit that BM_JoinIsMatch joins into its
// three-part condition.
boost::shared_ptr<MailWhereCondition> Text(const char16_t* field, Operator op, const char16_t* value) {
    auto condition = boost::make_shared<MailWhereCondition>();
    condition->SetCondition(BString(field), op, BString(value));
    return condition;
}

// Sender is "sendera" or "senderb", and the subject is "Lunch".
void BM_JoinIsMatch(benchmark::State& state) {
    auto condition = Text(u"Sender", Operator::Equals, u"sendera");
    condition->Join(BooleanOperator::Or, Text(u"Sender", Operator::Equals, u"senderb"));
    condition->Join(BooleanOperator::And, Text(u"Subject", Operator::Equals, u"Lunch"));
    // Builds the rows before timing starts; otherwise the first iteration would also pay for
    // making 100,000 of them.
    Rows();
    for (auto _ : state) {
        int matches = 0;
        // A return of 0 from IsMatch is counted as a match.
        for (const mapi::Row& row : Rows()) matches += condition->IsMatch(row, true) == 0;
        benchmark::DoNotOptimize(matches);
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_JoinIsMatch)->Unit(benchmark::kMillisecond);

void BM_HandWrittenMatch(benchmark::State& state) {
    const std::u16string a = u"sendera";
    const std::u16string b = u"senderb";
    const std::u16string lunch = u"Lunch";
    Rows();
    for (auto _ : state) {
        int matches = 0;
        for (const mapi::Row& row : Rows()) {
            const std::u16string& sender = row[1].text;
            // The parentheses are needed because && binds tighter than ||. Without them row 0,
            // "sendera" with subject "Dinner", would count as a match.
            matches += (sender == a || sender == b) && row[3].text == lunch;
        }
        benchmark::DoNotOptimize(matches);
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_HandWrittenMatch)->Unit(benchmark::kMillisecond);

// Filling the folder, logging on and opening the store all happen before the timed loop, so the
// folder's size can show only in the cost of the loads themselves.
void BM_LoadProperties(benchmark::State& state) {
    store_sim::Reset();
    store_sim::SetDeterministic(true);
    const mapi::EntryId storeId = store_sim::AddStore(u"SMS");
    const mapi::EntryId inbox = store_sim::Inbox(storeId);
    std::vector<mapi::EntryId> entries;
    for (std::int64_t i = 0; i < state.range(0); ++i) {
        store_sim::MessageSpec spec;
        spec.Class(u"IPM.SMStext").Sender(u"Anna", u"+4611111").Subject(u"hello").DeliveryTime(1).Recipient(1, u"Me");
        entries.push_back(store_sim::DeliverMessage(inbox, spec));
    }
    store_sim::DeliverNotifications();
    mapi::MAPIInitialize();
    std::unique_ptr<mapi::Session> session;
    mapi::MAPILogonEx(&session);
    std::unique_ptr<mapi::MsgStore> opened;
    session->OpenMsgStore(storeId, 0, &opened);
    // Turned into shared ownership because the same open store is handed to each message loaded
    // below.
    std::shared_ptr<mapi::MsgStore> store(std::move(opened));
    for (auto _ : state) {
        for (std::size_t i = 0; i < 20; ++i) {
            // Spreads the 20 picks evenly over the folder: with 1000 entries they are 0, 50, 100
            // and so on up to 950. The folder must not be empty, or index 0 would be out of range.
            const mapi::EntryId& entry = entries[i * entries.size() / 20];
            // A new object for each load, so no properties held by an earlier message object can
            // be reused.
            Parvel::database::MailMessage message;
            message.SetID(Parvel::database::MessageID(static_cast<std::uint32_t>(entry.size()), entry.data()), store);
            benchmark::DoNotOptimize(message.LoadProperties(false));
        }
        // Runs inside the timed loop, once per 20 loads, so its cost is part of the result.
        store_sim::ClearJournal();
    }
    state.SetItemsProcessed(state.iterations() * 20);
    session->Logoff(0);
    mapi::MAPIUninitialize();
}
BENCHMARK(BM_LoadProperties)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

}  // namespace
