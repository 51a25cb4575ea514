#include "LibraryEntries.h"

#include "LibraryAccess.h"
#include "ondrel/Debug.h"
#include "ondrel/FilePath.h"
#include "ondrel/NameHash.h"

#include <utility>

namespace ondrel {

LocalLibraryEntry::LocalLibraryEntry(Movie* movie) : movie_(movie), library_(new Library()) {
    library_->Initialize(movie);
}

bool LocalLibraryEntry::Load(DeserializerNodePtr& node) { return library_->Load(node, movie_); }

int LocalLibraryEntry::AddReference() {
    ONDREL_ASSERT(false, u"LibraryManager", 61);
    return -1;
}

int LocalLibraryEntry::RemoveReference() {
    ONDREL_ASSERT(false, u"LibraryManager", 67);
    return -1;
}

ReferencedLibraryEntry::ReferencedLibraryEntry(Bstrlib::BString path) : path_(std::move(path)) {}

ReferencedLibraryEntry::ReferencedLibraryEntry(Movie* movie) : path_(library_access::PathOf(movie)) {
    LibraryManager* manager = library_access::ManagerOf(movie);
    library_ = manager != nullptr ? manager->GetLibrary(movie, false) : nullptr;
}

bool ReferencedLibraryEntry::Load(DeserializerNodePtr& node) {
    Bstrlib::BString path;
    if (node == nullptr || !node->GetString(NameHash(u"Path"), path)) {
        return false;
    }
    ResolvePath(node->GetFolder(), path, path_);
    return true;
}

int ReferencedLibraryEntry::AddReference() { return ++references_; }

int ReferencedLibraryEntry::RemoveReference() {
    --references_;
    if (references_ < 0) {
        Debug::AssertFailure(u"_referenceCount > -1", u"LibraryManager", 112);
    }
    return references_;
}

}  // namespace ondrel
