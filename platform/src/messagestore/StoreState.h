#pragma once
// The process's message stores: every record behind the session objects and the simulation API, one lock.

#include "../machine/FailureInjection.h"
#include "../machine/Journal.h"
#include "FolderMessages.h"
#include "platform/MessageStore.h"

#include <condition_variable>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <unordered_map>
#include <utility>
#include <vector>

namespace platform::message_store {

using mapi::Notification;
using mapi::PropValue;
using mapi::Row;
using mapi::ULONG;
using message_store_simulation::Call;

struct MessageRecord {
    EntryId folder;
    EntryId store;
    std::map<ULONG, PropValue> properties;
    std::vector<Row> recipients;
};

struct FolderRecord {
    EntryId store;
    FolderMessages messages;  // in arrival order
};

struct StoreRecord {
    EntryId id;
    std::u16string name;
    std::u16string transportProvider;
    bool nameReadable = true;
    std::map<ULONG, PropValue> properties;
    EntryId inbox;
};

class StoreFile;

struct SinkRecord {
    EntryId store;
    ULONG mask = 0;
    std::shared_ptr<mapi::IAdviseSink> sink;
};

// A batch for one sink, waiting for delivery.
struct PendingBatch {
    std::shared_ptr<mapi::IAdviseSink> sink;
    std::vector<Notification> notifications;
};

class StoreState {
public:
    static StoreState& Instance();
    ~StoreState();

    // Guards every field below.
    std::mutex mutex;
    int initializeCount = 0;
    std::vector<StoreRecord> stores;
    std::map<EntryId, FolderRecord> folders;
    std::unordered_map<EntryId, MessageRecord, EntryIdHash> messages;
    std::map<ULONG, SinkRecord> sinks;
    ULONG nextConnection = 1;
    std::uint64_t nextEntry = 1;
    devices::Journal<std::string> journal;
    bool deterministic = false;
    devices::FailureInjection failures;

    // Under the lock: a fresh identifier of a kind ('S' store, 'F' folder, 'M' message).
    EntryId NewEntryId(char kind);
    StoreRecord* FindStore(const EntryId& id);
    // Under the lock: the failure injected for this call, if any; journals the call either way.
    std::optional<HRESULT> Enter(Call call, std::string line);
    // Under the lock: queues the notification for every sink of the store whose mask asks for it.
    void Notify(const EntryId& store, Notification notification);
    // Without the lock: outside deterministic mode, has the notification thread deliver what is queued.
    void Wake();
    // Without the lock: delivers what is queued on the caller's thread.
    void Drain();
    // Under the lock: forget everything (a store file is closed, its contents kept). Contents tables still open
    // lose their rows.
    void Clear();

    // Counts every message that left a folder's list (deleted or moved out), and every Clear: a contents table
    // that saw the same count knows its rows' positions in their folder are still those it took.
    std::uint64_t messagesErased = 0;
    // Under the lock: removes the message from the folder's list (where it must be), noting its position for the
    // contents tables still open.
    void EraseFromFolder(const EntryId& folder, const EntryId& message);
    // Under the lock: contents tables register while open, so that erasures are noted only while one may need them.
    void OpenTable() { ++openTables_; }
    void CloseTable();
    // Under the lock: the folder and position of erasure number `count` (counted by messagesErased); null when
    // that erasure is no longer noted (it happened before a Clear).
    struct Erasure {
        EntryId folder;
        std::size_t position = 0;
    };
    const Erasure* FindErasure(std::uint64_t count) const;

    // The file the store is kept in, if any; written through by the calls below (under the lock). Each writes
    // one change as one transaction and answers S_OK, or the failure with the file as it was: callers change the
    // records only once the change is on disk.
    std::unique_ptr<StoreFile> file;
    // The message as `record` holds it (its record in `messages` may still be the old one, or none).
    HRESULT SaveMessage(const EntryId& id, const MessageRecord& record, bool toEnd);
    HRESULT ForgetMessages(const std::vector<EntryId>& ids);
    // The store with the folders of `folders` that belong to it.
    HRESULT SaveStore(const StoreRecord& store);
    HRESULT ForgetStore(const EntryId& id);

private:
    StoreState() = default;
    void RunNotifications();

    int openTables_ = 0;
    // Erasures number erasuresBase_ to messagesErased - 1, kept while a contents table is open.
    std::deque<Erasure> erasures_;
    std::uint64_t erasuresBase_ = 0;
    std::deque<PendingBatch> pending_;
    std::condition_variable wake_;
    std::thread thread_;
    bool stopping_ = false;
};

// The journal's spellings: eight upper-case hex digits; two a byte of an entry id.
std::string Hex(ULONG value);
std::string HexBytes(const EntryId& id);

}  // namespace platform::message_store
