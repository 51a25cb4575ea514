/*
 * Makes component clips from a loaded character. Load keeps the character's Object child node, and
 * CreateClip loads that same node into each clip it makes.
 */
#include "ondrel/ComponentClip.h"

#include "ondrel/NameHash.h"

namespace ondrel {

ComponentClipCharacter::ComponentClipCharacter() { types_.AddType(GetType()); }

ComponentClipCharacter::~ComponentClipCharacter() = default;

const char16_t* ComponentClipCharacter::GetType() { return u"ComponentClipCharacter"; }

bool ComponentClipCharacter::Load(DeserializerNodePtr& node, Movie* movie) {
    const bool loaded = BaseCharacter::Load(node, movie);
    // A missing Object child does not change the result; object_ can then stay null, and
    // CreateClip skips the load.
    if (node != nullptr) {
        node->GetChild(NameHash(u"Object"), object_);
    }
    return loaded;
}

MovieClip* ComponentClipCharacter::CreateClip(bool smartComponent, bool independentNamespace) {
    auto* clip = new ComponentClip(GetMovie(), smartComponent, independentNamespace);
    if (object_ != nullptr) {
        clip->Load(object_, GetMovie());
    }
    return clip;
}

}  // namespace ondrel
