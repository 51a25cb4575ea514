#pragma once
// Items that a script generator made for its handlers (CreateComponentFromLibrary) and that no generator has
// taken yet. The script handle of such an item deletes it when it is collected, unless a generator claimed it
// meanwhile (from then on the generator owns it). UI thread only.

#include "ondrel/Export.h"

namespace ondrel {

class IListItem;

namespace lists {

// The item belongs to nobody yet.
ONDREL_API void MarkUnclaimed(const IListItem* item);
// Takes the item off the unclaimed ones; true when it was one of them. Null does nothing.
ONDREL_API bool Claim(const IListItem* item);

}  // namespace lists
}  // namespace ondrel
