/*
 * Keeps the pairs in order of their last Remember, so the back of the list is the one to drop;
 * Find searches linearly and leaves the order alone.
 */
#include "HTTP/LastModifiedList.h"

#include <algorithm>

namespace Parvel::Services::HTTP {

void LastModifiedList::Remember(const Bstrlib::BString& url, const Bstrlib::BString& lastModified) {
    const auto same = std::find_if(pairs_.begin(), pairs_.end(), [&](const auto& pair) { return pair.first == url; });
    if (same != pairs_.end()) {
        pairs_.erase(same);
    }
    if (pairs_.size() > kLimit) {
        pairs_.pop_back();
    }
    pairs_.emplace_front(url, lastModified);
}

// The pointer leads into the list and dangles once Remember replaces or drops that pair.
const Bstrlib::BString* LastModifiedList::Find(const Bstrlib::BString& url) const {
    const auto found = std::find_if(pairs_.begin(), pairs_.end(), [&](const auto& pair) { return pair.first == url; });
    return found == pairs_.end() ? nullptr : &found->second;
}

}  // namespace Parvel::Services::HTTP
