#pragma once
// LibraryManager: a movie's map from library names to libraries: the movie's own library, named after its
// document, and the libraries of the movies it references, each kept while its references are counted.
//
// Library names: every lookup, by path, by bare name or by URL, goes through one rule, so a document is
// known under exactly one name and never loaded twice. UI thread only.

#include "Bstrlib/BString.h"
#include "ondrel/DocumentNode.h"
#include "ondrel/Export.h"

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>

namespace tarnwell {
class URL;
}

namespace ondrel {

class ILibraryEntry;
class Library;
class Movie;

class ONDREL_API LibraryManager {
public:
    LibraryManager();
    LibraryManager(const LibraryManager&) = delete;
    LibraryManager& operator=(const LibraryManager&) = delete;
    // Deletes every entry; referenced movies are released.
    ~LibraryManager();

    // Adds a new, empty library of the movie under the movie's library name (a present name is kept).
    bool InitializeNewLocalLibrary(Movie* movie);
    // Adds one reference to the library of the document at `path`, creating its (unloaded) entry first.
    bool AddReferencedLibrary(const Bstrlib::BString& path);
    // As above for a movie that is already loaded: a new entry holds the movie and its library at once.
    bool AddReferencedLibrary(Movie* movie);
    // Drops one reference; the entry goes (releasing its movie) when its count reaches 0. False when no
    // library of that name is known. The movie's own library is never removed.
    bool RemoveReferencedLibrary(const Bstrlib::BString& path);
    bool RemoveReferencedLibrary(Movie* movie);
    // The library known under the argument's library name, null when none; `addReference` counts one more
    // reference first. A referenced movie is loaded (without scenes) on the first call that reaches it.
    Library* GetLibrary(const Bstrlib::BString& nameOrPath, bool addReference);
    Library* GetLibrary(Movie* movie, bool addReference);
    Library* GetLibrary(const tarnwell::URL& url, bool addReference);
    // The library known under exactly this library name (no conversion: see ConvertPathToLibraryName), as
    // GetLibrary does once it has the name; for callers that keep the names of the packages they ask for.
    Library* GetLibraryByName(const Bstrlib::BString& name, bool addReference);
    // Reads the node's "LibraryManager": the movie's own library and an unloaded entry per
    // "LibraryReference" (its "Path" taken relative to the movie's document), to be loaded on first use in
    // the language of the movie's locale. False without the entry.
    bool Load(DeserializerNodePtr& node, Movie* movie);

    // The lower-case file name without folder and extension; "local" for an empty path.
    static Bstrlib::BString ConvertPathToLibraryName(const Bstrlib::BString& path);
    // The same rule applied to the URL's file name (parameters left out); "local" for an empty URL.
    static Bstrlib::BString ConvertPathToLibraryName(const tarnwell::URL& url);

private:
    friend ONDREL_API void intrusive_ptr_add_ref(LibraryManager* manager) noexcept;
    friend ONDREL_API void intrusive_ptr_release(LibraryManager* manager) noexcept;

    // Inserts under the name unless the name is present; returns the entry kept under the name.
    ILibraryEntry& Insert(const Bstrlib::BString& name, std::unique_ptr<ILibraryEntry> entry);

    std::atomic<std::int32_t> references_{0};
    std::map<Bstrlib::BString, std::unique_ptr<ILibraryEntry>> entries_;
    // The movie's locale code at its last Load: referenced movies load in the same language.
    Bstrlib::BString languageCode_;
};

ONDREL_API void intrusive_ptr_add_ref(LibraryManager* manager) noexcept;
ONDREL_API void intrusive_ptr_release(LibraryManager* manager) noexcept;

}  // namespace ondrel
