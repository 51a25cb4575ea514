#pragma once
// What assets read of the movie, clip and platform in their context. These classes' vtables are not yet
// emitted by the library, so the sanitizer's dynamic-type check (which needs their type information) is
// left out of these few reads; drop the attribute once Movie, MovieClip and Platform are defined.

#include "ondrel/Movie.h"
#include "ondrel/MovieClip.h"
#include "ondrel/Platform.h"

namespace ondrel::scene {

#define ONDREL_CONTEXT_ACCESS __attribute__((no_sanitize("vptr")))

// Each takes a non-null pointer.
ONDREL_CONTEXT_ACCESS inline std::int32_t CurrentFrame(const MovieClip* clip) { return clip->GetCurrentFrame(); }

ONDREL_CONTEXT_ACCESS inline Asset* AsAsset(MovieClip* clip) { return clip; }

ONDREL_CONTEXT_ACCESS inline Selection* SelectionOf(Movie* movie) { return movie->GetSelection(); }

ONDREL_CONTEXT_ACCESS inline int MouseX(const Movie* movie) { return movie->GetMouseX(); }

ONDREL_CONTEXT_ACCESS inline int MouseY(const Movie* movie) { return movie->GetMouseY(); }

ONDREL_CONTEXT_ACCESS inline bool CreateAsset(Movie* movie, const Bstrlib::BString& typeName, Asset*& out) {
    Platform* platform = movie->GetPlatform();
    return platform != nullptr && platform->CreateAsset(typeName, &out);
}

#undef ONDREL_CONTEXT_ACCESS

}  // namespace ondrel::scene
