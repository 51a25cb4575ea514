// The contacts database's costs:
// - Select with a restriction over 100,000 contacts (one in ten named "Ann"), counting what it selected,
//   against a bare SQLite scan of the same rows counting the same filter;
// - a page of 15 contacts with five getters each, from stores of 1,000 to 100,000 contacts (the result is
//   refreshed every time, so every contact is made and read again).
// - the store's journal after 2,000 contacts pages, kept whole and kept to nothing (as in a running shell);
// - the contacts page at 1k, 10k and 100k contacts: Select (as the people page does it, and in FileAs order) and
//   the result's 15 contacts read with five getters, against the bare indexed SQLite query of the same 15 rows (BareSqlitePage.h);
//   goal: at most 20 ms at 100k, within 2x bare.

#include "../BareSqlitePage.h"
#include "PoomDatabase.h"
#include "PoomSortBy.h"
#include "PoomQueryResult.h"
#include "PoomWhereCondition.h"
#include "platform/ContactStore.h"
#include "platform/Journals.h"
#include "platform/Text.h"

#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sqlite3.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

namespace contacts = Parvel::services::contacts;
namespace pim = platform::pim;
namespace store = platform::contact_store_simulation;

constexpr pim::CEPROPID kFirstName = 0x0082001F;
constexpr pim::CEPROPID kLastName = 0x0084001F;
constexpr pim::CEPROPID kFileAs = 0x0080001F;
constexpr pim::CEPROPID kMobile = 0x0096001F;
constexpr pim::CEPROPID kEmail1 = 0x0090001F;

std::u16string Name(int i) { return i % 10 == 0 ? u"Ann" : u"Person " + platform::Utf8ToUtf16(std::to_string(i)); }

// The store filled with `size` contacts, the database started on it.
void FillStore(int size) {
    contacts::PoomDatabase::Shutdown();
    store::Reset();
    std::vector<store::ContactSpec> specs(static_cast<std::size_t>(size));
    for (int i = 0; i < size; ++i) {
        const std::u16string number = platform::Utf8ToUtf16(std::to_string(5550000 + i));
        specs[static_cast<std::size_t>(i)]
            .Text(kFileAs, Name(i))
            .Text(kFirstName, u"First")
            .Text(kLastName, u"Last")
            .Text(kMobile, number)
            .Text(kEmail1, u"someone@example.org");
    }
    store::AddContactsQuietly(specs);
    contacts::PoomDatabase::Instance();
    store::ClearJournal();
}

void BM_SelectWithRestriction(benchmark::State& state) {
    FillStore(static_cast<int>(state.range(0)));
    contacts::PoomWhereCondition anns;
    anns.SetCondition(Bstrlib::BString(u"FileAs"), Parvel::database::Operator::Equals, Bstrlib::BString(u"ann"));
    for (auto _ : state) {
        const auto result = contacts::PoomDatabase::Instance()->Select(&anns, nullptr);
        benchmark::DoNotOptimize(static_cast<contacts::PoomQueryResult&>(*result).GetStoreCount());
        store::ClearJournal();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SelectWithRestriction)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_BareSqliteScan(benchmark::State& state) {
    sqlite3* handle = nullptr;
    sqlite3_open(":memory:", &handle);
    sqlite3_exec(handle,
                 "CREATE TABLE contacts (oid INTEGER PRIMARY KEY, fileAs TEXT, firstName TEXT, lastName TEXT, "
                 "mobile TEXT, email TEXT)",
                 nullptr, nullptr, nullptr);
    sqlite3_exec(handle, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(handle, "INSERT INTO contacts VALUES (?1, ?2, 'First', 'Last', ?3, 'someone@example.org')", -1,
                       &insert, nullptr);
    for (int i = 0; i < state.range(0); ++i) {
        const std::u16string name = Name(i);
        sqlite3_bind_int(insert, 1, i + 1);
        sqlite3_bind_text16(insert, 2, name.data(), static_cast<int>(name.size() * 2), SQLITE_TRANSIENT);
        sqlite3_bind_int(insert, 3, 5550000 + i);
        sqlite3_step(insert);
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    sqlite3_exec(handle, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_stmt* count = nullptr;
    if (sqlite3_prepare_v2(handle, "SELECT count(*) FROM contacts WHERE fileAs = ?1 COLLATE NOCASE", -1, &count,
                           nullptr) != SQLITE_OK) {
        throw std::runtime_error(sqlite3_errmsg(handle));
    }
    for (auto _ : state) {
        sqlite3_bind_text(count, 1, "ann", -1, SQLITE_STATIC);
        sqlite3_step(count);
        benchmark::DoNotOptimize(sqlite3_column_int(count, 0));
        sqlite3_reset(count);
    }
    sqlite3_finalize(count);
    sqlite3_close(handle);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_BareSqliteScan)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_PageOfFifteenWithFiveGetters(benchmark::State& state) {
    FillStore(static_cast<int>(state.range(0)));
    const auto result = contacts::PoomDatabase::Instance()->Select(nullptr, nullptr);
    auto& query = static_cast<contacts::PoomQueryResult&>(*result);
    for (auto _ : state) {
        query.Refresh();
        for (std::uint32_t i = 0; i < query.GetCount(); ++i) {
            contacts::PoomContact* contact = query.GetItem(i);
            benchmark::DoNotOptimize(contact->GetFileAs());
            benchmark::DoNotOptimize(contact->GetFirstName());
            benchmark::DoNotOptimize(contact->GetLastName());
            benchmark::DoNotOptimize(contact->GetMobileTelephoneNumber());
            benchmark::DoNotOptimize(contact->GetEmail1Address());
        }
        store::ClearJournal();
    }
    state.SetItemsProcessed(state.iterations() * 15);
}
BENCHMARK(BM_PageOfFifteenWithFiveGetters)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

// Reads a contacts page as the page does: the view, then five fields of each of its contacts.
void ReadPage(contacts::PoomSortBy* sortBy) {
    const auto result = contacts::PoomDatabase::Instance()->Select(nullptr, sortBy);
    for (std::uint32_t i = 0; i < result->GetCount(); ++i) {
        contacts::PoomContact* contact = result->GetItem(i);
        benchmark::DoNotOptimize(contact->GetFileAs());
        benchmark::DoNotOptimize(contact->GetFirstName());
        benchmark::DoNotOptimize(contact->GetLastName());
        benchmark::DoNotOptimize(contact->GetMobileTelephoneNumber());
        benchmark::DoNotOptimize(contact->GetEmail1Address());
    }
}

void ContactsPage(benchmark::State& state, contacts::PoomSortBy* sortBy) {
    FillStore(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        ReadPage(sortBy);
        store::ClearJournal();
    }
    state.SetItemsProcessed(state.iterations() * 15);
}

void BM_ContactsPage(benchmark::State& state) { ContactsPage(state, nullptr); }
BENCHMARK(BM_ContactsPage)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_ContactsPageByFileAs(benchmark::State& state) {
    contacts::PoomSortBy byFileAs;
    byFileAs.SORTBY(Bstrlib::BString(u"FileAs"), Parvel::database::SortDirection::Ascending);
    ContactsPage(state, &byFileAs);
}
BENCHMARK(BM_ContactsPageByFileAs)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// What the store's journal holds after contacts pages (Select + 15 contacts, five getters each) at 1,000 contacts
// when nobody reads it: argument 1 keeps it whole (tests, tools), 0 keeps none (a running shell). Counters: journal
// lines and heap bytes (mallinfo2) a page, over the whole run.
void BM_JournalAfterPages(benchmark::State& state) {
    FillStore(1000);
    if (state.range(0) == 0) platform::journals::KeepLatest(0);
    const std::size_t heapBefore = ::mallinfo2().uordblks;
    for (auto _ : state) {
        ReadPage(nullptr);
    }
    const double pages = static_cast<double>(state.iterations());
    state.counters["lines/page"] = static_cast<double>(store::Journal().size()) / pages;
    const double heapAfter = static_cast<double>(::mallinfo2().uordblks);
    state.counters["heap B/page"] = (heapAfter - static_cast<double>(heapBefore)) / pages;
    platform::journals::KeepWhole();
    store::ClearJournal();
}
BENCHMARK(BM_JournalAfterPages)->Arg(1)->Arg(0)->Iterations(2000)->Unit(benchmark::kMicrosecond);

// The same contacts (file-as name as the key, first and last name, mobile number, e-mail), the first by name.
void BM_ContactsBare(benchmark::State& state) {
    bench_bare::BareSqlitePage bare(static_cast<int>(state.range(0)), 4, false, [](int i) {
        return bench_bare::Row{0, {u"First", u"Last", platform::Utf8ToUtf16(std::to_string(5550000 + i)),
                                   u"someone@example.org"},
                               Name(i)};
    }, 15);
    for (auto _ : state) benchmark::DoNotOptimize(bare.Read());
    state.SetItemsProcessed(state.iterations() * 15);
}
BENCHMARK(BM_ContactsBare)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
