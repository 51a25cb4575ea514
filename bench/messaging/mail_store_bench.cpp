// The mail store at the sizes the message pages meet.
//   BM_Select / BM_BareRead: selecting a 100,000-message inbox, against reading the same rows from the store
//   in sets of 10 with nothing else (goal: within 2x).
//   BM_GetItemPage/<inbox size>: a page of 20 messages read with GetItem, each loaded by that first access
//   (goal: flat from 1k to 100k). Pages are taken all over one result; once every page was read, a new result
//   is selected (not timed).
//   BM_ThreadPerEntry/<messages>: building a conversation, per message (goal: flat).

#include "platform/MessageStore.h"
#include "store/MailDatabase.h"
#include "tarnwell/ThreadDispatcher.h"
#include "thread/MessageThreader.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace {

namespace mapi = platform::mapi;
namespace tags = platform::mapi::tags;
namespace store_sim = platform::message_store_simulation;
using Parvel::database::MailDatabase;

// The process's UI-thread dispatcher, as the shell registers it.
CThreadDispatcher& MainDispatcher() {
    static CThreadDispatcher dispatcher;
    CThreadDispatcher::RegisterMainDispatcher(&dispatcher);
    return dispatcher;
}

// A fresh "SMS" store whose inbox holds `count` text messages from `address`.
mapi::EntryId FillInbox(std::int64_t count, const char16_t* address) {
    store_sim::Reset();
    store_sim::SetDeterministic(true);
    const mapi::EntryId store = store_sim::AddStore(u"SMS");
    const mapi::EntryId inbox = store_sim::Inbox(store);
    for (std::int64_t i = 0; i < count; ++i) {
        store_sim::MessageSpec spec;
        spec.Class(u"IPM.SMStext").Sender(u"Anna", address).Subject(u"hello")
            .DeliveryTime(130000000000000000ull + static_cast<std::uint64_t>(i) * 10000000ull)
            .Flags(0).Status(0).Recipient(1, u"Me");
        store_sim::DeliverMessage(inbox, spec);
    }
    store_sim::ClearJournal();
    return store;
}

constexpr std::int64_t kInbox = 100000;

void BM_Select(benchmark::State& state) {
    MainDispatcher();
    FillInbox(kInbox, u"+4611111");
    MailDatabase database(u"SMS", nullptr);
    for (auto _ : state) {
        auto result = database.Select(nullptr, nullptr);
        benchmark::DoNotOptimize(result->GetCount());
        store_sim::ClearJournal();
    }
    state.SetItemsProcessed(state.iterations() * kInbox);
}
BENCHMARK(BM_Select)->Unit(benchmark::kMillisecond);

void BM_BareRead(benchmark::State& state) {
    const mapi::EntryId storeId = FillInbox(kInbox, u"+4611111");
    mapi::MAPIInitialize();
    std::unique_ptr<mapi::Session> session;
    mapi::MAPILogonEx(&session);
    std::unique_ptr<mapi::MsgStore> store;
    session->OpenMsgStore(storeId, 0, &store);
    mapi::EntryId inboxId;
    store->GetReceiveFolder(mapi::kUnicode, &inboxId);
    const std::vector<mapi::ULONG> columns = {tags::kEntryId,      tags::kSenderName,   tags::kSenderEmailAddress,
                                              tags::kSubject,      tags::kDeliveryTime, tags::kSize,
                                              tags::kMessageClass, tags::kMessageFlags, tags::kMessageStatus};
    for (auto _ : state) {
        std::unique_ptr<mapi::Folder> inbox;
        store->OpenEntry(inboxId, 0, &inbox);
        std::unique_ptr<mapi::Table> table;
        inbox->GetContentsTable(0, &table);
        table->SetColumns(columns);
        mapi::ULONG remaining = 0;
        table->GetRowCount(&remaining);
        std::size_t read = 0;
        while (remaining > 0) {
            const mapi::ULONG asked = remaining < 10 ? remaining : 10;
            remaining -= asked;
            std::vector<mapi::Row> rows;
            table->QueryRows(static_cast<std::int32_t>(asked), &rows);
            read += rows.size();
        }
        benchmark::DoNotOptimize(read);
        store_sim::ClearJournal();
    }
    state.SetItemsProcessed(state.iterations() * kInbox);
    session->Logoff(0);
    mapi::MAPIUninitialize();
}
BENCHMARK(BM_BareRead)->Unit(benchmark::kMillisecond);

constexpr std::uint32_t kPage = 20;

// Reads page `page` of the result: its first access loads each message. Kept out of line so that an instruction
// count can be taken of exactly this (callgrind --toggle-collect='*ReadPage*').
[[gnu::noinline]] void ReadPage(Parvel::database::IQueryResult<Parvel::database::MailMessage>& result,
                                std::uint32_t page) {
    for (std::uint32_t i = 0; i < kPage; ++i) benchmark::DoNotOptimize(result.GetItem(page * kPage + i));
}

void BM_GetItemPage(benchmark::State& state) {
    MainDispatcher();
    FillInbox(state.range(0), u"+4611111");
    MailDatabase database(u"SMS", nullptr);
    Parvel::database::QueryResultPtr<Parvel::database::MailMessage> result;
    std::uint32_t pages = 0;
    std::uint32_t read = 0;
    for (auto _ : state) {
        if (read == pages) {
            state.PauseTiming();
            result.reset();
            result = database.Select(nullptr, nullptr);
            pages = result->GetCount() / kPage;
            read = 0;
            store_sim::ClearJournal();
            state.ResumeTiming();
        }
        // Spread over the result: 7919 is prime, so every page comes once before the next selection.
        ReadPage(*result, static_cast<std::uint32_t>((std::uint64_t{read++} * 7919) % pages));
        store_sim::ClearJournal();
    }
    state.SetItemsProcessed(state.iterations() * kPage);
}
BENCHMARK(BM_GetItemPage)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

// Inbox rows leave the receiver open, so every message is loaded and checked through a posted step.
void BM_ThreadPerEntry(benchmark::State& state) {
    CThreadDispatcher& dispatcher = MainDispatcher();
    FillInbox(state.range(0), u"+4655");
    for (auto _ : state) {
        Parvel::database::MessageThreaderPtr thread(new Parvel::database::MessageThreader(u"bench", u"+4655", nullptr));
        dispatcher.ProcessAll();
        benchmark::DoNotOptimize(thread->GetCount());
        store_sim::ClearJournal();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ThreadPerEntry)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
