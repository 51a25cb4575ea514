#pragma once
// Items that scripts made for a generator's node hooks and that no generator has taken yet: the items of
// CreateComponentFromLibrary, and items whose owning script handle a handler stored as a hook's node. The
// script handle of such an item deletes it when it is collected, unless a generator claimed it meanwhile (a
// hook reply with the handled flag; from then on the generator owns it). UI thread only.

#include "ondrel/Export.h"

namespace ondrel {

class IListItem;

namespace lists {

// The item belongs to nobody yet.
ONDREL_API void MarkUnclaimed(const IListItem* item);
// Takes the item off the unclaimed ones; true when it was one of them. Null does nothing.
ONDREL_API bool Claim(const IListItem* item);
// The release of an unclaimed item's script handle: deletes the item unless a generator claimed it or it stands
// in a tree (which deletes it). Null does nothing.
ONDREL_API void ReleaseUnclaimed(IListItem* item);

}  // namespace lists
}  // namespace ondrel
