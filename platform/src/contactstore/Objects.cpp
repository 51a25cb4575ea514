// The store's objects: each holds identifiers (and, for an item, the values set since its last Save) and looks
// records up under the store's lock.

#include "StoreState.h"
#include "platform/Text.h"

#include <algorithm>
#include <cstring>
#include <optional>

namespace platform::pim {

namespace {

using contact_store::Bytes;
using contact_store::ChangePost;
using contact_store::ContactRecord;
using contact_store::Hex;
using contact_store::StoreState;
using contact_store_simulation::Call;
using Lock = std::unique_lock<std::mutex>;

std::string Decimal(std::int64_t value) { return std::to_string(value); }

class ItemObject;

// An empty `commit_` marks a reader: Write refuses and Commit succeeds without doing anything. The
// bytes are the stream's own, so Read, Write and Seek need no lock, and a later change to the
// contact does not show in a stream already open.
class StreamObject final : public PropertyStream {
public:
    // Reading: a copy of the bytes. Writing: starts empty; Commit hands the bytes to `commit`.
    StreamObject(Bytes bytes, std::function<HRESULT(const Bytes&)> commit)
        : bytes_(std::move(bytes)), commit_(std::move(commit)) {}

    // Hands out what is left from the position on and succeeds even at the end. With 10 bytes,
    // position 8 and a count of 5, it gives 2 bytes, and the next call gives 0 with S_OK, which is
    // how a caller sees the end.
    HRESULT Read(void* buffer, DWORD count, DWORD* read) override {
        // Seek may leave the position past the end, where the unsigned subtraction would wrap to a
        // huge length.
        const std::size_t available = position_ < bytes_.size() ? bytes_.size() - position_ : 0;
        const std::size_t taken = std::min<std::size_t>(count, available);
        if (taken > 0) std::memcpy(buffer, bytes_.data() + position_, taken);
        position_ += taken;
        if (read != nullptr) *read = static_cast<DWORD>(taken);
        return S_OK;
    }
    // Overwrites from the position on and grows the buffer as needed. The bytes stay in this
    // object until Commit.
    HRESULT Write(const void* buffer, DWORD count, DWORD* written) override {
        if (!commit_) return E_ACCESSDENIED;
        // Resizing fills a gap left by Seek with zeros: 4 bytes, position 6 and a count of 2 give
        // 8 bytes, of which those at 4 and 5 are zero.
        if (position_ + count > bytes_.size()) bytes_.resize(position_ + count);
        if (count > 0) std::memcpy(bytes_.data() + position_, buffer, count);
        position_ += count;
        if (written != nullptr) *written = count;
        return S_OK;
    }
    // Moves relative to the start, the position or the end: with 10 bytes, an offset of -3 from
    // the end gives 7. A target before the start is refused and the position stays; one past the
    // end is accepted.
    HRESULT Seek(std::int64_t offset, SeekOrigin origin, std::uint64_t* position) override {
        const std::int64_t base = origin == SeekOrigin::Begin     ? 0
                                  : origin == SeekOrigin::Current ? static_cast<std::int64_t>(position_)
                                                                  : static_cast<std::int64_t>(bytes_.size());
        if (base + offset < 0) return E_INVALIDARG;
        position_ = static_cast<std::size_t>(base + offset);
        if (position != nullptr) *position = position_;
        return S_OK;
    }
    // Hands over the whole buffer each time and does not clear it, so a second Commit replaces the
    // stream with the longer or changed bytes instead of appending to it.
    HRESULT Commit() override { return commit_ ? commit_(bytes_) : S_OK; }

private:
    static constexpr HRESULT E_ACCESSDENIED = static_cast<HRESULT>(0x80070005u);

    Bytes bytes_;
    std::size_t position_ = 0;
    std::function<HRESULT(const Bytes&)> commit_;
};

// An item with `oid_` 0 is not in the store yet. The members are guarded by the store's mutex, as
// the object has no lock of its own. It must be owned by a shared_ptr, because OpenProperty hands
// a weak pointer to itself to the streams it opens for writing.
class ItemObject final : public Item, public std::enable_shared_from_this<ItemObject> {
public:
    explicit ItemObject(CEOID oid) : oid_(oid) {}

    // Takes the lock because Save sets `oid_` under it. The answer is 0 until the first Save that
    // succeeds.
    HRESULT GetOid(CEOID* oid) override {
        const Lock lock(StoreState::Instance().mutex);
        *oid = oid_;
        return S_OK;
    }

    // Answers one value for each id, in the order asked. A property that is not there becomes a
    // NotFound value at its place, and the call still succeeds.
    HRESULT GetProps(const std::vector<CEPROPID>& ids, std::vector<PropValue>* values) override {
        StoreState& state = StoreState::Instance();
        const Lock lock(state.mutex);
        // Enter comes under the lock and ahead of the argument checks; when it returns a result,
        // that is the answer of the call and nothing else happens. The other calls that use it
        // follow the same pattern.
        if (auto failure = state.Enter(Call::GetProps, "GetProps", {oid_, static_cast<std::int64_t>(ids.size())}))
            return *failure;
        const ContactRecord* record = Record(state);
        // An id without a record means the contact was deleted after this object was made. A new
        // item has no record either, but goes on and reads its pending values.
        if (oid_ != 0 && record == nullptr) return E_INVALIDARG;
        values->clear();
        values->reserve(ids.size());
        for (const CEPROPID id : ids) {
            values->push_back(Value(record, id));
        }
        return S_OK;
    }

    // Collects values in the object; the store and other items for the same contact do not see
    // them until Save.
    HRESULT SetProps(const std::vector<PropValue>& values) override {
        StoreState& state = StoreState::Instance();
        const Lock lock(state.mutex);
        std::string line = "SetProps " + Decimal(oid_);
        for (const PropValue& value : values) line += " " + Hex(value.id);
        if (auto failure = state.Enter(Call::SetProps, std::move(line))) return *failure;
        if (oid_ != 0 && Record(state) == nullptr) return E_INVALIDARG;
        // Checks the whole list before taking over anything, so that a list with a zero id in the
        // middle leaves the pending values as they were.
        for (const PropValue& value : values) {
            if (value.id == 0) return E_INVALIDARG;
        }
        for (const PropValue& value : values) {
            // Stream properties are passed over without an error, as their bytes go through
            // OpenProperty. When an id comes twice, the later value wins.
            if (TypeOf(value.id) != kTypeStream) pending_[value.id] = value;
        }
        return S_OK;
    }

    // A stream for writing starts empty and reaches the item at its Commit; one for reading gets a
    // copy of the pending or stored bytes, or the call answers kStreamNotFound.
    HRESULT OpenProperty(CEPROPID id, bool forWriting, std::unique_ptr<PropertyStream>* stream) override {
        StoreState& state = StoreState::Instance();
        const Lock lock(state.mutex);
        const std::string line = "OpenProperty " + Decimal(oid_) + " " + Hex(id) + (forWriting ? " write" : " read");
        if (auto failure = state.Enter(Call::OpenProperty, line)) return *failure;
        ContactRecord* record = Record(state);
        if ((oid_ != 0 && record == nullptr) || TypeOf(id) != kTypeStream) return E_INVALIDARG;
        if (forWriting) {
            // The stream may outlive the item. A weak pointer neither keeps the item alive nor
            // dangles: once the item is gone, the stream's Commit answers E_INVALIDARG.
            std::weak_ptr<ItemObject> self = weak_from_this();
            *stream = std::make_unique<StreamObject>(Bytes(), [self, id](const Bytes& bytes) {
                const std::shared_ptr<ItemObject> item = self.lock();
                return item != nullptr ? item->CommitStream(id, bytes) : E_INVALIDARG;
            });
            return S_OK;
        }
        // Streams are pending just while the item is new; this lets them be read back before the
        // first Save.
        if (const auto pending = pendingStreams_.find(id); pending != pendingStreams_.end()) {
            *stream = std::make_unique<StreamObject>(pending->second, nullptr);
            return S_OK;
        }
        if (record == nullptr) return kStreamNotFound;
        const auto found = record->streams.find(id);
        if (found == record->streams.end()) return kStreamNotFound;
        *stream = std::make_unique<StreamObject>(found->second, nullptr);
        return S_OK;
    }

    // Merges the pending changes over the stored contact, stores the result as one record, and
    // takes on the new state after the store has accepted it.
    HRESULT Save() override {
        StoreState& state = StoreState::Instance();
        // Filled under the lock but sent after it is released: the mutex is not recursive, so a
        // receiver that came back into the store on this thread would otherwise block.
        std::vector<ChangePost> posts;
        {
            const Lock lock(state.mutex);
            if (auto failure = state.Enter(Call::Save, "Save", {oid_})) return *failure;
            UINT message = kItemChangedLocal;
            CEOID oid = oid_;
            // A new contact takes the next id and moves the counter on: with `nextOid` 7 it gets 7
            // and Store is given 8. The counter in the state is not touched here, so this code
            // uses up no id when Store refuses. For a stored contact the counter is passed on
            // unchanged.
            CEOID next = state.nextOid;
            ContactRecord record;
            if (oid == 0) {
                oid = next++;
                message = kItemCreatedLocal;
            } else if (const ContactRecord* stored = Record(state); stored != nullptr) {
                // Starts from the record as it is now, so that properties not set through this
                // object survive, including those saved through another item for the same contact.
                record = *stored;
            } else {
                return E_INVALIDARG;
            }
            for (const auto& [id, value] : pending_) record.values[id] = value;
            for (const auto& [id, bytes] : pendingStreams_) record.streams[id] = bytes;
            // The item keeps its changes when the store refuses them, so that a later Save can try again.
            if (const HRESULT stored = state.Store(oid, std::move(record), next); stored != S_OK) return stored;
            // From here on the object stands for the stored contact, and the next Save updates it
            // instead of creating a second one.
            oid_ = oid;
            pending_.clear();
            pendingStreams_.clear();
            posts = state.Changed(message, false, oid_);
        }
        contact_store::Post(posts);
        return S_OK;
    }

    // Removes the contact by storing no record under its id. The object keeps its id, so a later
    // GetProps, Save or Delete finds no record and answers E_INVALIDARG. An item that was never
    // saved cannot be deleted.
    HRESULT Delete() override {
        StoreState& state = StoreState::Instance();
        std::vector<ChangePost> posts;
        {
            const Lock lock(state.mutex);
            if (auto failure = state.Enter(Call::Delete, "Delete", {oid_})) return *failure;
            if (oid_ == 0 || state.contacts.count(oid_) == 0) return E_INVALIDARG;
            if (const HRESULT stored = state.Store(oid_, std::nullopt, state.nextOid); stored != S_OK) return stored;
            posts = state.Changed(kItemDeletedLocal, false, oid_);
        }
        contact_store::Post(posts);
        return S_OK;
    }

    HRESULT Display(HWND) override { return Screen(Call::Display, "Display "); }
    HRESULT Edit(HWND) override { return Screen(Call::Edit, "Edit "); }

private:
    // Looks the record up anew for each call, under the lock. The pointer leads into contiguous
    // storage, which an insertion or removal can move, so it must not be used after Store or once
    // the lock is released.
    ContactRecord* Record(StoreState& state) const {
        const auto found = state.contacts.find(oid_);
        return found != state.contacts.end() ? &found->second : nullptr;
    }

    // Pending values hide stored ones, so a caller reads back what it has set before Save. Stream
    // properties answer NotFound even when the stream exists, as their bytes are read through
    // OpenProperty.
    PropValue Value(const ContactRecord* record, CEPROPID id) const {
        if (TypeOf(id) == kTypeStream) return PropValue::NotFound(id);
        if (const auto pending = pending_.find(id); pending != pending_.end()) return pending->second;
        if (record != nullptr) {
            if (const auto found = record->values.find(id); found != record->values.end()) return found->second;
        }
        // The id is answered from the object itself when no value is kept for it; a new item has
        // none to give and falls through to NotFound.
        if (id == kOidProperty && oid_ != 0) return PropValue::Number(id, oid_);
        return PropValue::NotFound(id);
    }

    // Called from a stream's Commit and takes the lock itself, so it must not be called with the
    // lock held. On a new item the bytes wait for Save; on a stored contact they go to the store
    // at once, while values set with SetProps stay pending.
    HRESULT CommitStream(CEPROPID id, const Bytes& bytes) {
        StoreState& state = StoreState::Instance();
        const Lock lock(state.mutex);
        if (oid_ == 0) {
            pendingStreams_[id] = bytes;
            return S_OK;
        }
        const ContactRecord* stored = Record(state);
        if (stored == nullptr) return E_INVALIDARG;
        // Works on a copy, so that the stored record is not altered ahead of Store's answer.
        ContactRecord record = *stored;
        record.streams[id] = bytes;
        return state.Store(oid_, std::move(record), state.nextOid);
    }

    // Display and Edit enter their call here and then answer whether the contact is in the store;
    // the window they are given is not used.
    HRESULT Screen(Call call, const std::string& name) {
        StoreState& state = StoreState::Instance();
        const Lock lock(state.mutex);
        if (auto failure = state.Enter(call, name + Decimal(oid_))) return *failure;
        return Record(state) != nullptr ? S_OK : E_INVALIDARG;
    }

    // Goes from 0 to the contact's id in the first successful Save and does not change after that,
    // not even in Delete.
    CEOID oid_;
    std::map<CEPROPID, PropValue> pending_;
    std::map<CEPROPID, Bytes> pendingStreams_;
};

// A view's contacts as the store is now: the whole store in object-id order or in a kept order, or a restricted
// view's own list. Read under the lock.
class Members {
public:
    explicit Members(const contact_store::Contacts& all) : all_(&all) {}
    explicit Members(const contact_store::SortOrder& sorted) : sorted_(&sorted) {}
    explicit Members(const contact_store::RestrictedView& restricted) : restricted_(&restricted) {}

    std::size_t Size() const {
        return all_ != nullptr ? all_->size() : sorted_ != nullptr ? sorted_->Size() : restricted_->Size();
    }
    // The object id at a position from 0, below Size.
    CEOID At(std::size_t position) const {
        // Positions in a flat_map are reached in constant time, so walking a view by position does
        // not slow down towards its end.
        if (all_ != nullptr) return all_->nth(position)->first;
        return sorted_ != nullptr ? sorted_->At(position) : restricted_->At(position);
    }

private:
    // Each constructor sets exactly one of these. They point into the store or a view without
    // owning it, so a Members object must not outlive the lock it was made under.
    const contact_store::Contacts* all_ = nullptr;
    const contact_store::SortOrder* sorted_ = nullptr;
    const contact_store::RestrictedView* restricted_ = nullptr;
};

// A list of contacts addressed by position. Without `restricted_` it covers the whole store; with
// it, the list is kept by the shared view. Nothing is copied here, so count and positions can
// change between two calls when the store does.
class ItemsObject final : public Items {
public:
    ItemsObject() = default;
    // A restricted view, which the store (under its lock) keeps in step with its changes from now on.
    explicit ItemsObject(std::shared_ptr<contact_store::RestrictedView> restricted)
        : sortId_(restricted->SortId()), descending_(restricted->Descending()), restricted_(std::move(restricted)) {}

    // Makes a narrower view and leaves this one as it is. The new view carries the restrictions of
    // this one plus the new one, in the present sort order: restricting a view of A by B gives a
    // view of A and B.
    HRESULT Restrict(std::u16string_view restriction, ItemsPtr* restricted) override {
        StoreState& state = StoreState::Instance();
        const Lock lock(state.mutex);
        if (auto failure = state.Enter(Call::Restrict, "Restrict " + Utf16ToUtf8(restriction))) return *failure;
        // Names are looked up while parsing, under the lock already held here, so the lookup
        // function must not take it again.
        std::optional<contact_store::Restriction> parsed = contact_store::Restriction::Parse(
            restriction, [&state](std::u16string_view name) { return state.LookUpName(name); });
        if (!parsed.has_value()) return E_INVALIDARG;
        // The restrictions are constant and shared by pointer, so nested views use the same parsed
        // objects.
        std::vector<std::shared_ptr<const contact_store::Restriction>> restrictions;
        if (restricted_ != nullptr) restrictions = restricted_->Restrictions();
        restrictions.push_back(std::make_shared<const contact_store::Restriction>(std::move(*parsed)));
        auto view = std::make_shared<contact_store::RestrictedView>(std::move(restrictions), sortId_, descending_);
        // Registered under the same lock that made it, so no change to the store can fall between
        // the two.
        state.views.Add(view);
        *restricted = std::make_shared<ItemsObject>(std::move(view));
        return S_OK;
    }

    // A name that is unknown or belongs to a stream is refused before anything is set, and the
    // earlier order stays. Views already made from this one keep the order they were given.
    HRESULT Sort(std::u16string_view property, bool descending) override {
        StoreState& state = StoreState::Instance();
        const Lock lock(state.mutex);
        const std::string line = "Sort " + Utf16ToUtf8(property) + (descending ? " 1" : " 0");
        if (auto failure = state.Enter(Call::Sort, line)) return *failure;
        const CEPROPID id = state.LookUpName(property);
        if (id == 0 || TypeOf(id) == kTypeStream) return E_INVALIDARG;
        sortId_ = id;
        descending_ = descending;
        // A restricted view holds its own ordered list and has to be told; a view of the whole
        // store picks the new order up at its next read, in Current.
        if (restricted_ != nullptr) restricted_->Sort(id, descending);
        return S_OK;
    }

    HRESULT GetCount(int* count) override {
        StoreState& state = StoreState::Instance();
        const Lock lock(state.mutex);
        if (auto failure = state.Enter(Call::GetCount, "GetCount", {})) return *failure;
        *count = static_cast<int>(Current(state).Size());
        return S_OK;
    }

    // Positions count from 1: in a view of 3 contacts, 1 to 3 are accepted and 1 reads index 0.
    // The item holds the contact's id, not its position, so it stays with that contact when the
    // view changes.
    HRESULT Item(int position, ItemPtr* item) override {
        StoreState& state = StoreState::Instance();
        const Lock lock(state.mutex);
        if (auto failure = state.Enter(Call::Item, "Item", {position})) return *failure;
        const Members members = Current(state);
        if (position < 1 || static_cast<std::size_t>(position) > members.Size()) return E_INVALIDARG;
        *item = std::make_shared<ItemObject>(members.At(static_cast<std::size_t>(position) - 1));
        return S_OK;
    }

private:
    // Under the lock: the contacts of this view. A view of the whole store reads the store itself or the order the
    // store keeps for it; a restricted view its own list, which follows the store's changes.
    Members Current(StoreState& state) {
        if (restricted_ == nullptr) {
            if (sortId_ == 0) return Members(state.contacts);
            return Members(state.orders.Of(state.contacts, state.generation, sortId_, descending_));
        }
        // Must come before the list is read, as size and positions are then taken from the view as
        // it stands.
        restricted_->Refresh(state.contacts, state.generation);
        return Members(*restricted_);
    }

    // 0 stands for object-id order, in which case `descending_` has no effect on a view of the
    // whole store.
    CEPROPID sortId_ = 0;
    bool descending_ = false;
    std::shared_ptr<contact_store::RestrictedView> restricted_;
};

class FolderObject final : public Folder {
public:
    HRESULT GetItems(ItemsPtr* items) override {
        StoreState& state = StoreState::Instance();
        const Lock lock(state.mutex);
        if (auto failure = state.Enter(Call::GetItems, "GetItems", {})) return *failure;
        *items = std::make_shared<ItemsObject>();
        return S_OK;
    }

    // Takes over the notification setting and passes over other properties without an error. The
    // setting lives in the store's state, so it holds for every folder object; if it is given
    // twice, the last one counts.
    HRESULT SetProps(const std::vector<PropValue>& values) override {
        StoreState& state = StoreState::Instance();
        const Lock lock(state.mutex);
        std::string line = "FolderSetProps";
        for (const PropValue& value : values) line += " " + Hex(value.id) + "=" + Decimal(value.number);
        if (auto failure = state.Enter(Call::FolderSetProps, std::move(line))) return *failure;
        for (const PropValue& value : values) {
            if (value.id == kFolderNotifications) state.notifications = value.number;
        }
        return S_OK;
    }
};

// The object's address is its key in the store's list of logons, so the destructor has to take it
// out, or the list would keep a pointer to a destroyed object.
class ApplicationObject final : public Application {
public:
    ~ApplicationObject() override { Logoff(); }

    HRESULT Logon(HWND window) override {
        StoreState& state = StoreState::Instance();
        const Lock lock(state.mutex);
        if (auto failure = state.Enter(Call::Logon, "Logon")) return *failure;
        // A second Logon adds a second entry; Logoff removes them together.
        state.logons.emplace_back(this, window);
        return S_OK;
    }

    // Does not pass through Enter, so it cannot be made to fail, which the destructor relies on.
    // Without an earlier Logon it finds nothing to remove and succeeds.
    HRESULT Logoff() override {
        StoreState& state = StoreState::Instance();
        const Lock lock(state.mutex);
        auto& logons = state.logons;
        logons.erase(
            std::remove_if(logons.begin(), logons.end(), [this](const auto& logon) { return logon.first == this; }),
            logons.end());
        return S_OK;
    }

    HRESULT GetDefaultFolder(int folder, std::unique_ptr<Folder>* result) override {
        StoreState& state = StoreState::Instance();
        const Lock lock(state.mutex);
        if (auto failure = state.Enter(Call::GetDefaultFolder, "GetDefaultFolder " + Decimal(folder))) return *failure;
        if (folder != kContactsFolder) return E_INVALIDARG;
        *result = std::make_unique<FolderObject>();
        return S_OK;
    }

    // The new item has id 0 and leaves no trace in the contacts until its first Save.
    HRESULT CreateItem(int kind, ItemPtr* item) override {
        StoreState& state = StoreState::Instance();
        const Lock lock(state.mutex);
        if (auto failure = state.Enter(Call::CreateItem, "CreateItem " + Decimal(kind))) return *failure;
        if (kind != kContactItem) return E_INVALIDARG;
        *item = std::make_shared<ItemObject>(0);
        return S_OK;
    }

    HRESULT GetItemFromOid(CEOID oid, ItemPtr* item) override {
        StoreState& state = StoreState::Instance();
        const Lock lock(state.mutex);
        if (auto failure = state.Enter(Call::GetItemFromOid, "GetItemFromOid", {oid})) return *failure;
        if (state.contacts.count(oid) == 0) return E_INVALIDARG;
        *item = std::make_shared<ItemObject>(oid);
        return S_OK;
    }

    // Gives one id for each name, in order, and goes on after a failure: a known name followed by
    // an empty one gives its id and then 0, with E_FAIL. Callers can therefore use the ids that
    // are not 0 even when the call fails.
    HRESULT GetIDsFromNames(const std::vector<std::u16string>& names, std::uint32_t flags,
                            std::vector<CEPROPID>* ids) override {
        StoreState& state = StoreState::Instance();
        const Lock lock(state.mutex);
        std::string line = "GetIDsFromNames";
        for (const std::u16string& name : names) line += " " + Utf16ToUtf8(name);
        if (auto failure = state.Enter(Call::GetIDsFromNames, line + " " + Hex(flags))) return *failure;
        ids->clear();
        HRESULT result = S_OK;
        for (const std::u16string& name : names) {
            // Names are kept under their lower-case form, so the lookup must use it too; this
            // makes names match whatever their case.
            const auto found = state.names.find(contact_store::LowerCase(name));
            if (found != state.names.end()) {
                ids->push_back(found->second);
            } else if ((flags & kCreateName) != 0 && !name.empty()) {
                // The flags carry two things: the kCreateName bit allows a new name, and the low
                // 16 bits are the type of the property it gets.
                const CEPROPID id = state.DefineName(name, static_cast<std::uint16_t>(flags & 0xFFFFu));
                ids->push_back(id);
                if (id == 0) result = E_FAIL;
            } else {
                ids->push_back(0);
                result = E_FAIL;
            }
        }
        return result;
    }
};

}  // namespace

HRESULT CreateApplication(std::unique_ptr<Application>* application) {
    StoreState& state = StoreState::Instance();
    const Lock lock(state.mutex);
    if (auto failure = state.Enter(Call::CreateApplication, "CreateApplication")) return *failure;
    *application = std::make_unique<ApplicationObject>();
    return S_OK;
}

// Looks a number up by its digits alone, so "(020) 55-12" and "020 5512" are the same number. A
// number without digits, flags without kMatchPhoneNumbers and a number nobody has each answer
// E_FAIL. `matchedProperty` may be null.
HRESULT FindMatchingContact(Application* application, std::u16string_view number, std::uint32_t flags, ItemPtr* item,
                            CEPROPID* matchedProperty) {
    StoreState& state = StoreState::Instance();
    const Lock lock(state.mutex);
    const std::string line = "FindMatchingContact " + Utf16ToUtf8(number) + " " + Decimal(flags);
    if (auto failure = state.Enter(Call::FindMatchingContact, line)) return *failure;
    if (application == nullptr || item == nullptr) return E_INVALIDARG;
    const std::u16string wanted = contact_store::PhoneDigits(number);
    if (wanted.empty() || (flags & kMatchPhoneNumbers) == 0) return E_FAIL;
    const auto found = state.phoneNumbers.Find(state.contacts, state.generation, wanted);
    if (!found) return E_FAIL;
    *item = std::make_shared<ItemObject>(found->first);
    if (matchedProperty != nullptr) *matchedProperty = found->second;
    return S_OK;
}

// Copies the chooser under the lock and runs it after release, so that it can call the store
// itself and may take long without blocking others. With no chooser set, the answer is kCancelled.
HRESULT ChooseContact(CHOOSECONTACT* request) {
    StoreState& state = StoreState::Instance();
    std::function<HRESULT(CHOOSECONTACT&)> chooser;
    {
        const Lock lock(state.mutex);
        const std::string line = "ChooseContact " + Decimal(request != nullptr ? request->cRequiredProperties : 0);
        if (auto failure = state.Enter(Call::ChooseContact, line)) return *failure;
        chooser = state.chooser;
    }
    if (request == nullptr || request->cbSize != sizeof(CHOOSECONTACT)) return E_INVALIDARG;
    return chooser ? chooser(*request) : kCancelled;
}

}  // namespace platform::pim
