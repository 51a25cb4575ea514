#pragma once
// Library: the reusable definitions (characters) of one movie document, each with an id and a name.
// BaseCharacter is the counted base of every character kind; the movie's platform makes characters by the
// type names written in the document. Characters live as long as their library or any counted pointer to
// them. UI thread only.

#include "Bstrlib/BString.h"
#include "ondrel/DocumentNode.h"
#include "ondrel/Export.h"
#include "ondrel/PropertyKinds.h"
#include "ondrel/PropertyList.h"
#include "ondrel/TypeHierarchy.h"
#include "tarnwell/ScriptObject.h"

#include <boost/intrusive_ptr.hpp>

#include <atomic>
#include <cstdint>
#include <vector>

namespace ondrel {

class Movie;

class ONDREL_API BaseCharacter {
public:
    BaseCharacter();
    BaseCharacter(const BaseCharacter&) = delete;
    BaseCharacter& operator=(const BaseCharacter&) = delete;
    virtual ~BaseCharacter();

    // Reads "LibraryID" and "Name" from the node and remembers the movie; the result of reading them.
    virtual bool Load(DeserializerNodePtr& node, Movie* movie);

    static const char16_t* GetType();
    bool TypeOf(const char16_t* name) const { return types_.TypeOf(name); }
    const TypeHierarchy& GetTypeHierarchy() const { return types_; }
    std::int32_t GetLibraryID() const { return libraryId_.Get(); }
    const Bstrlib::BString& GetName() const { return name_.Get(); }
    // The movie whose library holds the character; null before Load.
    Movie* GetMovie() const { return movie_; }

protected:
    TypeHierarchy types_;

private:
    friend ONDREL_API void intrusive_ptr_add_ref(BaseCharacter* character) noexcept;
    friend ONDREL_API void intrusive_ptr_release(BaseCharacter* character) noexcept;

    std::atomic<std::int32_t> references_{0};
    IntProperty libraryId_;
    StringProperty name_;
    PropertyList properties_;
    Movie* movie_ = nullptr;
};

ONDREL_API void intrusive_ptr_add_ref(BaseCharacter* character) noexcept;
ONDREL_API void intrusive_ptr_release(BaseCharacter* character) noexcept;

using CharacterPtr = boost::intrusive_ptr<BaseCharacter>;

class ONDREL_API Library {
public:
    Library();
    Library(const Library&) = delete;
    Library& operator=(const Library&) = delete;
    // Releases every character.
    ~Library();

    // Stores a non-null movie; false (nothing changed) for null.
    bool Initialize(Movie* movie);
    // The first character with that "LibraryID" (or exactly that "Name") into `out`; `out` is left alone
    // when there is none.
    bool GetCharacter(int id, CharacterPtr& out) const;
    bool GetCharacter(const Bstrlib::BString& name, CharacterPtr& out) const;
    // Creates every "Character" of the node's "Library" through the movie's platform, in document order.
    // Unknown types are skipped; false when "Library" or a "Type" is missing or a character fails to load
    // (the characters loaded before it stay).
    bool Load(DeserializerNodePtr& node, Movie* movie);
    Movie* GetMovie() const { return movie_; }
    // The library name of the movie's path ("local" without a movie path).
    Bstrlib::BString GetName() const;
    const std::vector<CharacterPtr>& GetCharacters() const { return characters_; }

    static void* s_pvSwigType;

protected:
    tarnwell::SwigScriptObject CreateScriptObject();

private:
    friend ONDREL_API void intrusive_ptr_add_ref(Library* library) noexcept;
    friend ONDREL_API void intrusive_ptr_release(Library* library) noexcept;

    std::atomic<std::int32_t> references_{0};
    Movie* movie_ = nullptr;
    std::vector<CharacterPtr> characters_;
};

ONDREL_API void intrusive_ptr_add_ref(Library* library) noexcept;
ONDREL_API void intrusive_ptr_release(Library* library) noexcept;

using LibraryPtr = boost::intrusive_ptr<Library>;

}  // namespace ondrel
