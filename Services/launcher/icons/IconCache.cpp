/*
 * Keeps icon pixels in a map by path, stamping each entry from one rising counter on Touch and
 * Insert, so that Trim can find the stalest by its lowest stamp.
 */
#include "icons/IconCache.h"

#include <algorithm>

namespace Orvo::Services::Launcher {

SharedIconPixels IconCache::Touch(const std::u16string& path) {
    const auto found = entries_.find(path);
    if (found == entries_.end()) return nullptr;
    found->second.lastUse = ++uses_;
    return found->second.pixels;
}

void IconCache::Insert(const std::u16string& path, SharedIconPixels pixels) {
    entries_[path] = Entry{++uses_, std::move(pixels)};
}

void IconCache::Trim(std::size_t limit) {
    while (entries_.size() > limit) {
        // Stamps are unique, so there are no ties. Each eviction scans the whole map; pixels
        // already handed out outlive their entry.
        const auto oldest = std::min_element(entries_.begin(), entries_.end(), [](const auto& a, const auto& b) {
            return a.second.lastUse < b.second.lastUse;
        });
        entries_.erase(oldest);
    }
}

std::vector<std::u16string> IconCache::Paths() const {
    std::vector<std::u16string> paths;
    paths.reserve(entries_.size());
    for (const auto& entry : entries_) paths.push_back(entry.first);
    return paths;
}

}  // namespace Orvo::Services::Launcher
