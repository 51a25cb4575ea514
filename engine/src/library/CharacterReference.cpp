/*
 * Finds a library by name through the movie's library manager, or gives null when either is
 * missing.
 */
#include "ondrel/CharacterReference.h"

#include "ondrel/Movie.h"

namespace ondrel::character_reference {

Library* FindLibrary(Movie* movie, const Bstrlib::BString& libraryName) {
    LibraryManager* manager = movie != nullptr ? movie->GetLibraryManager() : nullptr;
    return manager != nullptr ? manager->GetLibrary(libraryName, false) : nullptr;
}

}  // namespace ondrel::character_reference
