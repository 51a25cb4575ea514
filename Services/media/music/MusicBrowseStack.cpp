/*
 * Keeps the history in a vector whose back is the top, with entries compared by identity and not
 * by their texts.
 */
#include "music/MusicBrowseStack.h"

#include <algorithm>

namespace Parvel::Services::Melvane {

void* MusicBrowseStackData::s_pvSwigType = nullptr;

MusicBrowseStack& MusicBrowseStack::Instance() {
    static MusicBrowseStack stack;
    return stack;
}

void MusicBrowseStack::Push(MusicBrowseStackDataPtr entry) {
    if (entry != nullptr) entries_.push_back(std::move(entry));
}

MusicBrowseStackDataPtr MusicBrowseStack::Peek() const { return entries_.empty() ? nullptr : entries_.back(); }

MusicBrowseStackDataPtr MusicBrowseStack::Pop() {
    if (entries_.empty()) return nullptr;
    // A counted copy keeps the entry alive while the erase drops the stack's own references. With
    // A, B, A the pop returns A and leaves only B.
    MusicBrowseStackDataPtr top = entries_.back();
    entries_.erase(std::remove(entries_.begin(), entries_.end(), top), entries_.end());
    return top;
}

BString MusicBrowseStack::Serialize() const {
    BString joined;
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        // Separators go by position, so an empty Value keeps its place: "a", "", "b" gives "a||b".
        if (i > 0) joined += u'|';
        joined += entries_[i]->Value;
    }
    return joined;
}

}  // namespace Parvel::Services::Melvane
