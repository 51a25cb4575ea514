// The session objects: each holds identifiers only and looks its records up under the store's lock, so an
// object outliving its record answers kNotFound instead of touching freed data.

#include "StoreState.h"

#include <algorithm>
#include <cstring>
#include <iterator>

namespace platform::mapi {

using message_store::FolderRecord;
using message_store::Hex;
using message_store::HexBytes;
using message_store::MessageRecord;
using message_store::StoreRecord;
using message_store::StoreState;
using message_store_simulation::Call;

namespace {

// The value of `tag` from a property map, or the error value when it is missing or of another type.
PropValue Lookup(const std::map<ULONG, PropValue>& properties, ULONG tag) {
    const auto found = properties.find(tag);
    return found == properties.end() ? PropValue{} : found->second;
}

Row Project(const std::map<ULONG, PropValue>& properties, const std::vector<ULONG>& columns) {
    Row row;
    row.reserve(columns.size());
    for (ULONG tag : columns) row.push_back(Lookup(properties, tag));
    return row;
}

// The order of table rows by one value: missing values first; then by the value of the tag's type.
bool Less(const PropValue& a, const PropValue& b) {
    if (a.tag == kErrorTag || b.tag == kErrorTag) return a.tag == kErrorTag && b.tag != kErrorTag;
    switch (a.tag & 0xFFFF) {
        case kTypeLong: return static_cast<std::uint32_t>(a.number) < static_cast<std::uint32_t>(b.number);
        case kTypeBoolean: return a.number < b.number;
        case kTypeSysTime: return a.time < b.time;
        case kTypeUnicode: return a.text < b.text;
        default: return a.bytes < b.bytes;
    }
}

// A table over a snapshot of rows (every property of each), projected on the columns when read.
class SnapshotTable final : public Table {
public:
    SnapshotTable(std::vector<std::map<ULONG, PropValue>> rows, std::vector<ULONG> columns)
        : rows_(std::move(rows)), columns_(std::move(columns)) {}

    HRESULT SetColumns(const std::vector<ULONG>& columns) override {
        StoreState& state = StoreState::Instance();
        std::lock_guard<std::mutex> lock(state.mutex);
        if (auto failure = state.Enter(Call::SetColumns, "SetColumns " + std::to_string(columns.size())))
            return *failure;
        columns_ = columns;
        return S_OK;
    }
    HRESULT SortTable(ULONG tag, bool descending) override {
        {
            StoreState& state = StoreState::Instance();
            std::lock_guard<std::mutex> lock(state.mutex);
            if (auto failure = state.Enter(Call::SortTable, "SortTable " + Hex(tag) + (descending ? " 1" : " 0")))
                return *failure;
        }
        std::stable_sort(rows_.begin(), rows_.end(), [tag, descending](const auto& a, const auto& b) {
            const PropValue left = Lookup(a, tag);
            const PropValue right = Lookup(b, tag);
            return descending ? Less(right, left) : Less(left, right);
        });
        return S_OK;
    }
    HRESULT GetRowCount(ULONG* count) override {
        StoreState& state = StoreState::Instance();
        std::lock_guard<std::mutex> lock(state.mutex);
        if (auto failure = state.Enter(Call::GetRowCount, "GetRowCount")) return *failure;
        *count = static_cast<ULONG>(rows_.size() - cursor_);
        return S_OK;
    }
    HRESULT QueryRows(std::int32_t count, std::vector<Row>* rows) override {
        {
            StoreState& state = StoreState::Instance();
            std::lock_guard<std::mutex> lock(state.mutex);
            if (auto failure = state.Enter(Call::QueryRows, "QueryRows " + std::to_string(count))) return *failure;
        }
        if (count < 0) return kInvalidParameter;
        rows->clear();
        while (rows->size() < static_cast<std::size_t>(count) && cursor_ < rows_.size())
            rows->push_back(Project(rows_[cursor_++], columns_));
        return S_OK;
    }

private:
    std::vector<std::map<ULONG, PropValue>> rows_;
    std::vector<ULONG> columns_;
    std::size_t cursor_ = 0;
};

class ByteStream final : public Stream {
public:
    explicit ByteStream(std::vector<std::uint8_t> bytes) : bytes_(std::move(bytes)) {}
    HRESULT Stat(std::uint64_t* size) override {
        *size = bytes_.size();
        return S_OK;
    }
    HRESULT Read(void* buffer, ULONG count, ULONG* read) override {
        const std::size_t n = std::min<std::size_t>(count, bytes_.size() - position_);
        if (n != 0) std::memcpy(buffer, bytes_.data() + position_, n);
        position_ += n;
        if (read) *read = static_cast<ULONG>(n);
        return S_OK;
    }

private:
    std::vector<std::uint8_t> bytes_;
    std::size_t position_ = 0;
};

// A message's value of one tag; its entry id is one of its properties.
PropValue ValueOf(const EntryId& id, const MessageRecord& record, ULONG tag) {
    return tag == tags::kEntryId ? PropValue::Binary(tags::kEntryId, id) : Lookup(record.properties, tag);
}

// A message's properties with its entry id, projected on the columns without a copy of the rest.
Row ProjectMessage(const EntryId& id, const MessageRecord& record, const std::vector<ULONG>& columns) {
    Row row;
    row.reserve(columns.size());
    for (ULONG tag : columns) row.push_back(ValueOf(id, record, tag));
    return row;
}

// A folder's contents table as a view over its messages: it keeps only the messages' ids, in folder order or
// sorted, and reads a row's values from the message itself when the row is read, one lock a call. A message
// deleted since the table was made is no longer a row of it. Sorting reads each message's key once.
class ContentsTable final : public Table {
public:
    explicit ContentsTable(std::vector<EntryId> ids) : ids_(std::move(ids)) {}

    HRESULT SetColumns(const std::vector<ULONG>& columns) override {
        StoreState& state = StoreState::Instance();
        std::lock_guard<std::mutex> lock(state.mutex);
        if (auto failure = state.Enter(Call::SetColumns, "SetColumns " + std::to_string(columns.size())))
            return *failure;
        columns_ = columns;
        return S_OK;
    }
    HRESULT SortTable(ULONG tag, bool descending) override {
        std::vector<PropValue> keys;
        keys.reserve(ids_.size() - cursor_);
        {
            StoreState& state = StoreState::Instance();
            std::lock_guard<std::mutex> lock(state.mutex);
            if (auto failure = state.Enter(Call::SortTable, "SortTable " + Hex(tag) + (descending ? " 1" : " 0")))
                return *failure;
            for (std::size_t i = cursor_; i < ids_.size(); ++i) {
                const auto message = state.messages.find(ids_[i]);
                keys.push_back(message == state.messages.end() ? PropValue{} : ValueOf(ids_[i], message->second, tag));
            }
        }
        std::vector<std::size_t> order(keys.size());
        for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
        std::stable_sort(order.begin(), order.end(), [&keys, descending](std::size_t a, std::size_t b) {
            return descending ? Less(keys[b], keys[a]) : Less(keys[a], keys[b]);
        });
        std::vector<EntryId> sorted;
        sorted.reserve(order.size());
        for (std::size_t i : order) sorted.push_back(std::move(ids_[cursor_ + i]));
        ids_.resize(cursor_);
        std::move(sorted.begin(), sorted.end(), std::back_inserter(ids_));
        return S_OK;
    }
    HRESULT GetRowCount(ULONG* count) override {
        StoreState& state = StoreState::Instance();
        std::lock_guard<std::mutex> lock(state.mutex);
        if (auto failure = state.Enter(Call::GetRowCount, "GetRowCount")) return *failure;
        *count = static_cast<ULONG>(ids_.size() - cursor_);
        return S_OK;
    }
    HRESULT QueryRows(std::int32_t count, std::vector<Row>* rows) override {
        StoreState& state = StoreState::Instance();
        std::lock_guard<std::mutex> lock(state.mutex);
        if (auto failure = state.Enter(Call::QueryRows, "QueryRows " + std::to_string(count))) return *failure;
        if (count < 0) return kInvalidParameter;
        rows->clear();
        while (rows->size() < static_cast<std::size_t>(count) && cursor_ < ids_.size()) {
            const EntryId& id = ids_[cursor_++];
            const auto message = state.messages.find(id);
            if (message != state.messages.end()) rows->push_back(ProjectMessage(id, message->second, columns_));
        }
        return S_OK;
    }

private:
    std::vector<EntryId> ids_;
    std::vector<ULONG> columns_{tags::kEntryId};
    std::size_t cursor_ = 0;
};

class StoreMessage final : public Message {
public:
    StoreMessage(EntryId id, EntryId store, EntryId folder) : id_(std::move(id)), store_(std::move(store)),
                                                              folder_(std::move(folder)) {}

    HRESULT GetProps(const std::vector<ULONG>& tags, ULONG, std::vector<PropValue>* values) override {
        StoreState& state = StoreState::Instance();
        std::lock_guard<std::mutex> lock(state.mutex);
        if (auto failure = state.Enter(Call::MessageGetProps, "MessageGetProps " + std::to_string(tags.size())))
            return *failure;
        const MessageRecord* record = Find(state);
        if (!record) return kNotFound;
        *values = ProjectMessage(id_, *record, tags);
        return S_OK;
    }
    HRESULT SetProps(const std::vector<PropValue>& values) override {
        StoreState& state = StoreState::Instance();
        {
            std::lock_guard<std::mutex> lock(state.mutex);
            std::string line = "SetProps";
            for (const PropValue& value : values) line += ' ' + Hex(value.tag);
            if (auto failure = state.Enter(Call::SetProps, line)) return *failure;
            MessageRecord* record = Find(state);
            if (!record) return kNotFound;
            Notification changed{kObjectModified, kMessageObject, id_, record->folder, {}, {}, {}};
            MessageRecord updated = *record;
            for (const PropValue& value : values) {
                updated.properties[value.tag] = value;
                changed.changedTags.push_back(value.tag);
            }
            if (const HRESULT written = state.SaveMessage(id_, updated, false); written != S_OK) return written;
            *record = std::move(updated);
            if (!pending_) state.Notify(store_, changed);
        }
        state.Wake();
        return S_OK;
    }
    HRESULT OpenProperty(ULONG tag, std::unique_ptr<Stream>* stream) override {
        StoreState& state = StoreState::Instance();
        std::lock_guard<std::mutex> lock(state.mutex);
        if (auto failure = state.Enter(Call::OpenProperty, "OpenProperty " + Hex(tag))) return *failure;
        const MessageRecord* record = Find(state);
        if (!record) return kNotFound;
        const auto found = record->properties.find(tag);
        if (found == record->properties.end()) return kNotFound;
        *stream = std::make_unique<ByteStream>(found->second.bytes);
        return S_OK;
    }
    HRESULT GetRecipientTable(ULONG, std::unique_ptr<Table>* table) override {
        StoreState& state = StoreState::Instance();
        std::lock_guard<std::mutex> lock(state.mutex);
        if (auto failure = state.Enter(Call::GetRecipientTable, "GetRecipientTable")) return *failure;
        const MessageRecord* record = Find(state);
        if (!record) return kNotFound;
        if (record->recipients.empty()) return kNoRecipients;
        std::vector<std::map<ULONG, PropValue>> rows;
        std::vector<ULONG> columns;
        for (const Row& recipient : record->recipients) {
            std::map<ULONG, PropValue>& row = rows.emplace_back();
            for (const PropValue& value : recipient) {
                row[value.tag] = value;
                if (std::find(columns.begin(), columns.end(), value.tag) == columns.end())
                    columns.push_back(value.tag);
            }
        }
        *table = std::make_unique<SnapshotTable>(std::move(rows), std::move(columns));
        return S_OK;
    }
    HRESULT ModifyRecipients(ULONG, const std::vector<Row>& recipients) override {
        StoreState& state = StoreState::Instance();
        std::lock_guard<std::mutex> lock(state.mutex);
        if (auto failure = state.Enter(Call::ModifyRecipients, "ModifyRecipients " +
                                                                   std::to_string(recipients.size())))
            return *failure;
        MessageRecord* record = Find(state);
        if (!record) return kNotFound;
        MessageRecord updated = *record;
        updated.recipients.insert(updated.recipients.end(), recipients.begin(), recipients.end());
        if (const HRESULT written = state.SaveMessage(id_, updated, false); written != S_OK) return written;
        *record = std::move(updated);
        return S_OK;
    }
    HRESULT SubmitMessage(ULONG) override {
        StoreState& state = StoreState::Instance();
        {
            std::lock_guard<std::mutex> lock(state.mutex);
            if (auto failure = state.Enter(Call::SubmitMessage, "SubmitMessage " + HexBytes(id_))) return *failure;
            MessageRecord* record = Find(state);
            StoreRecord* store = state.FindStore(store_);
            if (!record || !store) return kNotFound;
            const EntryId sent = store->properties[tags::kSentItemsEntryId].bytes;
            MessageRecord moved = *record;
            moved.folder = sent;
            if (const HRESULT written = state.SaveMessage(id_, moved, true); written != S_OK) return written;
            std::vector<EntryId>& from = state.folders[record->folder].messages;
            from.erase(std::remove(from.begin(), from.end(), id_), from.end());
            state.folders[sent].messages.push_back(id_);
            *record = std::move(moved);
            pending_ = false;
            state.Notify(store_, Notification{kObjectCreated, kMessageObject, id_, sent, {}, {}, {}});
        }
        state.Wake();
        return S_OK;
    }

    // A message made by CreateMessage is announced only once it is submitted.
    void MarkPending() { pending_ = true; }

private:
    MessageRecord* Find(StoreState& state) {
        const auto found = state.messages.find(id_);
        return found == state.messages.end() ? nullptr : &found->second;
    }

    const EntryId id_;
    const EntryId store_;
    const EntryId folder_;
    bool pending_ = false;
};

class StoreFolder final : public Folder {
public:
    StoreFolder(EntryId id, EntryId store) : id_(std::move(id)), store_(std::move(store)) {}

    HRESULT GetContentsTable(ULONG, std::unique_ptr<Table>* table) override {
        StoreState& state = StoreState::Instance();
        std::lock_guard<std::mutex> lock(state.mutex);
        if (auto failure = state.Enter(Call::GetContentsTable, "GetContentsTable")) return *failure;
        const auto folder = state.folders.find(id_);
        if (folder == state.folders.end()) return kNotFound;
        *table = std::make_unique<ContentsTable>(folder->second.messages);
        return S_OK;
    }
    HRESULT CreateMessage(ULONG, std::unique_ptr<Message>* message) override {
        StoreState& state = StoreState::Instance();
        std::lock_guard<std::mutex> lock(state.mutex);
        if (auto failure = state.Enter(Call::CreateMessage, "CreateMessage")) return *failure;
        if (state.folders.count(id_) == 0) return kNotFound;
        EntryId id = state.NewEntryId('M');
        MessageRecord record{id_, store_, {}, {}};
        if (const HRESULT written = state.SaveMessage(id, record, true); written != S_OK) return written;
        state.messages[id] = std::move(record);
        state.folders[id_].messages.push_back(id);
        auto created = std::make_unique<StoreMessage>(id, store_, id_);
        created->MarkPending();
        *message = std::move(created);
        return S_OK;
    }
    HRESULT DeleteMessages(const std::vector<EntryId>& entries, ULONG) override {
        StoreState& state = StoreState::Instance();
        HRESULT result = S_OK;
        {
            std::lock_guard<std::mutex> lock(state.mutex);
            std::string line = "DeleteMessages";
            for (const EntryId& id : entries) line += ' ' + HexBytes(id);
            if (auto failure = state.Enter(Call::DeleteMessages, line)) return *failure;
            std::vector<EntryId>& held = state.folders[id_].messages;
            // The whole list is one change: the entries found are deleted together, or none is.
            std::vector<EntryId> gone;
            for (const EntryId& id : entries) {
                if (std::find(held.begin(), held.end(), id) == held.end() ||
                    std::find(gone.begin(), gone.end(), id) != gone.end()) {
                    result = kPartialCompletion;
                    continue;
                }
                gone.push_back(id);
            }
            if (const HRESULT written = state.ForgetMessages(gone); written != S_OK) return written;
            for (const EntryId& id : gone) {
                held.erase(std::find(held.begin(), held.end(), id));
                state.messages.erase(id);
                state.Notify(store_, Notification{kObjectDeleted, kMessageObject, id, id_, {}, {}, {}});
            }
        }
        state.Wake();
        return result;
    }
    HRESULT GetProps(const std::vector<ULONG>& tags, ULONG, std::vector<PropValue>* values) override {
        StoreState& state = StoreState::Instance();
        std::lock_guard<std::mutex> lock(state.mutex);
        if (auto failure = state.Enter(Call::FolderGetProps, "FolderGetProps " + std::to_string(tags.size())))
            return *failure;
        const auto folder = state.folders.find(id_);
        if (folder == state.folders.end()) return kNotFound;
        std::int32_t unread = 0;
        for (const EntryId& id : folder->second.messages) {
            const PropValue flags = Lookup(state.messages.at(id).properties, tags::kMessageFlags);
            if (flags.tag == kErrorTag || (flags.number & 1) == 0) ++unread;
        }
        std::map<ULONG, PropValue> properties{{tags::kEntryId, PropValue::Binary(tags::kEntryId, id_)},
                                               {tags::kContentUnread, PropValue::Long(tags::kContentUnread, unread)}};
        *values = Project(properties, tags);
        return S_OK;
    }

private:
    const EntryId id_;
    const EntryId store_;
};

class StoreHandle final : public MsgStore {
public:
    explicit StoreHandle(EntryId id) : id_(std::move(id)) {}

    HRESULT GetProps(const std::vector<ULONG>& tags, ULONG, std::vector<PropValue>* values) override {
        StoreState& state = StoreState::Instance();
        std::lock_guard<std::mutex> lock(state.mutex);
        if (auto failure = state.Enter(Call::StoreGetProps, "StoreGetProps " + std::to_string(tags.size())))
            return *failure;
        const StoreRecord* store = state.FindStore(id_);
        if (!store) return kNotFound;
        *values = Project(store->properties, tags);
        return S_OK;
    }
    HRESULT Advise(const EntryId& entry, ULONG mask, std::shared_ptr<IAdviseSink> sink, ULONG* connection) override {
        StoreState& state = StoreState::Instance();
        std::lock_guard<std::mutex> lock(state.mutex);
        if (auto failure = state.Enter(Call::Advise, "Advise " + std::to_string(mask))) return *failure;
        if (!entry.empty() || !sink) return kInvalidParameter;
        *connection = state.nextConnection++;
        state.sinks[*connection] = message_store::SinkRecord{id_, mask, std::move(sink)};
        return S_OK;
    }
    HRESULT Unadvise(ULONG connection) override {
        std::shared_ptr<IAdviseSink> released;
        StoreState& state = StoreState::Instance();
        std::lock_guard<std::mutex> lock(state.mutex);
        state.journal.push_back("Unadvise " + std::to_string(connection));
        const auto found = state.sinks.find(connection);
        if (found == state.sinks.end()) return kNotFound;
        released = std::move(found->second.sink);
        state.sinks.erase(found);
        return S_OK;
    }
    HRESULT OpenEntry(const EntryId& entry, ULONG flags, std::unique_ptr<Folder>* folder) override {
        StoreState& state = StoreState::Instance();
        std::lock_guard<std::mutex> lock(state.mutex);
        if (auto failure = state.Enter(Call::OpenEntry, "OpenEntry " + HexBytes(entry) + ' ' + std::to_string(flags)))
            return *failure;
        const auto found = state.folders.find(entry);
        if (found == state.folders.end() || found->second.store != id_) return kNotFound;
        *folder = std::make_unique<StoreFolder>(entry, id_);
        return S_OK;
    }
    HRESULT OpenEntry(const EntryId& entry, ULONG flags, std::unique_ptr<Message>* message) override {
        StoreState& state = StoreState::Instance();
        std::lock_guard<std::mutex> lock(state.mutex);
        if (auto failure = state.Enter(Call::OpenEntry, "OpenEntry " + HexBytes(entry) + ' ' + std::to_string(flags)))
            return *failure;
        const auto found = state.messages.find(entry);
        if (found == state.messages.end() || found->second.store != id_) return kNotFound;
        *message = std::make_unique<StoreMessage>(entry, id_, found->second.folder);
        return S_OK;
    }
    HRESULT GetReceiveFolder(ULONG, EntryId* inbox) override {
        StoreState& state = StoreState::Instance();
        std::lock_guard<std::mutex> lock(state.mutex);
        if (auto failure = state.Enter(Call::GetReceiveFolder, "GetReceiveFolder")) return *failure;
        const StoreRecord* store = state.FindStore(id_);
        if (!store) return kNotFound;
        *inbox = store->inbox;
        return S_OK;
    }

private:
    const EntryId id_;
};

class StoreSession final : public Session {
public:
    HRESULT GetMsgStoresTable(ULONG, std::unique_ptr<Table>* table) override {
        StoreState& state = StoreState::Instance();
        std::lock_guard<std::mutex> lock(state.mutex);
        if (auto failure = state.Enter(Call::GetMsgStoresTable, "GetMsgStoresTable")) return *failure;
        std::vector<std::map<ULONG, PropValue>> rows;
        for (const StoreRecord& store : state.stores) {
            std::map<ULONG, PropValue>& row = rows.emplace_back();
            if (store.nameReadable) row[tags::kDisplayName] = PropValue::Text(tags::kDisplayName, store.name);
            row[tags::kEntryId] = PropValue::Binary(tags::kEntryId, store.id);
            row[tags::kTransportProvider] = PropValue::Text(tags::kTransportProvider, store.transportProvider);
        }
        *table = std::make_unique<SnapshotTable>(
            std::move(rows), std::vector<ULONG>{tags::kDisplayName, tags::kEntryId, tags::kTransportProvider});
        return S_OK;
    }
    HRESULT OpenMsgStore(const EntryId& entry, ULONG, std::unique_ptr<MsgStore>* store) override {
        StoreState& state = StoreState::Instance();
        std::lock_guard<std::mutex> lock(state.mutex);
        if (auto failure = state.Enter(Call::OpenMsgStore, "OpenMsgStore " + HexBytes(entry))) return *failure;
        if (!state.FindStore(entry)) return kNotFound;
        *store = std::make_unique<StoreHandle>(entry);
        return S_OK;
    }
    HRESULT CompareEntryIDs(const EntryId& a, const EntryId& b, ULONG, ULONG* result) override {
        StoreState& state = StoreState::Instance();
        std::lock_guard<std::mutex> lock(state.mutex);
        if (auto failure = state.Enter(Call::CompareEntryIDs, "CompareEntryIDs")) return *failure;
        *result = a == b ? 1 : 0;
        return S_OK;
    }
    HRESULT DeleteMsgStore(const EntryId& entry) override {
        StoreState& state = StoreState::Instance();
        std::lock_guard<std::mutex> lock(state.mutex);
        if (auto failure = state.Enter(Call::DeleteMsgStore, "DeleteMsgStore " + HexBytes(entry))) return *failure;
        const auto found = std::find_if(state.stores.begin(), state.stores.end(),
                                        [&](const StoreRecord& store) { return store.id == entry; });
        if (found == state.stores.end()) return kNotFound;
        if (const HRESULT written = state.ForgetStore(entry); written != S_OK) return written;
        state.stores.erase(found);
        return S_OK;
    }
    HRESULT Logoff(ULONG) override {
        StoreState& state = StoreState::Instance();
        std::lock_guard<std::mutex> lock(state.mutex);
        state.journal.push_back("Logoff");
        return S_OK;
    }
};

}  // namespace

HRESULT MAPIInitialize() {
    StoreState& state = StoreState::Instance();
    std::lock_guard<std::mutex> lock(state.mutex);
    if (auto failure = state.Enter(Call::Initialize, "MAPIInitialize")) return *failure;
    ++state.initializeCount;
    return S_OK;
}

void MAPIUninitialize() {
    StoreState& state = StoreState::Instance();
    std::lock_guard<std::mutex> lock(state.mutex);
    state.journal.push_back("MAPIUninitialize");
    if (state.initializeCount > 0) --state.initializeCount;
}

HRESULT MAPILogonEx(std::unique_ptr<Session>* session) {
    StoreState& state = StoreState::Instance();
    std::lock_guard<std::mutex> lock(state.mutex);
    if (auto failure = state.Enter(Call::Logon, "MAPILogonEx")) return *failure;
    if (state.initializeCount == 0) return kNotInitialized;
    *session = std::make_unique<StoreSession>();
    return S_OK;
}

HRESULT MailDisplayMessage(const std::uint8_t* entryId, ULONG size) {
    StoreState& state = StoreState::Instance();
    std::lock_guard<std::mutex> lock(state.mutex);
    const EntryId id(entryId, entryId + (entryId ? size : 0));
    if (auto failure = state.Enter(Call::DisplayMessage, "MailDisplayMessage " + HexBytes(id))) return *failure;
    return state.messages.count(id) ? S_OK : kNotFound;
}

HRESULT MailSyncMessages(std::u16string_view account, DWORD flags) {
    StoreState& state = StoreState::Instance();
    std::lock_guard<std::mutex> lock(state.mutex);
    std::string name;
    for (char16_t unit : account) name += unit < 0x80 ? static_cast<char>(unit) : '?';
    if (auto failure = state.Enter(Call::SyncMessages, "MailSyncMessages " + name + ' ' + std::to_string(flags)))
        return *failure;
    return S_OK;
}

}  // namespace platform::mapi
