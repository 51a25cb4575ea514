// The inbox page at 1k, 10k and 100k messages: Select of the inbox (as the messages page does it, and newest
// first) and the first 20 messages read (sender and body), against the bare indexed SQLite query of the same 20
// rows (BareSqlitePage.h). Select reads the whole folder into its result, ten rows a call, so the page grows with
// the folder: what is left per row is that read (the store projecting each row's nine columns) and the entry id
// kept; the messages are made and loaded only for the 20 rows read.

#include "../BareSqlitePage.h"
#include "platform/MessageStore.h"
#include "query/MailSortBy.h"
#include "store/MailDatabase.h"
#include "store/MailMessage.h"
#include "tarnwell/ThreadDispatcher.h"

#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <string>

namespace {

namespace mapi = platform::mapi;
namespace store_sim = platform::message_store_simulation;
using Parvel::database::MailDatabase;
using Parvel::database::MailSortBy;
using Parvel::database::SortDirection;

constexpr std::uint64_t kFirstDelivery = 130000000000000000ull;

std::u16string Digits(int value) {
    std::u16string text;
    for (char c : std::to_string(value)) text += static_cast<char16_t>(c);
    return text;
}

std::u16string SenderOf(int i) { return u"Sender " + Digits(i % 500); }
std::u16string AddressOf(int i) { return u"+46" + Digits(7000000 + i % 500); }
std::u16string SubjectOf(int i) { return u"Message number " + Digits(i) + u" about lunch"; }

// The process's UI-thread dispatcher, as the shell registers it: every query result takes its key there.
void RegisterMainDispatcher() {
    static CThreadDispatcher dispatcher;
    CThreadDispatcher::RegisterMainDispatcher(&dispatcher);
}

// One store of `count` text messages in its inbox (delivered a minute apart), opened by a database.
struct Inbox {
    std::unique_ptr<MailDatabase> database;

    explicit Inbox(int count) {
        store_sim::Reset();
        store_sim::SetDeterministic(true);
        const mapi::EntryId inbox = store_sim::Inbox(store_sim::AddStore(u"SMS"));
        for (int i = 0; i < count; ++i) {
            store_sim::MessageSpec spec;
            spec.Class(u"IPM.SMStext")
                .Sender(SenderOf(i), AddressOf(i))
                .Subject(SubjectOf(i))
                .DeliveryTime(kFirstDelivery + static_cast<std::uint64_t>(i) * 600000000u)
                .Recipient(1, u"Me");
            store_sim::DeliverMessage(inbox, spec);
        }
        store_sim::DeliverNotifications();
        database = std::make_unique<MailDatabase>(u"SMS", nullptr);
    }
};

void Page(benchmark::State& state, MailSortBy* sortBy) {
    RegisterMainDispatcher();
    Inbox inbox(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        const auto result = inbox.database->Select(nullptr, sortBy);
        for (std::uint32_t i = 0; i < 20 && i < result->GetCount(); ++i) {
            Parvel::database::MailMessage* message = result->GetItem(i);
            benchmark::DoNotOptimize(message->GetSender());
            benchmark::DoNotOptimize(message->GetBody());
        }
        store_sim::ClearJournal();
    }
    state.SetItemsProcessed(state.iterations() * 20);
    inbox.database.reset();
    store_sim::Reset();
}

void BM_InboxPage(benchmark::State& state) { Page(state, nullptr); }
BENCHMARK(BM_InboxPage)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_InboxPageNewestFirst(benchmark::State& state) {
    MailSortBy newestFirst;
    newestFirst.SORTBY(u"DeliveryTime", SortDirection::Descending);
    Page(state, &newestFirst);
}
BENCHMARK(BM_InboxPageNewestFirst)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// The same rows (entry, sender, address, subject, class; delivery time as the key), newest 20 first (the
// index serves either order alike).
void BM_InboxBare(benchmark::State& state) {
    bench_bare::BareSqlitePage bare(static_cast<int>(state.range(0)), 4, true, [](int i) {
        return bench_bare::Row{static_cast<std::int64_t>(kFirstDelivery / 10000000u) + i * 60,
                               {SenderOf(i), AddressOf(i), SubjectOf(i), u"IPM.SMStext"}, {}};
    });
    for (auto _ : state) benchmark::DoNotOptimize(bare.Read());
    state.SetItemsProcessed(state.iterations() * 20);
}
BENCHMARK(BM_InboxBare)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
