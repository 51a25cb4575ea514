#pragma once
// The icon loader's cache: converted icons by path, the least recently used evicted first. Paths are ordered by
// their 16-bit units compared as unsigned numbers, so paths that differ only in letter case are two entries.
// Recency is a 64-bit use counter, which never wraps (a 32-bit millisecond tick misorders entries after 49.7
// days). Not thread-safe: the loader guards it.

#include "icons/IconPixels.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace Orvo::Services::Launcher {

class IconCache {
public:
    // The path's pixels, marked as used last; null when the path is not cached.
    SharedIconPixels Touch(const std::u16string& path);
    // Caches the pixels as used last (replacing an entry of the same path).
    void Insert(const std::u16string& path, SharedIconPixels pixels);
    // Evicts least recently used entries until at most `limit` remain.
    void Trim(std::size_t limit);
    // The cached paths in path order.
    std::vector<std::u16string> Paths() const;

private:
    struct Entry {
        std::uint64_t lastUse;
        SharedIconPixels pixels;
    };

    std::map<std::u16string, Entry> entries_;
    std::uint64_t uses_ = 0;
};

}  // namespace Orvo::Services::Launcher
