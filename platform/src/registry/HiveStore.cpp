/*
 * Keeps the registry hives in memory and carries out the registry calls on them. A call that works
 * on a key checks its arguments, takes mutex_, has Resolve turn the handle into a key and then
 * reads or changes the tree. Names are looked up in folded form, while keys and values keep their
 * own spelling for the enumerations. Changes to values go to NotificationBroker while mutex_ is
 * still held, so nothing that runs inside Publish may call back into the store on the same thread.
 */
#include "HiveStore.h"

#include "KeyNames.h"
#include "NotificationBroker.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <vector>

namespace platform {

// The predefined roots are real objects so that their handles are constants from the start of the process;
// handles of opened keys are numbers that are looked up, never dereferenced.
struct RegistryKeyObject {
    registry::Hive hive;
};

namespace {
RegistryKeyObject currentUserRoot{registry::Hive::CurrentUser};
RegistryKeyObject localMachineRoot{registry::Hive::LocalMachine};
}  // namespace

const HKEY HKEY_CURRENT_USER = &currentUserRoot;
const HKEY HKEY_LOCAL_MACHINE = &localMachineRoot;

namespace registry {
namespace {

std::size_t Index(Hive hive) { return static_cast<std::size_t>(hive); }

HKEY ToHandle(std::uintptr_t number) { return reinterpret_cast<HKEY>(number); }

// Null data says that the value is gone; a value that exists but is empty passes a pointer to
// empty data.
void Publish(const Key& key, const std::u16string& foldedName, const ValueData* data) {
    NotificationBroker::Instance().Publish(Change{key.hive, key.path, foldedName, data});
}

// Calls onlyBefore, onlyAfter or both for the entries of two maps by name, in name order.
template <class Map, class OnlyBefore, class OnlyAfter, class Both>
void WalkSideBySide(const Map& before, const Map& after, OnlyBefore onlyBefore, OnlyAfter onlyAfter, Both both) {
    auto old = before.begin();
    auto now = after.begin();
    // Both maps have to be sorted by the same order of names. With a, b before and b, c after, the
    // calls are onlyBefore(a), both(b), onlyAfter(c).
    while (old != before.end() || now != after.end()) {
        if (now == after.end() || (old != before.end() && old->first < now->first)) {
            onlyBefore(*old++);
        } else if (old == before.end() || now->first < old->first) {
            onlyAfter(*now++);
        } else {
            both(*old++, *now++);
        }
    }
}

// Copies a value's type and data out as RegQueryValueEx does.
LONG CopyValue(const Value& value, DWORD* type, BYTE* data, DWORD* size) {
    // The type is given even when the data does not fit. Null data with a size asks only for the
    // size needed. Data without a size would be ignored here, so the callers refuse that pair
    // first.
    if (type) *type = value.type;
    if (!size) return ERROR_SUCCESS;
    const auto needed = static_cast<DWORD>(value.data.size());
    if (data) {
        if (*size < needed) {
            *size = needed;
            return ERROR_MORE_DATA;
        }
        std::copy(value.data.begin(), value.data.end(), data);
    }
    *size = needed;
    return ERROR_SUCCESS;
}

// Copies a name out as the enumerations do.
LONG CopyName(const std::u16string& source, char16_t* name, DWORD* nameLength) {
    // On entry *nameLength is the room with the terminator, on return the length without it: a
    // name of 3 units needs 4 and reports 3. When the room is too small, *nameLength stays as it
    // was.
    if (*nameLength <= source.size()) return ERROR_MORE_DATA;
    std::copy(source.begin(), source.end(), name);
    name[source.size()] = 0;
    *nameLength = static_cast<DWORD>(source.size());
    return ERROR_SUCCESS;
}

}  // namespace

HiveStore& HiveStore::Instance() {
    // Never destroyed, so that keys closed by exit-time destructors still find it.
    static HiveStore& store = *new HiveStore;
    return store;
}

HiveStore::HiveStore() { ReplaceRoots(); }

void HiveStore::ReplaceRoots() {
    for (std::size_t i = 0; i < kHiveCount; ++i) {
        // Handles may still own keys of the old tree, so the tree is marked before it is let go
        // and Resolve can refuse them. The predefined handles go on working, as they are looked up
        // in roots_ each time. In the constructor there is no old tree yet.
        if (roots_[i]) MarkDeleted(*roots_[i]);
        roots_[i] = std::make_shared<Key>(static_cast<Hive>(i), 0, u"", u"");
        refused_[i] = false;
        keepOriginal_[i] = false;
    }
}

// The caller holds mutex_. found points at the shared_ptr inside roots_ or handles_, not at a
// copy, so it may be used only under that lock and while the entry stays. It is not set on an
// error.
LONG HiveStore::Resolve(HKEY key, const std::shared_ptr<Key>*& found) {
    if (key == HKEY_CURRENT_USER || key == HKEY_LOCAL_MACHINE) {
        found = &roots_[Index(key->hive)];
        return ERROR_SUCCESS;
    }
    const auto entry = handles_.find(reinterpret_cast<std::uintptr_t>(key));
    if (entry == handles_.end()) return ERROR_INVALID_HANDLE;
    // A deleted key stays in handles_ until its handle is closed; until then calls on it get this
    // error, while CloseKey still succeeds.
    if (entry->second->deleted) return ERROR_KEY_DELETED;
    found = &entry->second;
    return ERROR_SUCCESS;
}

LONG HiveStore::OpenKey(HKEY key, std::u16string_view subKey, bool create, HKEY* result, bool* created) {
    if (!result) return ERROR_INVALID_PARAMETER;
    std::vector<std::u16string_view> names;
    LONG error = SplitKeyPath(subKey, names);
    if (error != ERROR_SUCCESS) return error;
    std::lock_guard<std::mutex> lock(mutex_);
    const std::shared_ptr<Key>* current = nullptr;
    if ((error = Resolve(key, current)) != ERROR_SUCCESS) return error;
    // Checked before the loop, so that a path that is too deep leaves no half of its keys behind.
    // When only opening, such a key cannot exist, hence the different error.
    if ((*current)->depth + names.size() > kMaxKeyDepth) return create ? ERROR_INVALID_PARAMETER : ERROR_FILE_NOT_FOUND;
    bool made = false;
    for (const auto name : names) {
        if (create) {
            current = &FindOrAddSubKey(**current, name, &made);
        } else {
            const auto next = (*current)->subKeys.find(FoldCase(name));
            if (next == (*current)->subKeys.end()) return ERROR_FILE_NOT_FOUND;
            current = &next->second;
        }
    }
    const std::uintptr_t handle = nextHandle_++;
    // The map's shared_ptr keeps the key alive after it has left the tree. Every open gets a
    // number of its own, even for the same key or an empty subKey, and each has to be closed.
    handles_.emplace(handle, *current);
    *result = ToHandle(handle);
    if (created) *created = made;
    return ERROR_SUCCESS;
}

LONG HiveStore::CloseKey(HKEY key) {
    if (key == HKEY_CURRENT_USER || key == HKEY_LOCAL_MACHINE) return ERROR_SUCCESS;
    std::lock_guard<std::mutex> lock(mutex_);
    return handles_.erase(reinterpret_cast<std::uintptr_t>(key)) == 1 ? ERROR_SUCCESS : ERROR_INVALID_HANDLE;
}

LONG HiveStore::DeleteKey(HKEY key, std::u16string_view subKey) {
    std::vector<std::u16string_view> names;
    LONG error = SplitKeyPath(subKey, names);
    if (error != ERROR_SUCCESS) return error;
    // An empty path would mean the key of the handle itself, which has no parent at hand to erase
    // it from.
    if (names.empty()) return ERROR_INVALID_PARAMETER;
    std::lock_guard<std::mutex> lock(mutex_);
    const std::shared_ptr<Key>* current = nullptr;
    if ((error = Resolve(key, current)) != ERROR_SUCCESS) return error;
    Key* parent = current->get();
    for (std::size_t i = 0;; ++i) {
        const auto next = parent->subKeys.find(FoldCase(names[i]));
        if (next == parent->subKeys.end()) return ERROR_FILE_NOT_FOUND;
        if (i + 1 == names.size()) {
            // The order matters: the differences are read from the subtree while it is still in
            // place, and the mark has to be set before erase, which makes next invalid. Keys below
            // go along with it.
            PublishDifferences(next->second.get(), nullptr);
            MarkDeleted(*next->second);
            parent->subKeys.erase(next);
            return ERROR_SUCCESS;
        }
        parent = next->second.get();
    }
}

void HiveStore::PublishDifferences(const Key* before, const Key* after) {
    // Stands in for the side that is null. It has no values or subkeys, so the walks see only the
    // other side, and its own hive and path are never published. With a=1, b=2 before and b=3, c=4
    // after, a is published as gone, b with 3 and c with 4.
    static const Key kMissing(Hive::CurrentUser, 0, u"", u"");
    const Key& was = before ? *before : kMissing;
    const Key& is = after ? *after : kMissing;
    WalkSideBySide(
        was.values, is.values, [&](const auto& gone) { Publish(was, gone.first, nullptr); },
        [&](const auto& added) { Publish(is, added.first, &added.second.data); },
        [&](const auto& old, const auto& now) {
            if (old.second.type != now.second.type || old.second.data != now.second.data) {
                Publish(is, now.first, &now.second.data);
            }
        });
    WalkSideBySide(
        was.subKeys, is.subKeys, [&](const auto& gone) { PublishDifferences(gone.second.get(), nullptr); },
        [&](const auto& added) { PublishDifferences(nullptr, added.second.get()); },
        [&](const auto& old, const auto& now) { PublishDifferences(old.second.get(), now.second.get()); });
}

LONG HiveStore::QueryValue(HKEY key, std::u16string_view name, DWORD* type, BYTE* data, DWORD* size) {
    if (data && !size) return ERROR_INVALID_PARAMETER;
    LONG error = CheckValueName(name);
    if (error != ERROR_SUCCESS) return error;
    const std::u16string folded = FoldCase(name);
    std::lock_guard<std::mutex> lock(mutex_);
    const std::shared_ptr<Key>* found = nullptr;
    if ((error = Resolve(key, found)) != ERROR_SUCCESS) return error;
    const auto value = (*found)->values.find(folded);
    if (value == (*found)->values.end()) return ERROR_FILE_NOT_FOUND;
    return CopyValue(value->second, type, data, size);
}

LONG HiveStore::SetValue(HKEY key, std::u16string_view name, DWORD type, const BYTE* data, DWORD size) {
    if ((!data && size != 0) || size > kMaxValueSize) return ERROR_INVALID_PARAMETER;
    LONG error = CheckValueName(name);
    if (error != ERROR_SUCCESS) return error;
    std::u16string folded = FoldCase(name);
    std::lock_guard<std::mutex> lock(mutex_);
    const std::shared_ptr<Key>* found = nullptr;
    if ((error = Resolve(key, found)) != ERROR_SUCCESS) return error;
    Key& owner = **found;
    auto [entry, added] = owner.values.try_emplace(folded);
    Value& value = entry->second;
    if (added) {
        // Only a new value takes the caller's spelling; setting it again under another case keeps
        // the first one. A new value is also published when it is empty, since the comparison
        // below is for values that were there before.
        value.name = name;
    } else if (value.type == type && value.data.size() == size &&
               (size == 0 || std::memcmp(value.data.data(), data, size) == 0)) {
        return ERROR_SUCCESS;  // nothing changes, so nobody is told
    }
    value.type = type;
    value.data.assign(data, data + size);
    Publish(owner, entry->first, &value.data);
    return ERROR_SUCCESS;
}

LONG HiveStore::DeleteValue(HKEY key, std::u16string_view name) {
    LONG error = CheckValueName(name);
    if (error != ERROR_SUCCESS) return error;
    const std::u16string folded = FoldCase(name);
    std::lock_guard<std::mutex> lock(mutex_);
    const std::shared_ptr<Key>* found = nullptr;
    if ((error = Resolve(key, found)) != ERROR_SUCCESS) return error;
    Key& owner = **found;
    if (owner.values.erase(folded) == 0) return ERROR_FILE_NOT_FOUND;
    // The erased entry took its name along, so the folded copy is used here.
    Publish(owner, folded, nullptr);
    return ERROR_SUCCESS;
}

LONG HiveStore::EnumKey(HKEY key, DWORD index, char16_t* name, DWORD* nameLength) {
    if (!name || !nameLength) return ERROR_INVALID_PARAMETER;
    std::lock_guard<std::mutex> lock(mutex_);
    const std::shared_ptr<Key>* found = nullptr;
    const LONG error = Resolve(key, found);
    if (error != ERROR_SUCCESS) return error;
    const auto& subKeys = (*found)->subKeys;
    if (index >= subKeys.size()) return ERROR_NO_MORE_ITEMS;
    // The index counts in the order of the folded names, so a key added or deleted between two
    // calls can shift the others. The check above keeps std::next within the map.
    return CopyName(std::next(subKeys.begin(), index)->second->name, name, nameLength);
}

LONG HiveStore::EnumValue(HKEY key, DWORD index, char16_t* name, DWORD* nameLength, DWORD* type, BYTE* data,
                          DWORD* size) {
    if (!name || !nameLength || (data && !size)) return ERROR_INVALID_PARAMETER;
    std::lock_guard<std::mutex> lock(mutex_);
    const std::shared_ptr<Key>* found = nullptr;
    LONG error = Resolve(key, found);
    if (error != ERROR_SUCCESS) return error;
    const auto& values = (*found)->values;
    if (index >= values.size()) return ERROR_NO_MORE_ITEMS;
    const Value& value = std::next(values.begin(), index)->second;
    // The name is copied first, so when CopyValue then reports too little room, *nameLength
    // already holds the length of the name. A caller that tries again has to set it back to the
    // size of its buffer.
    if ((error = CopyName(value.name, name, nameLength)) != ERROR_SUCCESS) return error;
    return CopyValue(value, type, data, size);
}

LONG HiveStore::QueryInfo(HKEY key, DWORD* subKeys, DWORD* maxSubKeyLength, DWORD* values, DWORD* maxValueNameLength,
                          DWORD* maxValueSize) {
    std::lock_guard<std::mutex> lock(mutex_);
    const std::shared_ptr<Key>* found = nullptr;
    const LONG error = Resolve(key, found);
    if (error != ERROR_SUCCESS) return error;
    const Key& owner = **found;
    std::size_t longestKey = 0, longestName = 0, largest = 0;
    // Name lengths are in UTF-16 units without the terminator, so a buffer for EnumKey or
    // EnumValue needs one more; data sizes are in bytes. An empty key gives zeros.
    for (const auto& entry : owner.subKeys) longestKey = std::max(longestKey, entry.second->name.size());
    for (const auto& entry : owner.values) {
        longestName = std::max(longestName, entry.second.name.size());
        largest = std::max(largest, entry.second.data.size());
    }
    if (subKeys) *subKeys = static_cast<DWORD>(owner.subKeys.size());
    if (maxSubKeyLength) *maxSubKeyLength = static_cast<DWORD>(longestKey);
    if (values) *values = static_cast<DWORD>(owner.values.size());
    if (maxValueNameLength) *maxValueNameLength = static_cast<DWORD>(longestName);
    if (maxValueSize) *maxValueSize = static_cast<DWORD>(largest);
    return ERROR_SUCCESS;
}

// Only the key of the handle has to exist; the names below it are folded and appended without a
// lookup, so a path can be located before its keys are made. hive and path are set only on
// success.
LONG HiveStore::Locate(HKEY key, std::u16string_view subKey, Hive& hive, std::u16string& path) {
    std::vector<std::u16string_view> names;
    LONG error = SplitKeyPath(subKey, names);
    if (error != ERROR_SUCCESS) return error;
    std::lock_guard<std::mutex> lock(mutex_);
    const std::shared_ptr<Key>* found = nullptr;
    if ((error = Resolve(key, found)) != ERROR_SUCCESS) return error;
    hive = (*found)->hive;
    path = (*found)->path;
    for (const auto name : names) {
        // A root's path is empty and gets no separator, so A\B below it becomes the folded A, '\'
        // and the folded B, with no '\' in front.
        if (!path.empty()) path += u'\\';
        path += FoldCase(name);
    }
    return ERROR_SUCCESS;
}

}  // namespace registry
}  // namespace platform
