#pragma once
// CharacterReference<T>: a counted reference to a library character of class T, bound by library name and
// character id or name through a movie's library manager, or read from a document's "CharacterReference"
// entry. A lookup that finds nothing keeps what the reference held; empty names (or a negative id) empty
// it. A found character of another class is reported and held anyway. UI thread only.

#include "Bstrlib/BString.h"
#include "ondrel/Debug.h"
#include "ondrel/DocumentNode.h"
#include "ondrel/Library.h"
#include "ondrel/LibraryManager.h"
#include "ondrel/NameHash.h"

#include <cstdint>

namespace ondrel {

class Movie;

namespace character_reference {

// The library of that name in the movie's manager, without adding a reference; null when there is none.
ONDREL_API Library* FindLibrary(Movie* movie, const Bstrlib::BString& libraryName);

}  // namespace character_reference

template <class T>
class CharacterReference {
public:
    CharacterReference() = default;
    virtual ~CharacterReference() = default;

    // By library name and character id.
    bool SetByID(Movie* movie, const Bstrlib::BString& libraryName, int id) {
        if (libraryName.length() == 0 || id < 0) {
            character_ = nullptr;
            return false;
        }
        Library* library = character_reference::FindLibrary(movie, libraryName);
        CharacterPtr found;
        return library != nullptr && library->GetCharacter(id, found) && Hold(found);
    }

    // By library name and character name (matched exactly).
    bool SetByName(Movie* movie, const Bstrlib::BString& libraryName, const Bstrlib::BString& characterName) {
        if (libraryName.length() == 0 || characterName.length() == 0) {
            character_ = nullptr;
            return false;
        }
        return SetByName(character_reference::FindLibrary(movie, libraryName), characterName);
    }

    // By character name in the given library; false for a null library.
    bool SetByName(Library* library, const Bstrlib::BString& characterName) {
        if (characterName.length() == 0) {
            character_ = nullptr;
            return false;
        }
        CharacterPtr found;
        return library != nullptr && library->GetCharacter(characterName, found) && Hold(found);
    }

    // Binds by library and character name; false when the library or the character is missing.
    bool Resolve(Movie* movie, const Bstrlib::BString& libraryName, const Bstrlib::BString& characterName) {
        return SetByName(movie, libraryName, characterName);
    }

    // The character; null (reported) for an empty reference.
    T* Get() const {
        if (!IsInitialized()) {
            Debug::AssertFailure(u"IsInitialized()", u"CharacterReference", 86);
            return nullptr;
        }
        return static_cast<T*>(character_.get());
    }

    bool IsInitialized() const { return character_ != nullptr; }
    void Reset() { character_ = nullptr; }

    // Binds `character` itself (which may be null, emptying the reference).
    void Set(T* character) { character_ = character; }

    // Reads the first "CharacterReference" child ("LibraryName", "Value") and binds by id. True when all
    // three are present, whatever the lookup found.
    virtual bool Load(DeserializerNodePtr& node, Movie* movie) {
        DeserializerNodePtr entry;
        Bstrlib::BString libraryName;
        std::int32_t id = 0;
        if (node == nullptr || !node->GetChild(NameHash(u"CharacterReference"), entry) ||
            !entry->GetString(NameHash(u"LibraryName"), libraryName) || !entry->GetInt(NameHash(u"Value"), id)) {
            return false;
        }
        SetByID(movie, libraryName, id);
        return true;
    }

private:
    bool Hold(const CharacterPtr& found) {
        if (!found->TypeOf(T::GetType())) {
            Debug::AssertFailure(u"spCharacter->TypeOf(TCharacter::GetType())", u"CharacterReference", 53);
        }
        character_ = found;
        return true;
    }

    CharacterPtr character_;
};

}  // namespace ondrel
