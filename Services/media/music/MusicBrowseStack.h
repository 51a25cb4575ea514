#pragma once
// The history of the music browser's pages: one process-wide stack of counted entries, bottom first. An entry
// may stand in the stack more than once; each element holds one reference. UI thread only.

#include "Bstrlib/BString.h"
#include "tarnwell/CountedObject.h"

#include <boost/intrusive_ptr.hpp>

#include <vector>

namespace Parvel::Services::Melvane {

using Bstrlib::BString;

// One page of the history; what the texts mean is the pages' business (the stack serializes Value only).
class MusicBrowseStackData : public tarnwell::CountedObject {
public:
    BString Value;
    BString Link;
    BString Title;

    static void* s_pvSwigType;
};

using MusicBrowseStackDataPtr = boost::intrusive_ptr<MusicBrowseStackData>;

class MusicBrowseStack {
public:
    // The process's stack; scripts receive it without owning it.
    static MusicBrowseStack& Instance();

    MusicBrowseStack() = default;
    MusicBrowseStack(const MusicBrowseStack&) = delete;
    MusicBrowseStack& operator=(const MusicBrowseStack&) = delete;

    // Puts the entry on top; a null entry is ignored.
    void Push(MusicBrowseStackDataPtr entry);
    // The top entry, or null when the stack is empty.
    MusicBrowseStackDataPtr Peek() const;
    // Removes the top entry and every other element holding it; returns it, or null when the stack is empty.
    MusicBrowseStackDataPtr Pop();
    void Clear() { entries_.clear(); }
    // The entries' Value texts from the bottom up, joined with "|".
    BString Serialize() const;
    bool GetEmpty() const { return entries_.empty(); }

private:
    std::vector<MusicBrowseStackDataPtr> entries_;
};

}  // namespace Parvel::Services::Melvane
