#pragma once
// The values of a library manager's map: the movie's own library, which is never counted or unloaded, and
// a referenced library, whose movie is loaded on first use and released with the entry.

#include "Bstrlib/BString.h"
#include "ondrel/DocumentNode.h"
#include "ondrel/Library.h"
#include "ondrel/Movie.h"

#include <boost/intrusive_ptr.hpp>

#include <cstdint>

namespace ondrel {

class ILibraryEntry {
public:
    ILibraryEntry() = default;
    ILibraryEntry(const ILibraryEntry&) = delete;
    ILibraryEntry& operator=(const ILibraryEntry&) = delete;
    virtual ~ILibraryEntry() = default;

    virtual Library* GetLibrary() = 0;
    virtual bool Load(DeserializerNodePtr& node) = 0;
    // The count after the change.
    virtual int AddReference() = 0;
    virtual int RemoveReference() = 0;
};

class LocalLibraryEntry final : public ILibraryEntry {
public:
    explicit LocalLibraryEntry(Movie* movie);

    Library* GetLibrary() override { return library_.get(); }
    // Loads the library from the node for the entry's movie.
    bool Load(DeserializerNodePtr& node) override;
    // The own library is not counted: both report and answer -1.
    int AddReference() override;
    int RemoveReference() override;

private:
    Movie* movie_;
    LibraryPtr library_;
};

class ReferencedLibraryEntry final : public ILibraryEntry {
public:
    // Not loaded yet: the movie at `path` loads on the first GetLibrary.
    ReferencedLibraryEntry(Bstrlib::BString path, Bstrlib::BString languageCode);
    // Holds a movie that is already loaded, and its library.
    explicit ReferencedLibraryEntry(Movie* movie);

    // The referenced movie's own library, loading the movie (without scenes) first when needed.
    Library* GetLibrary() override;
    // Reads "Path", taken relative to the folder of the node's document. False without it.
    bool Load(DeserializerNodePtr& node) override;
    int AddReference() override;
    int RemoveReference() override;

    const Bstrlib::BString& GetPath() const { return path_; }

private:
    std::int32_t references_ = 0;
    boost::intrusive_ptr<Movie> movie_;
    Bstrlib::BString path_;
    Library* library_ = nullptr;
    Bstrlib::BString languageCode_;
};

}  // namespace ondrel
