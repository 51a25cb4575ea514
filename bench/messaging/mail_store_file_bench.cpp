// The messaging store kept in its file, as a running shell keeps it: what each change costs once it is written
// through to the disk.
//   BM_DeliverToFile: a text message arriving in the inbox.
//   BM_MoveInFile: a message moved between the inbox and Sent Items.
//   BM_ModifyInFile: a message's flags changed.

#include "platform/MessageStore.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

namespace tags = platform::mapi::tags;
namespace store_sim = platform::message_store_simulation;

// A store file in a fresh temporary folder, holding one "SMS" store with `messages` inbox messages.
class StoreFileRoot {
public:
    explicit StoreFileRoot(int messages) {
        std::string pattern = (std::filesystem::temp_directory_path() / "parvel-mailfile-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("no temporary folder");
        folder_ = pattern;
        store_sim::Reset();
        store_sim::SetDeterministic(true);
        if (!store_sim::UseStoreFile(folder_ / "messages.db", "store\tSMS\tSMS\n")) {
            throw std::runtime_error("the store file cannot be opened");
        }
        store_ = FindStore();
        for (int i = 0; i < messages; ++i) Deliver();
    }
    ~StoreFileRoot() {
        store_sim::Reset();
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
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

    std::filesystem::path folder_;
    platform::mapi::EntryId store_;
};

constexpr int kMessages = 200;

void BM_DeliverToFile(benchmark::State& state) {
    StoreFileRoot root(kMessages);
    for (auto _ : state) benchmark::DoNotOptimize(root.Deliver());
}
BENCHMARK(BM_DeliverToFile)->Unit(benchmark::kMicrosecond);

void BM_MoveInFile(benchmark::State& state) {
    StoreFileRoot root(kMessages);
    const platform::mapi::EntryId message = root.Deliver();
    const platform::mapi::EntryId folders[] = {store_sim::SentItems(root.store()), store_sim::Inbox(root.store())};
    std::size_t next = 0;
    for (auto _ : state) {
        store_sim::MoveMessage(message, folders[next]);
        next ^= 1;
    }
}
BENCHMARK(BM_MoveInFile)->Unit(benchmark::kMicrosecond);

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
