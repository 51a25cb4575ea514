#pragma once
// The process's contacts store: every record behind the store objects and the simulation API, one lock.

#include "../machine/FailureInjection.h"
#include "../machine/Journal.h"
#include "../machine/JournalLine.h"
#include "ContactRecord.h"
#include "PhoneNumberIndex.h"
#include "RestrictedView.h"
#include "SortOrders.h"
#include "platform/ContactStore.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace platform::contact_store {

using contact_store_simulation::Call;
// A change message waiting to be posted once the lock is released.
struct ChangePost {
    HWND window;
    UINT message;
    CEOID oid;
};

class ContactFile;

// What a batch of changes needs to be taken back: the first error, the counters and names before it, and the
// contacts it added.
struct StoreBatch {
    HRESULT error = S_OK;
    CEOID nextOid = 0;
    std::map<std::u16string, CEPROPID> names;
    std::uint32_t nextNamedNumber = 0;
    std::vector<CEOID> added;
};

class StoreState {
public:
    static StoreState& Instance();
    StoreState();
    ~StoreState();

    // Guards every field below.
    std::mutex mutex;
    Contacts contacts;
    CEOID nextOid = 1;
    std::map<std::u16string, CEPROPID> names;  // named properties by lower-case name
    std::uint32_t nextNamedNumber = pim::kFirstNamedProperty;
    std::vector<std::pair<const void*, HWND>> logons;  // (application object, window)
    std::uint32_t notifications = 0;
    std::uint64_t generation = 0;  // changes with every change of a contact
    // The whole store in the orders views asked for, the phone numbers and the live restricted views, each kept in
    // step with single changes.
    SortOrders orders;
    PhoneNumberIndex phoneNumbers;
    RestrictedViews views;
    devices::Journal<devices::JournalLine> journal;
    devices::FailureInjection failures;
    std::function<HRESULT(pim::CHOOSECONTACT&)> chooser;
    // Where every change is written through; null while the store is in memory only.
    std::unique_ptr<ContactFile> file;
    // Without a file: the error every change is refused with (the file asked for could not be had), or S_OK
    // for a store in memory only.
    HRESULT refusal = S_OK;

    // Under the lock: the failure injected for this call, if any; journals the call either way, as the line
    // given or as the verb and up to two numbers (written out "Verb 1 2" when read).
    std::optional<HRESULT> Enter(Call call, std::string line);
    std::optional<HRESULT> Enter(Call call, const char* verb, std::initializer_list<std::int64_t> numbers);
    // Under the lock: the id of a built-in or named property, 0 when the store knows no such name.
    CEPROPID LookUpName(std::u16string_view name) const;
    // Under the lock: the named property's id, made with that type when missing.
    CEPROPID DefineName(std::u16string_view name, std::uint16_t type);
    // Under the lock: keeps the contact (deleted when `record` is none) and the next object id, in the file as
    // one step and then in memory. The file's error when it did not keep them; memory is unchanged then.
    HRESULT Store(CEOID oid, std::optional<ContactRecord> record, CEOID next);
    // Under the lock: the posts a contact's change message needs (local: made through the store's objects).
    std::vector<ChangePost> Changed(UINT localMessage, bool remote, CEOID oid) const;
    // Under the lock: the changes until EndBatch, which only add contacts and names, become one step on disk.
    // EndBatch answers the file's error, and then takes back from memory what the batch added.
    void BeginBatch();
    HRESULT EndBatch();
    // Under the lock: forgets everything and closes the file.
    void Clear();

private:
    std::optional<StoreBatch> batch_;
};

// Without the lock: posts the change messages (wParam the object id, lParam the contacts folder).
void Post(const std::vector<ChangePost>& posts);

std::string Hex(std::uint32_t value);

}  // namespace platform::contact_store
