/*
 * Holds the message stores in memory, writes changes through to a StoreFile when there is one, and
 * delivers notifications to sinks. Notify queues batches under the lock; once it is released, Wake
 * leaves delivery to the background thread, while Drain delivers on the caller's own. The save and
 * forget calls touch only the file, leaving the records in memory to the caller. Erasures from
 * folders are numbered by messagesErased and noted while tables are open, so that FindErasure can
 * look them up.
 */
#include "StoreState.h"

#include "platform/ThreadStart.h"

#include "StoreFile.h"

namespace platform::message_store {

StoreState& StoreState::Instance() {
    static StoreState state;
    return state;
}

// The flag is set under the lock so that the thread cannot miss it between testing its condition
// and waiting. The join comes after the unlock, because the thread needs the mutex to leave its
// wait.
StoreState::~StoreState() {
    {
        std::lock_guard<std::mutex> lock(mutex);
        stopping_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
}

EntryId StoreState::NewEntryId(char kind) {
    // A fixed prefix and kind make identifiers of this store recognisable in journals; the counter makes
    // them unique for the life of the process.
    EntryId id{'P', 'V', 'M', 'S', static_cast<std::uint8_t>(kind), 0, 0, 0};
    // Number 258 is written as 02 01 and six zero bytes, making 16 bytes in all; EntryNumber in
    // StoreFile.cpp reads this layout back.
    const std::uint64_t number = nextEntry++;
    for (int shift = 0; shift < 64; shift += 8) id.push_back(static_cast<std::uint8_t>(number >> shift));
    return id;
}

StoreRecord* StoreState::FindStore(const EntryId& id) {
    for (StoreRecord& store : stores) {
        if (store.id == id) return &store;
    }
    return nullptr;
}

std::optional<HRESULT> StoreState::Enter(Call call, std::string line) {
    journal.push_back(std::move(line));
    return failures.Take(static_cast<int>(call));
}

void StoreState::Notify(const EntryId& store, Notification notification) {
    for (const auto& [connection, record] : sinks) {
        if (record.store != store || (record.mask & notification.eventType) == 0) continue;
        pending_.push_back(PendingBatch{record.sink, {notification}});
    }
}

void StoreState::Wake() {
    {
        std::lock_guard<std::mutex> lock(mutex);
        if (deterministic || pending_.empty()) return;
        if (!thread_.joinable()) thread_ = platform::StartThread([this] { RunNotifications(); });
    }
    wake_.notify_all();
}

void StoreState::Drain() {
    for (;;) {
        PendingBatch batch;
        {
            std::lock_guard<std::mutex> lock(mutex);
            if (pending_.empty()) return;
            batch = std::move(pending_.front());
            pending_.pop_front();
        }
        // Called without the lock, so a sink may call back into the state; what it queues then is
        // picked up by the next round.
        batch.sink->OnNotify(batch.notifications);
    }
}

void StoreState::RunNotifications() {
    std::unique_lock<std::mutex> lock(mutex);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || (!deterministic && !pending_.empty()); });
        if (stopping_) return;
        PendingBatch batch = std::move(pending_.front());
        pending_.pop_front();
        lock.unlock();
        batch.sink->OnNotify(batch.notifications);
        lock.lock();
    }
}

HRESULT StoreState::SaveMessage(const EntryId& id, const MessageRecord& record, bool toEnd) {
    if (!file) return S_OK;
    // The counter shares the message's transaction, so the file cannot hold a new message with a
    // counter that lags behind it.
    return file->Change([&] { return file->SaveMessage(id, record, toEnd) && file->SaveNextEntry(nextEntry); });
}

HRESULT StoreState::ForgetMessages(const std::vector<EntryId>& ids) {
    if (!file || ids.empty()) return S_OK;
    return file->Change([&] {
        for (const EntryId& id : ids) {
            if (!file->ForgetMessage(id)) return false;
        }
        return true;
    });
}

HRESULT StoreState::SaveStore(const StoreRecord& store) {
    if (!file) return S_OK;
    return file->Change([&] {
        if (!file->SaveStore(store)) return false;
        for (const auto& [id, folder] : folders) {
            if (folder.store == store.id && !file->SaveFolder(id, folder)) return false;
        }
        return file->SaveNextEntry(nextEntry);
    });
}

HRESULT StoreState::ForgetStore(const EntryId& id) {
    if (!file) return S_OK;
    return file->Change([&] { return file->ForgetStore(id); });
}

void StoreState::Clear() {
    file.reset();
    initializeCount = 0;
    stores.clear();
    folders.clear();
    messages.clear();
    sinks.clear();
    journal.clear();
    pending_.clear();
    failures.Clear();
    // Counting one more lets open tables notice the change, and the noted erasures start afresh
    // from the new number. nextEntry is not reset, so identifiers are not reused.
    ++messagesErased;
    erasures_.clear();
    erasuresBase_ = messagesErased;
}

void StoreState::EraseFromFolder(const EntryId& folder, const EntryId& message) {
    const auto record = folders.find(folder);
    if (record == folders.end()) return;
    const std::optional<std::size_t> position = record->second.messages.Erase(message);
    if (!position) return;
    if (openTables_ > 0) erasures_.push_back(Erasure{folder, *position});
    ++messagesErased;
    // With no table open nothing is noted, so the base moves along with the count; otherwise
    // erasure number n sits at index n - erasuresBase_.
    if (openTables_ == 0) erasuresBase_ = messagesErased;
}

void StoreState::CloseTable() {
    if (--openTables_ > 0) return;
    erasures_.clear();
    erasuresBase_ = messagesErased;
}

// With a base of 10 and two noted erasures, 10 and 11 are found, while 9 and 12 give null. Testing
// against the base first keeps the unsigned subtraction from wrapping.
const StoreState::Erasure* StoreState::FindErasure(std::uint64_t count) const {
    if (count < erasuresBase_ || count - erasuresBase_ >= erasures_.size()) return nullptr;
    return &erasures_[static_cast<std::size_t>(count - erasuresBase_)];
}

namespace {

// Every call writes a journal line, most of them with an id or a tag in hex: written digit by digit, as the
// general formatter would cost more than the call itself.
constexpr char kHexDigits[] = "0123456789ABCDEF";

}  // namespace

std::string Hex(ULONG value) {
    // Filled from the right with leading zeros kept: 0x1F gives 0000001F.
    std::string text(8, '0');
    for (int i = 7; i >= 0; --i, value >>= 4) text[static_cast<std::size_t>(i)] = kHexDigits[value & 0xF];
    return text;
}

std::string HexBytes(const EntryId& id) {
    std::string text;
    text.reserve(id.size() * 2);
    for (std::uint8_t byte : id) {
        text += kHexDigits[byte >> 4];
        text += kHexDigits[byte & 0xF];
    }
    return text;
}

}  // namespace platform::message_store
