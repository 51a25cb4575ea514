#pragma once
// Registry references of values that native code pushes by a native key over and over (the binding runtime's
// class metatables, one push for every proxy made): an integer index into the registry's array finds such a
// value without hashing its key. A small direct-mapped table of one state: a key may evict another that shares
// its slot, and the evicted reference is handed back for the caller to release.

#include <lua.hpp>

#include <array>
#include <cstddef>
#include <cstdint>

namespace tarnwell::lua {

class ReferenceCache {
public:
    // The registry reference stored for `key`, or LUA_NOREF.
    int Find(const void* key) const {
        const Entry& entry = entries_[SlotOf(key)];
        return entry.key == key ? entry.reference : LUA_NOREF;
    }

    // Stores the reference for `key` (not yet stored); returns the reference it evicted, or LUA_NOREF.
    int Store(const void* key, int reference) {
        Entry& entry = entries_[SlotOf(key)];
        const int evicted = entry.reference;
        entry = Entry{key, reference};
        return evicted;
    }

private:
    static constexpr std::size_t kSlots = 64;

    struct Entry {
        const void* key = nullptr;
        int reference = LUA_NOREF;
    };

    // Keys are addresses of static records, at least 8 bytes apart.
    static std::size_t SlotOf(const void* key) {
        const auto address = reinterpret_cast<std::uintptr_t>(key);
        return static_cast<std::size_t>((address >> 3) ^ (address >> 9)) % kSlots;
    }

    std::array<Entry, kSlots> entries_{};
};

}  // namespace tarnwell::lua
