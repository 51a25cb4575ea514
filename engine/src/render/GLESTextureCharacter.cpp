/*
 * A library character that carries the image path of a texture, read from its "Path" property.
 */
#include "ondrel/GLESTextureCharacter.h"

#include "ondrel/NameHash.h"

namespace ondrel {

GLESTextureCharacter::GLESTextureCharacter() {
    types_.AddType(GetType());
    properties_.Add(NameHash(u"Path"), &path_);
}

GLESTextureCharacter::~GLESTextureCharacter() = default;

const char16_t* GLESTextureCharacter::GetType() { return u"GLESTextureCharacter"; }

bool GLESTextureCharacter::Load(DeserializerNodePtr& node, Movie* movie) {
    const bool loaded = BaseCharacter::Load(node, movie);
    // The properties are loaded even if the base load failed, but success needs both.
    return node != nullptr && properties_.Load(*node) && loaded;
}

}  // namespace ondrel
