/*
 * Splits a ';'-separated value into fixed-size entries behind a constant "device" entry and hands
 * out copies of the list, both under one lock.
 */
#include "songs/StorageNameList.h"

#include "songs/MvdbTrace.h"

#include <algorithm>

namespace Parvel::Services::Media {

StorageNameList::StorageNameList() {
    const std::u16string_view device = u"device";
    std::copy(device.begin(), device.end(), entries_[0].begin());
}

void StorageNameList::rebuild(std::u16string_view value) {
    const std::lock_guard<std::mutex> lock(mutex_);
    // Entry 0 is kept, so resetting the count is enough; a value without ';' leaves just "device".
    count_ = 1;
    std::size_t start = 0;
    std::size_t end = value.find(u';');
    while (end != std::u16string_view::npos) {
        if (count_ == kMaxEntries) break;
        const std::u16string_view name = value.substr(start, end - start);
        // "A;B;C" fills entries 1 and 2 with "A" and "B". A skipped name leaves count_ alone, so
        // the next one takes its place.
        if (name.size() < kEntryUnits - 1) {
            std::array<char16_t, kEntryUnits>& entry = entries_[count_];
            std::copy(name.begin(), name.end(), entry.begin());
            entry[name.size()] = u'\0';
            MvdbTrace(u"%u %s %u", count_, entry.data(), static_cast<std::uint32_t>(name.size()));
            ++count_;
        }
        start = end + 1;
        end = value.find(u';', start);
    }
}

std::vector<std::u16string> StorageNameList::names() const {
    const std::lock_guard<std::mutex> lock(mutex_);
    std::vector<std::u16string> names;
    for (std::uint32_t i = 0; i < count_; ++i) names.emplace_back(entries_[i].data());
    return names;
}

}  // namespace Parvel::Services::Media
