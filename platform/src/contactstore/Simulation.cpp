/*
 * Builds descriptions of contacts and applies them to the process-wide store from outside the
 * store's own objects. A ContactSpec gathers values, streams and removals, Apply writes them into
 * a ContactRecord, and StoreState::Store keeps the record. The functions that change one contact
 * collect its ChangePosts under the store's mutex and post them after releasing it, while the bulk
 * add runs as a batch and posts nothing. The functions that read contacts copy the data out under
 * the mutex, so a result stays usable after later changes.
 */
#include "ContactFile.h"
#include "Restriction.h"
#include "StoreState.h"

#include <algorithm>

namespace platform::pim {

PropValue PropValue::Text(CEPROPID id, std::u16string value) {
    PropValue result;
    result.id = id;
    result.text = std::move(value);
    return result;
}
// Leaves `text` unset, which operator== tells apart from an empty text, although SortKey::Of
// orders both alike.
PropValue PropValue::NullText(CEPROPID id) {
    PropValue result;
    result.id = id;
    return result;
}
PropValue PropValue::FileTime(CEPROPID id, std::uint64_t value) {
    PropValue result;
    result.id = id;
    result.fileTime = value;
    return result;
}
PropValue PropValue::Number(CEPROPID id, std::uint32_t value) {
    PropValue result;
    result.id = id;
    result.number = value;
    return result;
}
// Kept in `number` as 1 or 0, so it equals a Number value of 1 or 0 with the same id.
PropValue PropValue::Bool(CEPROPID id, bool value) { return Number(id, value ? 1 : 0); }
// Carries only the flag; SortKey::Of treats such a value as if the contact did not have the
// property.
PropValue PropValue::NotFound(CEPROPID id) {
    PropValue result;
    result.id = id;
    result.flags = kPropertyNotFound;
    return result;
}
bool PropValue::operator==(const PropValue& other) const {
    return id == other.id && flags == other.flags && text == other.text && fileTime == other.fileTime &&
           number == other.number;
}

}  // namespace platform::pim

namespace platform::contact_store_simulation {

using contact_store::ChangePost;
using contact_store::ContactRecord;
using contact_store::StoreState;
using Lock = std::unique_lock<std::mutex>;

// The last call for an id wins. Without has to run before the push, since it would drop the new
// value too. It also lists the id as removed, so that entry and earlier ones for the id are taken
// out again.
ContactSpec& ContactSpec::Property(PropValue value) {
    Without(value.id);
    removed.erase(std::remove(removed.begin(), removed.end(), value.id), removed.end());
    values.push_back(std::move(value));
    return *this;
}
// Drops what this spec held for the id and also records the removal, because in ChangeContact the
// existing record may hold a value or stream that Apply must erase.
ContactSpec& ContactSpec::Without(CEPROPID id) {
    values.erase(std::remove_if(values.begin(), values.end(), [id](const PropValue& value) { return value.id == id; }),
                 values.end());
    streams.erase(
        std::remove_if(streams.begin(), streams.end(), [id](const auto& stream) { return stream.first == id; }),
        streams.end());
    removed.push_back(id);
    return *this;
}
ContactSpec& ContactSpec::Text(CEPROPID id, std::u16string value) {
    return Property(PropValue::Text(id, std::move(value)));
}
ContactSpec& ContactSpec::NullText(CEPROPID id) { return Property(PropValue::NullText(id)); }
ContactSpec& ContactSpec::Date(CEPROPID id, int year, int month, int day) {
    return Property(PropValue::FileTime(id, FileTimeOf(year, month, day)));
}
ContactSpec& ContactSpec::Number(CEPROPID id, std::uint32_t value) { return Property(PropValue::Number(id, value)); }
ContactSpec& ContactSpec::Bool(CEPROPID id, bool value) { return Property(PropValue::Bool(id, value)); }
ContactSpec& ContactSpec::Stream(CEPROPID id, std::vector<std::uint8_t> bytes) {
    Without(id);
    // Takes back only the entry Without has just added. An entry from an earlier Without call
    // stays, which does no harm because Apply erases before it writes streams.
    removed.pop_back();
    streams.emplace_back(id, std::move(bytes));
    return *this;
}

std::uint64_t FileTimeOf(int year, int month, int day) {
    // A FILETIME counts units of 100 nanoseconds: 86,400 seconds a day times 10,000,000 units a
    // second.
    constexpr std::uint64_t kUnitsPerDay = 864000000000ull;
    return static_cast<std::uint64_t>(contact_store::DayNumber(year, month, day)) * kUnitsPerDay;
}

namespace {

// Removals come first, so an id that is both removed and given a stream ends up with the stream.
// Ids the spec does not name keep what the record had, which is what lets ChangeContact pass only
// the differences.
void Apply(ContactRecord& record, const ContactSpec& spec) {
    for (const CEPROPID id : spec.removed) {
        record.values.erase(id);
        record.streams.erase(id);
    }
    for (const PropValue& value : spec.values) record.values[value.id] = value;
    for (const auto& [id, bytes] : spec.streams) record.streams[id] = bytes;
}

}  // namespace

CEPROPID DefineNamedProperty(std::u16string_view name, std::uint16_t type) {
    StoreState& state = StoreState::Instance();
    const Lock lock(state.mutex);
    return state.DefineName(name, type);
}

// Returns 0 when the store refuses the contact; object ids start at 1, so 0 is never a contact's
// id.
CEOID AddContact(const ContactSpec& contact) {
    StoreState& state = StoreState::Instance();
    std::vector<ChangePost> posts;
    CEOID oid = 0;
    {
        const Lock lock(state.mutex);
        ContactRecord record;
        Apply(record, contact);
        if (state.Store(state.nextOid, std::move(record), state.nextOid + 1) != S_OK) return 0;
        // Store has already moved the counter on: with nextOid 7 the contact is stored as 7,
        // nextOid becomes 8, and 8 - 1 gives 7 back.
        oid = state.nextOid - 1;
        posts = state.Changed(pim::kItemCreatedLocal, true, oid);
    }
    // The inner scope has ended, so the mutex is free while messages are posted. An early return
    // on failure skips this and posts nothing.
    contact_store::Post(posts);
    return oid;
}

bool ChangeContact(CEOID oid, const ContactSpec& changes) {
    StoreState& state = StoreState::Instance();
    std::vector<ChangePost> posts;
    {
        const Lock lock(state.mutex);
        const auto found = state.contacts.find(oid);
        if (found == state.contacts.end()) return false;
        // Works on a copy: if Store fails the contact is unchanged, and Store still needs the old
        // record in the map to find its place in the sort orders.
        ContactRecord record = found->second;
        Apply(record, changes);
        if (state.Store(oid, std::move(record), state.nextOid) != S_OK) return false;
        posts = state.Changed(pim::kItemChangedLocal, true, oid);
    }
    contact_store::Post(posts);
    return true;
}

bool DeleteContact(CEOID oid) {
    StoreState& state = StoreState::Instance();
    std::vector<ChangePost> posts;
    {
        const Lock lock(state.mutex);
        // Store would accept the deletion of an unknown id and raise the generation, so the check
        // here keeps a missing contact from counting as a change.
        if (state.contacts.count(oid) == 0) return false;
        if (state.Store(oid, std::nullopt, state.nextOid) != S_OK) return false;
        posts = state.Changed(pim::kItemDeletedLocal, true, oid);
    }
    contact_store::Post(posts);
    return true;
}

// All or nothing: when any contact cannot be kept, EndBatch takes back those added before it and
// the result is false. The mutex is held from BeginBatch to EndBatch, so no other holder sees the
// store half filled.
bool AddContactsQuietly(const std::vector<ContactSpec>& contacts) {
    StoreState& state = StoreState::Instance();
    const Lock lock(state.mutex);
    state.BeginBatch();
    for (const ContactSpec& contact : contacts) {
        ContactRecord record;
        Apply(record, contact);
        // Stops early only when the store refuses changes outright. A file error inside a batch
        // still gives S_OK here and comes out of EndBatch.
        if (state.Store(state.nextOid, std::move(record), state.nextOid + 1) != S_OK) break;
    }
    return state.EndBatch() == S_OK;
}

// Empty both for an unknown id and for a contact without values; HasContact tells the two apart.
std::vector<PropValue> ContactProperties(CEOID oid) {
    StoreState& state = StoreState::Instance();
    const Lock lock(state.mutex);
    std::vector<PropValue> values;
    const auto found = state.contacts.find(oid);
    if (found == state.contacts.end()) return values;
    for (const auto& [id, value] : found->second.values) values.push_back(value);
    return values;
}

std::vector<std::uint8_t> ContactStream(CEOID oid, CEPROPID id) {
    StoreState& state = StoreState::Instance();
    const Lock lock(state.mutex);
    const auto found = state.contacts.find(oid);
    if (found == state.contacts.end()) return {};
    const auto stream = found->second.streams.find(id);
    return stream != found->second.streams.end() ? stream->second : std::vector<std::uint8_t>();
}

bool HasContact(CEOID oid) {
    StoreState& state = StoreState::Instance();
    const Lock lock(state.mutex);
    return state.contacts.count(oid) != 0;
}

std::vector<CEOID> Contacts() {
    StoreState& state = StoreState::Instance();
    const Lock lock(state.mutex);
    std::vector<CEOID> oids;
    for (const auto& [oid, record] : state.contacts) oids.push_back(oid);
    return oids;
}

// The mask StoreState::Changed tests before it makes any posts; at 0 no change message goes out.
std::uint32_t FolderNotifications() {
    StoreState& state = StoreState::Instance();
    const Lock lock(state.mutex);
    return state.notifications;
}

void SetChooser(std::function<HRESULT(pim::CHOOSECONTACT&)> chooser) {
    StoreState& state = StoreState::Instance();
    const Lock lock(state.mutex);
    state.chooser = std::move(chooser);
}

void InjectFailure(Call call, HRESULT code, int nth) {
    StoreState::Instance().failures.Inject(static_cast<int>(call), code, nth);
}

std::vector<std::string> Journal() {
    StoreState& state = StoreState::Instance();
    const Lock lock(state.mutex);
    std::vector<std::string> lines;
    lines.reserve(state.journal.size());
    for (const devices::JournalLine& line : state.journal) lines.push_back(line.Text());
    return lines;
}

void ClearJournal() {
    StoreState& state = StoreState::Instance();
    const Lock lock(state.mutex);
    state.journal.clear();
}

// Logons and the notification mask go too, so windows get no change messages until they are
// registered again.
void Reset() {
    StoreState& state = StoreState::Instance();
    const Lock lock(state.mutex);
    state.Clear();
}

}  // namespace platform::contact_store_simulation
