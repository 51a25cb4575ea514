#pragma once
// What nodes reach of the movie and clip in their context. The sanitizer's dynamic-type check needs these
// classes' type information, which the library emits only with their virtual functions; these few calls
// go without it.

#include "ondrel/Movie.h"
#include "ondrel/MovieClip.h"
#include "ondrel/Selection.h"

#include <cstdint>

namespace ondrel::node_context {

#define ONDREL_NODE_CONTEXT __attribute__((no_sanitize("vptr")))

// Each takes non-null pointers.
ONDREL_NODE_CONTEXT inline std::int32_t CurrentFrame(const MovieClip* clip) { return clip->GetCurrentFrame(); }

ONDREL_NODE_CONTEXT inline Selection* SelectionOf(Movie* movie) { return movie->GetSelection(); }

ONDREL_NODE_CONTEXT inline void AddMouseListener(Movie* movie, Node* node) { movie->AddMouseListener(node); }

ONDREL_NODE_CONTEXT inline void AddSwipeListener(Movie* movie, Node* node) { movie->AddSwipeListener(node); }

ONDREL_NODE_CONTEXT inline void RemoveListeners(Movie* movie, Node* node) {
    movie->RemoveMouseListener(node);
    movie->RemoveSwipeListener(node);
}

#undef ONDREL_NODE_CONTEXT

}  // namespace ondrel::node_context
