// The session objects: each holds identifiers only and looks its records up under the store's lock, so an
// object outliving its record answers kNotFound instead of touching freed data.

#include "ContentsTable.h"
#include "Rows.h"
#include "StoreState.h"
#include "StoreTable.h"

#include <algorithm>
#include <cstring>

namespace platform::mapi {

using message_store::FolderRecord;
using message_store::Less;
using message_store::Lookup;
using message_store::Project;
using message_store::ProjectMessage;
using message_store::StoreTable;
using message_store::Hex;
using message_store::HexBytes;
using message_store::MessageRecord;
using message_store::StoreRecord;
using message_store::StoreState;
using message_store_simulation::Call;

namespace {

// A table over a snapshot of rows (every property of each), projected on the columns when read.
class SnapshotTable final : public StoreTable {
public:
    SnapshotTable(std::vector<std::map<ULONG, PropValue>> rows, std::vector<ULONG> columns)
        : StoreTable(std::move(columns)), rows_(std::move(rows)) {}

private:
    // Sorts from the cursor on, so rows already read neither move nor come back. Rows with equal
    // keys keep the order they had, which lets a second sort refine the first.
    void Sort(StoreState&, ULONG tag, bool descending) override {
        std::stable_sort(rows_.begin() + static_cast<std::ptrdiff_t>(cursor_), rows_.end(),
                         [tag, descending](const auto& a, const auto& b) {
                             const PropValue& left = Lookup(a, tag);
                             const PropValue& right = Lookup(b, tag);
                             // The arguments are swapped for descending order because a negated
                             // Less would put two equal rows each before the other, which
                             // stable_sort does not permit.
                             return descending ? Less(right, left) : Less(left, right);
                         });
    }
    // Cannot wrap below zero: the cursor moves only in ReadRows, which stops it at the end of the
    // rows.
    std::size_t RowsLeft(StoreState&) override { return rows_.size() - cursor_; }
    void ReadRows(StoreState&, std::size_t count, const std::vector<ULONG>& columns,
                  std::vector<Row>* rows) override {
        // What the caller's vector held is dropped, and the cursor goes on from the last call.
        // Five rows read two at a time come as 2, 2, 1 and then 0.
        rows->clear();
        while (rows->size() < count && cursor_ < rows_.size()) rows->push_back(Project(rows_[cursor_++], columns));
    }

    // The table owns its rows, so later changes in the store do not show here, unlike in a
    // ContentsTable.
    std::vector<std::map<ULONG, PropValue>> rows_;
    std::size_t cursor_ = 0;
};

// Reads forward through its own copy of a property's bytes. After opening it needs neither the
// store's lock nor the message, and a later SetProps does not change what it returns.
class ByteStream final : public Stream {
public:
    explicit ByteStream(std::vector<std::uint8_t> bytes) : bytes_(std::move(bytes)) {}
    HRESULT Stat(std::uint64_t* size) override {
        *size = bytes_.size();
        return S_OK;
    }
    HRESULT Read(void* buffer, ULONG count, ULONG* read) override {
        // position_ never passes the size, so the subtraction cannot wrap. Ten bytes read four at
        // a time give 4, 4, 2 and then 0; the end is S_OK with a count of 0, not an error.
        const std::size_t n = std::min<std::size_t>(count, bytes_.size() - position_);
        // Skipped for an empty read, since data() of an empty vector may be null and memcpy may
        // not be given a null pointer even for zero bytes.
        if (n != 0) std::memcpy(buffer, bytes_.data() + position_, n);
        position_ += n;
        // The cast loses nothing: n is at most count, which is a ULONG itself.
        if (read) *read = static_cast<ULONG>(n);
        return S_OK;
    }

private:
    std::vector<std::uint8_t> bytes_;
    std::size_t position_ = 0;
};

// A message reached through its entry id. Its calls take the store's lock, pass Enter and then
// look the record up afresh. The ones that write change a copy, save it, and replace the live
// record only once the save succeeded, so a failed save leaves memory as it was.
class StoreMessage final : public Message {
public:
    StoreMessage(EntryId id, EntryId store, EntryId folder) : id_(std::move(id)), store_(std::move(store)),
                                                              folder_(std::move(folder)) {}

    HRESULT GetProps(const std::vector<ULONG>& tags, ULONG, std::vector<PropValue>* values) override {
        StoreState& state = StoreState::Instance();
        std::lock_guard<std::mutex> lock(state.mutex);
        // Asked before the lookup, so a failure from Enter wins over kNotFound. The same order
        // holds in the other calls that use Enter.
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
            // The folder comes from the live record, because SubmitMessage may have moved the
            // message since this object was made.
            Notification changed{kObjectModified, kMessageObject, id_, record->folder, {}, {}, {}};
            MessageRecord updated = *record;
            for (const PropValue& value : values) {
                // Merged by tag: properties not named keep their values. If a tag is given twice
                // the last value stays, while changedTags lists it twice.
                updated.properties[value.tag] = value;
                changed.changedTags.push_back(value.tag);
            }
            // The last argument is false where the message stays in its folder, as here and in
            // ModifyRecipients, and true where it enters one, in CreateMessage and SubmitMessage.
            if (const HRESULT written = state.SaveMessage(id_, updated, false); written != S_OK) return written;
            *record = std::move(updated);
            if (!pending_) state.Notify(store_, changed);
        }
        // Called after the block above has released the store's lock. That mutex is not recursive,
        // so code run from here that locks the store on this thread would deadlock if it were
        // still held.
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
        // A missing property answers like a missing message. One that is present but has no bytes
        // opens as an empty stream.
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
        // Having no recipients is an answer of its own and not an empty table: the caller's table
        // pointer is left untouched.
        if (record->recipients.empty()) return kNoRecipients;
        std::vector<std::map<ULONG, PropValue>> rows;
        std::vector<ULONG> columns;
        for (const Row& recipient : record->recipients) {
            std::map<ULONG, PropValue>& row = rows.emplace_back();
            for (const PropValue& value : recipient) {
                row[value.tag] = value;
                // The columns are the union of the recipients' tags in the order first met:
                // recipients with tags A B and B C give the columns A B C.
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
        // Appends to the recipients already there without matching them, so one given again is
        // stored twice.
        updated.recipients.insert(updated.recipients.end(), recipients.begin(), recipients.end());
        if (const HRESULT written = state.SaveMessage(id_, updated, false); written != S_OK) return written;
        *record = std::move(updated);
        // Unlike SetProps, this change is neither announced nor followed by a Wake.
        return S_OK;
    }
    HRESULT SubmitMessage(ULONG) override {
        StoreState& state = StoreState::Instance();
        {
            std::lock_guard<std::mutex> lock(state.mutex);
            if (auto failure = state.Enter(Call::SubmitMessage, "SubmitMessage " + HexBytes(id_))) return *failure;
            MessageRecord* record = Find(state);
            StoreRecord* store = state.FindStore(store_);
            // Both records are checked before anything changes: the store's names the folder to
            // move to, the message's the folder to leave.
            if (!record || !store) return kNotFound;
            const EntryId sent = store->properties[tags::kSentItemsEntryId].bytes;
            MessageRecord moved = *record;
            moved.folder = sent;
            // Saved first, so a failure returns with the message still in its old folder, still
            // pending if it was, and unannounced.
            if (const HRESULT written = state.SaveMessage(id_, moved, true); written != S_OK) return written;
            // Must come before the record is overwritten below, while record->folder still names
            // the old folder.
            state.EraseFromFolder(record->folder, id_);
            // Appending after the erase also suits a message already in the sent folder: push_back
            // needs an id the list does not hold, and the message just moves to the end.
            state.folders[sent].messages.push_back(id_);
            *record = std::move(moved);
            pending_ = false;
            // Reported as a creation in the sent folder, also when the message was opened by id
            // and not freshly made.
            state.Notify(store_, Notification{kObjectCreated, kMessageObject, id_, sent, {}, {}, {}});
        }
        state.Wake();
        return S_OK;
    }

    // A message made by CreateMessage is announced only once it is submitted.
    void MarkPending() { pending_ = true; }

private:
    // The pointer leads into the messages map, so it is good only under the store's lock and until
    // the message is erased. Callers use it within one locked block and do not keep it.
    MessageRecord* Find(StoreState& state) {
        const auto found = state.messages.find(id_);
        return found == state.messages.end() ? nullptr : &found->second;
    }

    const EntryId id_;
    const EntryId store_;
    const EntryId folder_;
    // Kept in this object and not in the record: the same message opened through OpenEntry starts
    // as not pending.
    bool pending_ = false;
};

// A folder reached through its id, with the same order of lock, Enter and lookup as StoreMessage.
// The store id is passed on to the messages it creates and to the notices it sends.
class StoreFolder final : public Folder {
public:
    StoreFolder(EntryId id, EntryId store) : id_(std::move(id)), store_(std::move(store)) {}

    HRESULT GetContentsTable(ULONG, std::unique_ptr<Table>* table) override {
        StoreState& state = StoreState::Instance();
        std::unique_ptr<Table> made;
        {
            std::lock_guard<std::mutex> lock(state.mutex);
            if (auto failure = state.Enter(Call::GetContentsTable, "GetContentsTable")) return *failure;
            if (state.folders.count(id_) == 0) return kNotFound;
            // Made under the lock because the constructor reads the folder's size and registers
            // the table with the store. The check above matters, as the constructor throws for an
            // unknown folder.
            made = std::make_unique<message_store::ContentsTable>(state, id_);
        }
        // A table the caller still held closes itself under the store's lock: it goes once the lock is let go.
        *table = std::move(made);
        return S_OK;
    }
    HRESULT CreateMessage(ULONG, std::unique_ptr<Message>* message) override {
        StoreState& state = StoreState::Instance();
        std::lock_guard<std::mutex> lock(state.mutex);
        if (auto failure = state.Enter(Call::CreateMessage, "CreateMessage")) return *failure;
        if (state.folders.count(id_) == 0) return kNotFound;
        EntryId id = state.NewEntryId('M');
        MessageRecord record{id_, store_, {}, {}};
        // Saved before the maps are touched, so on failure neither the folder nor the message map
        // knows the new id.
        if (const HRESULT written = state.SaveMessage(id, record, true); written != S_OK) return written;
        state.messages[id] = std::move(record);
        // The record and its list entry are added under one lock: GetProps below calls at() for
        // each listed id, which throws if a listed message has no record.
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
            const message_store::FolderMessages& held = state.folders[id_].messages;
            // The whole list is one change: the entries found are deleted together, or none is.
            std::vector<EntryId> gone;
            for (const EntryId& id : entries) {
                // An id the folder does not hold, or one listed twice, is skipped and makes the
                // result partial. The list gone has to be searched as well, since nothing is
                // erased yet and held still contains the first copy. Entries A A X with only A
                // held delete A once and return kPartialCompletion.
                if (!held.Contains(id) ||
                    std::find(gone.begin(), gone.end(), id) != gone.end()) {
                    result = kPartialCompletion;
                    continue;
                }
                gone.push_back(id);
            }
            // Done before memory changes, so a failure here leaves the folder and its messages as
            // they were and sends no notice.
            if (const HRESULT written = state.ForgetMessages(gone); written != S_OK) return written;
            // These ids are copies, so they stay valid while the list entries and records they
            // came from are erased.
            for (const EntryId& id : gone) {
                state.EraseFromFolder(id_, id);
                state.messages.erase(id);
                state.Notify(store_, Notification{kObjectDeleted, kMessageObject, id, id_, {}, {}, {}});
            }
        }
        state.Wake();
        // kPartialCompletion still means that the entries found were deleted; only a failure
        // returned earlier leaves the folder unchanged.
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
        // Counted anew on each call by a walk over the folder, so there is no stored count to keep
        // in step when flags or messages change.
        folder->second.messages.ForEach([&](const EntryId& id) {
            const PropValue flags = Lookup(state.messages.at(id).properties, tags::kMessageFlags);
            // A message without flags counts as unread, like one whose lowest bit is clear: flags
            // 0 and 2 are unread, 1 and 3 are read.
            if (flags.tag == kErrorTag || (flags.number & 1) == 0) ++unread;
        });
        // The folder's properties are built for the call, and these two are what Project has to
        // choose from.
        std::map<ULONG, PropValue> properties{{tags::kEntryId, PropValue::Binary(tags::kEntryId, id_)},
                                               {tags::kContentUnread, PropValue::Long(tags::kContentUnread, unread)}};
        *values = Project(properties, tags);
        return S_OK;
    }

private:
    const EntryId id_;
    const EntryId store_;
};

// An opened store, held by id. Folders and messages opened through it receive the same id, which
// they later use to find the store's record and to address notices.
class StoreHandle final : public MsgStore {
public:
    explicit StoreHandle(EntryId id) : id_(std::move(id)) {}

    HRESULT GetProps(const std::vector<ULONG>& tags, ULONG, std::vector<PropValue>* values) override {
        StoreState& state = StoreState::Instance();
        std::lock_guard<std::mutex> lock(state.mutex);
        if (auto failure = state.Enter(Call::StoreGetProps, "StoreGetProps " + std::to_string(tags.size())))
            return *failure;
        // Looked up on each call, because DeleteMsgStore can remove the record while this handle
        // is still held.
        const StoreRecord* store = state.FindStore(id_);
        if (!store) return kNotFound;
        *values = Project(store->properties, tags);
        return S_OK;
    }
    HRESULT Advise(const EntryId& entry, ULONG mask, std::shared_ptr<IAdviseSink> sink, ULONG* connection) override {
        StoreState& state = StoreState::Instance();
        std::lock_guard<std::mutex> lock(state.mutex);
        if (auto failure = state.Enter(Call::Advise, "Advise " + std::to_string(mask))) return *failure;
        // Only subscriptions to the whole store are taken, so an entry id must be empty, and a
        // sink is required. A refusal uses up no connection number and leaves the caller's
        // connection unwritten.
        if (!entry.empty() || !sink) return kInvalidParameter;
        *connection = state.nextConnection++;
        // The store shares ownership of the sink from here on, so it stays alive even if the
        // caller lets go of its own reference.
        state.sinks[*connection] = message_store::SinkRecord{id_, mask, std::move(sink)};
        return S_OK;
    }
    HRESULT Unadvise(ULONG connection) override {
        // Declared before the lock so that it is destroyed after it, locals going in reverse
        // order. If this is the last reference, the sink's destructor then runs without the
        // store's lock held. Moving the sink out before the erase is what keeps it from dying
        // inside the map.
        std::shared_ptr<IAdviseSink> released;
        StoreState& state = StoreState::Instance();
        std::lock_guard<std::mutex> lock(state.mutex);
        // Written straight to the journal without Enter, so this call has no failure to return
        // from there; Logoff and MAPIUninitialize do the same.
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
        // A folder that belongs to another store answers just like one that does not exist.
        if (found == state.folders.end() || found->second.store != id_) return kNotFound;
        *folder = std::make_unique<StoreFolder>(entry, id_);
        return S_OK;
    }
    HRESULT OpenEntry(const EntryId& entry, ULONG flags, std::unique_ptr<Message>* message) override {
        StoreState& state = StoreState::Instance();
        std::lock_guard<std::mutex> lock(state.mutex);
        // Both overloads enter as Call::OpenEntry with the same text, so the journal does not tell
        // opening a message from opening a folder.
        if (auto failure = state.Enter(Call::OpenEntry, "OpenEntry " + HexBytes(entry) + ' ' + std::to_string(flags)))
            return *failure;
        const auto found = state.messages.find(entry);
        // The message may lie in any folder of this store. Several objects may stand for one
        // record, as each looks it up by id.
        if (found == state.messages.end() || found->second.store != id_) return kNotFound;
        *message = std::make_unique<StoreMessage>(entry, id_, found->second.folder);
        return S_OK;
    }
    HRESULT GetReceiveFolder(ULONG, EntryId* inbox) override {
        StoreState& state = StoreState::Instance();
        std::lock_guard<std::mutex> lock(state.mutex);
        if (auto failure = state.Enter(Call::GetReceiveFolder, "GetReceiveFolder")) return *failure;
        // The inbox is a field of the store's record, so nothing is searched, and the folder it
        // names is not checked here.
        const StoreRecord* store = state.FindStore(id_);
        if (!store) return kNotFound;
        *inbox = store->inbox;
        return S_OK;
    }

private:
    const EntryId id_;
};

// Holds no state of its own: sessions work on the one shared StoreState, so two logons see the
// same stores.
class StoreSession final : public Session {
public:
    HRESULT GetMsgStoresTable(ULONG, std::unique_ptr<Table>* table) override {
        StoreState& state = StoreState::Instance();
        std::lock_guard<std::mutex> lock(state.mutex);
        if (auto failure = state.Enter(Call::GetMsgStoresTable, "GetMsgStoresTable")) return *failure;
        std::vector<std::map<ULONG, PropValue>> rows;
        // The values are copied into rows, so the table can still be read after a store is
        // deleted.
        for (const StoreRecord& store : state.stores) {
            std::map<ULONG, PropValue>& row = rows.emplace_back();
            // A store whose name cannot be read gets a row without that value while the column
            // stays in the table, so readers must expect it to be missing.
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
        // Checks that the store exists now; the handle keeps just the id, so this says nothing
        // about later calls.
        if (!state.FindStore(entry)) return kNotFound;
        *store = std::make_unique<StoreHandle>(entry);
        return S_OK;
    }
    // Compares the ids themselves and looks nothing up, so neither has to name an existing object.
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
        // Must succeed before the record goes, so a failed write leaves the store listed. The
        // iterator found is used afterwards, so this call must not change state.stores.
        if (const HRESULT written = state.ForgetStore(entry); written != S_OK) return written;
        state.stores.erase(found);
        return S_OK;
    }
    // Leaves a line in the journal and nothing else: the initialize count, the sinks and objects
    // still open are not touched.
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
    // A count and not a flag: two initializations need two MAPIUninitialize calls before logon is
    // refused again. A failed call is not counted and must not be balanced.
    ++state.initializeCount;
    return S_OK;
}

void MAPIUninitialize() {
    StoreState& state = StoreState::Instance();
    std::lock_guard<std::mutex> lock(state.mutex);
    state.journal.push_back("MAPIUninitialize");
    // A surplus call is ignored. Going below zero would pass the test in MAPILogonEx, which
    // refuses a count of exactly zero.
    if (state.initializeCount > 0) --state.initializeCount;
}

HRESULT MAPILogonEx(std::unique_ptr<Session>* session) {
    StoreState& state = StoreState::Instance();
    std::lock_guard<std::mutex> lock(state.mutex);
    if (auto failure = state.Enter(Call::Logon, "MAPILogonEx")) return *failure;
    // Comes after Enter, so the attempt is reported there even when logon is refused for lack of
    // MAPIInitialize.
    if (state.initializeCount == 0) return kNotInitialized;
    *session = std::make_unique<StoreSession>();
    return S_OK;
}

HRESULT MailDisplayMessage(const std::uint8_t* entryId, ULONG size) {
    StoreState& state = StoreState::Instance();
    std::lock_guard<std::mutex> lock(state.mutex);
    // A null pointer gives an empty id whatever the size says, so no range is built from null.
    const EntryId id(entryId, entryId + (entryId ? size : 0));
    if (auto failure = state.Enter(Call::DisplayMessage, "MailDisplayMessage " + HexBytes(id))) return *failure;
    // Answers whether the message exists in any store; neither the message nor its flags change.
    return state.messages.count(id) ? S_OK : kNotFound;
}

HRESULT MailSyncMessages(std::u16string_view account, DWORD flags) {
    StoreState& state = StoreState::Instance();
    std::lock_guard<std::mutex> lock(state.mutex);
    std::string name;
    // Keeps the line plain ASCII with one '?' for each UTF-16 unit outside it, so a character
    // stored as a surrogate pair gives two.
    for (char16_t unit : account) name += unit < 0x80 ? static_cast<char>(unit) : '?';
    if (auto failure = state.Enter(Call::SyncMessages, "MailSyncMessages " + name + ' ' + std::to_string(flags)))
        return *failure;
    // The account serves only for the line given to Enter and is not looked up, so an unknown one
    // succeeds as well.
    return S_OK;
}

}  // namespace platform::mapi
