/*
 * Gives library characters their shared base: a property table that fills the ID and name on
 * loading, and an intrusive reference count that deletes the object on its last release.
 */
#include "ondrel/Library.h"

#include "ondrel/NameHash.h"

namespace ondrel {

BaseCharacter::BaseCharacter() {
    types_.AddType(GetType());
    properties_.Add(NameHash(u"LibraryID"), &libraryId_);
    properties_.Add(NameHash(u"Name"), &name_);
}

BaseCharacter::~BaseCharacter() = default;

const char16_t* BaseCharacter::GetType() { return u"BaseCharacter"; }

bool BaseCharacter::Load(DeserializerNodePtr& node, Movie* movie) {
    movie_ = movie;
    return node != nullptr && properties_.Load(*node);
}

void intrusive_ptr_add_ref(BaseCharacter* character) noexcept {
    character->references_.fetch_add(1, std::memory_order_relaxed);
}

void intrusive_ptr_release(BaseCharacter* character) noexcept {
    // Acquire-release ordering makes other owners' writes visible before deletion.
    if (character->references_.fetch_sub(1, std::memory_order_acq_rel) == 1) {
        delete character;
    }
}

}  // namespace ondrel
