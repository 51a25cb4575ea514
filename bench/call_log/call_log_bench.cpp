// The call log's costs: a Select of the 20 newest calls (LastNumberOfCalls 20, every call with a number that
// is looked up among 100 contacts) from logs of 1,000 to 100,000 calls. The cap bounds what is read, so the
// cost should stay flat as the log grows.
// The call history page at 1k, 10k and 100k calls, capped at 20 and uncapped: Select and the first 20 calls read
// (number, name, contact), against the bare indexed SQLite query of the same 20 rows (BareSqlitePage.h).
// Uncapped, Select reads every record of the log into its result; goal: at most 20 ms at 100k, within 3x bare
// at 1k.

#include "../BareSqlitePage.h"
#include "CallLogDatabase.h"
#include "PoomDatabase.h"
#include "platform/ContactStore.h"
#include "platform/PhoneCallLog.h"
#include "platform/Text.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

namespace calllog = platform::call_log_simulation;
namespace store = platform::contact_store_simulation;

constexpr platform::pim::CEPROPID kFileAs = 0x0080001F;
constexpr platform::pim::CEPROPID kMobile = 0x0096001F;

std::u16string Number(int i) { return platform::Utf8ToUtf16(std::to_string(5550000 + i)); }

void Fill(int calls) {
    Parvel::services::contacts::PoomDatabase::Shutdown();
    store::Reset();
    calllog::Reset();
    std::vector<store::ContactSpec> contacts(100);
    for (int i = 0; i < 100; ++i) contacts[static_cast<std::size_t>(i)].Text(kFileAs, u"Person").Text(kMobile, Number(i));
    store::AddContactsQuietly(contacts);
    std::vector<platform::CallLogEntry> entries(static_cast<std::size_t>(calls));
    for (int i = 0; i < calls; ++i) {
        platform::CallLogEntry& entry = entries[static_cast<std::size_t>(i)];
        entry.startTime = entry.endTime = 134413668000000000u + static_cast<std::uint64_t>(i) * 600000000u;
        entry.direction = static_cast<platform::CallDirection>(i % 3);
        entry.number = Number(i % 200);  // half of them match a contact
    }
    calllog::AddCalls(entries);
    Parvel::services::contacts::PoomDatabase::Instance();
}

void BM_SelectNewestTwenty(benchmark::State& state) {
    Fill(static_cast<int>(state.range(0)));
    Parvel::database::CallLogDatabase database;
    database.SetLastNumberOfCalls(20);
    for (auto _ : state) {
        const auto result = database.Select(nullptr, nullptr);
        benchmark::DoNotOptimize(result->GetCount());
        calllog::ClearJournal();
        store::ClearJournal();
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * 20);
    Parvel::services::contacts::PoomDatabase::Shutdown();
}
BENCHMARK(BM_SelectNewestTwenty)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

void Page(benchmark::State& state, std::uint32_t cap) {
    Fill(static_cast<int>(state.range(0)));
    Parvel::database::CallLogDatabase database;
    database.SetLastNumberOfCalls(cap);
    for (auto _ : state) {
        const auto result = database.Select(nullptr, nullptr);
        for (std::uint32_t i = 0; i < 20 && i < result->GetCount(); ++i) {
            const Parvel::database::CallLogContact* call = result->GetItem(i);
            benchmark::DoNotOptimize(call->GetNumber());
            benchmark::DoNotOptimize(call->GetPoomContact());
        }
        calllog::ClearJournal();
        store::ClearJournal();
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * 20);
    Parvel::services::contacts::PoomDatabase::Shutdown();
}

void BM_PageUncapped(benchmark::State& state) { Page(state, 0); }
BENCHMARK(BM_PageUncapped)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_PageCapped(benchmark::State& state) { Page(state, 20); }
BENCHMARK(BM_PageCapped)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// The same calls (number, contact name; the start time as the key), the newest 20 first.
void BM_PageBare(benchmark::State& state) {
    bench_bare::BareSqlitePage bare(static_cast<int>(state.range(0)), 2, true, [](int i) {
        return bench_bare::Row{134413668000000000 + static_cast<std::int64_t>(i) * 600000000,
                               {Number(i % 200), u"Person"}, {}};
    });
    for (auto _ : state) benchmark::DoNotOptimize(bare.Read());
    state.SetItemsProcessed(state.iterations() * 20);
}
BENCHMARK(BM_PageBare)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
