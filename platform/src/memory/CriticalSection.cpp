/*
 * Recursive locks kept outside the records that name them: a record carries an id, and the mutex
 * behind it lives in one process-wide table. Initializing adds a mutex under a fresh id, entering
 * and leaving look it up by that id, and deleting drops it and blanks the record. The table's own
 * mutex is held for the lookup or change and released before a caller blocks on a section, so a
 * contended section does not stall the others.
 */
#include "platform/CriticalSection.h"

#include <map>
#include <memory>
#include <mutex>

namespace platform {
namespace {

struct LockTable {
    std::mutex mutex;
    std::map<DWORD, std::shared_ptr<std::recursive_mutex>> locks;
    // Counts up and is not handed back by a delete, so a stale copy of a deleted record finds
    // nothing instead of another section's lock, until the counter wraps.
    DWORD nextId = 1;
};

LockTable& Table() {
    static LockTable* const table = new LockTable;  // never destroyed: records may outlive static destruction
    return *table;
}

// The record's lock; a copy of the reference, so a lock deleted meanwhile stays valid for this call.
std::shared_ptr<std::recursive_mutex> Find(const CRITICAL_SECTION* section) {
    if (section == nullptr) return nullptr;
    LockTable& table = Table();
    std::lock_guard<std::mutex> lock(table.mutex);
    const auto found = table.locks.find(section->LockId);
    return found == table.locks.end() ? nullptr : found->second;
}

}  // namespace

void InitializeCriticalSection(CRITICAL_SECTION* section) {
    if (section == nullptr) return;
    LockTable& table = Table();
    std::lock_guard<std::mutex> lock(table.mutex);
    const DWORD id = table.nextId++;
    table.locks.emplace(id, std::make_shared<std::recursive_mutex>());
    *section = CRITICAL_SECTION{id, {}};
}

void EnterCriticalSection(CRITICAL_SECTION* section) {
    // A null record or an unknown id makes this a no-op: the call returns with no lock held.
    if (const auto lock = Find(section)) lock->lock();
}

void LeaveCriticalSection(CRITICAL_SECTION* section) {
    if (const auto lock = Find(section)) lock->unlock();
}

void DeleteCriticalSection(CRITICAL_SECTION* section) {
    if (section == nullptr) return;
    std::shared_ptr<std::recursive_mutex> deleted;  // released outside the table's lock
    LockTable& table = Table();
    std::lock_guard<std::mutex> lock(table.mutex);
    const auto found = table.locks.find(section->LockId);
    if (found != table.locks.end()) {
        deleted = std::move(found->second);
        table.locks.erase(found);
    }
    *section = CRITICAL_SECTION{};
}

}  // namespace platform
