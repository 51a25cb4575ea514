#pragma once
// LibraryComponent: a library component that a generator makes list items from, bound by library name and
// character id (or name) through a movie's library manager. Each item it makes is a new, unattached
// ComponentListItem on the component that takes the list view's Duration.

#include "Bstrlib/BString.h"
#include "ondrel/CharacterReference.h"
#include "ondrel/ComponentClip.h"
#include "ondrel/Export.h"
#include "ondrel/lists/ComponentListItem.h"

namespace ondrel {

class Movie;
class Node;

class ONDREL_API LibraryComponent {
public:
    // Binds by library name and character id; a failed look-up (an empty name, a negative id, nothing found)
    // leaves it unbound.
    void BindByID(Movie* movie, const Bstrlib::BString& libraryName, int id);
    // Binds by library name and character name; a failed look-up leaves it unbound.
    void BindByName(Movie* movie, const Bstrlib::BString& libraryName, const Bstrlib::BString& characterName);
    bool IsBound() const { return reference_.IsInitialized(); }

    // A new item on the component (without a character while unbound) with the Duration of the host object,
    // when there is one. The caller owns it.
    ComponentListItem* MakeItem(Node* hostObject) const;

private:
    CharacterReference<ComponentClipCharacter> reference_;
};

}  // namespace ondrel
