#include "ondrel/CharacterReference.h"

#include "LibraryAccess.h"

namespace ondrel::character_reference {

Library* FindLibrary(Movie* movie, const Bstrlib::BString& libraryName) {
    LibraryManager* manager = movie != nullptr ? library_access::ManagerOf(movie) : nullptr;
    return manager != nullptr ? manager->GetLibrary(libraryName, false) : nullptr;
}

}  // namespace ondrel::character_reference
