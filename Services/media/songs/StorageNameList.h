#pragma once
// The storages whose songs live in tables of their own: "device" first, then up to five storage-card names
// from the audio program's "available_storage_card" value. Rebuilt on the notification broker's thread while
// queries copy it on the UI thread, so every access holds the list's lock.

#include <array>
#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace Parvel::Services::Media {

class StorageNameList {
public:
    static constexpr std::size_t kMaxEntries = 6;
    static constexpr std::size_t kEntryUnits = 32;  // 31 units and a terminator

    StorageNameList();

    // Takes the card names from a value: each name is ended by ';' and shorter than 31 units (longer ones are
    // skipped); text after the last ';' is ignored; at most five names are taken.
    void rebuild(std::u16string_view value);
    // The names in list order, "device" first.
    std::vector<std::u16string> names() const;

private:
    mutable std::mutex mutex_;
    std::array<std::array<char16_t, kEntryUnits>, kMaxEntries> entries_{};
    std::uint32_t count_ = 1;
};

}  // namespace Parvel::Services::Media
