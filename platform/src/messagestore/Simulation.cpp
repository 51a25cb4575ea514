/*
 * Builds and changes the message store's contents from outside: stores, folders, messages, and the
 * file that keeps them. MessageSpec gathers a message's properties and recipients, and
 * DeliverMessage turns it into a record. The functions share the one StoreState and its mutex. A
 * change is written to the store file first and put in memory only when that succeeds, so a
 * refused write leaves the records as they were. Changes to messages then queue a notification
 * under the lock and call Wake after releasing it. UseStoreFile swaps the whole state for a file's
 * contents, or seeds an empty file inside one transaction.
 */
#include "StoreFile.h"
#include "StoreState.h"
#include "platform/PersonalFiles.h"
#include "platform/Text.h"

#include <algorithm>
#include <iterator>
#include <optional>
#include <stdexcept>

namespace platform::mapi {

// The factories set the tag and one value field and leave the others at their defaults, which the
// comparison of all fields in operator== counts on.
PropValue PropValue::Long(ULONG tag, std::int32_t value) {
    PropValue result;
    result.tag = tag;
    result.number = value;
    return result;
}
// Kept in the same number field as a long, as 0 or 1.
PropValue PropValue::Boolean(ULONG tag, bool value) { return Long(tag, value ? 1 : 0); }
PropValue PropValue::Time(ULONG tag, std::uint64_t fileTime) {
    PropValue result;
    result.tag = tag;
    result.time = fileTime;
    return result;
}
PropValue PropValue::Text(ULONG tag, std::u16string value) {
    PropValue result;
    result.tag = tag;
    result.text = std::move(value);
    return result;
}
PropValue PropValue::Binary(ULONG tag, std::vector<std::uint8_t> value) {
    PropValue result;
    result.tag = tag;
    result.bytes = std::move(value);
    return result;
}
bool PropValue::operator==(const PropValue& other) const {
    return tag == other.tag && number == other.number && time == other.time && text == other.text &&
           bytes == other.bytes;
}

}  // namespace platform::mapi

namespace platform::message_store_simulation {

using message_store::FolderRecord;
using message_store::MessageRecord;
using message_store::StoreRecord;
using message_store::StoreState;
namespace tags = mapi::tags;

// Removing the tag first keeps one value per tag: setting a subject twice leaves the second one,
// at the end of the list.
MessageSpec& MessageSpec::Property(PropValue value) {
    Without(value.tag);
    properties.push_back(std::move(value));
    return *this;
}
MessageSpec& MessageSpec::Without(ULONG tag) {
    properties.erase(std::remove_if(properties.begin(), properties.end(),
                                    [tag](const PropValue& value) { return value.tag == tag; }),
                     properties.end());
    return *this;
}
MessageSpec& MessageSpec::Class(std::u16string messageClass) {
    return Property(PropValue::Text(tags::kMessageClass, std::move(messageClass)));
}
MessageSpec& MessageSpec::Sender(std::u16string name, std::u16string address) {
    Property(PropValue::Text(tags::kSenderName, std::move(name)));
    return Property(PropValue::Text(tags::kSenderEmailAddress, std::move(address)));
}
MessageSpec& MessageSpec::Subject(std::u16string subject) {
    return Property(PropValue::Text(tags::kSubject, std::move(subject)));
}
MessageSpec& MessageSpec::DeliveryTime(std::uint64_t fileTime) {
    return Property(PropValue::Time(tags::kDeliveryTime, fileTime));
}
MessageSpec& MessageSpec::Flags(std::int32_t flags) { return Property(PropValue::Long(tags::kMessageFlags, flags)); }
MessageSpec& MessageSpec::Status(std::int32_t status) {
    return Property(PropValue::Long(tags::kMessageStatus, status));
}
MessageSpec& MessageSpec::Size(std::int32_t size) { return Property(PropValue::Long(tags::kSize, size)); }
// Recipients add up, unlike properties, where a second call replaces the first. A null name leaves
// the column out of the row, while an empty string puts in an empty name.
MessageSpec& MessageSpec::Recipient(std::int32_t type, const char16_t* displayName) {
    Row row{PropValue::Long(tags::kRecipientType, type)};
    if (displayName) row.push_back(PropValue::Text(tags::kDisplayName, displayName));
    recipients.push_back(std::move(row));
    return *this;
}
// The bytes are copied as they are, zero bytes included, so the view need not outlive the call.
MessageSpec& MessageSpec::Stream(ULONG tag, std::string_view bytes) {
    return Property(PropValue::Binary(tag, std::vector<std::uint8_t>(bytes.begin(), bytes.end())));
}

namespace {

// The value of a header of the top-level part ("Name: value", unfolded, first occurrence), without case.
std::string HeaderValue(std::string_view eml, std::string_view name) {
    std::size_t position = 0;
    while (position < eml.size()) {
        std::size_t end = eml.find('\n', position);
        // A last line without a newline still counts; position then passes the end and the loop
        // stops.
        if (end == std::string_view::npos) end = eml.size();
        std::string_view line = eml.substr(position, end - position);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        // The first blank line ends the headers, so a "Subject:" inside the body is not found.
        if (line.empty()) break;
        // The length check comes first, so that the colon's index lies inside the line. Setting
        // bit 0x20 folds ASCII letter case: 'F' (0x46) and 'f' (0x66) both give 0x66, while '-'
        // (0x2D) has the bit already.
        if (line.size() > name.size() && line[name.size()] == ':' &&
            std::equal(name.begin(), name.end(), line.begin(),
                       [](char a, char b) { return (a | 0x20) == (b | 0x20); })) {
            std::string value(line.substr(name.size() + 1));
            // For a value of blanks alone the search gives npos, and erasing that many characters
            // leaves an empty string.
            value.erase(0, value.find_first_not_of(" \t"));
            return value;
        }
        position = end + 1;
    }
    return {};
}

}  // namespace

// Keeps the whole text as the MIME content and copies three headers into properties. The From
// header is not split: the same text serves as sender name and address. The To header likewise
// makes a single recipient, even when it lists several addresses, and an empty one makes none.
MessageSpec FromEml(std::string_view eml) {
    MessageSpec spec;
    spec.Class(u"IPM.Note").Status(0x08000000).Stream(tags::kMimeContent, eml);
    const std::u16string from = Utf8ToUtf16(HeaderValue(eml, "From"));
    spec.Sender(from, from).Subject(Utf8ToUtf16(HeaderValue(eml, "Subject")));
    const std::u16string to = Utf8ToUtf16(HeaderValue(eml, "To"));
    if (!to.empty()) spec.Recipient(1, to.c_str());
    return spec;
}

namespace {

// The caller must hold the state's lock. This changes memory only, so a caller whose later write
// fails has to take the folder out again, as AddStore does.
EntryId AddFolder(StoreState& state, const EntryId& store) {
    EntryId id = state.NewEntryId('F');
    state.folders[id] = FolderRecord{store, {}};
    return id;
}

// Called under the state's lock; the reference points into the state, so callers copy what they
// need before they unlock.
const StoreRecord& StoreOrThrow(StoreState& state, const EntryId& id) {
    const StoreRecord* store = state.FindStore(id);
    if (!store) throw std::invalid_argument("no such message store");
    return *store;
}

// A change from outside the pages that the store file refused is the simulation's caller's error.
void ThrowUnlessWritten(HRESULT written) {
    if (written == S_OK) return;
    // UseStoreFile catches this exception type to undo a seeding that could not be written.
    throw std::runtime_error(written == mapi::kNotEnoughDisk ? "the message store file is full"
                                                             : "the message store file cannot be written");
}

}  // namespace

// Creates a store with its three folders. The inbox id is a field of the record, while the ids of
// the sent items and the outbox are kept as store properties, where SentItems and Outbox read them
// back.
EntryId AddStore(std::u16string displayName, std::u16string transportProvider) {
    StoreState& state = StoreState::Instance();
    std::lock_guard<std::mutex> lock(state.mutex);
    StoreRecord store;
    store.id = state.NewEntryId('S');
    store.name = std::move(displayName);
    store.transportProvider = std::move(transportProvider);
    store.inbox = AddFolder(state, store.id);
    store.properties[tags::kEntryId] = PropValue::Binary(tags::kEntryId, store.id);
    store.properties[tags::kSentItemsEntryId] = PropValue::Binary(tags::kSentItemsEntryId, AddFolder(state, store.id));
    store.properties[tags::kNewMessageFolderEntryId] =
        PropValue::Binary(tags::kNewMessageFolderEntryId, AddFolder(state, store.id));
    if (const HRESULT written = state.SaveStore(store); written != S_OK) {
        // The folders are already in the state although the store is not. Matching on the new
        // store's id removes just these, and erase returns the next position so that the loop can
        // go on.
        for (auto folder = state.folders.begin(); folder != state.folders.end();) {
            folder = folder->second.store == store.id ? state.folders.erase(folder) : std::next(folder);
        }
        // Throws on this path, since written is not S_OK, so the store is not added below.
        ThrowUnlessWritten(written);
    }
    state.stores.push_back(store);
    return store.id;
}

void AddBrokenStoreRow() {
    // AddStore takes the lock itself, and a std::mutex cannot be locked twice by one thread, so
    // the lock below comes only after this call.
    const EntryId id = AddStore(u"");
    StoreState& state = StoreState::Instance();
    std::lock_guard<std::mutex> lock(state.mutex);
    // A copy is changed and saved first; if the write is refused, the store stays as AddStore left
    // it.
    StoreRecord broken = *state.FindStore(id);
    broken.nameReadable = false;
    ThrowUnlessWritten(state.SaveStore(broken));
    *state.FindStore(id) = std::move(broken);
}

EntryId Inbox(const EntryId& store) {
    StoreState& state = StoreState::Instance();
    std::lock_guard<std::mutex> lock(state.mutex);
    return StoreOrThrow(state, store).inbox;
}
EntryId SentItems(const EntryId& store) {
    StoreState& state = StoreState::Instance();
    std::lock_guard<std::mutex> lock(state.mutex);
    return StoreOrThrow(state, store).properties.at(tags::kSentItemsEntryId).bytes;
}
// The outbox is the folder that AddStore recorded under kNewMessageFolderEntryId.
EntryId Outbox(const EntryId& store) {
    StoreState& state = StoreState::Instance();
    std::lock_guard<std::mutex> lock(state.mutex);
    return StoreOrThrow(state, store).properties.at(tags::kNewMessageFolderEntryId).bytes;
}
// Adds the property or replaces the value it had. Unlike the message changes, this queues no
// notification.
void SetStoreProperty(const EntryId& store, PropValue value) {
    StoreState& state = StoreState::Instance();
    std::lock_guard<std::mutex> lock(state.mutex);
    StoreRecord changed = StoreOrThrow(state, store);
    changed.properties[value.tag] = std::move(value);
    ThrowUnlessWritten(state.SaveStore(changed));
    *state.FindStore(store) = std::move(changed);
}

// Files a new message at the end of the folder and returns its id. An unknown folder throws before
// an id is drawn or anything is written.
EntryId DeliverMessage(const EntryId& folder, const MessageSpec& message) {
    StoreState& state = StoreState::Instance();
    EntryId id;
    {
        std::lock_guard<std::mutex> lock(state.mutex);
        const auto found = state.folders.find(folder);
        if (found == state.folders.end()) throw std::invalid_argument("no such folder");
        id = state.NewEntryId('M');
        MessageRecord record{folder, found->second.store, {}, message.recipients};
        std::int32_t size = 0;
        for (const PropValue& value : message.properties) {
            record.properties[value.tag] = value;
            // Counts two bytes per UTF-16 unit plus the raw bytes: the subject "Hi" and a 10-byte
            // body give 4 + 10 = 14. Numbers, times and recipients add nothing.
            size += static_cast<std::int32_t>(value.text.size() * 2 + value.bytes.size());
        }
        // emplace does not replace an existing entry, so a size set through MessageSpec::Size wins
        // over the computed one.
        record.properties.emplace(tags::kSize, PropValue::Long(tags::kSize, size));
        // The last argument is true here and in MoveMessage, which both append the message to a
        // folder's list, and false in ModifyMessage, which leaves its place alone.
        ThrowUnlessWritten(state.SaveMessage(id, record, true));
        found->second.messages.push_back(id);
        // Copied out because the record is moved from on the next line, before Notify needs its
        // store.
        const EntryId store = record.store;
        state.messages[id] = std::move(record);
        state.Notify(store, mapi::Notification{mapi::kObjectCreated, mapi::kMessageObject, id, folder, {}, {}, {}});
    }
    // The inner block has released the lock by now, so a thread that needs it can run.
    state.Wake();
    return id;
}

// Sets the given values and leaves the other properties alone; the size is not computed anew. An
// unknown message throws std::out_of_range from at().
void ModifyMessage(const EntryId& message, const std::vector<PropValue>& values) {
    StoreState& state = StoreState::Instance();
    {
        std::lock_guard<std::mutex> lock(state.mutex);
        MessageRecord& record = state.messages.at(message);
        mapi::Notification changed{mapi::kObjectModified, mapi::kMessageObject, message, record.folder, {}, {}, {}};
        MessageRecord updated = record;
        for (const PropValue& value : values) {
            updated.properties[value.tag] = value;
            // Lists the tags passed in, whether or not their values differ from the old ones.
            changed.changedTags.push_back(value.tag);
        }
        ThrowUnlessWritten(state.SaveMessage(message, updated, false));
        record = std::move(updated);
        state.Notify(record.store, changed);
    }
    state.Wake();
}

// The message keeps its id. Both lookups come before any change, so an unknown message or folder
// throws with nothing altered.
void MoveMessage(const EntryId& message, const EntryId& folder) {
    StoreState& state = StoreState::Instance();
    {
        std::lock_guard<std::mutex> lock(state.mutex);
        MessageRecord& record = state.messages.at(message);
        FolderRecord& target = state.folders.at(folder);
        MessageRecord moved = record;
        moved.folder = folder;
        ThrowUnlessWritten(state.SaveMessage(message, moved, true));
        // This must run while the record still names the old folder. Moving a message to the
        // folder it is in puts it at the end of the list.
        state.EraseFromFolder(record.folder, message);
        target.messages.push_back(message);
        // Copied before the record is overwritten, because the notification reports both the old
        // and the new parent.
        const EntryId oldParent = record.folder;
        record = std::move(moved);
        // The same message id is given as the new and as the old one, since a move does not change
        // it.
        state.Notify(record.store, mapi::Notification{mapi::kObjectMoved, mapi::kMessageObject, message, folder,
                                                      message, oldParent, {}});
    }
    state.Wake();
}

void DeleteMessage(const EntryId& message) {
    StoreState& state = StoreState::Instance();
    {
        std::lock_guard<std::mutex> lock(state.mutex);
        const auto found = state.messages.find(message);
        // Deleting an unknown message does nothing: no write, no notification and no Wake.
        if (found == state.messages.end()) return;
        ThrowUnlessWritten(state.ForgetMessages({message}));
        state.EraseFromFolder(found->second.folder, message);
        // Store and folder are copied because erasing the message makes found invalid before
        // Notify runs.
        const EntryId store = found->second.store;
        const EntryId folder = found->second.folder;
        state.messages.erase(found);
        state.Notify(store, mapi::Notification{mapi::kObjectDeleted, mapi::kMessageObject, message, folder, {}, {}, {}});
    }
    state.Wake();
}

// Values come in ascending tag order, that of the map. Recipients are not among them, and an
// unknown message gives an empty list.
std::vector<PropValue> MessageProperties(const EntryId& message) {
    StoreState& state = StoreState::Instance();
    std::lock_guard<std::mutex> lock(state.mutex);
    std::vector<PropValue> result;
    const auto found = state.messages.find(message);
    if (found == state.messages.end()) return result;
    for (const auto& [tag, value] : found->second.properties) result.push_back(value);
    return result;
}

// An empty id means that the message does not exist, for example after DeleteMessage.
EntryId FolderOf(const EntryId& message) {
    StoreState& state = StoreState::Instance();
    std::lock_guard<std::mutex> lock(state.mutex);
    const auto found = state.messages.find(message);
    return found == state.messages.end() ? EntryId{} : found->second.folder;
}

// An unknown folder counts as 0, just like an empty one.
std::size_t MessageCount(const EntryId& folder) {
    StoreState& state = StoreState::Instance();
    std::lock_guard<std::mutex> lock(state.mutex);
    const auto found = state.folders.find(folder);
    return found == state.folders.end() ? 0 : found->second.messages.size();
}

void SetDeterministic(bool deterministic) {
    StoreState& state = StoreState::Instance();
    {
        std::lock_guard<std::mutex> lock(state.mutex);
        state.deterministic = deterministic;
    }
    state.Wake();
}

void DeliverNotifications() { StoreState::Instance().Drain(); }

void InjectFailure(Call call, HRESULT code, int nth) {
    StoreState::Instance().failures.Inject(static_cast<int>(call), code, nth);
}

// Returns a copy taken under the lock, so the caller can read it while the store goes on changing.
std::vector<std::string> Journal() {
    StoreState& state = StoreState::Instance();
    std::lock_guard<std::mutex> lock(state.mutex);
    return state.journal.Lines();
}

void ClearJournal() {
    StoreState& state = StoreState::Instance();
    std::lock_guard<std::mutex> lock(state.mutex);
    state.journal.clear();
}

namespace {

// Under the lock: opens the file and reads it into the state; null, with the reason, when it cannot.
std::unique_ptr<message_store::StoreFile> OpenAndLoad(const std::filesystem::path& path, StoreState& state,
                                                     bool& seedIt, message_store::StoreFile::Refusal& refusal,
                                                     std::vector<UnreadableRow>& unreadable) {
    using message_store::StoreFile;
    auto file = StoreFile::Open(path, refusal);
    if (!file) return nullptr;
    // No value means that the file could not even be asked, which is treated below as unreadable
    // and not as empty; an empty file would be seeded.
    const std::optional<bool> empty = file->IsEmpty();
    seedIt = empty.value_or(false);
    // An empty file skips Load and is left for the caller to seed. A failed Load may have filled
    // part of the state, hence the Clear. The file object is released on return, before the caller
    // sets the file aside.
    if (!empty || (!seedIt && !file->Load(state, &unreadable))) {
        state.Clear();
        unreadable.clear();
        refusal = StoreFile::Refusal::Unreadable;
        return nullptr;
    }
    return file;
}

}  // namespace

// Replaces the state with the file's contents. A file with contents is loaded and the seed
// ignored; an empty one is seeded in a transaction. An unreadable one is set aside under another
// name, and the path is tried once more. The early returns that do not set use.result leave it at
// its initial value.
StoreFileUse UseStoreFile(const std::filesystem::path& path, std::string_view seed) {
    using message_store::StoreFile;
    StoreState& state = StoreState::Instance();
    StoreFileUse use;
    bool seedIt = false;
    {
        std::lock_guard<std::mutex> lock(state.mutex);
        // Closing the file in use first lets the same file be taken again.
        state.Clear();
        StoreFile::Refusal refusal = StoreFile::Refusal::None;
        auto file = OpenAndLoad(path, state, seedIt, refusal, use.unreadableRows);
        if (!file && refusal == StoreFile::Refusal::Unreadable) {
            // Never written over: what it holds may still be saved by hand.
            const auto kept = KeepStoreFileAside(path, kOrigNames);
            if (!kept) return use;
            use.keptAs = *kept;
            // seedIt is worked out anew for whatever is now at the path. A second refusal is not
            // set aside again; it ends in the error result below.
            file = OpenAndLoad(path, state, seedIt, refusal, use.unreadableRows);
        }
        if (!file) {
            use.result = refusal == StoreFile::Refusal::InUse ? StoreFileUse::InUse : StoreFileUse::CannotOpen;
            return use;
        }
        state.file = std::move(file);
        // Begin opens the transaction that holds all of the seed's writes until Commit or
        // Rollback.
        if (seedIt && state.file->Begin() != S_OK) {
            state.Clear();
            return use;
        }
    }
    // The lock is released here because LoadSeed calls AddStore and DeliverMessage, which lock the
    // same mutex themselves.
    bool seeded = true;
    if (seedIt) {
        try {
            // With no error list, unreadable seed lines are skipped and the rest is still
            // committed.
            LoadSeed(seed, nullptr);
        } catch (const std::runtime_error&) {
            seeded = false;
        }
        std::lock_guard<std::mutex> lock(state.mutex);
        // The lock was free during seeding, so another thread may have called Reset and closed the
        // file in the meantime.
        if (!state.file) return use;
        if (!seeded || state.file->Commit() != S_OK) {
            // Nothing of a failed seeding stays, on disk or in memory.
            state.file->Rollback();
            state.Clear();
            return use;
        }
    }
    use.result = use.keptAs.empty() ? StoreFileUse::Opened : StoreFileUse::KeptAside;
    return use;
}

// Returns false when no store file is in use.
bool LimitStoreFileGrowth(int pages) {
    StoreState& state = StoreState::Instance();
    std::lock_guard<std::mutex> lock(state.mutex);
    return state.file && state.file->LimitGrowth(pages);
}

// Drops the state's contents along with the file in use; what was already committed to that file
// is not deleted here.
void Reset() {
    StoreState& state = StoreState::Instance();
    std::lock_guard<std::mutex> lock(state.mutex);
    state.Clear();
}

}  // namespace platform::message_store_simulation
