#pragma once
// ObjectContext: what an asset receives when it is attached. Copies share the namespace.

#include "ondrel/INamespace.h"

struct lua_State;

namespace ondrel {

class Asset;
class Movie;
class MovieClip;

struct ObjectContext {
    Asset* parent = nullptr;
    Movie* movie = nullptr;
    // The nearest clip above the asset.
    MovieClip* clip = nullptr;
    lua_State* state = nullptr;
    NamespacePtr names;
};

}  // namespace ondrel
