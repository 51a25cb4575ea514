/*
 * Hands an owned texture name to Movie for deletion; name 0 means none.
 */
#include "ondrel/TextureResource.h"

#include "ondrel/Movie.h"

namespace ondrel {

TextureResource::~TextureResource() {
    if (name_ != 0) {
        Movie::DeleteTexture(name_);
    }
}

}  // namespace ondrel
