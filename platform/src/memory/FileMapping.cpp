/*
 * Shared memory on the process heap, reached through handles and views. Creating a mapping makes a
 * zero-filled region, or joins the live region of the same name, and returns a handle to an object
 * that shares ownership of it. Mapping returns a pointer into the region and records a view, which
 * shares ownership too, so the bytes stay as long as a mapping object or a view holds them. One
 * mutex guards the names and the views.
 */
#include "platform/FileMapping.h"

#include "../handles/HandleTable.h"
#include "../machine/FailureInjection.h"
#include "platform/Errors.h"

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

namespace platform {
namespace {

constexpr int kCreate = 1;
constexpr int kMap = 2;

struct Region {
    explicit Region(std::size_t size) : bytes(new std::uint8_t[size]()), size(size) {}
    std::unique_ptr<std::uint8_t[]> bytes;
    std::size_t size;
};

class Mapping final : public handles::HandleObject {
public:
    explicit Mapping(std::shared_ptr<Region> region) : region(std::move(region)) {}
    const std::shared_ptr<Region> region;
};

struct MappingState {
    std::mutex mutex;
    // Weak, so a name alone keeps no region alive. An expired entry stays in the map and is
    // refilled when the name is created again.
    std::map<std::u16string, std::weak_ptr<Region>, std::less<>> named;  // looked up by view: no key text per open
    std::multimap<const void*, std::shared_ptr<Region>> views;
    devices::FailureInjection failures;
};

MappingState& State() {
    static MappingState* const state = new MappingState;
    return *state;
}

}  // namespace

HANDLE CreateFileMapping(HANDLE file, const void*, DWORD, DWORD maximumSizeHigh, DWORD maximumSizeLow,
                         const char16_t* name) {
    MappingState& state = State();
    if (state.failures.Take(kCreate)) {
        SetLastError(static_cast<DWORD>(ERROR_NOT_ENOUGH_MEMORY));
        return nullptr;
    }
    // Accepts memory without a file behind it, of 1 byte up to what the low half of the size can
    // hold.
    if (file != INVALID_HANDLE_VALUE || maximumSizeHigh != 0 || maximumSizeLow == 0) {
        SetLastError(static_cast<DWORD>(ERROR_INVALID_PARAMETER));
        return nullptr;
    }
    std::shared_ptr<Region> region;
    bool existed = false;
    {
        std::lock_guard<std::mutex> lock(state.mutex);
        if (name != nullptr && *name != 0) {
            auto entry = state.named.find(std::u16string_view(name));
            if (entry == state.named.end()) entry = state.named.emplace(name, std::weak_ptr<Region>()).first;
            // Null for an entry just added or expired, which then gets a new region. A live region
            // keeps its own size: asking for 8192 bytes under a name that holds 4096 still gives
            // 4096.
            region = entry->second.lock();
            existed = region != nullptr;
            if (!existed) entry->second = region = std::make_shared<Region>(maximumSizeLow);
        } else {
            region = std::make_shared<Region>(maximumSizeLow);
        }
    }
    const HANDLE handle = handles::Open(std::make_shared<Mapping>(std::move(region)));
    // Set on success too, because this code is how a caller tells a joined region from a new one.
    // It comes after Open, so nothing done there can replace it.
    SetLastError(existed ? static_cast<DWORD>(ERROR_ALREADY_EXISTS) : static_cast<DWORD>(ERROR_SUCCESS));
    return handle;
}

void* MapViewOfFile(HANDLE mapping, DWORD, DWORD offsetHigh, DWORD offsetLow, std::size_t bytes) {
    MappingState& state = State();
    if (state.failures.Take(kMap)) {
        SetLastError(static_cast<DWORD>(ERROR_NOT_ENOUGH_MEMORY));
        return nullptr;
    }
    const std::shared_ptr<Mapping> object = handles::FindAs<Mapping>(mapping);
    if (object == nullptr) {
        SetLastError(static_cast<DWORD>(ERROR_INVALID_HANDLE));
        return nullptr;
    }
    const std::size_t size = object->region->size;
    // Subtracting avoids the overflow that offset plus bytes could have, and the offset test
    // before it keeps the difference above zero. With size 4096 and offset 4000, 96 bytes pass and
    // 97 fail.
    if (offsetHigh != 0 || offsetLow >= size || bytes > size - offsetLow) {
        SetLastError(static_cast<DWORD>(ERROR_INVALID_PARAMETER));
        return nullptr;
    }
    void* view = object->region->bytes.get() + offsetLow;
    // Every view of a region at one offset is the same address, as on the device, where all programs see a
    // mapping at one address: each view counts until it is unmapped.
    std::lock_guard<std::mutex> lock(state.mutex);
    state.views.emplace(view, object->region);
    return view;
}

BOOL UnmapViewOfFile(const void* view) {
    std::shared_ptr<Region> region;  // released outside the lock
    MappingState& state = State();
    std::lock_guard<std::mutex> lock(state.mutex);
    // Needs the exact address MapViewOfFile returned, not one inside the view. One entry goes per
    // call, so an address mapped twice takes two unmaps.
    const auto found = state.views.find(view);
    if (found == state.views.end()) {
        SetLastError(static_cast<DWORD>(ERROR_INVALID_PARAMETER));
        return 0;
    }
    region = std::move(found->second);
    state.views.erase(found);
    return 1;
}

namespace file_mapping_simulation {

// The code passed here does not reach the caller: CreateFileMapping only tests Take's result and
// reports ERROR_NOT_ENOUGH_MEMORY.
void FailCreate(int nth) { State().failures.Inject(kCreate, E_INVALIDARG, nth); }
void FailMap(int nth) { State().failures.Inject(kMap, E_INVALIDARG, nth); }

std::size_t OpenViewCount() {
    MappingState& state = State();
    std::lock_guard<std::mutex> lock(state.mutex);
    return state.views.size();
}

// Clears the injected failures; names and open views stay.
void Reset() { State().failures.Clear(); }

}  // namespace file_mapping_simulation

}  // namespace platform
