/*
 * Keeps the libraries a movie can reach in a map from library name to entry. Look-ups by path,
 * movie or URL reduce their argument to a name and end in GetLibraryByName, which asks the entry
 * for its library and may thereby load a referenced movie. Add and remove calls count the users of
 * a referenced library, and its entry goes when the count comes down to zero. Load fills the map
 * from a document, the movie's own library first and the references after it.
 */
#include "ondrel/LibraryManager.h"

#include "LibraryEntries.h"
#include "ondrel/Debug.h"
#include "ondrel/FilePath.h"
#include "ondrel/Locale.h"
#include "ondrel/Movie.h"
#include "ondrel/NameHash.h"
#include "tarnwell/URL.h"

#include <utility>

namespace ondrel {

namespace {

constexpr std::uint32_t kLibraryManagerHash = NameHash(u"LibraryManager");
constexpr std::uint32_t kLibraryReferenceHash = NameHash(u"LibraryReference");

// The library name of a non-empty file name or path: its file name without folder and extension, lower-cased.
Bstrlib::BString NameOfFile(const Bstrlib::BString& path) {
    Bstrlib::BString name;
    // "ui/Buttons.abc" gives "buttons". Folder and extension play no part in the name, so files of
    // the same name in two folders share one entry.
    const bool result = SplitPath(path.data(), nullptr, nullptr, &name, nullptr);
    if (!result) {
        Debug::AssertFailure(u"result", u"LibraryManager", 236);
        return Bstrlib::BString();
    }
    name.tolower();
    return name;
}

}  // namespace

LibraryManager::LibraryManager() = default;

// Destroying the map deletes its entries, which needs the complete ILibraryEntry type from
// LibraryEntries.h.
LibraryManager::~LibraryManager() = default;

Bstrlib::BString LibraryManager::ConvertPathToLibraryName(const Bstrlib::BString& path) {
    return path.length() == 0 ? Bstrlib::BString(u"local") : NameOfFile(path);
}

Bstrlib::BString LibraryManager::ConvertPathToLibraryName(const tarnwell::URL& url) {
    // A URL reaches a document by its last path segment; parameters name no package.
    tarnwell::URL copy(url);
    if (copy.GetType() == tarnwell::URLType_Empty) {
        return Bstrlib::BString(u"local");
    }
    Bstrlib::BString fileName;
    copy.GetFileName(fileName);
    // A URL that is not empty but has no file name gives an empty name, not "local", so it is not
    // taken for the movie's own library.
    return fileName.length() == 0 ? Bstrlib::BString() : NameOfFile(fileName);
}

ILibraryEntry& LibraryManager::Insert(const Bstrlib::BString& name, std::unique_ptr<ILibraryEntry> entry) {
    // The first entry of a name wins: emplace leaves an existing one in place, the entry passed in
    // is destroyed, and the reference returned is to the one in the map.
    return *entries_.emplace(name, std::move(entry)).first->second;
}

bool LibraryManager::InitializeNewLocalLibrary(Movie* movie) {
    const Bstrlib::BString name =
        ConvertPathToLibraryName(movie != nullptr ? movie->GetPath() : Bstrlib::BString());
    Insert(name, std::make_unique<LocalLibraryEntry>(movie));
    return true;
}

bool LibraryManager::AddReferencedLibrary(const Bstrlib::BString& path) {
    const Bstrlib::BString name = ConvertPathToLibraryName(path);
    auto it = entries_.find(name);
    if (it == entries_.end()) {
        // A new entry just stores the path and language; its movie loads on the first GetLibrary.
        // When the name is already there, this path is dropped and the call merely raises the
        // count.
        it = entries_.emplace(name, std::make_unique<ReferencedLibraryEntry>(path, languageCode_)).first;
    }
    it->second->AddReference();
    return true;
}

bool LibraryManager::AddReferencedLibrary(Movie* movie) {
    if (movie == nullptr) {
        return false;
    }
    const Bstrlib::BString name = ConvertPathToLibraryName(movie->GetPath());
    auto it = entries_.find(name);
    if (it == entries_.end()) {
        it = entries_.emplace(name, std::make_unique<ReferencedLibraryEntry>(movie)).first;
    }
    it->second->AddReference();
    return true;
}

bool LibraryManager::RemoveReferencedLibrary(const Bstrlib::BString& path) {
    const auto it = entries_.find(ConvertPathToLibraryName(path));
    if (it == entries_.end()) {
        return false;
    }
    // Two adds and one remove leave 1 and keep the entry; the next remove gives 0 and erases it,
    // along with its hold on the movie. The movie's own library answers -1 and so stays.
    if (it->second->RemoveReference() == 0) {
        entries_.erase(it);
    }
    return true;
}

bool LibraryManager::RemoveReferencedLibrary(Movie* movie) {
    return movie != nullptr && RemoveReferencedLibrary(movie->GetPath());
}

Library* LibraryManager::GetLibraryByName(const Bstrlib::BString& name, bool addReference) {
    const auto it = entries_.find(name);
    if (it == entries_.end()) {
        return nullptr;
    }
    // The count rises before the library is fetched, so it is raised even when the look-up ends in
    // null because the movie has no library.
    if (addReference) {
        it->second->AddReference();
    }
    return it->second->GetLibrary();
}

Library* LibraryManager::GetLibrary(const Bstrlib::BString& nameOrPath, bool addReference) {
    return GetLibraryByName(ConvertPathToLibraryName(nameOrPath), addReference);
}

Library* LibraryManager::GetLibrary(Movie* movie, bool addReference) {
    // A null movie finds nothing; it must not turn into an empty path, which would name "local".
    return movie != nullptr ? GetLibrary(movie->GetPath(), addReference) : nullptr;
}

Library* LibraryManager::GetLibrary(const tarnwell::URL& url, bool addReference) {
    return GetLibraryByName(ConvertPathToLibraryName(url), addReference);
}

bool LibraryManager::Load(DeserializerNodePtr& node, Movie* movie) {
    if (movie != nullptr) {
        // The language must be set before the references are read, since each entry takes its own
        // copy for the later movie load.
        languageCode_ = movie->GetLocale()->GetCode();
    }
    DeserializerNodePtr managerNode;
    if (node == nullptr || !node->GetChild(kLibraryManagerHash, managerNode)) {
        return false;
    }
    auto local = std::make_unique<LocalLibraryEntry>(movie);
    local->Load(managerNode);
    // The own library goes in ahead of the references: as Insert keeps the first entry of a name,
    // a reference of the same name cannot displace it.
    Insert(ConvertPathToLibraryName(movie != nullptr ? movie->GetPath() : Bstrlib::BString()),
           std::move(local));

    DeserializerNodeList references;
    if (!managerNode->GetChildren(kLibraryReferenceHash, references)) {
        // Without references the answer is false, yet the own library stays in the map.
        return false;
    }
    for (DeserializerNodePtr& reference : references) {
        auto entry = std::make_unique<ReferencedLibraryEntry>(Bstrlib::BString(), languageCode_);
        // The entry has to read its path before its name can be formed. It starts with a count of
        // zero and no movie.
        entry->Load(reference);
        const Bstrlib::BString name = ConvertPathToLibraryName(entry->GetPath());
        Insert(name, std::move(entry));
    }
    return true;
}

void intrusive_ptr_add_ref(LibraryManager* manager) noexcept {
    // Relaxed order is enough to add a reference, as the caller already holds one. The release
    // below needs acquire and release order, so that the thread that deletes sees what the others
    // wrote.
    manager->references_.fetch_add(1, std::memory_order_relaxed);
}

void intrusive_ptr_release(LibraryManager* manager) noexcept {
    if (manager->references_.fetch_sub(1, std::memory_order_acq_rel) == 1) {
        delete manager;
    }
}

}  // namespace ondrel
