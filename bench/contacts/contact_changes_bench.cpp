// What a single contact change costs once the contacts store keeps it in its file, as a running shell does, with
// what every change is followed by there: an incoming call or message looking its number up, and the favourites
// page's live restricted view counted. At 1k, 10k and 100k contacts:
//   BM_AddLookUpCount: a new contact saved, its number looked up, the favourites counted;
//   BM_ChangeLookUpCount: a contact's name and number changed, then the same;
// against bare SQLite doing the same in the same run and at the same durability (write-ahead log, full sync):
// the row (and the store's counter) written in one transaction, the number found through an index and the
// favourites counted through an index (BM_Bare...). Goal: 100k within 2x of 1k, and within 3x bare.
// The store keeps no journal, as in a running shell.

#include "../TemporaryFolder.h"

#include "platform/ContactStore.h"
#include "platform/Journals.h"
#include "platform/Text.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

namespace pim = platform::pim;
namespace store = platform::contact_store_simulation;

constexpr pim::CEPROPID kFileAs = 0x0080001F;
constexpr pim::CEPROPID kFirstName = 0x0082001F;
constexpr pim::CEPROPID kMobile = 0x0096001F;
constexpr pim::CEPROPID kEmail1 = 0x0090001F;
// One contact in a thousand is a favourite.
constexpr int kFavouriteEvery = 1000;

std::u16string U16(const std::string& text) { return platform::Utf8ToUtf16(text); }
std::string Number(int i) { return "+46 70 " + std::to_string(1000000 + i); }

// A temporary folder for the benchmark's files, removed at exit.
const std::filesystem::path& Folder() {
    static const TemporaryFolder folder("parvel-contact-changes");
    return folder.path();
}

// The store in its file with `size` contacts, the application, and the favourites' live view.
class Store {
public:
    static Store& Of(int size) {
        static std::unique_ptr<Store> current;
        if (current == nullptr || current->size_ != size) {
            current.reset();
            current.reset(new Store(size));
        }
        return *current;
    }
    ~Store() {
        favourites_.reset();
        application_.reset();
        store::Reset();
    }

    pim::Application& application() { return *application_; }
    pim::Items& favourites() { return *favourites_; }
    pim::CEPROPID favourite() const { return favourite_; }
    int size() const { return size_; }

private:
    explicit Store(int size) : size_(size) {
        platform::journals::KeepLatest(0);
        store::Reset();
        const std::filesystem::path file = Folder() / ("contacts-" + std::to_string(size) + ".db");
        const bool filled = std::filesystem::exists(file);
        if (!store::UseStoreFile(file, "")) throw std::runtime_error("the store file cannot be had");
        favourite_ = store::DefineNamedProperty(u"Favorite", pim::kTypeBool);
        if (!filled) {
            std::vector<store::ContactSpec> specs(static_cast<std::size_t>(size));
            for (int i = 0; i < size; ++i) {
                specs[static_cast<std::size_t>(i)]
                    .Text(kFileAs, U16("Person " + std::to_string(i)))
                    .Text(kFirstName, u"First")
                    .Text(kMobile, U16(Number(i)))
                    .Text(kEmail1, u"someone@example.org")
                    .Bool(favourite_, i % kFavouriteEvery == 0);
            }
            if (!store::AddContactsQuietly(specs)) throw std::runtime_error("the store did not keep the contacts");
        }
        if (pim::CreateApplication(&application_) != platform::S_OK) throw std::runtime_error("no application");
        std::unique_ptr<pim::Folder> folder;
        pim::ItemsPtr all;
        if (application_->GetDefaultFolder(pim::kContactsFolder, &folder) != platform::S_OK ||
            folder->GetItems(&all) != platform::S_OK ||
            all->Restrict(u"[Favorite] = TRUE", &favourites_) != platform::S_OK) {
            throw std::runtime_error("no favourites view");
        }
        // The favourites' list and the number index exist before the first change, as in a running shell.
        int count = 0;
        favourites_->GetCount(&count);
        pim::ItemPtr found;
        pim::FindMatchingContact(application_.get(), U16(Number(0)), pim::kMatchPhoneNumbers, &found, nullptr);
    }

    int size_;
    std::unique_ptr<pim::Application> application_;
    pim::ItemsPtr favourites_;
    pim::CEPROPID favourite_ = 0;
};

// The number looked up and the favourites counted, as after every change in the shell.
void LookUpAndCount(benchmark::State& state, Store& store, const std::string& number) {
    pim::ItemPtr found;
    pim::CEPROPID matched = 0;
    if (pim::FindMatchingContact(&store.application(), U16(number), pim::kMatchPhoneNumbers, &found, &matched) !=
        platform::S_OK) {
        state.SkipWithError("the number was not found");
    }
    int count = 0;
    if (store.favourites().GetCount(&count) != platform::S_OK || count == 0) state.SkipWithError("no favourites");
    benchmark::DoNotOptimize(count);
}

void BM_AddLookUpCount(benchmark::State& state) {
    Store& store = Store::Of(static_cast<int>(state.range(0)));
    int next = store.size();
    for (auto _ : state) {
        const std::string number = Number(next++);
        pim::ItemPtr item;
        store.application().CreateItem(pim::kContactItem, &item);
        item->SetProps({pim::PropValue::Text(kFileAs, u"New person"), pim::PropValue::Text(kFirstName, u"New"),
                        pim::PropValue::Text(kMobile, U16(number)), pim::PropValue::Bool(store.favourite(), false)});
        if (item->Save() != platform::S_OK) state.SkipWithError("not saved");
        LookUpAndCount(state, store, number);
        // The store stays at its size.
        state.PauseTiming();
        if (item->Delete() != platform::S_OK) state.SkipWithError("not deleted");
        state.ResumeTiming();
    }
}

void BM_ChangeLookUpCount(benchmark::State& state) {
    Store& store = Store::Of(static_cast<int>(state.range(0)));
    const int changed = store.size() / 2 + 1;
    int round = 0;
    for (auto _ : state) {
        const std::string number = Number(store.size() + (++round % 2));
        pim::ItemPtr item;
        store.application().GetItemFromOid(static_cast<pim::CEOID>(changed), &item);
        item->SetProps({pim::PropValue::Text(kFileAs, round % 2 == 0 ? u"Changed A" : u"Changed B"),
                        pim::PropValue::Text(kMobile, U16(number))});
        if (item->Save() != platform::S_OK) state.SkipWithError("not saved");
        LookUpAndCount(state, store, number);
    }
}

// Bare SQLite: the same rows (a record blob the size of the store's, the number and the favourite flag in
// indexed columns), the same pragmas as the store file.
class Bare {
public:
    explicit Bare(int size) : size_(size) {
        const std::filesystem::path file = Folder() / ("bare-" + std::to_string(size) + ".db");
        std::filesystem::remove(file);
        sqlite3_open(file.c_str(), &db_);
        Run("PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL;"
            "CREATE TABLE meta(name TEXT PRIMARY KEY, value INTEGER NOT NULL);"
            "CREATE TABLE contacts(oid INTEGER PRIMARY KEY, record BLOB NOT NULL, phone TEXT, favourite INTEGER);"
            "CREATE INDEX contacts_phone ON contacts(phone); CREATE INDEX contacts_favourite ON contacts(favourite);");
        sqlite3_prepare_v2(db_, "INSERT OR REPLACE INTO contacts VALUES(?1, ?2, ?3, ?4)", -1, &write_, nullptr);
        sqlite3_prepare_v2(db_, "INSERT OR REPLACE INTO meta VALUES('next', ?1)", -1, &counter_, nullptr);
        sqlite3_prepare_v2(db_, "SELECT oid FROM contacts WHERE phone = ?1 ORDER BY oid LIMIT 1", -1, &find_, nullptr);
        sqlite3_prepare_v2(db_, "SELECT count(*) FROM contacts WHERE favourite = 1", -1, &count_, nullptr);
        sqlite3_prepare_v2(db_, "DELETE FROM contacts WHERE oid = ?1", -1, &erase_, nullptr);
        Run("BEGIN");
        for (int i = 0; i < size; ++i) Write(i + 1, Number(i), i % kFavouriteEvery == 0);
        Run("COMMIT");
    }
    ~Bare() {
        for (sqlite3_stmt* statement : {write_, counter_, find_, count_, erase_}) sqlite3_finalize(statement);
        sqlite3_close(db_);
    }

    // One transaction: the row and the counter.
    void Save(int oid, const std::string& phone) {
        Run("BEGIN");
        Write(oid, phone, false);
        sqlite3_bind_int(counter_, 1, size_ + 2);
        Step(counter_);
        Run("COMMIT");
    }
    void LookUpAndCount(benchmark::State& state, const std::string& phone) {
        sqlite3_bind_text(find_, 1, phone.c_str(), -1, SQLITE_STATIC);
        if (sqlite3_step(find_) != SQLITE_ROW) state.SkipWithError("the number was not found");
        sqlite3_reset(find_);
        if (sqlite3_step(count_) != SQLITE_ROW || sqlite3_column_int(count_, 0) == 0) state.SkipWithError("none");
        sqlite3_reset(count_);
    }
    void Erase(int oid) {
        sqlite3_bind_int(erase_, 1, oid);
        Step(erase_);
    }
    int size() const { return size_; }

private:
    void Run(const char* sql) { sqlite3_exec(db_, sql, nullptr, nullptr, nullptr); }
    static void Step(sqlite3_stmt* statement) {
        sqlite3_step(statement);
        sqlite3_reset(statement);
    }
    void Write(int oid, const std::string& phone, bool favourite) {
        static const std::vector<std::uint8_t> record(160, 0x41);
        sqlite3_bind_int(write_, 1, oid);
        sqlite3_bind_blob(write_, 2, record.data(), static_cast<int>(record.size()), SQLITE_STATIC);
        sqlite3_bind_text(write_, 3, phone.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int(write_, 4, favourite ? 1 : 0);
        Step(write_);
    }

    int size_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* write_ = nullptr;
    sqlite3_stmt* counter_ = nullptr;
    sqlite3_stmt* find_ = nullptr;
    sqlite3_stmt* count_ = nullptr;
    sqlite3_stmt* erase_ = nullptr;
};

Bare& BareOf(int size) {
    static std::map<int, std::unique_ptr<Bare>> bares;
    std::unique_ptr<Bare>& bare = bares[size];
    if (bare == nullptr) bare = std::make_unique<Bare>(size);
    return *bare;
}

void BM_BareAddLookUpCount(benchmark::State& state) {
    Bare& bare = BareOf(static_cast<int>(state.range(0)));
    int next = bare.size();
    for (auto _ : state) {
        const std::string number = Number(next++);
        bare.Save(bare.size() + 1, number);
        bare.LookUpAndCount(state, number);
        state.PauseTiming();
        bare.Erase(bare.size() + 1);
        state.ResumeTiming();
    }
}

void BM_BareChangeLookUpCount(benchmark::State& state) {
    Bare& bare = BareOf(static_cast<int>(state.range(0)));
    int round = 0;
    for (auto _ : state) {
        const std::string number = Number(bare.size() + (++round % 2));
        bare.Save(bare.size() / 2 + 1, number);
        bare.LookUpAndCount(state, number);
    }
}

}  // namespace

BENCHMARK(BM_AddLookUpCount)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BareAddLookUpCount)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ChangeLookUpCount)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BareChangeLookUpCount)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);
