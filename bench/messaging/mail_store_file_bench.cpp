// The messaging store kept in its file, as a running shell keeps it: what each change costs once it is written
// through to the disk.
//   BM_DeliverToFile: a text message arriving in the inbox.
//   BM_MoveInFile: a message moved between the inbox and Sent Items, at 1k and 100k inbox messages (each move
//   takes the message from the end of one folder to the end of the other), against BM_BareMoveInFile: the same
//   SQL on a table of the same rows, with the same pragmas (goal: flat, within 3x bare).
//   BM_ModifyInFile: a message's flags changed.
// The store keeps no journal, as in a running shell.

#include "../TemporaryFolder.h"

#include "platform/Journals.h"
#include "platform/MessageStore.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

namespace tags = platform::mapi::tags;
namespace store_sim = platform::message_store_simulation;

// A store file in a fresh temporary folder, holding one "SMS" store with `messages` inbox messages (seeded in
// one transaction).
class StoreFileRoot {
public:
    explicit StoreFileRoot(int messages) {
        platform::journals::KeepLatest(0);
        store_sim::Reset();
        store_sim::SetDeterministic(true);
        std::string seed = "store\tSMS\tSMS\n";
        for (int i = 0; i < messages; ++i) {
            seed += "message\tinbox\nclass\tIPM.SMStext\nsender\tAnna\t+4611111\nsubject\thello\nflags\t0\n"
                    "recipient\t1\tMe\n";
        }
        if (!store_sim::UseStoreFile(folder_.path() / "messages.db", seed)) {
            throw std::runtime_error("the store file cannot be opened");
        }
        store_ = FindStore();
        if (store_sim::MessageCount(store_sim::Inbox(store_)) != static_cast<std::size_t>(messages)) {
            throw std::runtime_error("the seed did not fill the inbox");
        }
    }
    ~StoreFileRoot() { store_sim::Reset(); }
    StoreFileRoot(const StoreFileRoot&) = delete;
    StoreFileRoot& operator=(const StoreFileRoot&) = delete;

    platform::mapi::EntryId Deliver() {
        store_sim::MessageSpec spec;
        spec.Class(u"IPM.SMStext").Sender(u"Anna", u"+4611111").Subject(u"hello").Flags(0).Recipient(1, u"Me");
        return store_sim::DeliverMessage(store_sim::Inbox(store_), spec);
    }
    const platform::mapi::EntryId& store() const { return store_; }

private:
    static platform::mapi::EntryId FindStore() {
        namespace mapi = platform::mapi;
        std::unique_ptr<mapi::Session> session;
        mapi::MAPIInitialize();
        mapi::MAPILogonEx(&session);
        std::unique_ptr<mapi::Table> stores;
        session->GetMsgStoresTable(0, &stores);
        std::vector<mapi::Row> rows;
        stores->QueryRows(1, &rows);
        session->Logoff(0);
        mapi::MAPIUninitialize();
        if (rows.empty()) throw std::runtime_error("the store file holds no store");
        return rows[0][1].bytes;
    }

    TemporaryFolder folder_{"parvel-mailfile"};
    platform::mapi::EntryId store_;
};

constexpr int kMessages = 200;

void BM_DeliverToFile(benchmark::State& state) {
    StoreFileRoot root(kMessages);
    for (auto _ : state) benchmark::DoNotOptimize(root.Deliver());
}
BENCHMARK(BM_DeliverToFile)->Unit(benchmark::kMicrosecond);

void BM_MoveInFile(benchmark::State& state) {
    StoreFileRoot root(static_cast<int>(state.range(0)));
    const platform::mapi::EntryId message = root.Deliver();
    const platform::mapi::EntryId folders[] = {store_sim::SentItems(root.store()), store_sim::Inbox(root.store())};
    std::size_t next = 0;
    for (auto _ : state) {
        store_sim::MoveMessage(message, folders[next]);
        next ^= 1;
    }
}
BENCHMARK(BM_MoveInFile)->Arg(kMessages)->Arg(1000)->Arg(100000)->Unit(benchmark::kMicrosecond);

// The store file's SQL for the same move, bare: the message's row deleted and written again at the end (a move
// keeps the folder's order as the rows' order), and the entry counter, in one transaction.
void BM_BareMoveInFile(benchmark::State& state) {
    const TemporaryFolder folder("parvel-mailfile");
    sqlite3* db = nullptr;
    sqlite3_open((folder.path() / "bare.db").c_str(), &db);
    const auto run = [db](const char* sql) { sqlite3_exec(db, sql, nullptr, nullptr, nullptr); };
    run("PRAGMA locking_mode=EXCLUSIVE; PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL;"
        "CREATE TABLE messages(seq INTEGER PRIMARY KEY AUTOINCREMENT, id BLOB UNIQUE NOT NULL, folder BLOB NOT NULL,"
        " store BLOB NOT NULL, properties BLOB NOT NULL, recipients BLOB NOT NULL);"
        "CREATE TABLE counters(name TEXT PRIMARY KEY, value INTEGER NOT NULL);");
    sqlite3_stmt* erase = nullptr;
    sqlite3_stmt* update = nullptr;
    sqlite3_stmt* insert = nullptr;
    sqlite3_stmt* counter = nullptr;
    sqlite3_prepare_v2(db, "DELETE FROM messages WHERE id = ?1", -1, &erase, nullptr);
    sqlite3_prepare_v2(db,
                       "UPDATE messages SET folder = ?2, store = ?3, properties = ?4, recipients = ?5 WHERE id = ?1",
                       -1, &update, nullptr);
    sqlite3_prepare_v2(db,
                       "INSERT INTO messages(id, folder, store, properties, recipients) VALUES(?1, ?2, ?3, ?4, ?5)",
                       -1, &insert, nullptr);
    sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO counters(name, value) VALUES('next entry', ?1)", -1, &counter,
                       nullptr);
    // Entry ids of 16 bytes, folder and store ids alike, and property and recipient blobs of the store's sizes.
    const auto id = [](int kind, int number) {
        std::vector<std::uint8_t> bytes{'P', 'V', 'M', 'S', static_cast<std::uint8_t>(kind), 0, 0, 0};
        for (int shift = 0; shift < 64; shift += 8) {
            bytes.push_back(static_cast<std::uint8_t>(static_cast<std::uint64_t>(number) >> shift));
        }
        return bytes;
    };
    const std::vector<std::uint8_t> properties(140, 0x41), recipients(40, 0x42);
    const std::vector<std::uint8_t> store = id('S', 1), folders[] = {id('F', 2), id('F', 3)};
    const auto bind = [&](sqlite3_stmt* statement, const std::vector<std::uint8_t>& message, int folderIndex) {
        const auto blob = [statement](int column, const std::vector<std::uint8_t>& bytes) {
            sqlite3_bind_blob(statement, column, bytes.data(), static_cast<int>(bytes.size()), SQLITE_STATIC);
        };
        blob(1, message);
        blob(2, folders[folderIndex]);
        blob(3, store);
        blob(4, properties);
        blob(5, recipients);
    };
    const auto step = [](sqlite3_stmt* statement) {
        sqlite3_step(statement);
        sqlite3_reset(statement);
    };
    const int messages = static_cast<int>(state.range(0));
    run("BEGIN");
    for (int i = 0; i < messages; ++i) {
        const std::vector<std::uint8_t> message = id('M', 10 + i);
        bind(insert, message, 0);
        step(insert);
    }
    run("COMMIT");
    const std::vector<std::uint8_t> moved = id('M', 10 + messages - 1);
    int target = 1;
    for (auto _ : state) {
        run("BEGIN");
        sqlite3_bind_blob(erase, 1, moved.data(), static_cast<int>(moved.size()), SQLITE_STATIC);
        step(erase);
        bind(update, moved, target);
        step(update);
        bind(insert, moved, target);
        step(insert);
        sqlite3_bind_int64(counter, 1, messages + 100);
        step(counter);
        run("COMMIT");
        target ^= 1;
    }
    for (sqlite3_stmt* statement : {erase, update, insert, counter}) sqlite3_finalize(statement);
    sqlite3_close(db);
}
BENCHMARK(BM_BareMoveInFile)->Arg(kMessages)->Arg(1000)->Arg(100000)->Unit(benchmark::kMicrosecond);

void BM_ModifyInFile(benchmark::State& state) {
    StoreFileRoot root(kMessages);
    const platform::mapi::EntryId message = root.Deliver();
    std::int32_t flags = 0;
    for (auto _ : state) {
        store_sim::ModifyMessage(message, {platform::mapi::PropValue::Long(tags::kMessageFlags, flags)});
        flags ^= 1;
    }
}
BENCHMARK(BM_ModifyInFile)->Unit(benchmark::kMicrosecond);

}  // namespace
