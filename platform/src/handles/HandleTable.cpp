#include "HandleTable.h"

#include "platform/Errors.h"

#include <map>
#include <mutex>

namespace platform {
namespace handles {
namespace {

struct Table {
    std::mutex mutex;
    std::map<HANDLE, std::shared_ptr<HandleObject>> objects;
    std::uintptr_t nextSerial = 1;
};

Table& TheTable() {
    static Table* const table = new Table;  // never destroyed: exit-time destructors may still close handles
    return *table;
}

}  // namespace

HANDLE Open(std::shared_ptr<HandleObject> object) {
    Table& table = TheTable();
    std::lock_guard<std::mutex> lock(table.mutex);
    // Serials only grow, and the low bits stay clear so that a handle never looks like INVALID_HANDLE_VALUE.
    const HANDLE handle = reinterpret_cast<HANDLE>(table.nextSerial++ << 4);
    table.objects.emplace(handle, std::move(object));
    return handle;
}

std::shared_ptr<HandleObject> Find(HANDLE handle) {
    Table& table = TheTable();
    std::lock_guard<std::mutex> lock(table.mutex);
    const auto found = table.objects.find(handle);
    return found == table.objects.end() ? nullptr : found->second;
}

bool Close(HANDLE handle) {
    std::shared_ptr<HandleObject> object;  // released outside the lock: its destructor may take other locks
    Table& table = TheTable();
    std::lock_guard<std::mutex> lock(table.mutex);
    const auto found = table.objects.find(handle);
    if (found == table.objects.end()) return false;
    object = std::move(found->second);
    table.objects.erase(found);
    return true;
}

}  // namespace handles

BOOL CloseHandle(HANDLE handle) {
    if (!handles::Close(handle)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    return 1;
}

}  // namespace platform
