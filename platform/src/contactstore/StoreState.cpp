/*
 * Holds the contacts and named properties in memory and, when there is a ContactFile, writes a
 * change there before memory takes it. Each Store raises the generation, by which the sort orders
 * tell whether they have followed every change. Between BeginBatch and EndBatch file errors are
 * only remembered, and EndBatch decides whether memory keeps the additions. No member function
 * here locks the mutex, so a caller holds it across all the calls that belong together.
 */
#include "StoreState.h"

#include "ContactFile.h"

#include "PropertyNames.h"
#include "platform/Text.h"

#include <cstdio>

namespace platform::contact_store {

// Defined here, where ContactFile is a complete type, because the unique_ptr to it cannot be
// destroyed with the header's forward declaration alone.
StoreState::StoreState() = default;
StoreState::~StoreState() = default;

StoreState& StoreState::Instance() {
    // Allocated and never deleted, so the store outlives static destruction and can still be used
    // while the process exits.
    static StoreState* const state = new StoreState;
    return *state;
}

std::optional<HRESULT> StoreState::Enter(Call call, std::string line) {
    journal.emplace_back(std::move(line));
    return failures.Take(static_cast<int>(call));
}

std::optional<HRESULT> StoreState::Enter(Call call, const char* verb, std::initializer_list<std::int64_t> numbers) {
    journal.emplace_back(verb, numbers);
    return failures.Take(static_cast<int>(call));
}

CEPROPID StoreState::LookUpName(std::u16string_view name) const {
    if (const CEPROPID builtIn = BuiltInPropertyId(name); builtIn != 0) return builtIn;
    const auto found = names.find(LowerCase(name));
    return found != names.end() ? found->second : 0;
}

CEPROPID StoreState::DefineName(std::u16string_view name, std::uint16_t type) {
    const std::u16string key = LowerCase(name);
    const auto found = names.find(key);
    // A known name keeps its first id, whatever type is asked for now, and is answered even when
    // the store refuses changes.
    if (found != names.end()) return found->second;
    if (file == nullptr && refusal != S_OK) {
        if (batch_ && batch_->error == S_OK) batch_->error = refusal;
        return 0;
    }
    // The number fills the upper 16 bits and the type the lower: number 0x8001 with type 0x001F
    // gives 0x8001001F. The counter has moved on by the time SaveName gets it, so the file keeps
    // the next free number.
    const CEPROPID id = (nextNamedNumber++ << 16) | type;
    if (file != nullptr) {
        const HRESULT saved = file->SaveName(key, id, nextNamedNumber);
        if (batch_ && batch_->error == S_OK) batch_->error = saved;
        // Outside a batch the number is handed back and the name is not kept. Inside one the name
        // stays for now, and EndBatch restores names and counter together.
        if (saved != S_OK && !batch_) {
            --nextNamedNumber;
            return 0;
        }
    }
    names.emplace(key, id);
    return id;
}

HRESULT StoreState::Store(CEOID oid, std::optional<ContactRecord> record, CEOID next) {
    if (file == nullptr && refusal != S_OK) {
        if (batch_ && batch_->error == S_OK) batch_->error = refusal;
        return refusal;
    }
    if (file != nullptr) {
        const HRESULT saved = file->SaveContact(oid, record ? &*record : nullptr, next);
        // In a batch only the first error is kept and memory still takes the change, to be undone
        // by EndBatch. Outside, the return comes before memory is touched.
        if (batch_) {
            if (batch_->error == S_OK) batch_->error = saved;
        } else if (saved != S_OK) {
            return saved;
        }
    }
    const auto existing = contacts.find(oid);
    const ContactRecord* before = existing != contacts.end() ? &existing->second : nullptr;
    if (batch_ && record && before == nullptr) batch_->added.push_back(oid);
    // A batch adds many contacts at once: what follows the store is made again when next asked for, not moved one
    // by one.
    if (!batch_) {
        // The followers run before the map changes: `before` points into it and `after` into
        // `record`, which is moved from below. The generation they are given is the one the
        // increment then sets.
        const ContactRecord* after = record ? &*record : nullptr;
        orders.Follow(oid, before, after, generation, generation + 1);
        phoneNumbers.Follow(oid, before, after, generation, generation + 1);
        views.Follow(oid, before, after, generation, generation + 1);
    }
    ++generation;
    nextOid = next;
    if (record) {
        contacts[oid] = std::move(*record);
    } else {
        contacts.erase(oid);
    }
    return S_OK;
}

void StoreState::BeginBatch() {
    batch_.emplace();
    batch_->nextOid = nextOid;
    batch_->names = names;
    batch_->nextNamedNumber = nextNamedNumber;
    if (file != nullptr) batch_->error = file->Begin();
}

HRESULT StoreState::EndBatch() {
    // Needs a BeginBatch before it, since batch_ is read without a check.
    StoreBatch batch = std::move(*batch_);
    batch_.reset();
    if (file != nullptr) {
        const HRESULT committed = file->Commit();
        if (batch.error == S_OK) batch.error = committed;
    }
    if (batch.error != S_OK) {
        // Undoes the batch by erasing its new contacts and restoring the saved names and counters.
        // The generation goes forward rather than back, so no order made during the batch can pass
        // for current.
        for (const CEOID oid : batch.added) contacts.erase(oid);
        nextOid = batch.nextOid;
        names = std::move(batch.names);
        nextNamedNumber = batch.nextNamedNumber;
        ++generation;
    }
    return batch.error;
}

std::vector<ChangePost> StoreState::Changed(UINT localMessage, bool remote, CEOID oid) const {
    std::vector<ChangePost> posts;
    // No posts unless the mask has the bit for this kind of change, remote or local; otherwise one
    // for each logon.
    if ((notifications & (remote ? pim::kNotifyRemote : pim::kNotifyLocal)) == 0) return posts;
    // The remote messages follow the local ones at a distance of five.
    const UINT message = remote ? localMessage + (pim::kItemCreatedRemote - pim::kItemCreatedLocal) : localMessage;
    for (const auto& [application, window] : logons) posts.push_back(ChangePost{window, message, oid});
    return posts;
}

void StoreState::Clear() {
    contacts.clear();
    nextOid = 1;
    names.clear();
    nextNamedNumber = pim::kFirstNamedProperty;
    logons.clear();
    notifications = 0;
    // Raised rather than reset to 0, so sort orders made for the old contacts no longer match and
    // are discarded at the next request.
    ++generation;
    journal.clear();
    failures.Clear();
    chooser = nullptr;
    batch_.reset();
    file.reset();
    refusal = S_OK;
}

void Post(const std::vector<ChangePost>& posts) {
    for (const ChangePost& post : posts) {
        PostMessage(post.window, post.message, post.oid, pim::kContactsFolder);
    }
}

// Pads to eight upper-case digits: 0x1F gives "0000001F". Eight digits and the terminator fit the
// buffer for any 32-bit value.
std::string Hex(std::uint32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "%08X", value);
    return text;
}

}  // namespace platform::contact_store
