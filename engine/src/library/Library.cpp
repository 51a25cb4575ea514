/*
 * Holds the characters of one movie's library, builds them from a serialized node and finds them
 * by ID or name. Load asks the movie's platform to create each character by type name, then lets
 * the character read its own entry. Lookups scan the list in load order, and libraries are
 * reference counted like characters.
 */
#include "ondrel/Library.h"

#include "ondrel/Debug.h"
#include "ondrel/LibraryManager.h"
#include "ondrel/Movie.h"
#include "ondrel/NameHash.h"
#include "ondrel/Platform.h"

namespace ondrel {

namespace {

constexpr std::uint32_t kLibraryHash = NameHash(u"Library");
constexpr std::uint32_t kCharacterHash = NameHash(u"Character");
constexpr std::uint32_t kTypeHash = NameHash(u"Type");

}  // namespace

void* Library::s_pvSwigType = nullptr;

Library::Library() = default;

Library::~Library() = default;

bool Library::Initialize(Movie* movie) {
    if (movie == nullptr) {
        return false;
    }
    movie_ = movie;
    return true;
}

// With duplicate IDs the first one loaded wins; when none matches, out keeps its value.
bool Library::GetCharacter(int id, CharacterPtr& out) const {
    for (const CharacterPtr& character : characters_) {
        if (character->GetLibraryID() == id) {
            out = character;
            return true;
        }
    }
    return false;
}

bool Library::GetCharacter(const Bstrlib::BString& name, CharacterPtr& out) const {
    for (const CharacterPtr& character : characters_) {
        if (character->GetName() == name) {
            out = character;
            return true;
        }
    }
    return false;
}

bool Library::Load(DeserializerNodePtr& node, Movie* movie) {
    if (!characters_.empty()) {
        Debug::AssertFailure(u"m_vCharacters.empty()", u"Library", 100);
    }
    movie_ = movie;
    DeserializerNodePtr library;
    if (node == nullptr || !node->GetChild(kLibraryHash, library)) {
        return false;
    }
    DeserializerNodeList entries;
    if (!library->GetChildren(kCharacterHash, entries)) {
        return false;
    }
    for (DeserializerNodePtr& entry : entries) {
        Bstrlib::BString typeName;
        // An entry without a type fails the whole load, and characters added before it stay in the
        // list.
        if (!entry->GetString(kTypeHash, typeName)) {
            return false;
        }
        CharacterPtr character;
        Platform* platform = movie != nullptr ? movie->GetPlatform() : nullptr;
        // Types the platform cannot create are skipped, so the rest of the library still loads;
        // without a movie or platform every entry is skipped.
        if (platform == nullptr || !platform->CreateCharacter(typeName, character) || character == nullptr) {
            continue;
        }
        if (!character->Load(entry, movie)) {
            return false;
        }
        // Added only after its own load succeeded, so the list holds no null or half-read
        // character.
        characters_.push_back(std::move(character));
    }
    return true;
}

Bstrlib::BString Library::GetName() const {
    return LibraryManager::ConvertPathToLibraryName(movie_ != nullptr ? movie_->GetPath() : Bstrlib::BString());
}

tarnwell::SwigScriptObject Library::CreateScriptObject() {
    return tarnwell::SwigScriptObject{static_cast<swig_type_info*>(s_pvSwigType), this, false};
}

void intrusive_ptr_add_ref(Library* library) noexcept {
    library->references_.fetch_add(1, std::memory_order_relaxed);
}

void intrusive_ptr_release(Library* library) noexcept {
    // fetch_sub returns the count before the decrement, so 1 means this was the last reference.
    if (library->references_.fetch_sub(1, std::memory_order_acq_rel) == 1) {
        delete library;
    }
}

}  // namespace ondrel
