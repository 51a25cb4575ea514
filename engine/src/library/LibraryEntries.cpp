#include "LibraryEntries.h"

#include "ondrel/Debug.h"
#include "ondrel/FilePath.h"
#include "ondrel/LibraryManager.h"
#include "ondrel/NameHash.h"

#include <utility>

namespace ondrel {

namespace {

// The movie's own library in its manager; null when it has none.
Library* OwnLibraryOf(Movie* movie) {
    LibraryManager* manager = movie->GetLibraryManager();
    return manager != nullptr ? manager->GetLibrary(movie, false) : nullptr;
}

// A new movie loaded from `path` with the language code and without scenes. It is kept whatever the load's
// outcome: a movie that failed answers for its library itself (null when it has none).
boost::intrusive_ptr<Movie> LoadLibraryMovie(const Bstrlib::BString& path, const Bstrlib::BString& languageCode) {
    boost::intrusive_ptr<Movie> movie(new Movie());
    movie->Load(path.data(), languageCode.data(), true);
    return movie;
}

}  // namespace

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

ReferencedLibraryEntry::ReferencedLibraryEntry(Bstrlib::BString path, Bstrlib::BString languageCode)
    : path_(std::move(path)), languageCode_(std::move(languageCode)) {}

ReferencedLibraryEntry::ReferencedLibraryEntry(Movie* movie)
    : movie_(movie), path_(movie->GetPath()), library_(OwnLibraryOf(movie)) {}

Library* ReferencedLibraryEntry::GetLibrary() {
    if (movie_ == nullptr) {
        movie_ = LoadLibraryMovie(path_, languageCode_);
        library_ = OwnLibraryOf(movie_.get());
    }
    return library_;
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
